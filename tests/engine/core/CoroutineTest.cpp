// Sequences: where and when each wait resumes, who stops them, nesting.
#include "CoreTestSupport.h"
#include "engine/platform/Log.h"

using namespace coretest;
using ::testing::ElementsAre;

namespace {

// Steps coroutine sequences at 60 frames per second and checks in which frame and slot each kind
// of wait resumes, and what ends a sequence early. A test takes a sequence from Runner, hands it
// to StartCoroutine, which runs it up to its first wait before returning, and then steps the
// headless driver. Results come back through the behaviour's own fields, the shared Log and the
// DestroyCounter guards held as locals in the sequences. The guards count into the fixture,
// because a stopped sequence, and sometimes its behaviour too, is gone by the time the count is
// read.
enum class Wait { NextFrame, Seconds, Realtime, FixedStep, EndOfFrame, Until, While };

class Runner : public eng::Behaviour {
public:
    // Written only after a wait is over, so -1 means that the sequence has not resumed yet.
    int resumedFrame = -1;
    int frames = 0;  // frames a looping sequence has seen
    bool innerDone = false;
    // Kept apart from Log(), which also fills with this class's frame callbacks; the nesting tests
    // can then compare the whole list.
    std::vector<std::string> trace;

    void FixedUpdate() override { Log().push_back("FixedUpdate"); }
    void Update() override { Log().push_back("Update"); }
    void LateUpdate() override { Log().push_back("LateUpdate"); }

    // One body serves all kinds, so each case differs only in what it awaits. Only the two timed
    // waits read seconds.
    eng::Coroutine WaitOnce(Wait kind, float seconds = 0.0f) {
        switch (kind) {
            case Wait::NextFrame: co_await eng::NextFrame{}; break;
            case Wait::Seconds: co_await eng::WaitForSeconds{seconds}; break;
            case Wait::Realtime: co_await eng::WaitForSecondsRealtime{seconds}; break;
            case Wait::FixedStep: co_await eng::WaitForFixedUpdate{}; break;
            case Wait::EndOfFrame: co_await eng::WaitForEndOfFrame{}; break;
            // Both conditions read the frame counter, with opposite sense: this one resumes when
            // its test turns true, at frame 4, and the next when its test turns false, at frame 5.
            case Wait::Until: co_await eng::WaitUntil{[] { return eng::Time::frameCount() >= 4; }}; break;
            case Wait::While: co_await eng::WaitWhile{[] { return eng::Time::frameCount() < 5; }}; break;
        }
        resumedFrame = eng::Time::frameCount();
    }

    // Logs its resumption so the slot within the frame shows.
    eng::Coroutine Tagged(Wait kind, std::string tag) {
        // The tag is taken by value so that it lives in the coroutine's frame. A reference would
        // dangle after the first wait, when the string built for the call no longer exists.
        if (kind == Wait::NextFrame) co_await eng::NextFrame{};
        if (kind == Wait::FixedStep) co_await eng::WaitForFixedUpdate{};
        if (kind == Wait::EndOfFrame) co_await eng::WaitForEndOfFrame{};
        Log().push_back(tag);
    }

    // Has no end of its own, so the guard counts only when something destroys the suspended frame.
    // The counter behind the pointer must outlive the sequence.
    eng::Coroutine Forever(int* destroyed) {
        DestroyCounter guard(destroyed);
        while (true) {
            // Counted before the wait, so the start itself gives 1 and each later frame adds one.
            ++frames;
            co_await eng::NextFrame{};
        }
    }

    eng::Coroutine Inner(int* destroyed) {
        DestroyCounter guard(destroyed);
        trace.push_back("inner start");
        // Two waits leave a frame in which the sequence is started but not finished, which is
        // where the stopping test cuts in.
        co_await eng::NextFrame{};
        co_await eng::NextFrame{};
        innerDone = true;
        trace.push_back("inner end");
    }

    eng::Coroutine Outer(int* innerDestroyed, int* outerDestroyed) {
        DestroyCounter guard(outerDestroyed);
        trace.push_back("outer start");
        // Outer stays suspended here until Inner has run to its end, and goes on in the same
        // frame. Stopping Outer at this point destroys Inner's frame as well.
        co_await Inner(innerDestroyed);
        trace.push_back("outer after inner at " + std::to_string(eng::Time::frameCount()));
    }

    eng::Coroutine DeactivateSelf(int* destroyed) {
        DestroyCounter guard(destroyed);
        co_await eng::NextFrame{};
        // This stops the object's sequences while one of them, this one, is still executing. The
        // body therefore runs on to its next wait, and the frame is destroyed only once it is
        // suspended.
        gameObject()->SetActive(false);
        trace.push_back("still running after deactivation");
        co_await eng::NextFrame{};
        trace.push_back("must not be reached");
    }

    eng::Coroutine Fails() {
        co_await eng::NextFrame{};
        // Thrown after a wait, so the exception arises while a frame is being stepped and not
        // inside the StartCoroutine call.
        throw std::runtime_error("sequence broke");
    }
};

// Counters live in the fixture: the fixture's TearDown destroys sequences
// that are still running, and their guards count into these.
class SequenceTest : public CoreTest {
protected:
    // GoogleTest builds a new fixture for each test, so these start at zero; a test that loops
    // over cases has to zero them itself.
    int destroyed = 0;
    int other = 0;
    int inner = 0;
    int outer = 0;
};

struct WaitCase {
    const char* name;
    Wait kind;
    float seconds;
    int expectedFrame;  // started after frame 1, 60 frames per second
};

}  // namespace

TEST_F(SequenceTest, EachWaitResumesInTheExpectedFrame) {
    const WaitCase cases[] = {
        {"next frame", Wait::NextFrame, 0, 2},
        {"0.1 s of game time", Wait::Seconds, 0.1f, 7},  // due at 1/60 + 0.1
        {"no time at all still waits a frame", Wait::Seconds, 0.0f, 2},
        {"0.1 s of real time", Wait::Realtime, 0.1f, 7},
        {"the next physics step (frame 2 holds the step at 0.02)", Wait::FixedStep, 0, 2},
        {"end of the next frame", Wait::EndOfFrame, 0, 2},
        {"until frame 4", Wait::Until, 0, 4},
        {"while before frame 5", Wait::While, 0, 5},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the frame counter back to 0, so that the expected frames hold for each case and
        // not just for the first.
        eng::Runtime::Get().Reset();
        auto* r = eng::GameObject::Create("R")->AddComponent<Runner>();
        driver.StepFrames(1);
        r->StartCoroutine(r->WaitOnce(c.kind, c.seconds));
        EXPECT_EQ(r->resumedFrame, -1);
        // Ends at frame 11, beyond the latest expected frame, so a wait that resumes late shows
        // its wrong number.
        driver.StepFrames(10);
        EXPECT_EQ(r->resumedFrame, c.expectedFrame);
    }
}

TEST_F(SequenceTest, SequencesResumeInTheirSlotOfTheFrame) {
    auto* r = eng::GameObject::Create("R")->AddComponent<Runner>();
    driver.StepFrames(1);
    // Started in a different order from the one expected below, so the result can come only from
    // the slots and not from the order of starting.
    r->StartCoroutine(r->Tagged(Wait::EndOfFrame, "end of frame"));
    r->StartCoroutine(r->Tagged(Wait::NextFrame, "next frame"));
    r->StartCoroutine(r->Tagged(Wait::FixedStep, "after physics"));
    // Drops the callbacks of frame 1. The sequences have logged nothing yet, as each is held at
    // its wait.
    Log().clear();
    driver.StepFrames(1);
    EXPECT_THAT(Log(), ElementsAre("FixedUpdate", "after physics", "Update", "next frame", "LateUpdate",
                                   "end of frame"));
}

TEST_F(SequenceTest, TimeScaleZeroPausesGameTimeWaitsOnly) {
    auto* r = eng::GameObject::Create("R")->AddComponent<Runner>();
    auto* r2 = eng::GameObject::Create("R2")->AddComponent<Runner>();
    driver.StepFrames(1);
    eng::Time::SetTimeScale(0.0f);
    r->StartCoroutine(r->WaitOnce(Wait::Seconds, 0.5f));
    r2->StartCoroutine(r2->WaitOnce(Wait::Realtime, 0.5f));
    driver.StepFrames(60);
    EXPECT_EQ(r->resumedFrame, -1);
    // The real-time wait began at 1/60 s and is due at 31/60 s, which is frame 31 whatever the
    // time scale.
    EXPECT_EQ(r2->resumedFrame, 31);
    eng::Time::SetTimeScale(1.0f);
    driver.StepFrames(30);
    // Game time stood still at 1/60 s up to frame 61. Thirty more frames bring it to 31/60 s, when
    // the half second is over: 61 + 30 = 91.
    EXPECT_EQ(r->resumedFrame, 91);
}

TEST_F(SequenceTest, WhatStopsASequence) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture; they get what they
        // act on as arguments.
        void (*act)(eng::GameObject&, Runner&);
        bool stops;
        // False for the two eng::Destroy cases, which take effect only at the end of a frame. It
        // has no meaning when stops is false.
        bool stopsAtOnce;
    };
    const Case cases[] = {
        {"deactivating the object", [](eng::GameObject& go, Runner&) { go.SetActive(false); }, true, true},
        {"deactivating a parent", [](eng::GameObject& go, Runner&) {
             auto* p = eng::GameObject::Create("P");
             go.transform()->SetParent(p->transform());
             p->SetActive(false);
         }, true, true},
        {"destroying the object", [](eng::GameObject& go, Runner&) { eng::Destroy(&go); }, true, false},
        {"destroying the behaviour", [](eng::GameObject&, Runner& r) { eng::Destroy(&r); }, true, false},
        {"StopAllCoroutines", [](eng::GameObject&, Runner& r) { r.StopAllCoroutines(); }, true, true},
        {"disabling the behaviour", [](eng::GameObject&, Runner& r) { r.SetEnabled(false); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Runtime::Get().Reset();
        // Zeroed after Reset and not before it, because Reset destroys a sequence left running by
        // the preceding case and its guard would count here.
        destroyed = 0;
        auto* go = eng::GameObject::Create("R");
        auto* r = go->AddComponent<Runner>();
        r->StartCoroutine(r->Forever(&destroyed));
        driver.StepFrames(3);
        ASSERT_EQ(r->frames, 4);  // ran once on start, then once per frame
        c.act(*go, *r);
        if (c.stopsAtOnce) {
            EXPECT_EQ(destroyed, 1);
        }
        driver.StepFrames(2);
        EXPECT_EQ(destroyed, c.stops ? 1 : 0);
        // The behaviour may be read only in this branch, since the destroying cases have removed
        // it by now. Its count goes from 4 to 6 over the two frames.
        if (!c.stops) {
            EXPECT_EQ(r->frames, 6);
        }
    }
}

TEST_F(SequenceTest, StopCoroutineStopsOnlyThatSequence) {
    auto* r = eng::GameObject::Create("R")->AddComponent<Runner>();
    eng::CoroutineHandle first = r->StartCoroutine(r->Forever(&destroyed));
    eng::CoroutineHandle second = r->StartCoroutine(r->Forever(&other));
    EXPECT_TRUE(r->IsCoroutineRunning(first));
    r->StopCoroutine(first);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(r->IsCoroutineRunning(first));
    EXPECT_TRUE(r->IsCoroutineRunning(second));
    driver.StepFrames(2);
    // The second guard is still alive in its suspended frame; it counts only when the fixture is
    // torn down.
    EXPECT_EQ(other, 0);
}

TEST_F(SequenceTest, NestedSequenceRunsToItsEndBeforeTheOuterGoesOn) {
    auto* r = eng::GameObject::Create("R")->AddComponent<Runner>();
    driver.StepFrames(1);
    r->StartCoroutine(r->Outer(&inner, &outer));
    driver.StepFrames(5);
    // Inner starts after frame 1 and waits twice, through frames 2 and 3. Outer's last entry also
    // says 3, so returning from a nested sequence costs no extra frame.
    EXPECT_THAT(r->trace, ElementsAre("outer start", "inner start", "inner end", "outer after inner at 3"));
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);
}

TEST_F(SequenceTest, StoppingAnOuterSequenceDestroysTheNestedOne) {
    auto* go = eng::GameObject::Create("R");
    auto* r = go->AddComponent<Runner>();
    r->StartCoroutine(r->Outer(&inner, &outer));
    // Brings Inner to its second wait, so both frames are suspended when the object is
    // deactivated.
    driver.StepFrames(1);
    go->SetActive(false);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);
    EXPECT_FALSE(r->innerDone);
}

TEST_F(SequenceTest, SequenceThatDeactivatesItsOwnObjectEndsAfterSuspending) {
    auto* go = eng::GameObject::Create("R");
    auto* r = go->AddComponent<Runner>();
    r->StartCoroutine(r->DeactivateSelf(&destroyed));
    driver.StepFrames(3);
    EXPECT_THAT(r->trace, ElementsAre("still running after deactivation"));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(SequenceTest, FailingOrRefusedSequencesAreLogged) {
    eng::LogCapture capture;
    auto* go = eng::GameObject::Create("R");
    auto* r = go->AddComponent<Runner>();
    eng::CoroutineHandle failing = r->StartCoroutine(r->Fails());
    r->StartCoroutine(r->Forever(&destroyed));
    driver.StepFrames(2);
    EXPECT_TRUE(capture.ContainsPart(eng::LogLevel::Error, "sequence broke"));
    EXPECT_FALSE(r->IsCoroutineRunning(failing));
    EXPECT_EQ(r->frames, 3);  // the other sequence goes on

    go->SetActive(false);
    // Forgets the failure above, so the next check can match only the refused start.
    capture.Clear();
    EXPECT_FALSE(r->StartCoroutine(r->Forever(&destroyed)));
    EXPECT_TRUE(capture.ContainsPart(eng::LogLevel::Error, "is inactive"));
}

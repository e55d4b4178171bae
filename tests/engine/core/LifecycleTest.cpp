// Callback order through an object's life, fixed steps, time scale and
// deferred destruction.
#include "CoreTestSupport.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <stdexcept>

using namespace coretest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Pulls the log and starts a fresh one, so each step is checked on its own.
std::vector<std::string> Take() {
    // Swapping with an empty vector moves the entries out without copying them and leaves Log()
    // empty in the same step.
    std::vector<std::string> out;
    out.swap(Log());
    return out;
}

// Matches whole entries only. The cast avoids comparing a signed count with the unsigned literals
// in the tests.
size_t CountOf(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

// Destroys a target object from its Update and checks the target is still
// reachable during LateUpdate of that frame.
class Destroyer : public eng::Behaviour {
public:
    // A checked reference, so it reads empty once the target is gone and Update then asks for
    // nothing more.
    eng::Ref<eng::GameObject> target;
    bool targetAliveInLateUpdate = false;
    void Update() override {
        if (target) eng::Destroy(target.get());
    }
    // Overwritten every frame, so a test has to read it straight after the frame that asked for
    // the destruction.
    void LateUpdate() override { targetAliveInLateUpdate = static_cast<bool>(target); }
};

// Adds a probe to a new object from inside its first Update.
class Spawner : public eng::Behaviour {
public:
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        // Set before the object is made; without the flag each frame would add another probe.
        spawned = true;
        eng::GameObject::Create("late")->AddComponent<Probe>("late");
    }
};

// Throws on every Update, so the number of logged errors equals the number of frames run.
class Thrower : public eng::Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

// Reads the same deltaTime() from both callbacks, to show that it gives the frame's delta in
// Update and the fixed step in FixedUpdate.
class DeltaRecorder : public eng::Behaviour {
public:
    std::vector<float> updateDeltas, fixedDeltas;
    void Update() override { updateDeltas.push_back(eng::Time::deltaTime()); }
    void FixedUpdate() override { fixedDeltas.push_back(eng::Time::deltaTime()); }
};

class SelfDestroyer : public eng::Behaviour {
public:
    int updates = 0;
    void Update() override {
        ++updates;
        // Ends this behaviour while its own Update is still on the stack, so the count is raised
        // first and no member is touched after the call.
        eng::DestroyImmediate(gameObject());
    }
};

}  // namespace

TEST_F(CoreTest, CallbackOrderFromCreationThroughReactivation) {
    // The frame arithmetic below depends on this step, so the test sets it itself.
    eng::Time::SetFixedDeltaTime(0.02f);
    auto* go = eng::GameObject::Create("A");
    go->AddComponent<Probe>("a");
    EXPECT_THAT(Take(), ElementsAre("a:Awake", "a:OnEnable"));

    driver.StepFrames(1);  // t = 1/60: no fixed step due yet
    EXPECT_THAT(Take(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));

    driver.StepFrames(1);  // t = 2/60: the step at 0.02 runs before Update
    EXPECT_THAT(Take(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));

    // Frames 3..6 reach t = 0.1: four more steps, one per frame.
    driver.StepFrames(4);
    auto log = Take();
    // Frames 3 to 6 take the steps at 0.04, 0.06, 0.08 and 0.10. The last falls exactly on the
    // time of frame 6 and must count as reached.
    EXPECT_EQ(CountOf(log, "a:FixedUpdate"), 4u);
    EXPECT_EQ(CountOf(log, "a:Update"), 4u);
    EXPECT_EQ(CountOf(log, "a:Start"), 0u);

    go->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("a:OnDisable"));
    // Frames 7 to 9 bring the clock to 0.15, past the steps at 0.12 and 0.14, while the probe
    // hears nothing.
    driver.StepFrames(3);
    EXPECT_THAT(Take(), IsEmpty());

    go->SetActive(true);  // no second Awake or Start
    EXPECT_THAT(Take(), ElementsAre("a:OnEnable"));
    driver.StepFrames(1);
    // Frame 10 ends at about 0.167 and holds the step at 0.16. A single FixedUpdate shows that
    // steps missed while inactive are not made up.
    EXPECT_THAT(Take(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(CoreTest, StartPrecedesTheFirstFixedUpdate) {
    eng::GameObject::Create("A")->AddComponent<Probe>("a");
    Take();
    // A driver frame of 1/60 s would hold no step this early, so the frame is run by hand. At the
    // default step of 0.02, the steps at 0.02 and 0.04 fall within 0.05.
    eng::Runtime::Get().RunFrame(0.05f);  // two fixed steps in the first frame
    EXPECT_THAT(Take(), ElementsAre("a:Start", "a:FixedUpdate", "a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(CoreTest, InactiveObjectsAndDisabledBehavioursWaitForActivation) {
    eng::Time::SetFixedDeltaTime(1.0f);  // keep physics steps out of these frames
    auto* go = eng::GameObject::Create("A");
    // Must come before AddComponent, which on an active object runs Awake and OnEnable at once.
    go->SetActive(false);
    auto* a = go->AddComponent<Probe>("a");
    auto* b = go->AddComponent<Probe>("b");
    b->SetEnabled(false);
    driver.StepFrames(2);
    EXPECT_THAT(Take(), IsEmpty());

    go->SetActive(true);  // Awake even for the disabled one, OnEnable only for the enabled
    EXPECT_THAT(Take(), ElementsAre("a:Awake", "a:OnEnable", "b:Awake"));
    driver.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));

    b->SetEnabled(true);
    a->SetEnabled(false);
    // Enabling and disabling call back at once, so the log follows the order of the two calls and
    // not that of the components.
    EXPECT_THAT(Take(), ElementsAre("b:OnEnable", "a:OnDisable"));
    driver.StepFrames(1);
    // Start was held back until the first frame in which b is enabled, although its Awake ran
    // earlier.
    EXPECT_THAT(Take(), ElementsAre("b:Start", "b:Update", "b:LateUpdate"));
}

TEST_F(CoreTest, DeactivatingAParentDisablesTheWholeTree) {
    auto* parent = eng::GameObject::Create("P");
    auto* child = eng::GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Probe>("c");
    Take();

    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_THAT(Take(), ElementsAre("c:OnDisable"));

    // Nothing is logged for this, because the child was already inactive through its parent.
    child->SetActive(false);
    parent->SetActive(true);  // the child's own flag still holds it back
    EXPECT_THAT(Take(), IsEmpty());
    child->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("c:OnEnable"));
}

TEST_F(CoreTest, BehaviourAddedDuringUpdateStartsNextFrame) {
    eng::Time::SetFixedDeltaTime(1.0f);  // keep physics steps out of these frames
    eng::GameObject::Create("S")->AddComponent<Spawner>();
    driver.StepFrames(1);
    // Both callbacks ran inside AddComponent, in the middle of the frame. The new probe gets no
    // LateUpdate in that frame, as it has not started yet.
    EXPECT_THAT(Take(), ElementsAre("late:Awake", "late:OnEnable"));
    driver.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("late:Start", "late:Update", "late:LateUpdate"));
}

TEST_F(CoreTest, DestroyInsideACallbackHappensAtTheEndOfTheFrame) {
    eng::Time::SetFixedDeltaTime(1.0f);  // keep physics steps out of these frames
    auto* victim = eng::GameObject::Create("Victim");
    victim->AddComponent<Probe>("v");
    auto* child = eng::GameObject::Create("Child");
    child->transform()->SetParent(victim->transform());
    child->AddComponent<Probe>("c");
    eng::Ref<eng::GameObject> victimRef(victim), childRef(child);
    // Gets Start out of the way, so the log of the next frame holds only the updates and the
    // destruction.
    driver.StepFrames(1);
    Take();

    auto* destroyer = eng::GameObject::Create("D")->AddComponent<Destroyer>();
    destroyer->target = victim;
    driver.StepFrames(1);  // the destroyer's first Update runs after the probes'

    EXPECT_TRUE(destroyer->targetAliveInLateUpdate);
    // The victim still takes part in the whole frame. Destruction then covers the tree in two
    // passes, OnDisable for parent and child first and OnDestroy for both after it.
    EXPECT_THAT(Take(), ElementsAre("v:Update", "c:Update", "v:LateUpdate", "c:LateUpdate", "v:OnDisable",
                                    "c:OnDisable", "v:OnDestroy", "c:OnDestroy"));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(eng::GameObject::Find("Child"), nullptr);
    // The destroyer updates once more, but its target reads empty, so nothing is destroyed twice.
    driver.StepFrames(1);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(CoreTest, DelayedDestroyUsesGameTime) {
    auto* go = eng::GameObject::Create("A");
    eng::Ref<eng::GameObject> ref(go);
    eng::Destroy(go, 0.5f);
    driver.StepFrames(29);  // t = 29/60 < 0.5
    EXPECT_TRUE(ref);
    // The thirtieth frame brings game time to 30/60 = 0.5, and a delay that has just been reached
    // counts as over.
    driver.StepFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(CoreTest, DestroyingAComponentLeavesTheObject) {
    auto* go = eng::GameObject::Create("A");
    auto* a = go->AddComponent<Probe>("a");
    eng::Ref<Probe> ref(a);
    Take();
    // Deferred even though no callback is running, so the probe still gets its whole first frame
    // before it goes.
    eng::Destroy(a);
    eng::Destroy(go->transform());  // refused
    driver.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("a:Start", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
}

TEST_F(CoreTest, DestroyImmediateOfOwnObjectInsideUpdateIsSafe) {
    auto* go = eng::GameObject::Create("A");
    // Added before the probe, so that its Update comes first and the probe is still waiting for
    // its turn when the object goes.
    auto* self = go->AddComponent<SelfDestroyer>();
    go->AddComponent<Probe>("a");
    eng::Ref<SelfDestroyer> ref(self);
    driver.StepFrames(3);
    EXPECT_FALSE(ref);
    // The probe was disabled and destroyed before its own Update came round.
    EXPECT_THAT(Take(), ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:OnDisable", "a:OnDestroy"));
}

TEST_F(CoreTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    eng::LogCapture capture;
    eng::GameObject::Create("Bad")->AddComponent<Thrower>();
    // Created after the throwing object, so its Update follows the exception in each frame.
    eng::GameObject::Create("Good")->AddComponent<Probe>("good");
    driver.StepFrames(2);
    EXPECT_EQ(CountOf(Log(), "good:Update"), 2u);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 2u);
    EXPECT_TRUE(capture.ContainsPart(eng::LogLevel::Error, "Update of 'Bad': boom"));
}

TEST_F(CoreTest, TimeScaleZeroStopsFixedStepsButNotUpdate) {
    auto* rec = eng::GameObject::Create("R")->AddComponent<DeltaRecorder>();
    eng::Time::SetTimeScale(0.0f);
    driver.StepFrames(10);
    EXPECT_TRUE(rec->fixedDeltas.empty());
    ASSERT_EQ(rec->updateDeltas.size(), 10u);
    EXPECT_FLOAT_EQ(rec->updateDeltas.back(), 0.0f);
    EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 1.0f / 60.0f);
    // Game time has not moved from zero, so the scaled half below can be worked out from a clean
    // start.
    EXPECT_FLOAT_EQ(eng::Time::time(), 0.0f);

    eng::Time::SetTimeScale(0.5f);
    // Six frames of 1/60 s at half speed give 0.05, which holds the steps at 0.02 and 0.04.
    driver.StepFrames(6);  // 0.05 s of game time: two fixed steps, each seeing the fixed step
    EXPECT_EQ(rec->fixedDeltas.size(), 2u);
    EXPECT_FLOAT_EQ(rec->fixedDeltas.front(), 0.02f);
    EXPECT_FLOAT_EQ(rec->updateDeltas.back(), 0.5f / 60.0f);
}

TEST_F(CoreTest, LongFrameRunsAtMostTheMaximumDeltaOfSimulation) {
    auto* rec = eng::GameObject::Create("R")->AddComponent<DeltaRecorder>();
    // Only game time is capped, at 1/3 s. Without the cap this frame would need 2 / 0.02 = 100
    // fixed steps; the unscaled clocks still take the full 2 s.
    eng::Runtime::Get().RunFrame(2.0f);
    EXPECT_FLOAT_EQ(rec->updateDeltas.back(), 1.0f / 3.0f);
    EXPECT_EQ(rec->fixedDeltas.size(), 16u);  // floor((1/3) / 0.02)
    EXPECT_FLOAT_EQ(eng::Time::unscaledTime(), 2.0f);
    EXPECT_FLOAT_EQ(eng::Time::realtimeSinceStartup(), 2.0f);
}

TEST_F(CoreTest, HeadlessDriverStopsWhenTheGameQuits) {
    EXPECT_EQ(driver.RunSeconds(1.0f), 60);
    EXPECT_EQ(eng::Time::frameCount(), 60);
    eng::Time::SetTimeScale(0.5f);
    // At half speed one second of game time takes two real seconds, hence 120 frames.
    EXPECT_EQ(driver.RunSeconds(1.0f, eng::HeadlessDriver::Clock::Game), 120);
    eng::Time::SetTimeScale(0.0f);
    // Game time never advances at scale zero, so only the limit of 50 frames ends this run.
    EXPECT_EQ(driver.RunSeconds(1.0f, eng::HeadlessDriver::Clock::Game, 50), 50);

    // The runs above add up to 60 + 120 + 50 = 230 frames, so the condition is met 70 frames
    // later, well within the limit.
    EXPECT_TRUE(driver.RunUntil([] { return eng::Time::frameCount() >= 300; }, 1000));
    EXPECT_EQ(eng::Time::frameCount(), 300);
    EXPECT_FALSE(driver.RunUntil([] { return false; }, 5));

    int quitEvents = 0;
    auto sub = eng::Application::quitting.Subscribe([&] { ++quitEvents; });
    eng::Application::Quit();
    eng::Application::Quit();
    EXPECT_EQ(quitEvents, 1);
    // Once the game has quit, the driver runs no frame at all and says so by returning 0.
    EXPECT_EQ(driver.StepFrames(10), 0);
}

// ---- Registered resets ------------------------------------------------------

namespace {

// Static because a registration outlives the reset that runs it. The registered functions may be
// called again later, so they must not refer to anything local to the test.
std::vector<std::string>& ResetTrace() {
    static std::vector<std::string> trace;
    return trace;
}

}  // namespace

TEST_F(CoreTest, RegisteredResetsRunInOrderOnceTheWorldIsGone) {
    eng::Runtime::RegisterReset("test first", [] {
        // The number is taken while the reset runs; the 0 expected below proves that the probes
        // were already destroyed by then.
        ResetTrace().push_back("first:" + std::to_string(eng::FindObjectsOfType<Probe>(true).size()));
    });
    // Registered between the other two, so an exception that ended the whole run would show as a
    // missing last entry.
    eng::Runtime::RegisterReset("test throws", [] { throw std::runtime_error("broken"); });
    eng::Runtime::RegisterReset("test second", [] { ResetTrace().push_back("second"); });
    // The same name again replaces the reset instead of running both.
    eng::Runtime::RegisterReset("test second", [] { ResetTrace().push_back("second again"); });

    eng::GameObject::Create("A")->AddComponent<Probe>("a");
    driver.StepFrames(1);
    // Both logs are emptied just before the reset, so that they show this one alone.
    ResetTrace().clear();
    Log().clear();
    eng::LogCapture log;
    eng::Runtime::Get().Reset();

    EXPECT_THAT(Log(), ElementsAre("a:OnDisable", "a:OnDestroy"));
    EXPECT_THAT(ResetTrace(), ElementsAre("first:0", "second again")) << "a failing reset stops no other";
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "test throws"));
    const std::vector<std::string> names = eng::Runtime::RegisteredResets();
    EXPECT_EQ(std::count(names.begin(), names.end(), "test second"), 1);
}

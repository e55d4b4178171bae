// Calls by name: timed calls and messages.
#include <any>

#include "CoreTestSupport.h"
#include "engine/platform/Log.h"

using namespace coretest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Test behaviour that exposes two named calls: Tick takes no argument and Take takes an optional
// one. Each call leaves a record, so a test can check when a timed call ran and which objects a
// message reached.
class Caller : public eng::Behaviour {
public:
    // Frame number of each Tick, so tests can check the exact frame as well as the count.
    std::vector<int> framesCalled;
    // Arguments in order of arrival, with -1 standing for a call without one. Tests must pass an
    // int, since any_cast throws on any other type.
    std::vector<int> received;
    Caller() {
        RegisterCall("Tick", [this] { framesCalled.push_back(eng::Time::frameCount()); });
        RegisterCall("Take", [this](const std::any& arg) {
            received.push_back(arg.has_value() ? std::any_cast<int>(arg) : -1);
        });
    }
};

}  // namespace

TEST_F(CoreTest, InvokeRunsOnceAfterItsDelayInGameTime) {
    auto* c = eng::GameObject::Create("C")->AddComponent<Caller>();
    c->Invoke("Tick", 0.5f);
    EXPECT_TRUE(c->IsInvoking("Tick"));
    driver.StepFrames(60);
    // The driver steps at 60 frames a second, so a delay of 0.5 s falls due on frame 30.
    EXPECT_THAT(c->framesCalled, ElementsAre(30));
    // Without a name this asks about any pending call; a one-shot must leave nothing queued once
    // it has run.
    EXPECT_FALSE(c->IsInvoking());
}

TEST_F(CoreTest, InvokeRepeatingUntilCancelled) {
    auto* c = eng::GameObject::Create("C")->AddComponent<Caller>();
    c->InvokeRepeating("Tick", 0.1f, 0.2f);
    driver.StepFrames(60);  // due at 0.1, 0.3, 0.5, 0.7, 0.9 s
    // The first delay is 6 frames and the interval 12, which gives 6, 18, 30, 42 and 54.
    EXPECT_THAT(c->framesCalled, ElementsAre(6, 18, 30, 42, 54));

    c->CancelInvoke("Tick");
    EXPECT_FALSE(c->IsInvoking("Tick"));
    // Left running, the call would come due again at 1.1 s (frame 66), so another 60 frames would
    // expose a failed cancel.
    driver.StepFrames(60);
    EXPECT_EQ(c->framesCalled.size(), 5u);
}

TEST_F(CoreTest, TimedCallsFreezeAtTimeScaleZeroAndSurviveDisabling) {
    auto* go = eng::GameObject::Create("C");
    auto* c = go->AddComponent<Caller>();
    c->InvokeRepeating("Tick", 0.0f, 0.5f);
    driver.StepFrames(1);
    ASSERT_EQ(c->framesCalled.size(), 1u);

    eng::Time::SetTimeScale(0.0f);
    // Two seconds of frames would cover four intervals if game time were still moving.
    driver.StepFrames(120);
    EXPECT_EQ(c->framesCalled.size(), 1u);
    eng::Time::SetTimeScale(1.0f);

    c->SetEnabled(false);
    go->SetActive(false);
    // 30 frames make up the 0.5 s interval, as the frozen frames added nothing to it.
    driver.StepFrames(30);  // the next one falls due regardless
    EXPECT_EQ(c->framesCalled.size(), 2u);
}

TEST_F(CoreTest, TimedCallsEndWithTheirBehaviour) {
    auto* go = eng::GameObject::Create("C");
    auto* c = go->AddComponent<Caller>();
    // Writes to the shared log because the component's own lists can't be read once it is
    // destroyed.
    c->RegisterCall("Tick", [] { Log().push_back("tick"); });
    c->InvokeRepeating("Tick", 0.1f, 0.1f);
    c->Invoke("Take", 0.2f);
    eng::Destroy(go);
    // Half a second runs past both due times, 0.1 s and 0.2 s.
    driver.StepFrames(30);
    EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(CoreTest, UnknownOrBadTimedCallsAreLogged) {
    eng::LogCapture capture;
    auto* c = eng::GameObject::Create("C")->AddComponent<Caller>();
    c->Invoke("Missing", 0.1f);
    EXPECT_TRUE(capture.ContainsPart(eng::LogLevel::Error, "'Missing'"));
    // An unknown name is refused at once, so nothing stays queued.
    EXPECT_FALSE(c->IsInvoking());

    c->InvokeRepeating("Tick", 0.0f, 0.0f);  // no endless loop: called once
    EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 1u);
    driver.StepFrames(10);
    EXPECT_EQ(c->framesCalled.size(), 1u);
}

TEST_F(CoreTest, SendMessageReachesEnabledReceiversOfTheObjectOnly) {
    eng::LogCapture capture;
    auto* go = eng::GameObject::Create("Root");
    auto* a = go->AddComponent<Caller>();
    auto* off = go->AddComponent<Caller>();
    off->SetEnabled(false);
    // A component without the named call is passed over without an error, as the final count
    // checks.
    go->AddComponent<Probe>("no calls");
    auto* child = eng::GameObject::Create("Child");
    child->transform()->SetParent(go->transform());
    auto* c = child->AddComponent<Caller>();

    go->SendMessage("Take", std::any(7));
    go->SendMessage("Take");  // no argument: the receiver gets an empty value
    EXPECT_THAT(a->received, ElementsAre(7, -1));
    EXPECT_THAT(off->received, IsEmpty());
    EXPECT_THAT(c->received, IsEmpty());
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0u);
}

TEST_F(CoreTest, BroadcastMessageReachesActiveDescendants) {
    auto* root = eng::GameObject::Create("Root");
    auto* r = root->AddComponent<Caller>();
    // Mid has no receiver of its own, so the broadcast has to pass through it to reach Leaf.
    auto* mid = eng::GameObject::Create("Mid");
    mid->transform()->SetParent(root->transform());
    auto* leaf = eng::GameObject::Create("Leaf");
    leaf->transform()->SetParent(mid->transform());
    auto* l = leaf->AddComponent<Caller>();
    auto* hidden = eng::GameObject::Create("Hidden");
    hidden->transform()->SetParent(root->transform());
    auto* h = hidden->AddComponent<Caller>();
    hidden->SetActive(false);

    root->BroadcastMessage("Take", std::any(3));
    EXPECT_THAT(r->received, ElementsAre(3));
    EXPECT_THAT(l->received, ElementsAre(3));
    EXPECT_THAT(h->received, IsEmpty());
}

TEST_F(CoreTest, MessageWithoutReceiverIsAnErrorOnlyWhenRequired) {
    eng::LogCapture capture;
    auto* go = eng::GameObject::Create("Label");
    go->AddComponent<Probe>("p");
    go->SendMessage("Animate");
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "SendMessage Animate has no receiver!"));
    go->BroadcastMessage("GetNumber");
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "BroadcastMessage GetNumber has no receiver!"));

    // Drops the two errors expected above, so the count below covers only the optional sends.
    capture.Clear();
    go->SendMessage("Animate", {}, eng::SendMessageOptions::DontRequireReceiver);
    go->SetActive(false);
    go->SendMessage("Take", {}, eng::SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0u);
}

TEST_F(CoreTest, CallThrowingIsLoggedAndOthersStillRun) {
    eng::LogCapture capture;
    auto* go = eng::GameObject::Create("C");
    // The throwing component is added ahead of the good one, whose received value shows that the
    // exception did not end the delivery.
    auto* bad = go->AddComponent<Caller>();
    bad->RegisterCall("Take", [](const std::any&) { throw std::runtime_error("bad call"); });
    auto* good = go->AddComponent<Caller>();
    go->SendMessage("Take", std::any(1));
    EXPECT_THAT(good->received, ElementsAre(1));
    EXPECT_TRUE(capture.ContainsPart(eng::LogLevel::Error, "bad call"));
}

// Scene loads: what survives, when objects wake, asynchronous holds.
#include "CoreTestSupport.h"
#include "engine/platform/Log.h"

using namespace coretest;
using ::testing::ElementsAre;

namespace {

// In Awake, looks for an object its scene's builder makes after it.
class Seeker : public eng::Behaviour {
public:
    // Can become true only if Awake waits for the whole builder, because the partner is created
    // after the seeker.
    bool sawPartner = false;
    void Awake() override { sawPartner = eng::GameObject::Find("Partner") != nullptr; }
};

// Asks for a scene load from Update.
class Loader : public eng::Behaviour {
public:
    int target = -1;
    void Update() override {
        if (target < 0) return;
        // Inside a frame this only files the request. The entry below is logged first, and the
        // frame's remaining callbacks still run in the old scene.
        eng::SceneManager::LoadScene(target);
        // Cleared so that the loader, which outlives the load when its object is kept, does not
        // ask again in the next frame.
        target = -1;
        Log().push_back("requested");
    }
    void LateUpdate() override { Log().push_back("loader:LateUpdate"); }

    int ticks = 0;
    // Counts once on starting and once per frame, so a gap or a restart caused by a scene load
    // would show in the total.
    eng::Coroutine Tick() {
        while (true) {
            ++ticks;
            co_await eng::NextFrame{};
        }
    }
};

// Called at the start of each test, because a runtime reset forgets the registered scenes.
void RegisterScenes() {
    eng::SceneManager::RegisterScene(1, "Menu", [] {
        eng::GameObject::Create("Menu Object")->AddComponent<Probe>("menu");
        eng::GameObject::Create("Seeker")->AddComponent<Seeker>();
        eng::GameObject::Create("Partner");
    });
    eng::SceneManager::RegisterScene(2, "Race", [] {
        eng::GameObject::Create("Race Object")->AddComponent<Probe>("race");
    });
    eng::SceneManager::RegisterScene(3, "Broken", [] {
        // Leaves a root object behind when the builder throws, so the test can tell whether it was
        // removed.
        eng::GameObject::Create("Half built");
        throw std::runtime_error("builder failed");
    });
}

}  // namespace

TEST_F(CoreTest, LoadOutsideAFrameBuildsTheWholeSceneBeforeAwake) {
    RegisterScenes();
    int loaded = -1;
    auto sub = eng::SceneManager::sceneLoaded.Subscribe([&](int index) { loaded = index; });
    // With no frame running the load is complete when the call returns, so the checks below need
    // no step.
    eng::SceneManager::LoadScene(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->rootCount(), 3);
    auto* seeker = eng::FindObjectOfType<Seeker>();
    ASSERT_NE(seeker, nullptr);
    EXPECT_TRUE(seeker->sawPartner);
    EXPECT_THAT(Log(), ElementsAre("menu:Awake", "menu:OnEnable"));
}

TEST_F(CoreTest, KeptObjectSurvivesALoadRequestedDuringAFrame) {
    RegisterScenes();
    eng::SceneManager::LoadScene(1);
    auto* keeper = eng::GameObject::Create("Keeper");
    auto* loader = keeper->AddComponent<Loader>();
    auto* keptChild = eng::GameObject::Create("Kept child");
    keptChild->transform()->SetParent(keeper->transform());
    eng::DontDestroyOnLoad(keeper);
    eng::DontDestroyOnLoad(keptChild);  // a child alone cannot move: warned, harmless
    eng::Ref<eng::GameObject> menuObject(eng::GameObject::Find("Menu Object"));
    loader->StartCoroutine(loader->Tick());
    driver.StepFrames(30);
    // Thirty frames of 1/60 s since the load outside the frame loop.
    EXPECT_NEAR(eng::Time::timeSinceLevelLoad(), 0.5f, 1e-4);
    Log().clear();

    loader->target = 2;
    driver.StepFrames(1);
    // The load waits for the last LateUpdate, then clears the old scene before the new one wakes.
    // Frame 31 ends at about 0.517, between the fixed steps at 0.50 and 0.52, so no FixedUpdate
    // appears.
    EXPECT_THAT(Log(), ElementsAre("menu:Update", "requested", "menu:LateUpdate", "loader:LateUpdate", "menu:OnDisable",
                                   "menu:OnDestroy", "race:Awake", "race:OnEnable"));
    EXPECT_FALSE(menuObject);
    EXPECT_EQ(eng::GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(eng::GameObject::Find("Keeper/Kept child"), keptChild);
    EXPECT_NE(eng::GameObject::Find("Race Object"), nullptr);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->buildIndex(), 2);
    // The level clock restarts at the end of the frame, when the load happens, so none of that
    // frame's time is counted.
    EXPECT_FLOAT_EQ(eng::Time::timeSinceLevelLoad(), 0.0f);
    driver.StepFrames(1);  // the kept object's sequence goes on
    // One tick on starting, 30 in the first run, one in the frame that loads and one after it: 33.
    EXPECT_EQ(loader->ticks, 33);
}

TEST_F(CoreTest, AsyncLoadHoldsAtNinetyPercentUntilReleased) {
    RegisterScenes();
    eng::SceneManager::LoadScene(1);
    auto op = eng::SceneManager::LoadSceneAsync(2);
    ASSERT_NE(op, nullptr);
    // Has to be set before the first step, or the scene could become active as soon as it is
    // ready.
    op->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    int completed = 0;
    auto sub = op->completed.Subscribe([&](eng::AsyncOperation& o) {
        ++completed;
        EXPECT_TRUE(o.isDone());
    });
    Log().clear();

    driver.StepFrames(5);
    // Loading is finished as far as it can go; the rest is granted only when activation is
    // allowed.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_EQ(eng::GameObject::Find("Race Object"), nullptr);  // built but dormant
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix.
    for (const auto& entry : Log()) EXPECT_EQ(entry.rfind("race:", 0), std::string::npos) << entry;

    op->SetAllowSceneActivation(true);
    driver.StepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->buildIndex(), 2);
    EXPECT_EQ(eng::FindObjectOfType<Seeker>(), nullptr);
    // Guards the index below, since size() - 2 would wrap around on a shorter log.
    ASSERT_GE(Log().size(), 2u);
    // Only the last two entries are compared, because the menu's own callbacks from this frame
    // come before them.
    EXPECT_EQ(Log()[Log().size() - 2], "race:Awake");
    EXPECT_EQ(Log().back(), "race:OnEnable");
}

TEST_F(CoreTest, FailedOrUnknownScenesAreLogged) {
    eng::LogCapture capture;
    RegisterScenes();
    eng::SceneManager::LoadScene(1);
    eng::SceneManager::LoadScene(3);
    EXPECT_TRUE(capture.ContainsPart(eng::LogLevel::Error, "builder failed"));
    // The scene counts as active even though its builder failed, but the half-built root is gone.
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->buildIndex(), 3);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->rootCount(), 0);

    capture.Clear();
    eng::SceneManager::LoadScene(42);
    EXPECT_EQ(eng::SceneManager::LoadSceneAsync(42), nullptr);
    eng::SceneManager::LoadScene("Nowhere");
    // One error each for the unknown index, its asynchronous form and the unknown name; none of
    // them leaves the current scene.
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 3u);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->buildIndex(), 3);

    // A valid load still works after the failures, here found by name instead of index.
    eng::SceneManager::LoadScene("Race");
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->buildIndex(), 2);
}

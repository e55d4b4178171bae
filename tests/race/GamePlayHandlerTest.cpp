/*
 * Exercises the race controller: its level tables, the stored choices it reads, its scene-bound
 * instance, pausing, finish markers, volume fade, score saving and restart. The choices are read
 * while the component is being added, so tests write preferences first and call MakeHandler
 * afterwards. Markers, fading and the wait after a death need frames from a headless driver, while
 * the other results are there as soon as the call returns.
 */
#include <gtest/gtest.h>

#include <set>

#include "CleanRuntime.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"

namespace {

class GamePlayHandlerTest : public RuntimeTest {
protected:
    static Veloq_GamePlayHandler* MakeHandler() {
        auto* go = eng::GameObject::Create("GamePlayHandler");
        return go->AddComponent<Veloq_GamePlayHandler>();
    }
};

TEST_F(GamePlayHandlerTest, LevelTablesHold200EntriesWithTheAuthoredSteps) {
    auto* h = MakeHandler();
    ASSERT_EQ(h->EndMileages.size(), 200u);
    ASSERT_EQ(h->LevelTimes.size(), 200u);
    // Rows sit on both sides of each change, such as levels 4 and 5, 9 and 10, 19 and 20, so a
    // table shifted by one entry fails.
    struct Row {
        int level, mileage;
        float time;
    } rows[] = {{0, 1000, 55}, {1, 2000, 50}, {2, 2000, 45}, {3, 2000, 45}, {4, 2000, 40},
                {5, 3000, 40}, {9, 3000, 40}, {10, 4000, 40}, {19, 4000, 40}, {20, 5000, 40},
                {120, 5000, 40}, {199, 5000, 40}};
    for (const Row& r : rows) {
        EXPECT_EQ(h->EndMileages[static_cast<size_t>(r.level)], r.mileage) << "level " << r.level;
        EXPECT_FLOAT_EQ(h->LevelTimes[static_cast<size_t>(r.level)], r.time) << "level " << r.level;
    }
}

TEST_F(GamePlayHandlerTest, ReadsTheChoicesAndIgnoresAModeOutOfRange) {
    eng::Prefs::SetInt("SelectedPlayerCarIndex", 3);
    eng::Prefs::SetInt("SelectedModeIndex", 3);
    eng::Prefs::SetInt("Level", 20);
    auto* h = MakeHandler();
    EXPECT_EQ(h->selectedCarIndex, 3);
    // Stored index 3 maps to the bomb mode, and level 20 is the first entry with a mileage of
    // 5000.
    EXPECT_EQ(h->mode, Mode::Bomb);
    EXPECT_EQ(h->Level, 20);
    EXPECT_EQ(h->CurrentEndMileage(), 5000);
    EXPECT_FLOAT_EQ(h->CurrentLevelTime(), 40.f);

    eng::Prefs::SetInt("SelectedModeIndex", 7);
    // Set by hand to a mode other than the one read before, so that keeping it can be told from
    // falling back to a default.
    h->mode = Mode::TwoWay;
    h->ReadPlayerChoices();
    // The raw index is taken over even when it fits no mode; only mode keeps its earlier value.
    EXPECT_EQ(h->selectedModeIndex, 7);
    EXPECT_EQ(h->mode, Mode::TwoWay);
}

TEST_F(GamePlayHandlerTest, InstanceIsNoneWithoutARaceAndFollowsTheScene) {
    EXPECT_EQ(Veloq_GamePlayHandler::Instance(), nullptr);

    eng::SceneManager::RegisterScene(2, "Race", [] {
        eng::GameObject::Create("GamePlayHandler")->AddComponent<Veloq_GamePlayHandler>();
    });
    eng::SceneManager::RegisterScene(1, "Menu", [] { eng::GameObject::Create("Menu"); });

    eng::SceneManager::LoadScene(2);
    // Loading takes effect at once, so the instance can be asked for without stepping a frame.
    Veloq_GamePlayHandler* first = Veloq_GamePlayHandler::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, eng::FindObjectOfType<Veloq_GamePlayHandler>());

    eng::SceneManager::LoadScene(1);
    // The menu scene has no controller, so the instance must be gone rather than point at the
    // destroyed one.
    EXPECT_EQ(Veloq_GamePlayHandler::Instance(), nullptr);

    eng::SceneManager::LoadScene(2);
    Veloq_GamePlayHandler* second = Veloq_GamePlayHandler::Instance();
    ASSERT_NE(second, nullptr);
    // Compared with a fresh search and not with first, since a new object may well land at the old
    // address.
    EXPECT_EQ(second, eng::FindObjectOfType<Veloq_GamePlayHandler>());
}

TEST_F(GamePlayHandlerTest, PauseToggleRaisesPausedThenResumed) {
    auto* h = MakeHandler();
    std::vector<std::string> seen;
    auto a = Veloq_GamePlayHandler::OnPaused.Subscribe([&] { seen.push_back("paused"); });
    auto b = Veloq_GamePlayHandler::OnResumed.Subscribe([&] { seen.push_back("resumed"); });
    // The same call both pauses and resumes; which event it raises depends on the paused flag at
    // that moment.
    h->Paused();
    EXPECT_TRUE(h->paused);
    h->Paused();
    EXPECT_FALSE(h->paused);
    EXPECT_EQ(seen, (std::vector<std::string>{"paused", "resumed"}));
}

// A stored level or bike that fits no table (an old save, a hand edit) rides
// the default with a warning instead of keeping every race from starting.
TEST_F(GamePlayHandlerTest, StoredLevelOrBikeOutOfRangeRidesTheDefault) {
    const struct {
        const char* key;
        int stored;
        const char* warning;
    } cases[] = {
        {"Level", 100000, "Stored level 100000"},
        {"Level", -1, "Stored level -1"},
        {"SelectedPlayerCarIndex", 99, "Stored vehicle index 99"},
        {"SelectedPlayerCarIndex", -7, "Stored vehicle index -7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        // The previous case's controller has to go first; the preference is then written before
        // the next one is created.
        eng::Runtime::Get().Reset();
        eng::Prefs::UseMemory();
        eng::Prefs::SetInt(c.key, c.stored);
        // The warning is logged while the controller is being created, so the capture has to be
        // open before MakeHandler.
        eng::LogCapture log;
        auto* h = MakeHandler();
        EXPECT_EQ(h->Level, 0);
        EXPECT_EQ(h->selectedCarIndex, 0);
        // 1000 is the mileage of level 0, so the fallback reaches the table lookup as well as the
        // field.
        EXPECT_EQ(h->CurrentEndMileage(), 1000);
        EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Warning, c.warning));
    }
}

TEST_F(GamePlayHandlerTest, FinishLineAndHalfwayMarkerFollowTheLevel) {
    struct Case {
        int level;
        float finish, halfway;
    } cases[] = {{0, 1000, 500}, {25, 5000, 2500}, {199, 5000, 2500}};
    for (const auto& c : cases) {
        eng::Runtime::Get().Reset();
        // Registered again after each reset and before the frame that places the markers.
        eng::Templates::Register("Finish", [] { return eng::GameObject::Create("Finish"); });
        eng::Prefs::SetInt("Level", c.level);
        auto* h = MakeHandler();
        // Assigned between creation and the first frame, which is when the finish object is made.
        h->EndObjTemplate = eng::TemplateRef{"Finish"};
        eng::HeadlessDriver driver;
        driver.StepFrames(1);
        const eng::GameObject* end = h->EndObj.get();
        ASSERT_NE(end, nullptr) << c.level;
        EXPECT_FLOAT_EQ(end->transform()->position().z, c.finish);
        std::vector<float> zs;
        // Both markers come from one template and share its name, so they are told apart by z: the
        // smaller one is the halfway marker, 2500 for a 5000 finish.
        for (auto* go : eng::FindObjectsOfType<eng::Transform>())
            if (go->gameObject()->name() == "Finish") zs.push_back(go->position().z);
        ASSERT_EQ(zs.size(), 2u);
        EXPECT_FLOAT_EQ(std::min(zs[0], zs[1]), c.halfway);
    }
}

TEST_F(GamePlayHandlerTest, ListenerFadesInFromTheFirstFrameTowardsTheMasterVolume) {
    {
        MakeHandler();
        EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.f);
        eng::HeadlessDriver driver(0.025f);
        driver.StepFrames(1);
        EXPECT_GT(eng::AudioListener::volume(), 0.f) << "the swell starts at once";
        // With the curve checked below, the first of 60 frames gives (1/60)² of the volume, about
        // 0.0003.
        EXPECT_LT(eng::AudioListener::volume(), 0.01f);
        // Thirty frames of 0.025 s are 0.75 s, half of a 1.5 s fade; the gain grows with the
        // square of the progress, and 0.5² is 0.25.
        driver.StepFrames(29);  // halfway through: a quarter of the gain
        EXPECT_NEAR(eng::AudioListener::volume(), 0.25f, 1e-3f);
        // Frame 61 lies just past the end of the fade, so the volume has to be exactly the target.
        driver.StepFrames(31);
        EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 1.f);
    }
    // Run by hand to give the second half a fresh runtime; the block above has already closed, so
    // its driver is gone by now.
    TearDown();
    SetUp();
    eng::Prefs::SetFloat("MasterVolume", 0.f);
    MakeHandler();
    eng::HeadlessDriver driver(0.05f);
    driver.StepFrames(50);
    // A stored volume of 0 ends at a floor of 0.01, not at complete silence.
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.01f);

    eng::Prefs::SetFloat("MasterVolume", 0.6f);
    driver.StepFrames(4);  // 0.2 s at one unit per second
    // A later change moves linearly from the floor: 0.01 + 0.2 = 0.21.
    EXPECT_NEAR(eng::AudioListener::volume(), 0.21f, 1e-4f);
    // The remaining 0.39 needs about 8 frames; 40 also show that the volume stops at its target.
    driver.StepFrames(40);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.6f);
}

TEST_F(GamePlayHandlerTest, GameOverStoresTheLastScoreEvenWhenLower) {
    // Selects the bomb mode before the controller is created, which decides the score key checked
    // below.
    eng::Prefs::SetInt("SelectedModeIndex", 3);
    auto* h = MakeHandler();
    auto* playerObject = eng::GameObject::Create("Player");
    auto* player = playerObject->AddComponent<Veloq_PlayerHandler>();
    h->player = player;
    eng::HeadlessDriver driver(0.1f);
    int paused = 0;
    auto sub = Veloq_GamePlayHandler::OnPaused.Subscribe([&] { ++paused; });

    // The second score is lower on purpose: 420 has to replace 900. The fraction is dropped when
    // storing.
    for (float score : {900.7f, 420.2f}) {
        player->score = score;
        // Raised directly, so only the controller's reaction is tested and not the player's own
        // end-of-race steps.
        Veloq_PlayerHandler::OnPlayerDied.Raise(player, std::array<int, 4>{});
        eng::Time::SetTimeScale(0.f);  // the real-time wait ignores a frozen game
        // Eleven frames of 0.1 s give 1.1 s of real time while game time stands still.
        driver.StepFrames(11);
        eng::Time::SetTimeScale(1.f);
        EXPECT_EQ(eng::Prefs::GetInt("bestScoreBomb"), static_cast<int>(score));
    }
    EXPECT_EQ(paused, 2);
    // Only the key of the current mode is written.
    EXPECT_EQ(eng::Prefs::GetInt("bestScoreOneWay"), 0);
}

TEST_F(GamePlayHandlerTest, RestartLoadsSceneTwoOrThree) {
    std::set<int> loaded;
    // Scene 1 is registered as well, so that loading it by mistake would show up in the set.
    for (int index : {1, 2, 3})
        eng::SceneManager::RegisterScene(index, "Scene " + std::to_string(index), [] {});
    auto sub = eng::SceneManager::sceneLoaded.Subscribe([&](int index) { loaded.insert(index); });
    // The choice varies between calls, hence many tries: if both scenes are equally likely,
    // missing one in 40 has odds of about 2 in 2^40. The controller is made anew because a scene
    // load removes the old one.
    for (int i = 0; i < 40; ++i) {
        auto* h = MakeHandler();
        h->RestartGame();
    }
    EXPECT_EQ(loaded, (std::set<int>{2, 3}));
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/prefs/Prefs.h"
#include "race/Veloq_GamePlayHandler.h"

namespace {

class GamePlayHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Runtime::Get().Reset();
        eng::Prefs::UseMemory();
    }
    void TearDown() override { eng::Runtime::Get().Reset(); }

    static Veloq_GamePlayHandler* MakeHandler() {
        auto* go = eng::GameObject::Create("GamePlayHandler");
        return go->AddComponent<Veloq_GamePlayHandler>();
    }
};

TEST_F(GamePlayHandlerTest, LevelTablesHold200EntriesWithTheAuthoredSteps) {
    auto* h = MakeHandler();
    ASSERT_EQ(h->EndMileages.size(), 200u);
    ASSERT_EQ(h->LevelTimes.size(), 200u);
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
    EXPECT_EQ(h->mode, Mode::Bomb);
    EXPECT_EQ(h->Level, 20);
    EXPECT_EQ(h->CurrentEndMileage(), 5000);
    EXPECT_FLOAT_EQ(h->CurrentLevelTime(), 40.f);

    eng::Prefs::SetInt("SelectedModeIndex", 7);
    h->mode = Mode::TwoWay;
    h->ReadPlayerChoices();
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
    Veloq_GamePlayHandler* first = Veloq_GamePlayHandler::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, eng::FindObjectOfType<Veloq_GamePlayHandler>());

    eng::SceneManager::LoadScene(1);
    EXPECT_EQ(Veloq_GamePlayHandler::Instance(), nullptr);

    eng::SceneManager::LoadScene(2);
    Veloq_GamePlayHandler* second = Veloq_GamePlayHandler::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, eng::FindObjectOfType<Veloq_GamePlayHandler>());
}

TEST_F(GamePlayHandlerTest, PauseToggleRaisesPausedThenResumed) {
    auto* h = MakeHandler();
    std::vector<std::string> seen;
    auto a = Veloq_GamePlayHandler::OnPaused.Subscribe([&] { seen.push_back("paused"); });
    auto b = Veloq_GamePlayHandler::OnResumed.Subscribe([&] { seen.push_back("resumed"); });
    h->Paused();
    EXPECT_TRUE(h->paused);
    h->Paused();
    EXPECT_FALSE(h->paused);
    EXPECT_EQ(seen, (std::vector<std::string>{"paused", "resumed"}));
}

}  // namespace

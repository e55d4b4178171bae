// The whole game from the boot screen, without a window: the boot screen
// opens the menu (also when its interstitial fails to display), the menu
// pilot buys and picks a bike and starts races through the menu's own
// buttons, every race comes back to the menu, and the balances reported are
// the ones stored in the profile file. And a race's way out lands on the
// real menu, whose buttons work.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/FromBootRun.h"
#include "app/GameScenes.h"
#include "content/race/AutopilotRider.h"
#include "engine/ads/AdServices.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/Application.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "race/Veloq_GamePlayHandler.h"
#include "rewards/TurntablePanel.h"

namespace {

class FromBootTest : public apptest::GameWorldTest {
protected:
    void SetUp() override {
        apptest::GameWorldTest::SetUp();
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("from_boot_" + std::to_string(::getpid()) + "_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(eng::Prefs::OpenFile(ProfilePath()));
        app::RegisterGameScenes();
    }
    void TearDown() override {
        apptest::GameWorldTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::string ProfilePath() const { return (folder / "prefs.db").string(); }

    static int ActiveScene() {
        const eng::Scene* scene = eng::SceneManager::GetActiveScene();
        return scene ? scene->buildIndex() : -1;
    }

    std::filesystem::path folder;
};

TEST_F(FromBootTest, RacesFromTheMenuAndBackWithTheStoresBalances) {
    struct Case {
        const char* name;
        int races;
        int coinsFirst;           // in the profile before the boot
        std::optional<int> car;   // --car
        int riddenCar;
        std::vector<int> bought;
        const char* notePart;     // in the first race's bikeNote; "" = none
    };
    const Case cases[] = {
        {"the starter, three races", 3, 0, std::nullopt, 0, {}, ""},
        {"a coin bike bought with the gift and savings", 1, 2000, 1, 1, {1}, ""},
        {"a coin bike too dear", 1, 0, 1, 0, {}, "You have to earn 1500 more coins"},
        {"a bike under a level lock", 1, 0, 6, 0, {}, "REOUIRES LEVEL 25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Runtime::Get().Reset();
        SetUp();
        if (c.coinsFirst) Veloq_API::AddCurrency(c.coinsFirst);

        app::FromBootOptions o;
        o.races = c.races;
        o.carIndex = c.car;
        o.seed = 7;
        std::vector<std::string> lines;
        const app::FromBootSummary s =
            app::RunFromBoot(o, [&](const app::FromBootRace& race) { lines.push_back(app::RaceLineJson(race)); });
        const std::string closing = app::ClosingLineJson(s);

        ASSERT_EQ(s.result, "done") << closing;
        ASSERT_EQ(static_cast<int>(s.races.size()), c.races) << closing;
        EXPECT_EQ(static_cast<int>(lines.size()), c.races);
        EXPECT_EQ(s.menuVisits, c.races + 1) << "the run ends back at the menu";
        EXPECT_EQ(ActiveScene(), 1);
        EXPECT_EQ(s.bought, c.bought) << closing;
        int credited = 0;
        for (const app::FromBootRace& race : s.races) {
            SCOPED_TRACE("race " + std::to_string(race.number));
            EXPECT_EQ(race.car, c.riddenCar);
            ASSERT_FALSE(race.menuPressed.empty());
            EXPECT_EQ(race.menuPressed.back(), "LevelNextButton");
            EXPECT_TRUE(race.summary.result == "win" || race.summary.result == "fail" ||
                        race.summary.result == "exploded")
                << app::RaceLineJson(race);
            EXPECT_TRUE(race.summary.resultButton == "WinMenuButton" || race.summary.resultButton == "FailMenuButton" ||
                        race.summary.resultButton == "HomeButton")
                << app::RaceLineJson(race);
            credited += race.summary.coinsCredited;
        }
        if (*c.notePart) {
            EXPECT_NE(s.races[0].bikeNote.find(c.notePart), std::string::npos) << s.races[0].bikeNote;
        } else {
            EXPECT_EQ(s.races[0].bikeNote, "");
        }
        // Every coin accounted for: the first-run gift, the races' credits
        // and the purchases.
        const int spent = c.bought.empty() ? 0 : 2500;
        EXPECT_EQ(s.coins, c.coinsFirst + Veloq_MainMenuHandler::kGiftCoins + credited - spent) << closing;
        EXPECT_EQ(s.diamonds, Veloq_MainMenuHandler::kGiftDiamonds);

        // What it printed is what the profile file holds.
        ASSERT_TRUE(eng::Prefs::OpenFile(ProfilePath()));
        EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::Currency, -1), s.coins);
        EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::Diamond, -1), s.diamonds);
        EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex, -1), c.riddenCar);
        for (int bike : c.bought) EXPECT_TRUE(Veloq_API::OwnedVehicle(bike));
        EXPECT_NE(closing.find("\"coins\":" + std::to_string(s.coins) + ","), std::string::npos) << closing;
    }
}

TEST_F(FromBootTest, AnInterstitialThatFailsToDisplayStillLeadsToTheMenuAndARace) {
    eng::SimulatedNetworkSettings net = eng::SimulatedNetworkSettings::LoadOrDefault();
    net.fillRate = 1.f;
    net.displayFailureRate = 1.f;
    net.loadLatencySeconds = 0.5f;
    eng::AdServices::InstallMediation(std::make_unique<eng::SimulatedAdNetwork>(net, 5));
    eng::LogCapture log;

    app::FromBootOptions o;
    o.seed = 7;
    o.screenSeconds = 30.f;
    const app::FromBootSummary s = app::RunFromBoot(o);

    ASSERT_EQ(s.result, "done") << app::ClosingLineJson(s);
    EXPECT_EQ(s.races.size(), 1u);
    EXPECT_EQ(s.menuVisits, 2);
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Normal, "开始播放")) << "the boot screen asked for the ad";
}

TEST_F(FromBootTest, ARacesMenuButtonLeadsToTheRealMenuWhoseButtonsWork) {
    eng::Screen::SetSize(1280, 720);
    eng::Prefs::SetInt(PrefKeys::Tutorials, 1);  // no tutorial over the HUD
    eng::HeadlessDriver driver(1.f / 60.f);
    eng::SceneManager::LoadScene(2);
    driver.RunSeconds(5.f);
    ASSERT_NE(Veloq_GamePlayHandler::Instance(), nullptr);

    // As a player leaves: the HUD's pause button, then MAIN MENU.
    eng::GameObject* canvas = eng::GameObject::Find("RaceCanvas");
    ASSERT_TRUE(AutopilotRider::Tap(canvas, "PauseButton"));
    driver.RunSeconds(0.5f);
    ASSERT_TRUE(AutopilotRider::Tap(canvas, "HomeButton"));
    driver.StepFrames(2);

    ASSERT_EQ(ActiveScene(), 1);
    ASSERT_NE(Veloq_MainMenuHandler::Instance(), nullptr);
    EXPECT_FALSE(eng::Application::isQuitting());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    ASSERT_NE(eng::EventSystem::current(), nullptr);
    const eng::GameObject* selected = eng::EventSystem::current()->currentSelectedGameObject();
    EXPECT_EQ(selected ? selected->name() : std::string("(none)"), "PlayButton");

    // The menu answers: PLAY opens the mode screen, whose first mode leads
    // to the level screen and its RACE! button back to a race.
    eng::GameObject* menu = eng::GameObject::Find("MenuCanvas");
    ASSERT_TRUE(AutopilotRider::Tap(menu, "PlayButton"));
    driver.StepFrames(1);
    ASSERT_TRUE(AutopilotRider::Tap(menu, "Mode0Button"));
    driver.StepFrames(1);
    ASSERT_TRUE(AutopilotRider::Tap(menu, "LevelNextButton"));
    ASSERT_TRUE(driver.RunUntil([] { return Veloq_GamePlayHandler::Instance() != nullptr; }, 600));
    driver.StepFrames(1);
    EXPECT_NE(eng::EventSystem::current(), nullptr) << "the race built behind the menu has an event system";
}

}  // namespace

namespace {

// The wheel spun through its door and spin buttons: the change in the
// store's balances from the paid spin to the end of the reward display is
// the prize table's entry for the sector the run reports, and nothing else
// moves. With the door closed the wheel is not spun and the run says why.
TEST_F(FromBootTest, TheWheelSpunFromTheMenuGrantsTheTablesPrizeForItsSector) {
    struct Case {
        const char* name;
        int mileage;
        int spins;
        uint32_t seed;
        bool spun;
    };
    const Case cases[] = {
        {"200 km collected", 230, 0, 7, true},
        {"free spins stored", 0, 2, 11, true},
        {"another draw", 0, 1, 23, true},
        {"the door closed", 120, 0, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Runtime::Get().Reset();
        SetUp();
        if (c.mileage) eng::Prefs::SetInt(PrefKeys::EndMileage, c.mileage);
        if (c.spins) eng::Prefs::SetInt(PrefKeys::PrizeCount, c.spins);

        app::FromBootOptions o;
        o.seed = c.seed;
        o.spinWheel = true;
        o.raceSeconds = 20.f;
        std::vector<std::string> firstRacePresses;
        const app::FromBootSummary s =
            app::RunFromBoot(o, [&](const app::FromBootRace& race) { firstRacePresses = race.menuPressed; });
        const std::string closing = app::ClosingLineJson(s);
        ASSERT_EQ(s.result, "done") << closing;
        ASSERT_TRUE(s.wheelAsked);
        EXPECT_NE(closing.find("\"wheel\":{"), std::string::npos) << closing;

        const MenuWheelSpin& w = s.wheel;
        if (!c.spun) {
            EXPECT_FALSE(w.spun);
            EXPECT_NE(w.note.find("120 of 200 km"), std::string::npos) << w.note;
            EXPECT_EQ(s.coins, Veloq_MainMenuHandler::kGiftCoins + s.races[0].summary.coinsCredited);
            EXPECT_EQ(s.diamonds, Veloq_MainMenuHandler::kGiftDiamonds);
            continue;
        }
        ASSERT_TRUE(w.spun) << closing;
        EXPECT_EQ(w.paidBy, "free spin");
        ASSERT_GE(w.sector, 0);
        ASSERT_LT(w.sector, TurntablePanel::SectorCount);
        const TurntablePrize prize = TurntablePanel::PrizeOf(w.sector);
        EXPECT_EQ(w.coins, prize.kind == TurntablePrize::Kind::Coins ? prize.amount : 0) << closing;
        EXPECT_EQ(w.diamonds, prize.kind == TurntablePrize::Kind::Diamonds ? prize.amount : 0) << closing;
        EXPECT_EQ(w.spins, prize.kind == TurntablePrize::Kind::Spins ? prize.amount : 0) << closing;
        // Through the wheel's own buttons, before the race was started.
        const std::vector<std::string> wheelPresses(firstRacePresses.begin(),
                                                    firstRacePresses.begin() + std::min<size_t>(3, firstRacePresses.size()));
        EXPECT_EQ(wheelPresses, (std::vector<std::string>{"TurntableButton", "SpinButton", "TurntableCloseButton"}));

        // The store holds it: the gift, the prize and the race's credit;
        // the spin used, the prize's spins added, the mileage used up.
        ASSERT_TRUE(eng::Prefs::OpenFile(ProfilePath()));
        EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::Currency, -1),
                  Veloq_MainMenuHandler::kGiftCoins + w.coins + s.races[0].summary.coinsCredited);
        EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::Diamond, -1), Veloq_MainMenuHandler::kGiftDiamonds + w.diamonds);
        const int spinsHad = c.spins + (c.mileage >= 200 ? 1 : 0);
        EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::PrizeCount, -1), spinsHad - 1 + w.spins);
    }
}

}  // namespace

// The panels that close a race: win and fail (coins shown, credited once
// when the player leaves, tripled after a rewarded ad), the time-out offer
// with its real-time countdown, and the Bomb results with their sliding,
// counting labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/Veloq_API.h"
#include "race/hud/FailPanel.h"
#include "race/hud/TimeOutPanel.h"
#include "race/hud/Veloq_UIButtonSlideAnimation.h"
#include "race/hud/Veloq_UIGameOverPanel.h"
#include "race/hud/Veloq_UIGameplayPanel.h"
#include "race/hud/WinPanel.h"

namespace {

using hudtest::AnchoredAt;
using hudtest::Click;
using hudtest::FillOf;
using hudtest::HudTest;
using hudtest::TextOf;

TEST_F(HudTest, FailPanelShowsTheRideAndCreditsItOnceOnLeaving) {
    // Distance pays 35 coins a kilometre and a near miss pays 5. For 2537 m that is 2.537 * 35 =
    // 88.795, shown as 88, and 4 * 5 = 20 makes 108. A negative distance counts as 0 in both the
    // kilometres and the coins.
    struct Case {
        int metres, nearMisses;
        const char *distance, *distanceCoins, *total;
        int credited;
    } cases[] = {
        {2537, 4, "2.53", "88", "108", 108},  // 88.795 + 20 coins, floored; km cut down
        {1400, 1, "1.40", "49", "54", 54},    // 49 coins exactly: no float loss below the row
        {9800, 0, "9.80", "343", "343", 343},
        {5, 2, "0.00", "0", "10", 10},
        {0, 3, "0.00", "0", "15", 15},        // pays only the near misses
        {-40, 0, "0.00", "0", "0", 0},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        BuildHud();
        SpawnPlayer();
        // The event takes the near misses before the metres, the reverse of their order in the
        // table.
        Veloq_PlayerHandler::OnFail.Raise(true, c.nearMisses, c.metres);
        RunSeconds(0.1f);
        EXPECT_FALSE(Shown("FailPanel"));  // the crash shows for 0.2 s first
        RunSeconds(0.2f);
        eng::GameObject* panel = parts.fail->gameObject();
        ASSERT_TRUE(panel->activeInHierarchy());
        EXPECT_EQ(TextOf(panel, "DistanceText"), c.distance);
        EXPECT_EQ(TextOf(panel, "DistanceCoinText"), c.distanceCoins);
        EXPECT_EQ(TextOf(panel, "MissText"), std::to_string(c.nearMisses));
        EXPECT_EQ(TextOf(panel, "MissCoinsText"), std::to_string(c.nearMisses * 5));
        EXPECT_EQ(TextOf(panel, "TotalText"), c.total);
        // Holds because the distance coins are cut to a whole number on their own row: 88 + 20 =
        // 108. Rounding 88.795 up to 89 in the row would leave it one coin off the total.
        EXPECT_EQ(std::stoi(TextOf(panel, "DistanceCoinText")) + std::stoi(TextOf(panel, "MissCoinsText")),
                  std::stoi(TextOf(panel, "TotalText")))
            << "the rows add up to the total, " << c.metres << " m";
        EXPECT_TRUE(eng::AudioListener::pause());
        EXPECT_EQ(Veloq_API::GetCurrency(), 0);  // nothing before the player leaves

        Click(panel, "RestartButton");
        Click(panel, "RestartButton");  // a second tap in the same frame pays nothing more
        EXPECT_EQ(Veloq_API::GetCurrency(), c.credited) << c.metres;
        EXPECT_FALSE(eng::AudioListener::pause());
    }
}

// The ad button pays nothing by itself: the coins and the guide mark both wait for the ad's
// reward. For this ride the sum is (35 + 10) * 3 = 135.
TEST_F(HudTest, FailPanelTripleAfterTheAdAndTheGuideMark) {
    BuildHud();
    SpawnPlayer();
    Veloq_PlayerHandler::OnFail.Raise(true, 2, 1000);  // 35 + 10 coins
    RunSeconds(0.3f);
    eng::GameObject* panel = parts.fail->gameObject();

    Click(panel, "FailTripleCoinButton");
    ads->CloseReward();  // closed early: nothing
    EXPECT_EQ(Veloq_API::GetCurrency(), 0);
    EXPECT_EQ(eng::Prefs::GetInt("guide", 0), 0);

    Click(panel, "FailTripleCoinButton");
    ads->GrantReward();
    EXPECT_EQ(Veloq_API::GetCurrency(), 135);
    EXPECT_EQ(eng::Prefs::GetInt("guide", 0), 1);
    // Leaving normally credits the plain total, which would bring 135 to 180 here if the panel
    // forgot that it had paid.
    Click(panel, "FailMenuButton");  // the reward was paid already
    EXPECT_EQ(Veloq_API::GetCurrency(), 135);
}

TEST_F(HudTest, WinPanelTriplesOnTheSameLevelAndAdvancesOnTheOtherWaysOut) {
    // The level moves on through the next and menu buttons, and stays for a retry or a tripled
    // reward. Level 199 is followed by 0, so the stored value wraps instead of growing.
    struct Case {
        const char* button;
        int level, storedLevel, credited;
    } cases[] = {
        {"WinTripleCoinButton", 7, 7, 3 * 695},
        {"NextLevelButton", 7, 8, 695},
        {"NextLevelButton", 199, 0, 695},  // past the last level back to the first
        {"WinMenuButton", 199, 0, 695},
        {"AgainButton", 7, 7, 695},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        eng::Prefs::SetInt("Level", c.level);
        race->Level = c.level;
        BuildHud();
        SpawnPlayer();
        // The arguments are the player, 4 near misses, 5 km and the total of 695. The panel has to
        // split that total again: 5 * 35 = 175, 4 * 5 = 20, and the remaining 500 is the level
        // bonus.
        Veloq_PlayerHandler::OnWin.Raise(player, 4, 5, 695);
        eng::GameObject* panel = parts.win->gameObject();
        ASSERT_TRUE(panel->activeInHierarchy());
        EXPECT_TRUE(parts.hud->panelOpen);
        EXPECT_EQ(TextOf(panel, "DistanceText"), "5.00") << "in km with two decimals, as on the fail panel";
        EXPECT_EQ(TextOf(panel, "DistanceCoinText"), "175");
        EXPECT_EQ(TextOf(panel, "MissText"), "4");
        EXPECT_EQ(TextOf(panel, "MissCoinsText"), "20");
        EXPECT_EQ(TextOf(panel, "LevelBonusText"), "500") << "the rows add up to the total";
        EXPECT_EQ(TextOf(panel, "TotalText"), "695");

        Click(panel, c.button);
        if (std::string(c.button) == "WinTripleCoinButton") {
            EXPECT_EQ(Veloq_API::GetCurrency(), 0);  // only once the ad has paid
            ads->GrantReward();
        }
        EXPECT_EQ(Veloq_API::GetCurrency(), c.credited) << c.button << " " << c.level;
        // The default of -1 keeps a missing key apart from a stored level 0, which two rows
        // expect.
        EXPECT_EQ(eng::Prefs::GetInt("Level", -1), c.storedLevel) << c.button << " " << c.level;
        EXPECT_FALSE(eng::AudioListener::pause());
    }
}

// Holds the start common to the time-out tests and counts the fail events, which must not come
// while the offer is still open.
class TimeOutTest : public HudTest {
protected:
    // A one-way race whose time has just run out.
    void RunOutOfTime() {
        race->mode = Mode::OneWay;
        BuildHud();
        SpawnPlayer();
        race->gameStarted = true;
        player->timeLeft = 0.01f;
        // Subscribed before the steps, so a fail raised at the very moment the time runs out would
        // be counted too.
        fails = Veloq_PlayerHandler::OnFail.Subscribe([this](bool, int, int) { ++failCount; });
        Step(2);
    }
    eng::Subscription fails;
    int failCount = 0;
};

TEST_F(TimeOutTest, CountdownEndsAfterFiveRealSecondsWhileTheGameIsFrozen) {
    RunOutOfTime();
    ASSERT_TRUE(Shown("TimeOutPanel"));
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    const float gameTime = eng::Time::time();

    // The countdown runs on unscaled time, because the time scale of 0 stops game time. After 4.9
    // of 5 seconds a fill of 0.02 is left.
    RunSeconds(4.9f);
    EXPECT_TRUE(Shown("TimeOutPanel"));
    EXPECT_EQ(failCount, 0);
    EXPECT_EQ(eng::Time::time(), gameTime);  // frozen all along
    EXPECT_NEAR(FillOf(canvas, "countdownImg"), 0.1f / 5.f, 0.01f);

    // 5.1 s in all, just over the limit. The panel then gives the time scale back and raises the
    // fail, and the fail panel opens after its own 0.2 s.
    RunSeconds(0.2f);
    EXPECT_FALSE(Shown("TimeOutPanel"));
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_EQ(failCount, 1);
    EXPECT_TRUE(player->gameOver);
    RunSeconds(0.3f);
    EXPECT_TRUE(Shown("FailPanel"));
}

TEST_F(TimeOutTest, AWatchedAdAddsFiveSecondsEvenWhenLongerThanTheCountdown) {
    RunOutOfTime();
    Click(parts.timeOut->gameObject(), "AddTimeButton");
    ASSERT_EQ(ads->rewardedShows, 1);
    RunSeconds(8.f);  // the ad plays on; the countdown holds
    EXPECT_TRUE(Shown("TimeOutPanel"));
    EXPECT_EQ(failCount, 0);

    const float before = player->timeLeft;
    ads->GrantReward();
    EXPECT_FLOAT_EQ(player->timeLeft, before + 5.f);
    EXPECT_FALSE(Shown("TimeOutPanel"));
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    RunSeconds(1.f);
    EXPECT_EQ(failCount, 0);
    EXPECT_FALSE(player->gameOver);
}

// Of the 5 s, 3 are used before the ad and the 4 s under the ad do not count, so 2 remain: 1.9 s
// more stays inside and another 0.2 s passes the end. Had the countdown run on during the ad, 3 +
// 4 would have ended it already.
TEST_F(TimeOutTest, AnAdClosedEarlyLetsTheCountdownRunOut) {
    RunOutOfTime();
    RunSeconds(3.f);
    Click(parts.timeOut->gameObject(), "AddTimeButton");
    RunSeconds(4.f);
    ads->CloseReward();
    RunSeconds(1.9f);
    EXPECT_EQ(failCount, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(failCount, 1);
    EXPECT_FALSE(Shown("TimeOutPanel"));
}

TEST_F(HudTest, BombResultsSlideInOneAfterAnotherAndCountUpInRealTime) {
    // The shared sounds, as the game's sound bank has them.
    eng::AudioClips::Register(std::make_shared<eng::AudioClip>("counting_points", 0.5f));
    eng::AudioClips::Register(std::make_shared<eng::AudioClip>("label_slide", 0.4f));
    // The camera has to exist for the ticking sound, whose source is checked further down to hang
    // under this object.
    auto* cameraObject = eng::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<eng::Camera>();
    BuildHud();
    SpawnPlayer();
    // The fractions show how the labels format: the score is cut down to 1234, while the distance
    // is rounded to 2.54 and the last two totals to 2.5 and 0.8.
    player->score = 1234.9f;
    player->distance = 2.537f;
    player->nearMisses = 7;
    player->highSpeedTotal = 2.46f;
    player->oppositeDirectionTotal = 0.75f;
    Step();
    // Coins for distance, near misses, overspeed and opposite direction, in that order, adding up
    // to the 412 of the money total.
    Veloq_PlayerHandler::OnPlayerDied.Raise(player, {253, 140, 12, 7});
    EXPECT_FALSE(Shown("content"));  // the HUD body goes with the bike
    eng::Time::SetTimeScale(0.f);    // the pause menu freezes the game meanwhile

    RunSeconds(0.9f);
    EXPECT_FALSE(Shown("ResultsContent"));
    RunSeconds(0.2f);
    ASSERT_TRUE(Shown("ResultsContent"));

    auto ended = [&](const char* name) {
        eng::GameObject* go = Find(name);
        const auto* slide = go ? go->GetComponent<Veloq_UIButtonSlideAnimation>() : nullptr;
        return slide && slide->endedAnimation;
    };
    auto at = [&](const char* name) { return AnchoredAt(canvas, name); };
    // The first label is on its way; the second waits off screen for it.
    EXPECT_FALSE(ended("totalScore"));
    EXPECT_FLOAT_EQ(at("totalDistance").x, 2000.f);
    EXPECT_EQ(TextOf(canvas, "totalMoney"), "0");  // its number is taken, 0 shown

    // Counting to 1234 at 1000 a second takes over 1.2 s, so less than a second after the results
    // opened the label must show some number in between.
    RunSeconds(0.8f);  // slid in; now counting at 1000 a second
    const std::string counting = TextOf(canvas, "totalScore");
    EXPECT_NE(counting, "0");
    EXPECT_NE(counting, "1234");
    EXPECT_FLOAT_EQ(at("totalDistance").x, 2000.f);
    // The tick plays from an object named after its clip. It ignores the listener's pause and
    // volume, so silencing the listener does not silence the count.
    eng::GameObject* tick = eng::GameObject::Find("counting_points");
    const eng::AudioSource* tickSource = tick ? tick->GetComponent<eng::AudioSource>() : nullptr;
    ASSERT_NE(tickSource, nullptr);
    EXPECT_TRUE(tickSource->ignoreListenerPause);
    EXPECT_TRUE(tickSource->ignoreListenerVolume);
    EXPECT_TRUE(tickSource->isPlaying());
    EXPECT_EQ(tick->transform()->root(), cameraObject->transform());

    RunSeconds(10.f);
    const std::vector<std::pair<const char*, const char*>> shown = {
        {"totalScore", "1234"},          {"totalDistance", "2.54"},       {"totalNearMiss", "7"},
        {"totalOverspeed", "2.5"},       {"totalOppositeDirection", "0.8"}, {"totalDistanceMoney", "253"},
        {"totalNearMissMoney", "140"},   {"totalOverspeedMoney", "12"},   {"totalOppositeDirectionMoney", "7"},
        {"totalMoney", "412"},
    };
    for (const auto& [name, text] : shown) {
        EXPECT_EQ(TextOf(canvas, name), text) << name;
        EXPECT_TRUE(ended(name)) << name;
        EXPECT_FLOAT_EQ(at(name).x, 260.f) << name;  // back where the layout put it
    }
}

}  // namespace

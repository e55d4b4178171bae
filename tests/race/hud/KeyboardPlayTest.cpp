// A race played with the keyboard or a gamepad: the tutorial goes at the
// first ride input, the HUD's key shortcuts act only when their buttons
// could, the result panels open with their main button focused, and going
// to the background asks for an interstitial.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputModule.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/EventSystem.h"
#include "race/hud/TimeOutPanel.h"
#include "race/hud/Veloq_UIGameplayPanel.h"
#include "race/hud/WinPanel.h"

namespace {

using eng::KeyCode;

// Plays the HUD through scripted keys and a gamepad, reading back the race state, the stored
// preferences and the ad requests, and following the focus through the event system. It extends
// HudTest with a screen size and an EventSystem, without which no button could be selected or
// pressed with Enter. A key is tapped first and takes effect in the next Step; a pressed key stays
// down until it is released. Tests with several rows call TearDown and SetUp for each, which
// renews the world and the fixture's pointers, so anything kept from an earlier row must not be
// used.
class KeyboardHudTest : public hudtest::HudTest {
protected:
    // The base comes first because it prepares the runtime in which the event system is then
    // created. Tests call this again for every row, and events then points to the new world's
    // object.
    void SetUp() override {
        HudTest::SetUp();
        eng::Screen::SetSize(1280, 720);
        events = eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    }
    // Asked for on each call and not kept, so a test that rebuilds the world in mid-run has no old
    // input object to renew.
    eng::ScriptedInput& keys() { return eng::InputModule::Get().scripted(); }
    eng::GameObject* Selected() const { return events->currentSelectedGameObject(); }

    // A full-screen ad of the simulated network, playing for half a minute.
    void PutAnAdOnScreen() {
        // A fill rate of 1 and a display failure rate of 0 leave nothing to chance, so loading and
        // showing must succeed. The short latencies keep the waits below brief, and the 30 s
        // length keeps the ad up while the test presses its key.
        eng::SimulatedNetworkSettings s;
        s.networks = {"Test Net"};
        s.fillRate = 1.f;
        s.loadLatencySeconds = 0.1f;
        s.initLatencySeconds = 0.1f;
        s.displayFailureRate = 0.f;
        s.interstitialLengthSeconds = 30.f;
        eng::AdServices::InstallMediation(std::make_unique<eng::SimulatedAdNetwork>(s, 3));
        // Installing the simulated network replaced the SDK this pointer belonged to. Null also
        // tells the calling test that there are no scripted counters to read.
        ads = nullptr;  // the scripted SDK is gone
        eng::SimulatedAdNetwork* net = eng::AdServices::SimulatedNetwork();
        ASSERT_NE(net, nullptr);
        net->InitializeSdk(std::string(86, 'k'));
        // Starting up and loading both take simulated time, so each is waited for before the next
        // call: initialise, load, then show.
        ASSERT_TRUE(driver.RunUntil([net] { return net->IsInitialized(); }, 60));
        net->LoadInterstitial("test_unit");
        ASSERT_TRUE(driver.RunUntil([net] { return net->IsInterstitialReady("test_unit"); }, 60));
        net->ShowInterstitial("test_unit");
        ASSERT_TRUE(net->IsShowingAd());
    }

    eng::EventSystem* events = nullptr;
};

// Each input goes down before the delay starts and stays down, so the tutorial has to be dismissed
// before it ever appears. The first row holds nothing and is the only one in which the panel comes
// up.
TEST_F(KeyboardHudTest, AnyRideInputDismissesTheTutorialForGoodLikeATouch) {
    struct Case {
        const char* what;
        std::function<void(eng::ScriptedInput&)> ride;  // held from the start; nullptr: nothing
        bool dismissed;
    } cases[] = {
        {"nothing", nullptr, false},
        {"throttle key", [](eng::ScriptedInput& in) { in.PressKey(KeyCode::UpArrow); }, true},
        {"brake key", [](eng::ScriptedInput& in) { in.PressKey(KeyCode::S); }, true},
        {"steering key", [](eng::ScriptedInput& in) { in.PressKey(KeyCode::A); }, true},
        {"boost key", [](eng::ScriptedInput& in) { in.PressKey(KeyCode::LeftShift); }, true},
        {"gamepad throttle",
         [](eng::ScriptedInput& in) {
             // The pad is connected before its axis is set, so the trigger value belongs to a pad
             // that is present.
             in.ConnectGamepad();
             in.SetGamepadAxis(eng::GamepadAxis::RightTrigger, 0.8f);
         },
         true},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        BuildHud();
        SpawnPlayer();
        if (c.ride) c.ride(keys());
        RunSeconds(4.4f);
        ASSERT_FALSE(Shown("TutorialsPanel")) << c.what;
        RunSeconds(0.2f);
        EXPECT_EQ(Shown("TutorialsPanel"), !c.dismissed) << c.what;
        // The stored flag separates dismissed for good from merely late: it must be 1 after a ride
        // input and still 0 while the panel is waiting for its answer.
        EXPECT_EQ(eng::Prefs::GetInt("Tutorials", 0), c.dismissed ? 1 : 0) << c.what;
        if (c.dismissed) {
            EXPECT_EQ(Selected(), nullptr) << c.what << ": a closed panel keeps no focus";
            continue;
        }
        // The panel has to take the focus itself when it opens, since nothing in the test selects
        // a button. Enter then works without any arrow key first.
        EXPECT_EQ(Selected(), Find("TutorialsCloseButton")) << "GOT IT has the focus while it shows";
        keys().TapKey(KeyCode::Return);
        Step();
        EXPECT_FALSE(Shown("TutorialsPanel")) << "Enter presses GOT IT";
        EXPECT_EQ(eng::Prefs::GetInt("Tutorials", 0), 1);
        EXPECT_EQ(Selected(), nullptr);
    }
}

// Each row after the first two puts one obstacle in the way of the button, and the key has to
// respect it although it never touches the button. A failing row would either spend a charge or
// bring up an ad at the wrong moment.
TEST_F(KeyboardHudTest, NosKeyActsOnlyWhenTheNosButtonCould) {
    struct Case {
        const char* when;
        int charge;
        // Runs after the row's world is built. The lambdas capture the fixture and not the
        // objects, so race, player and parts are read at the moment of the call and belong to the
        // current row.
        std::function<void()> before;
        bool fires;     // a charge is spent and the bike boosts
        bool offersAd;  // no charge: a rewarded ad is asked for
    } cases[] = {
        {"racing, charged", 1, nullptr, true, false},
        {"racing, empty: a first press only asks", 0, nullptr, false, false},
        {"win panel open", 0, [this] { Veloq_PlayerHandler::OnWin.Raise(player, 1, 2, 30); }, false,
         false},
        {"time-out offer open", 1, [] { Veloq_PlayerHandler::OnTimeOut.Raise(); }, false, false},
        {"paused", 0, [this] { race->Paused(); }, false, false},
        {"race over", 1, [this] { player->gameOver = true; }, false, false},
        {"button switched off", 1, [this] { parts.hud->NosGasBtn->SetInteractable(false); }, false,
         false},
        {"ad on screen", 1, [this] { PutAnAdOnScreen(); }, false, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        BuildHud();
        SpawnPlayer();
        race->gameStarted = true;
        // The fresh profile holds one charge, so the count is set explicitly before the frame in
        // which the HUD first sees the player.
        eng::Prefs::SetInt("NosCount", c.charge);
        Step();
        if (c.before) c.before();
        // Read after the row's preparation, because putting an ad on screen replaces the scripted
        // SDK and leaves this null. That row is then judged by the boost and the charge alone.
        hudtest::ScriptedAds* scripted = ads;
        const int shows = scripted ? scripted->rewardedShows : 0;
        keys().TapKey(KeyCode::N);
        Step();
        EXPECT_EQ(car->NewUseNos, c.fires) << c.when;
        // A press that fires takes the single charge, 1 to 0. In every other row the count must
        // stay what the row stored.
        EXPECT_EQ(eng::Prefs::GetInt("NosCount", -1), c.fires ? 0 : c.charge) << c.when;
        if (scripted) {
            EXPECT_EQ(scripted->rewardedShows - shows, c.offersAd ? 1 : 0) << c.when;
        }
    }
}

// A key has no badge to warn that it plays an ad, so the first press only shows the hint and a
// second one within two seconds confirms it. The gaps of 0.5 s and 2.5 s lie on either side of
// that window.
TEST_F(KeyboardHudTest, WithNoChargeNPlaysTheAdOnlyOnASecondPressWithinTwoSeconds) {
    struct Case {
        const char* what;
        float gap;  // seconds between the two presses; < 0: one press
        int shows;
    } cases[] = {{"one press", -1.f, 0}, {"again at once", 0.5f, 1}, {"again too late", 2.5f, 0}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        BuildHud();
        SpawnPlayer();
        race->gameStarted = true;
        eng::Prefs::SetInt("NosCount", 0);
        Step();
        keys().TapKey(KeyCode::N);
        Step();
        EXPECT_TRUE(Shown("NosAdHint")) << c.what << ": the HUD says what a second press does";
        if (c.gap >= 0.f) {
            RunSeconds(c.gap);
            keys().TapKey(KeyCode::N);
            Step();
        }
        // In the last row the second press comes after the window has closed, so it counts as a
        // new first press and still shows no ad.
        EXPECT_EQ(ads->rewardedShows, c.shows) << c.what;
        // Counted from the latest press, 2.1 s outlasts the window, so the hint must be gone even
        // where a late press had brought it back.
        RunSeconds(2.1f);
        EXPECT_FALSE(Shown("NosAdHint")) << c.what;
        EXPECT_EQ(ads->rewardedShows, c.shows) << c.what << ": a late press only asks again";
    }
    // The button itself, which wears its AD badge, plays the ad at once.
    parts.hud->RefreshNos();
    EXPECT_TRUE(Shown("NosAdBadge"));
    hudtest::Click(canvas, "NosGasBtn");
    // This goes on in the last row's world, where the charge is 0 and no ad has been shown, so the
    // one show counted here comes from the click alone. A new row placed last would have to leave
    // the same state behind.
    EXPECT_EQ(ads->rewardedShows, 1);
}

// A restart throws away the race, so R asks for the same two-press confirmation as the ad. The
// number of scene loads is the measure, as a restart loads a scene.
TEST_F(KeyboardHudTest, RRestartsTheRaceOnlyWhenPressedAgainWithinTwoSeconds) {
    struct Case {
        const char* what;
        float gap;  // seconds between the two presses; < 0: one press
        int loads;
    } cases[] = {{"one press", -1.f, 0}, {"again at once", 0.4f, 1}, {"again too late", 2.5f, 0}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        int loads = 0;
        // Both race scenes count into the same local variable, so the test does not depend on
        // which of them the restart picks. They are registered again for each row because the
        // count they capture lives only as long as that row.
        eng::SceneManager::RegisterScene(2, "Race A", [&loads] { ++loads; });
        eng::SceneManager::RegisterScene(3, "Race B", [&loads] { ++loads; });
        BuildHud();
        SpawnPlayer();
        race->gameStarted = true;
        Step();
        keys().TapKey(KeyCode::R);
        Step();
        EXPECT_TRUE(Shown("RestartHint")) << c.what;
        if (c.gap >= 0.f) {
            // 0.4 s falls inside the two-second window and loads once; 2.5 s falls outside, so the
            // second press only asks again.
            RunSeconds(c.gap);
            keys().TapKey(KeyCode::R);
            Step();
        }
        EXPECT_EQ(loads, c.loads) << c.what;
    }
}

// Two situations, each in its own world: under a result panel both keys are dead, while in a pause
// only the shift key is and the pause key must still work, or the keyboard could not continue the
// race.
TEST_F(KeyboardHudTest, ShiftAndPauseKeysFollowTheirButtons) {
    BuildHud();
    SpawnPlayer();
    race->gameStarted = true;
    Step();
    // The panel opens before the keys are tapped, so the frame that reads them already finds the
    // buttons covered.
    Veloq_PlayerHandler::OnWin.Raise(player, 1, 2, 30);
    keys().TapKey(KeyCode::X);
    keys().TapKey(KeyCode::Escape);
    Step();
    EXPECT_FALSE(race->shiftOn) << "the shift button lies under the win panel";
    EXPECT_FALSE(race->paused);

    TearDown();
    SetUp();
    BuildHud();
    SpawnPlayer();
    race->gameStarted = true;
    Step();
    // Paused by a direct call and not by a key, so the frame that follows handles the X alone.
    race->Paused();
    keys().TapKey(KeyCode::X);
    Step();
    EXPECT_FALSE(race->shiftOn) << "nothing rides while paused";
    keys().TapKey(KeyCode::P);
    Step();
    EXPECT_FALSE(race->paused) << "P stands for continue while paused";
}

TEST_F(KeyboardHudTest, ResultPanelsOpenWithTheirMainButtonFocused) {
    // The scenes do nothing, but the next-level button pressed below needs race scenes it can
    // load.
    eng::SceneManager::RegisterScene(2, "Race A", [] {});
    eng::SceneManager::RegisterScene(3, "Race B", [] {});
    // The level stands both in the profile and on the race handler. The two are kept equal so that
    // the step to 8 at the end is plainly 7 plus one.
    eng::Prefs::SetInt("Level", 7);
    race->Level = 7;
    BuildHud();
    SpawnPlayer();
    Step();
    // A steering key held through the finish must not run through the panel.
    keys().PressKey(KeyCode::LeftArrow);
    // One frame with the key already down makes it a press that belongs to the race and is older
    // than the panel.
    Step();
    Veloq_PlayerHandler::OnWin.Raise(player, 4, 5, 695);
    // Read straight after the event, with no frame between: opening the panel sets the focus at
    // once.
    EXPECT_EQ(Selected(), Find("NextLevelButton"));
    // 40 frames are about two thirds of a second, long enough for a held key to begin repeating if
    // the panel let it.
    Step(40);
    EXPECT_EQ(Selected(), Find("NextLevelButton"));
    // The key has to come up first; only then does the tap count as a new press that may move the
    // focus.
    keys().ReleaseKey(KeyCode::LeftArrow);
    keys().TapKey(KeyCode::LeftArrow);
    Step(2);
    EXPECT_EQ(Selected(), Find("AgainButton")) << "a fresh press moves to the next button";
    keys().TapKey(KeyCode::RightArrow);
    Step();
    ASSERT_EQ(Selected(), Find("NextLevelButton"));
    keys().TapKey(KeyCode::Return);
    Step();
    // Enter went to the focused button, whose action stores the next level, 7 to 8.
    EXPECT_EQ(eng::Prefs::GetInt("Level", -1), 8) << "Enter took the next level";

    struct Case {
        const char* panel;
        const char* main;
        std::function<void()> open;
    } cases[] = {
        {"FailPanel", "RestartButton", [] { Veloq_PlayerHandler::OnFail.Raise(false, 3, 900); }},
        {"TimeOutPanel", "NoTimeButton", [] { Veloq_PlayerHandler::OnTimeOut.Raise(); }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        BuildHud();
        SpawnPlayer();
        Step();
        c.open();
        RunSeconds(0.3f);
        ASSERT_TRUE(Shown(c.panel)) << c.panel;
        EXPECT_EQ(Selected(), Find(c.main)) << c.panel;
        // Closed by switching the object off and not through one of its buttons, so giving up the
        // focus has to be part of the panel's own closing.
        Find(c.panel)->SetActive(false);
        EXPECT_EQ(Selected(), nullptr) << c.panel << ": closed, it keeps no focus";
        // The event system's first selection is cleared too, so it keeps no reference to a button
        // of the closed panel as its starting point.
        EXPECT_EQ(events->firstSelectedGameObject(), nullptr) << c.panel;
    }
}

// Each row starts on the panel's main button and names where a series of arrows must end. On the
// fail panel, left and right run between restart and menu and the ad button is reached with up; on
// the time-out panel the offer takes one deliberate press to the right.
TEST_F(KeyboardHudTest, ArrowsNeverStepOntoAnAdButtonOnTheWayBetweenOthers) {
    struct Case {
        const char* panel;
        // Takes the player as an argument because every row spawns a new one, and the win event
        // has to carry the player of the current world.
        std::function<void(Veloq_PlayerHandler*)> open;
        // An empty list checks the opening focus alone. In the row with left, up and down, the way
        // back ends on the restart button and not on the menu button where the arrows had set off.
        std::vector<KeyCode> keys;
        const char* lands;
    } cases[] = {
        {"FailPanel", [](Veloq_PlayerHandler*) { Veloq_PlayerHandler::OnFail.Raise(false, 3, 900); },
         {KeyCode::LeftArrow}, "FailMenuButton"},
        {"FailPanel", [](Veloq_PlayerHandler*) { Veloq_PlayerHandler::OnFail.Raise(false, 3, 900); },
         {KeyCode::LeftArrow, KeyCode::RightArrow}, "RestartButton"},
        {"FailPanel", [](Veloq_PlayerHandler*) { Veloq_PlayerHandler::OnFail.Raise(false, 3, 900); },
         {KeyCode::UpArrow}, "FailTripleCoinButton"},
        {"FailPanel", [](Veloq_PlayerHandler*) { Veloq_PlayerHandler::OnFail.Raise(false, 3, 900); },
         {KeyCode::LeftArrow, KeyCode::UpArrow, KeyCode::DownArrow}, "RestartButton"},
        {"WinPanel", [](Veloq_PlayerHandler* p) { Veloq_PlayerHandler::OnWin.Raise(p, 4, 5, 695); },
         {KeyCode::LeftArrow, KeyCode::LeftArrow}, "WinMenuButton"},
        {"WinPanel", [](Veloq_PlayerHandler* p) { Veloq_PlayerHandler::OnWin.Raise(p, 4, 5, 695); },
         {KeyCode::LeftArrow, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::RightArrow}, "NextLevelButton"},
        {"TimeOutPanel", [](Veloq_PlayerHandler*) { Veloq_PlayerHandler::OnTimeOut.Raise(); }, {}, "NoTimeButton"},
        {"TimeOutPanel", [](Veloq_PlayerHandler*) { Veloq_PlayerHandler::OnTimeOut.Raise(); },
         {KeyCode::RightArrow}, "AddTimeButton"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        BuildHud();
        SpawnPlayer();
        Step();
        c.open(player);
        RunSeconds(0.3f);
        ASSERT_TRUE(Shown(c.panel)) << c.panel;
        for (KeyCode k : c.keys) {
            // One frame for each key, so every tap is a press of its own and moves the focus from
            // where the last one left it.
            keys().TapKey(k);
            Step();
        }
        // Kept in a variable so that the failure message can name the button really reached, or
        // say that there was none.
        const eng::GameObject* at = Selected();
        EXPECT_EQ(at, Find(c.lands)) << c.panel << " after " << c.keys.size() << " keys: on "
                                     << (at ? at->name() : std::string("(none)"));
    }

    // Throttle held through the finish: the win panel keeps its main button.
    TearDown();
    // A fresh world, because the last row left the time-out panel open.
    SetUp();
    BuildHud();
    SpawnPlayer();
    Step();
    keys().PressKey(KeyCode::UpArrow);
    // The up arrow is both the throttle and a menu direction. Ten frames with it held make it
    // clearly older than the panel.
    Step(10);
    Veloq_PlayerHandler::OnWin.Raise(player, 4, 5, 695);
    // 90 frames are a second and a half, so a slow key repeat would show as well.
    Step(90);
    EXPECT_EQ(Selected(), Find("NextLevelButton")) << "a key held from the race moves nothing";
}

TEST_F(KeyboardHudTest, GoingToTheBackgroundAsksForAnInterstitial) {
    BuildHud();
    Step();
    // The scripted SDK starts with no interstitial ready, so without this line the request could
    // not end in a show.
    ads->interstitialReady = true;
    const int before = ads->interstitialShows;
    // No frame runs before the count is read: the request has to be made within the pause
    // notification itself.
    eng::Application::SetPaused(true);
    EXPECT_EQ(ads->interstitialShows - before, 1);
    eng::Application::SetPaused(false);
    EXPECT_EQ(ads->interstitialShows - before, 1) << "coming back asks for nothing";
    parts.hud->SetEnabled(false);
    // The ad is still ready and the background comes a second time, so a HUD that went on
    // listening while disabled would raise the count to 2.
    eng::Application::SetPaused(true);
    EXPECT_EQ(ads->interstitialShows - before, 1) << "a disabled HUD does not listen";
}

}  // namespace

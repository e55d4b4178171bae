// The pause menu played with keys: Escape opens it with CONTINUE focused,
// arrows move between its buttons and Enter presses them, sub-panels take
// the focus and give it back, and Escape runs the race on.
#include <gtest/gtest.h>

#include "OptionsTestSupport.h"
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "race/Veloq_PlayerHandler.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/bike/BikeControl.h"

namespace {

using eng::KeyCode;

class KeyboardMenusTest : public optionstest::OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        eng::Screen::SetSize(1280, 720);
        // Both race scenes raise the same counter: the tests ask whether a race was loaded, not
        // which one.
        eng::SceneManager::RegisterScene(2, "Race A", [this] { ++loads; });
        eng::SceneManager::RegisterScene(3, "Race B", [this] { ++loads; });
        eng::Prefs::SetInt("Tutorials", 1);
        made = BuildRaceCanvas();
        canvas = made.root;
        // A rider (bike controller off, body kinematic), the race under way.
        auto* bike = eng::GameObject::Create("Bike_Test");
        // Kept inactive until its components are added and set up, so that it is not active
        // half-built.
        bike->SetActive(false);
        bike->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
        bike->AddComponent<Drivo_CarControllerV3>();
        bike->AddComponent<BikeControl>()->SetEnabled(false);
        race->player = bike->AddComponent<Veloq_PlayerHandler>();
        bike->SetActive(true);
        race->gameStarted = true;
        Step();
    }
    // Runs a step after the key, so the caller can check the outcome straight away.
    void Tap(KeyCode key) {
        eng::InputModule::Get().scripted().TapKey(key);
        Step();
    }
    eng::GameObject* Selected() const { return eng::EventSystem::current()->currentSelectedGameObject(); }
    // Gives a readable name when nothing is selected, so that a failed comparison prints it
    // instead of following a null pointer.
    std::string SelectedName() const {
        const eng::GameObject* go = Selected();
        return go ? go->name() : std::string("(none)");
    }

    RaceCanvas made;
    int loads = 0;
};

TEST_F(KeyboardMenusTest, EscapePausesArrowsMoveEnterPressesAndEscapeContinues) {
    Tap(KeyCode::Escape);
    ASSERT_TRUE(race->paused);
    ASSERT_TRUE(Shown("PausedPanel"));
    EXPECT_EQ(Selected(), Find("ContinueButton"));

    // Each move starts where the one before landed, so a miss has to end the test. The order also
    // matters at the end: it leaves the focus on ReplayButton.
    struct Move {
        KeyCode key;
        const char* lands;
    } moves[] = {{KeyCode::RightArrow, "ReplayButton"}, {KeyCode::LeftArrow, "ContinueButton"},
                 {KeyCode::DownArrow, "HomeButton"},    {KeyCode::RightArrow, "OptionsButton"},
                 {KeyCode::DownArrow, "SettingsButton"}, {KeyCode::UpArrow, "OptionsButton"},
                 {KeyCode::UpArrow, "ReplayButton"}};
    for (const Move& m : moves) {
        Tap(m.key);
        ASSERT_EQ(SelectedName(), m.lands);
    }

    Tap(KeyCode::Escape);
    EXPECT_FALSE(race->paused) << "one Escape continues, and only that";
    EXPECT_FALSE(Shown("PausedPanel"));
    EXPECT_EQ(Selected(), nullptr) << "no hidden button keeps the focus";
    EXPECT_EQ(eng::EventSystem::current()->firstSelectedGameObject(), nullptr);
    // The focus was last on ReplayButton, where Enter loads a race, so a focus left behind would
    // show up here as a load.
    Tap(KeyCode::Return);
    EXPECT_EQ(loads, 0) << "Enter in the race presses nothing";

    Tap(KeyCode::Escape);
    // The menu was closed with ReplayButton selected, so this also shows that the old position is
    // not kept.
    ASSERT_EQ(Selected(), Find("ContinueButton")) << "every pause opens on CONTINUE";
    Tap(KeyCode::RightArrow);
    Tap(KeyCode::Return);
    EXPECT_EQ(loads, 1) << "Enter on RESTART restarts";
}

// The two panels hand the focus back differently: leaving the options page selects CONTINUE, while
// closing the settings panel selects the button that opened it.
TEST_F(KeyboardMenusTest, SubPanelsTakeTheFocusAndGiveItBack) {
    Tap(KeyCode::Escape);
    // CONTINUE -> OPTIONS (right, down), Enter: the options page's first control.
    Tap(KeyCode::RightArrow);
    Tap(KeyCode::DownArrow);
    ASSERT_EQ(SelectedName(), "OptionsButton");
    Tap(KeyCode::Return);
    ASSERT_TRUE(Shown("OptionsMenu"));
    EXPECT_EQ(Selected(), Find("Touchscreen"));
    Click("OptionsBackButton");
    EXPECT_EQ(Selected(), Find("ContinueButton")) << "back on the buttons page";

    // The settings panel over the pause page: its slider steps with
    // left/right; closing it gives the focus back to SETTINGS.
    Tap(KeyCode::RightArrow);
    Tap(KeyCode::DownArrow);
    // The way is ReplayButton, OptionsButton, SettingsButton, starting again from CONTINUE.
    Tap(KeyCode::DownArrow);
    ASSERT_EQ(Selected(), Find("SettingsButton"));
    Tap(KeyCode::Return);
    ASSERT_TRUE(Shown("SettingPanel"));
    ASSERT_EQ(Selected(), Find("SettingVolumeSlider"));
    // Read before the key press, since the check is relative: the slider must start above its
    // minimum for the step to lower it.
    const float music = ValueOf("SettingVolumeSlider");
    Tap(KeyCode::LeftArrow);
    EXPECT_LT(ValueOf("SettingVolumeSlider"), music);
    // The fallback of -1 makes a value that was not stored fail the comparison.
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("MusicVolume", -1.f), ValueOf("SettingVolumeSlider"));
    Tap(KeyCode::DownArrow);
    // Compares the start of the name only, so any control with that prefix will do.
    EXPECT_EQ(SelectedName().rfind("SettingControl", 0), 0u) << "the arrows stay in the settings panel";
    // Hidden directly, without a close button, so the focus has to come back through the
    // deactivation itself.
    Find("SettingPanel")->SetActive(false);
    EXPECT_EQ(Selected(), Find("SettingsButton"));
}

TEST_F(KeyboardMenusTest, BombResultsAreLeftByKeysOrPointerOnceThePauseMenuHasGone) {
    // The explosion brings up the results and the pause menu together;
    // closing the menu leaves the results, whose own buttons lead out.
    struct Case {
        const char* how;
        std::vector<KeyCode> keys;  // after CONTINUE
        const char* click;          // or a button pressed by pointer
        // 1 expects the menu loader to run; any other value expects a race loader.
        int scene;
    } cases[] = {
        {"Enter on RETRY", {KeyCode::Return}, nullptr, 2},
        {"Left, Enter", {KeyCode::LeftArrow, KeyCode::Return}, nullptr, 1},
        {"pointer on MENU", {}, "ResultsMenuButton", 1},
    };
    for (const Case& c : cases) {
        // The framework has already called SetUp for this test and will call TearDown after it, so
        // going down first keeps the calls paired while giving each case a fresh race.
        TearDown();
        SetUp();
        // A member of the fixture, which TearDown and SetUp here do not reset.
        loads = 0;
        int menuLoads = 0;
        // Registered anew for each case because the loader refers to that case's own counter.
        eng::SceneManager::RegisterScene(1, "Menu", [&menuLoads] { ++menuLoads; });
        race->mode = Mode::Bomb;
        Veloq_PlayerHandler* p = race->player.get();
        ASSERT_NE(p, nullptr);
        // The death is staged by hand: the flag is set first, then the event is raised, with no
        // explosion simulated.
        p->gameOver = true;
        Veloq_PlayerHandler::OnPlayerDied.Raise(p, {3, 2, 1, 0});
        // The panels are expected after this stretch of running time, not at once.
        driver.RunSeconds(1.2f);
        ASSERT_TRUE(Shown("PausedPanel")) << c.how;
        ASSERT_TRUE(Shown("ResultsContent")) << c.how;

        Click("ContinueButton");
        ASSERT_FALSE(Shown("PausedPanel")) << c.how;
        // Checked before any key is sent, because the key cases start from RETRY: Enter alone
        // retries, Left and Enter goes to the menu.
        EXPECT_EQ(Selected(), Find("ResultsRetryButton")) << c.how << ": the results take the focus";
        for (KeyCode k : c.keys) Tap(k);
        if (c.click) Click(c.click);
        // Looks at both counters, so that a way out which also loads the other scene fails. For
        // "Left, Enter" menuLoads must be 1 and loads 0.
        EXPECT_EQ(c.scene == 1 ? menuLoads : loads, 1) << c.how;
        EXPECT_EQ(c.scene == 1 ? loads : menuLoads, 0) << c.how;
        // Whichever way leads out, time must be running at normal speed again after the pause.
        EXPECT_EQ(eng::Time::timeScale(), 1.f) << c.how;
    }
}

}  // namespace

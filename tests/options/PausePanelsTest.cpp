// The pause menu: it freezes and resumes the race with the session's pause,
// its step-through panels keep their choices in range, and the race canvas
// comes together with everything findable by name.
#include <gtest/gtest.h>

#include <string>

#include "OptionsTestSupport.h"
#include "camera/BikeCamera.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "options/PausedPanel.h"
#include "options/SettingPanel.h"
#include "options/Veloq_QualitySettingsApplier.h"
#include "options/Veloq_UIOptionsHandler.h"
#include "options/Veloq_UIOptionsManager.h"
#include "race/hud/Veloq_UIGameplayPanel.h"
#include "vehicle/Drivo_MobileButtons.h"

namespace {

using optionstest::OptionsTest;

TEST_F(OptionsTest, PauseMenuFreezesTheRaceAndResumeRunsItAgain) {
    BuildMenu();
    Step();
    EXPECT_FALSE(Shown("PausedPanel"));

    race->Paused();
    EXPECT_TRUE(Shown("PausedPanel"));
    EXPECT_TRUE(Shown("PausedButtons"));
    EXPECT_FALSE(Shown("OptionsMenu"));
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_TRUE(eng::AudioListener::pause());
    // At time scale 0 each frame adds nothing, so the clock can be compared exactly after 30
    // frames. The same 30 frames after the resume must move it on.
    const float frozenAt = eng::Time::time();
    Step(30);
    EXPECT_EQ(eng::Time::time(), frozenAt);

    // The options page is left open on purpose when the race resumes below. That is what makes the
    // last pause of this test show whether the page is reset.
    Click("OptionsButton");
    EXPECT_TRUE(Shown("OptionsMenu"));
    EXPECT_FALSE(Shown("PausedButtons"));

    // Paused() works as a switch: called while the race is paused, it resumes it.
    race->Paused();
    EXPECT_FALSE(race->paused);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_FALSE(eng::AudioListener::pause());
    EXPECT_FALSE(Shown("PausedPanel"));
    Step(30);
    EXPECT_GT(eng::Time::time(), frozenAt);

    race->Paused();  // a new pause opens on the buttons page
    EXPECT_TRUE(Shown("PausedButtons"));
    EXPECT_FALSE(Shown("OptionsMenu"));
}

TEST_F(OptionsTest, EveryWayBackToTheRaceLiftsThePauseAndTheFreeze) {
    // The third row matters because Paused() is a switch. A Continue button that simply called it
    // would close a session pause correctly, but would start a pause when the session was not
    // paused to begin with.
    struct Case {
        const char* button;
        bool sessionPaused;  // false: the pause that comes with the Bomb results
    } cases[] = {{"ContinueButton", true}, {"CloseButton", true}, {"ContinueButton", false}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        BuildMenu();
        // Paused() sets the session's own flag, while raising the event alone brings up the panel
        // and leaves that flag false. Both ways must end in the same running state.
        if (c.sessionPaused) race->Paused();
        else Veloq_GamePlayHandler::OnPaused.Raise();
        ASSERT_TRUE(Shown("PausedPanel"));
        Click(c.button);
        EXPECT_FALSE(Shown("PausedPanel")) << c.button;
        EXPECT_FALSE(race->paused) << c.button;
        EXPECT_EQ(eng::Time::timeScale(), 1.f) << c.button;
        EXPECT_FALSE(eng::AudioListener::pause()) << c.button;
    }
}

TEST_F(OptionsTest, LeavingThePausedRaceNeverStartsTheNextSceneFrozen) {
    BuildMenu();
    int loads = 0;
    // The scenes only count their loads, so nothing of a real menu or race is built. The race
    // objects are put back by hand at the end of each pass.
    eng::SceneManager::RegisterScene(1, "Menu", [&] { ++loads; });
    eng::SceneManager::RegisterScene(2, "Race A", [&] { ++loads; });
    eng::SceneManager::RegisterScene(3, "Race B", [&] { ++loads; });
    // The lambdas capture nothing, which is what lets them convert to plain function pointers.
    // Each takes the handler as an argument because the menu, and with it the handler, is a new
    // one in every pass.
    struct Case {
        void (*leave)(Veloq_UIOptionsHandler*);
    } cases[] = {{[](Veloq_UIOptionsHandler* h) { h->RestartGame(); }},
                 {[](Veloq_UIOptionsHandler* h) { h->MainMenu(); }}};
    for (const Case& c : cases) {
        Veloq_GamePlayHandler::OnPaused.Raise();
        ASSERT_EQ(eng::Time::timeScale(), 0.f);
        // The load replaces the scene, so `race`, `canvas` and `menu` must not be used between
        // this call and the rebuilding below. The time scale is engine state and can still be
        // read.
        c.leave(menu.handler);
        EXPECT_EQ(eng::Time::timeScale(), 1.f);
        // Rebuild the race for the next case: the load replaced the scene.
        race = eng::GameObject::Create("GamePlayHandler")->AddComponent<Veloq_GamePlayHandler>();
        BuildMenu();
    }
    EXPECT_EQ(loads, 2);
}

TEST_F(OptionsTest, PausedPanelStepsNeverLeaveTheirRanges) {
    // A start value is pulled into range before the step is applied: 7 becomes 3, and one press
    // left gives 2. A start of -2 becomes 0, and a press left keeps it there. With no key stored
    // the quality starts from the engine's High, 2, so the first of five presses right reaches 3
    // and the other four change nothing.
    struct Case {
        const char* key;
        int stored;          // -100: absent
        const char* presses; // L and R
        int after;
        bool leftUsable, rightUsable;
    } cases[] = {
        {"QualityLv", -100, "RRRRR", 3, true, false},
        {"QualityLv", 3, "R", 3, true, false},
        {"QualityLv", 7, "L", 2, true, true},   // an out-of-range profile value is pulled in
        {"QualityLv", -2, "L", 0, false, true},
        {"QualityLv", 1, "LL", 0, false, true},
        {"ControlUI", -100, "RRR", 2, true, false},
        {"ControlUI", 5, "R", 2, true, false},
        {"ControlUI", 2, "LLL", 0, false, true},
        {"ControlUI", 1, "R", 2, true, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // The value is stored before the menu is built, as a profile from an earlier session would
        // be. The -100 marker leaves the key out, which differs from storing a bad number.
        if (c.stored != -100) eng::Prefs::SetInt(c.key, c.stored);
        BuildMenu();
        race->Paused();
        const bool quality = std::string(c.key) == "QualityLv";
        // The presses go on past the end of the range even though the button is unusable there,
        // because Click() does not look at that. The stored value is checked after each press, so
        // a brief step outside the range would be caught too.
        for (const char* p = c.presses; *p; ++p) {
            if (quality) Click(*p == 'L' ? "QualityLeftBtn" : "QualityRightBtn");
            else Click(*p == 'L' ? "ControlLeftBtn" : "ControlRightBtn");
            const int now = eng::Prefs::GetInt(c.key, -1);
            EXPECT_TRUE(now >= 0 && now <= (quality ? 3 : 2)) << c.key << " " << now;
        }
        EXPECT_EQ(eng::Prefs::GetInt(c.key, -1), c.after) << c.key << " " << c.stored << " " << c.presses;
        const char* left = quality ? "QualityLeftBtn" : "ControlLeftBtn";
        const char* right = quality ? "QualityRightBtn" : "ControlRightBtn";
        // At either end just one of the two buttons is usable; in between, as with quality 2, both
        // are.
        EXPECT_EQ(Usable(left), c.leftUsable) << c.key << " " << c.stored;
        EXPECT_EQ(Usable(right), c.rightUsable) << c.key << " " << c.stored;
        if (quality) {
            // Both arrays are indexed by the stored level. Medium and High share a sprite, so for
            // these two the label is what tells them apart.
            const char* names[] = {"LOW", "MEDIUM", "HIGH", "ULTRA"};
            const char* sprites[] = {"ui_quality_low", "ui_quality_mid", "ui_quality_mid", "ui_quality_high"};  // more bars, more quality
            EXPECT_EQ(TextOf("Qualitytext"), names[c.after]);
            EXPECT_EQ(SpriteOf("QualityBg"), sprites[c.after]);
        } else {
            EXPECT_EQ(SpriteOf("ControlBg"), "ui_controls_" + std::to_string(c.after));
        }
    }
}

TEST_F(OptionsTest, SettingPanelSharesTheControlChoiceAndClosesThePause) {
    // The 9 is out of range and counts as the last choice, 2. That is why the right button is
    // unusable, a press on it stores 2, and the press left after it gives 1.
    eng::Prefs::SetInt("ControlUI", 9);
    BuildMenu();
    race->Paused();
    Click("SettingsButton");
    ASSERT_TRUE(Shown("SettingPanel"));
    // This slider stands for the music volume, not the master volume: 0.35 is the music default,
    // and moving the slider writes `MusicVolume`.
    EXPECT_FLOAT_EQ(ValueOf("SettingVolumeSlider"), 0.35f);
    EXPECT_FALSE(Usable("SettingControlRightBtn"));
    Click("SettingControlRightBtn");
    EXPECT_EQ(eng::Prefs::GetInt("ControlUI", -1), 2);
    Click("SettingControlLeftBtn");
    EXPECT_EQ(eng::Prefs::GetInt("ControlUI", -1), 1);
    SetSlider("SettingVolumeSlider", 0.8f);
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("MusicVolume", -1.f), 0.8f);

    // Closing this panel ends the whole pause instead of going back to the buttons page.
    Click("SettingCloseButton");
    EXPECT_FALSE(race->paused);
    EXPECT_FALSE(Shown("PausedPanel"));

    // Resumed some other way while the panel was open: the next pause still
    // opens on the pause page.
    race->Paused();
    Click("SettingsButton");
    // The first of these two calls resumes the race with the settings panel still open, and the
    // second starts the new pause that is checked.
    race->Paused();
    race->Paused();
    EXPECT_TRUE(Shown("PausedButtons"));
    EXPECT_FALSE(Shown("SettingPanel"));
}

TEST_F(OptionsTest, PauseVolumesTakeEffectAtOnce) {
    BuildMenu();
    // The menu stores the values, and this component puts them into effect. It gets its first
    // frame before the pause, so it is already listening when the slider moves.
    eng::GameObject::Create("Applier")->AddComponent<Veloq_QualitySettingsApplier>();
    Step();
    race->Paused();
    EXPECT_FLOAT_EQ(ValueOf("VolumeSlider"), 1.f);
    EXPECT_FLOAT_EQ(ValueOf("MusicSlider"), 0.35f);
    SetSlider("VolumeSlider", 0.25f);
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("MasterVolume", -1.f), 0.25f);
    // No frame is run between moving the slider and this check, so the volume has to change within
    // the slider's own event. A fade or an update on the next frame would come too late.
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.25f);
    // No level chosen yet: the step starts from the engine's own (High).
    Click("QualityRightBtn");
    // With no stored level the step has to start from the engine's 2 and reach 3. Starting from an
    // assumed 0 would give 1.
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 3);
}

TEST_F(OptionsTest, CameraButtonSwitchesTheBikeCameraView) {
    auto* camera = eng::GameObject::Create("Chase Camera")->AddComponent<BikeCamera>();
    // Two entries give the button a second view to go to; the switch is expected to end at index
    // 1.
    camera->cameraSwitchView.resize(2);
    BuildMenu();
    race->Paused();
    Click("CameraButton");
    EXPECT_EQ(camera->Switch, 1);
}

TEST_F(OptionsTest, RaceCanvasHoldsEveryScreenWiredAndFindable) {
    auto* cameraObject = eng::GameObject::Create("Main Camera");
    // The tagged camera has to exist before the canvas is built, because the far plane of 300
    // checked below is the sign that the applier on the canvas has run.
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    RaceCanvas built = BuildRaceCanvas();
    // The lookup helpers search under `canvas`, which BuildMenu() would normally set. Without this
    // line they would not see the race canvas.
    canvas = built.root;
    ASSERT_NE(built.hud.hud, nullptr);
    ASSERT_NE(built.eventSystem, nullptr);
    Step();

    // Being findable does not mean being visible. GasButton is in this list and has to be found,
    // although it is hidden while there is no vehicle.
    for (const char* name :
         {"GameplayPanel", "content", "timeLeft", "distance", "SourseSlider", "bombSlider", "Speedtext", "sudu",
          "suiping", "NosGasBtn", "NosBgObj", "ShiftBtn", "PauseButton", "TutorialsPanel", "LeftNearMiss",
          "RightImpact", "WinPanel", "FailPanel", "TimeOutPanel", "GameOverPanel", "totalMoney", "TouchControls",
          "GasButton", "BrakeButton", "LeftButton", "RightButton", "HandbrakeButton", "SteeringWheelPad",
          "JoystickPad", "PauseMenu", "PausedPanel", "PausedButtons", "OptionsMenu", "SettingPanel", "ContinueButton",
          "Touchscreen", "SteeringWheel", "Low", "High", "DrawDistance"}) {
        EXPECT_NE(Find(name), nullptr) << name;
    }
    // Draw order: touch controls beneath the HUD, the pause menu on top.
    EXPECT_EQ(built.touchControls->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(Find("PauseMenu")->transform()->GetSiblingIndex(), canvas->transform()->childCount() - 1);
    // No player vehicle yet: the touch controls stay hidden.
    EXPECT_FALSE(Shown("GasButton"));
    EXPECT_FLOAT_EQ(camera->farClipPlane, 300.f);  // the applier ran

    // Here the pause starts from the HUD's button and not from a direct call, so the link from the
    // HUD through the session to the pause menu is covered as a whole.
    Click("PauseButton");
    EXPECT_TRUE(race->paused);
    EXPECT_TRUE(Shown("PausedPanel"));
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
}

// The pause menu leaves the HUD's distance box and pause button in sight,
// stays clear of the Bomb results that come up beside it, and fits on the
// screen with all of its options page.
TEST_F(OptionsTest, PauseBoxKeepsClearOfTheHudCornerAndTheBombResults) {
    RaceCanvas built = BuildRaceCanvas();
    canvas = built.root;
    Step();
    race->Paused();
    ASSERT_TRUE(Shown("PauseBox"));

    // A missing object or one without a RectTransform gives an empty rectangle instead of a crash.
    // The checks on the box width and on the null pointers below keep such a rectangle from
    // passing as a real one.
    auto rectOf = [](eng::GameObject* go) {
        eng::RectTransform* rt = go ? go->GetComponent<eng::RectTransform>() : nullptr;
        return rt ? rt->screenRect() : eng::Rect{};
    };
    const eng::Rect box = rectOf(Find("PauseBox"));
    const eng::Rect screen = rectOf(canvas);
    ASSERT_GT(box.width, 0.f);
    EXPECT_GE(box.xMin(), screen.xMin());
    EXPECT_LE(box.xMax(), screen.xMax());
    EXPECT_GE(box.yMin(), screen.yMin());
    EXPECT_LE(box.yMax(), screen.yMax());
    // The results box is looked up under its own parent because its name, `Box`, is a general one.
    // The test does not bring the results up; it compares where they would appear.
    eng::GameObject* results = Find("ResultsContent");
    ASSERT_NE(results, nullptr);
    struct Other {
        const char* what;
        eng::GameObject* go;
    } others[] = {
        {"distance box", Find("DistancePanel")},
        {"pause button", Find("PauseButton")},
        {"Bomb results", UiKit::FindDeep(results, "Box")},
    };
    for (const Other& o : others) {
        ASSERT_NE(o.go, nullptr) << o.what;
        EXPECT_FALSE(box.Overlaps(rectOf(o.go))) << o.what;
    }
    // Everything on both pages lies inside the box.
    for (const char* name : {"CloseButton", "VolumeSlider", "SettingsButton", "CameraButton", "Touchscreen",
                             "MusicVolume", "GameplayCamera", "OptionsBackButton"}) {
        // The options page is not open at this point, so its controls are checked by their
        // rectangles alone. Touching the edge of the box counts as inside.
        const eng::Rect r = rectOf(Find(name));
        EXPECT_TRUE(r.xMin() >= box.xMin() && r.xMax() <= box.xMax() && r.yMin() >= box.yMin() &&
                    r.yMax() <= box.yMax())
            << name;
    }
}

}  // namespace

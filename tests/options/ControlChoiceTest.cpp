// The player's control and quality choices in a race: the pause panel's
// control step shows and hides the on-screen controls in the next frame and
// agrees with the options menu, a finger (not the mouse) brings them up,
// and the quality step drives the engine's level without a stored level
// overriding the engine's own at the start.
#include <gtest/gtest.h>

#include <string>

#include "OptionsTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/TypedPrefs.h"
#include "options/PausedPanel.h"
#include "options/Veloq_UIOptionsManager.h"
#include "vehicle/Drivo.h"
#include "vehicle/Drivo_CarControllerV3.h"

namespace {

using Type = Drivo_Settings::MobileController;

// A race canvas over a registered player vehicle, with the desktop's
// settings: no on-screen controls until the player asks for them.
class ControlChoiceTest : public optionstest::OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        Drivo_Settings::Instance()->mobileControllerEnabled = false;
        eng::Templates::Register("ChoiceBike", [] {
            auto* go = eng::GameObject::Create("ChoiceBike");
            go->AddComponent<eng::Rigidbody>();
            go->AddComponent<Drivo_CarControllerV3>();
            return go;
        });
    }
    void StartRace() {
        ASSERT_NE(Drivo::SpawnDrivo(eng::TemplateRef{"ChoiceBike"}, {}, {}, true, true, true), nullptr);
        canvas = BuildRaceCanvas().root;
        Step();
    }
    eng::ScriptedInput& in() { return eng::InputModule::Get().scripted(); }
    bool onScreen() const { return Drivo_Settings::Instance()->mobileControllerEnabled; }
    Type type() const { return Drivo_Settings::Instance()->mobileController; }
};

TEST_F(ControlChoiceTest, ControlStepShowsTheControlsNextFrameAndAgreesWithTheOptionsMenu) {
    StartRace();
    EXPECT_FALSE(Shown("GasButton"));
    race->Paused();
    EXPECT_EQ(TextOf("Controltext"), "KEYBOARD");
    EXPECT_FALSE(Usable("ControlLeftBtn"));

    struct Case {
        const char* press;
        int controlUI, controllerType;
        const char* label;
        bool gas, left, wheel;  // shown after the next frame
        const char* toggleOn;   // the options menu's controller toggle, "" none
    } cases[] = {
        {"ControlRightBtn", 1, 0, "BUTTONS", true, true, false, "Touchscreen"},
        {"ControlRightBtn", 2, 2, "WHEEL", true, false, true, "SteeringWheel"},
        {"ControlLeftBtn", 1, 0, "BUTTONS", true, true, false, "Touchscreen"},
        {"ControlLeftBtn", 0, 0, "KEYBOARD", false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Click(c.press);
        EXPECT_EQ(eng::Prefs::GetInt("ControlUI", -1), c.controlUI);
        EXPECT_EQ(eng::Prefs::GetInt("ControllerType", -1), c.controllerType);
        EXPECT_EQ(TextOf("Controltext"), c.label);
        EXPECT_EQ(SpriteOf("ControlBg"), "ui_controls_" + std::to_string(c.controlUI));
        Step();
        EXPECT_EQ(Shown("GasButton"), c.gas);
        EXPECT_EQ(Shown("LeftButton"), c.left);
        EXPECT_EQ(Shown("SteeringWheelPad"), c.wheel);
        menu.options = Get<Veloq_UIOptionsManager>("OptionsMenu");
        ASSERT_NE(menu.options, nullptr);
        menu.options->ShowStoredValues();
        for (const char* t : {"Touchscreen", "Accelerometer", "SteeringWheel", "Joystick"}) {
            EXPECT_EQ(IsOn(t), std::string(t) == c.toggleOn) << t;
        }
    }

    // The options menu's choice brings the controls up and the pause panel
    // names it.
    eng::Toggle* joystick = Get<eng::Toggle>("Joystick");
    ASSERT_NE(joystick, nullptr);
    joystick->SetIsOn(true);
    EXPECT_EQ(type(), Type::Joystick);
    EXPECT_TRUE(onScreen());
    Get<PausedPanel>("PausedPanel")->updateControlUI();
    EXPECT_EQ(TextOf("Controltext"), "JOYSTICK");
    Step();
    EXPECT_TRUE(Shown("JoystickPad"));
    EXPECT_FALSE(Shown("LeftButton"));
}

TEST_F(ControlChoiceTest, TheStoredChoiceHoldsForTheNextRace) {
    eng::Prefs::SetInt("ControlUI", 2);
    eng::Prefs::SetInt("ControllerType", 2);
    StartRace();
    EXPECT_TRUE(onScreen());
    EXPECT_EQ(type(), Type::SteeringWheel);
    EXPECT_TRUE(Shown("SteeringWheelPad"));
    EXPECT_FALSE(Shown("LeftButton"));
}

TEST_F(ControlChoiceTest, AFingerBringsTheControlsUpButTheMouseDoesNot) {
    StartRace();
    in().MoveMouse({900.f, 500.f});
    in().MouseButton(0, true);
    Step();
    in().MouseButton(0, false);
    Step();
    // Also when the mouse stands in for a finger.
    eng::Input::SetSimulateTouchWithMouse(true);
    in().MouseButton(0, true);
    Step();
    in().MouseButton(0, false);
    Step(2);
    EXPECT_FALSE(onScreen());
    EXPECT_FALSE(eng::Prefs::HasKey("ControlUI"));
    EXPECT_FALSE(Shown("GasButton"));

    in().TouchBegin(0, {900.f, 500.f});
    Step();
    in().TouchEnd(0, {900.f, 500.f});
    Step();
    EXPECT_TRUE(onScreen());
    EXPECT_EQ(eng::Prefs::GetInt("ControlUI", -1), 1);
    EXPECT_EQ(type(), Type::TouchScreen);
    EXPECT_TRUE(Shown("GasButton"));
    EXPECT_TRUE(Shown("LeftButton"));
}

TEST_F(ControlChoiceTest, QualityStepSetsTheEngineLevelAndAnUnchosenLevelIsLeftAlone) {
    // The engine picked Low for itself (as on a software rasteriser).
    eng::QualitySettings::SetQualityLevel(0);
    const int lowSamples = eng::QualitySettings::antiAliasing();
    StartRace();
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(eng::QualitySettings::antiAliasing(), lowSamples);
    EXPECT_FALSE(eng::Prefs::HasKey("QualityLv"));

    race->Paused();
    EXPECT_EQ(TextOf("Qualitytext"), "LOW");
    Click("QualityRightBtn");
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(eng::Prefs::GetInt("QualityLv", -1), 1);
    EXPECT_EQ(TextOf("Qualitytext"), "MEDIUM");
    Get<Veloq_UIOptionsManager>("OptionsMenu")->ShowStoredValues();
    EXPECT_TRUE(IsOn("Medium"));
    EXPECT_FALSE(IsOn("Low"));

    // A stored level is put into effect when the next race starts.
    TearDown();
    SetUp();
    eng::Prefs::SetInt("QualityLv", 3);
    StartRace();
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 3);
}

}  // namespace

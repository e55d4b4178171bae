// Touch controls and keyboard driving the one control record together: the
// combination rule, both sources live in a race, and the touch controls
// coming and going while the player rides.
#include <gtest/gtest.h>

#include "VehicleTestSupport.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "vehicle/Drivo.h"
#include "vehicle/Drivo_InputManager.h"
#include "vehicle/Drivo_UIController.h"

namespace {

using eng::KeyCode;
using vehicle_test::VehicleTest;

TEST(InputCombine, PedalsTakeTheLargerDemandAndSteeringAdds) {
    struct Case {
        const char* what;
        float touchGas, touchSteer, keyGas, keySteer;
        float gas, steer;
    } cases[] = {
        {"keys alone", 0, 0, 1, -1, 1, -1},
        {"touch alone, unclamped", 0.5f, 1.4f, 0, 0, 0.5f, 1.4f},
        {"the larger throttle", 0.3f, 0, 0.8f, 0, 0.8f, 0},
        {"opposite steering cancels", 1, -1, 0, 1, 1, 0},
        {"a key corrects a held wheel", 0, 0.5f, 0, -0.2f, 0, 0.3f},
        {"same way holds at full lock", 0, 0.7f, 0, 1, 0, 1},
        {"same way left", 0, -0.7f, 0, -1, 0, -1},
    };
    for (const Case& c : cases) {
        Drivo_Inputs touch, keys;
        touch.throttleInput = c.touchGas;
        touch.steerInput = c.touchSteer;
        // Brake and gear are set on the touch side only and boost on the key side only, so the
        // checks below show that a value present in one source survives the merge from either
        // argument.
        touch.brakeInput = 0.4f;
        touch.gearInput = 3;
        keys.throttleInput = c.keyGas;
        keys.steerInput = c.keySteer;
        keys.boostInput = 1;
        const Drivo_Inputs both = Drivo_Inputs::Combine(touch, keys);
        EXPECT_FLOAT_EQ(both.throttleInput, c.gas) << c.what;
        EXPECT_FLOAT_EQ(both.steerInput, c.steer) << c.what;
        EXPECT_FLOAT_EQ(both.brakeInput, 0.4f) << c.what;
        EXPECT_FLOAT_EQ(both.boostInput, 1.f) << c.what;
        EXPECT_EQ(both.gearInput, 3) << c.what;
    }
}

// A registered player with the gas and steering buttons of the touch
// controls, which start hidden (the desktop settings) and the keyboard.
class InputMixTest : public VehicleTest {
protected:
    // The setting is switched off before the spawn and the first frame, so the controls start
    // hidden. The buttons must be assigned before that frame too, or they would not be hidden
    // along with the rest.
    void SetUp() override {
        VehicleTest::SetUp();
        settings().mobileControllerEnabled = false;
        Drivo::SpawnDrivo(eng::TemplateRef{vehicle_test::kCarTemplate}, {}, {}, true, true, true);
        controls = eng::GameObject::Create("Controls")->AddComponent<Drivo_MobileButtons>();
        gas = Pad("Gas");
        left = Pad("Left");
        controls->gasButton = gas;
        controls->leftButton = left;
        driver.StepFrames(1);
    }
    static Drivo_UIController* Pad(const char* name) {
        return eng::GameObject::Create(name)->AddComponent<Drivo_UIController>();
    }
    eng::ScriptedInput& in() { return eng::InputModule::Get().scripted(); }
    const Drivo_Inputs& record() const { return Drivo_MobileButtons::mobileInputs; }

    Drivo_MobileButtons* controls = nullptr;
    Drivo_UIController *gas = nullptr, *left = nullptr;
};

TEST_F(InputMixTest, ControlsSwitchedOnMidRaceShowNextFrameAndLeaveTheKeyboardWorking) {
    EXPECT_FALSE(gas->gameObject()->activeSelf());
    // The running controls pick the setting up on their next frame; no new vehicle or scene load
    // is needed.
    settings().mobileControllerEnabled = true;
    driver.StepFrames(1);
    EXPECT_TRUE(controls->controlsShown());
    EXPECT_TRUE(gas->gameObject()->activeSelf());
    EXPECT_TRUE(left->gameObject()->activeSelf());

    // Keys with the on-screen controls idle.
    in().PressKey(KeyCode::UpArrow);
    in().PressKey(KeyCode::RightArrow);
    driver.StepFrames(2);
    EXPECT_FLOAT_EQ(record().throttleInput, 1.f);
    EXPECT_FLOAT_EQ(record().steerInput, 1.f);
    in().ReleaseKey(KeyCode::UpArrow);
    in().ReleaseKey(KeyCode::RightArrow);
    // One frame is enough here because keys drop straight to zero, unlike touch buttons, which
    // ramp down.
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(record().throttleInput, 0.f);
    EXPECT_FLOAT_EQ(record().steerInput, 0.f);

    // An on-screen button with the keyboard idle, then a key against it.
    left->OnPress(true);
    // Eight frames leave room for the button's ramp to reach full lock.
    driver.StepFrames(8);
    EXPECT_FLOAT_EQ(record().steerInput, -1.f);
    // The key adds +1 to the held button's -1, giving 0. Once it is released the record returns to
    // -1 at once, so the merged result is not fed back into the touch part and the button needs no
    // new ramp.
    in().PressKey(KeyCode::D);
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(record().steerInput, 0.f);
    in().ReleaseKey(KeyCode::D);
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(record().steerInput, -1.f);
}

TEST_F(InputMixTest, SwitchingTheControlsOffLetsGoOfWhatTheyHeld) {
    settings().mobileControllerEnabled = true;
    driver.StepFrames(1);
    gas->OnPress(true);
    driver.StepFrames(8);
    ASSERT_FLOAT_EQ(record().throttleInput, 1.f);

    // The gas button is still pressed when the controls go away. The record must drop to 0 within
    // a single frame, or the car would keep accelerating with no button left on screen to release.
    settings().mobileControllerEnabled = false;
    driver.StepFrames(1);
    EXPECT_FALSE(controls->controlsShown());
    EXPECT_FALSE(gas->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(record().throttleInput, 0.f);

    // After that, touch writes nothing: another writer's value stays.
    Drivo_MobileButtons::mobileInputs.throttleInput = 0.4f;
    // Several frames pass so that a repeated write of zero by the hidden controls would show up as
    // a lost 0.4.
    driver.StepFrames(3);
    EXPECT_FLOAT_EQ(record().throttleInput, 0.4f);
}

}  // namespace

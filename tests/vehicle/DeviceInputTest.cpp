/*
 * Feeds scripted keyboard and gamepad state through stepped frames and checks what reaches the
 * shared control record in Drivo_MobileButtons::mobileInputs. The fixture spawns a registered
 * player, steps one frame and confirms that an input manager exists. The tests then set device
 * state, step the driver and read the record, because device state shows up there only after a
 * frame has run. The last test follows keys and a pad button to a camera event and to flags on the
 * player's car instead.
 */
#include <gtest/gtest.h>

#include "VehicleTestSupport.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "vehicle/Drivo.h"
#include "vehicle/Drivo_InputManager.h"
#include "vehicle/Drivo_SceneManager.h"
#include "vehicle/Drivo_UIController.h"

namespace {

using eng::KeyCode;
using vehicle_test::VehicleTest;

// Keyboard and gamepad through scripted devices, with a player vehicle
// registered (which brings the device input manager along).
class DeviceInputTest : public VehicleTest {
protected:
    // The frame has to run before the lookup, since registration takes effect over a frame. If the
    // assert fails here, gtest skips the test body, so the tests may rely on the manager being
    // there.
    void SetUp() override {
        VehicleTest::SetUp();
        player = Drivo::SpawnDrivo(eng::TemplateRef{vehicle_test::kCarTemplate}, {}, {}, true, true, true);
        driver.StepFrames(1);
        ASSERT_NE(eng::FindObjectOfType<Drivo_InputManager>(), nullptr);
    }
    eng::ScriptedInput& in() { return eng::InputModule::Get().scripted(); }
    const Drivo_Inputs& record() const { return Drivo_MobileButtons::mobileInputs; }
    Drivo_CarControllerV3* player = nullptr;
};

TEST_F(DeviceInputTest, ArrowKeysAndWasdDriveTheSharedRecord) {
    struct Case {
        KeyCode key;
        float throttle, brake, steer;
    };
    for (const Case c : {Case{KeyCode::UpArrow, 1, 0, 0}, Case{KeyCode::W, 1, 0, 0}, Case{KeyCode::DownArrow, 0, 1, 0},
                         Case{KeyCode::LeftArrow, 0, 0, -1}, Case{KeyCode::D, 0, 0, 1}}) {
        // The numeric key code labels a failure, since the loop shares the same expectations
        // between all the cases.
        SCOPED_TRACE(static_cast<int>(c.key));
        in().PressKey(c.key);
        driver.StepFrames(1);
        EXPECT_FLOAT_EQ(record().throttleInput, c.throttle);
        EXPECT_FLOAT_EQ(record().brakeInput, c.brake);
        EXPECT_FLOAT_EQ(record().steerInput, c.steer);
        in().ReleaseKey(c.key);
        driver.StepFrames(1);  // released: back to rest, not stuck
        EXPECT_FLOAT_EQ(record().throttleInput, 0.0f);
        EXPECT_FLOAT_EQ(record().steerInput, 0.0f);
    }
    // Both keys held add up to -1 + 1 = 0, so neither direction wins by being pressed first.
    in().PressKey(KeyCode::LeftArrow);
    in().PressKey(KeyCode::RightArrow);
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(record().steerInput, 0.0f);
}

TEST_F(DeviceInputTest, IdleDevicesLeaveTheRecordAlone) {
    Drivo_MobileButtons::mobileInputs.throttleInput = 0.4f;  // an autopilot's value
    driver.StepFrames(3);
    EXPECT_FLOAT_EQ(record().throttleInput, 0.4f);

    // The frame after Destroy lets the removal finish before the key goes down. If the key were
    // still written, the throttle would read 1 instead of 0.4.
    eng::Destroy(player->gameObject());
    driver.StepFrames(1);
    in().PressKey(KeyCode::UpArrow);
    driver.StepFrames(2);
    EXPECT_FLOAT_EQ(record().throttleInput, 0.4f);  // no player vehicle: nothing written
}

TEST_F(DeviceInputTest, KeyboardAndTouchCombineWithoutClobbering) {
    settings().mobileControllerEnabled = true;
    auto* controls = eng::GameObject::Create("Controls")->AddComponent<Drivo_MobileButtons>();
    auto* gas = eng::GameObject::Create("Gas")->AddComponent<Drivo_UIController>();
    ASSERT_NE(gas, nullptr);
    ASSERT_NE(controls, nullptr);
    controls->gasButton = gas;
    gas->OnPress(true);
    // A touch button ramps up over several frames, so the test waits for full throttle before the
    // keyboard joins in.
    driver.StepFrames(10);
    ASSERT_FLOAT_EQ(record().throttleInput, 1.0f);

    in().PressKey(KeyCode::RightArrow);
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(record().throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(record().steerInput, 1.0f);

    in().ReleaseKey(KeyCode::RightArrow);
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(record().throttleInput, 1.0f);  // touch still holds the gas
    EXPECT_FLOAT_EQ(record().steerInput, 0.0f);
}

TEST_F(DeviceInputTest, GamepadSticksAndTriggers) {
    in().ConnectGamepad();
    in().SetGamepadAxis(eng::GamepadAxis::LeftX, 0.1f);  // inside the dead zone
    in().SetGamepadAxis(eng::GamepadAxis::RightTrigger, 0.7f);
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(record().steerInput, 0.0f);
    EXPECT_FLOAT_EQ(record().throttleInput, 0.7f);

    // -0.6 arrives unchanged, so the dead zone cuts small values to zero without rescaling the
    // rest. The left trigger feeds the brake as the right one feeds the throttle.
    in().SetGamepadAxis(eng::GamepadAxis::LeftX, -0.6f);
    in().SetGamepadAxis(eng::GamepadAxis::LeftTrigger, 1.0f);
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(record().steerInput, -0.6f);
    EXPECT_FLOAT_EQ(record().brakeInput, 1.0f);
}

TEST_F(DeviceInputTest, CameraKeyAndLightToggles) {
    int cameraChanges = 0;
    // The lambda holds the counter by reference, so the counter is declared first and outlives the
    // subscription.
    auto sub = Drivo_InputManager::OnChangeCamera.Subscribe([&] { ++cameraChanges; });
    in().PressKey(KeyCode::C);
    driver.StepFrames(3);  // held: one change
    in().ReleaseKey(KeyCode::C);
    in().ConnectGamepad();
    in().SetGamepadButton(eng::GamepadButton::Y, true);
    driver.StepFrames(1);
    EXPECT_EQ(cameraChanges, 2);

    in().TapKey(KeyCode::L);
    driver.StepFrames(1);
    EXPECT_TRUE(player->lowBeamHeadLightsOn);
    in().TapKey(KeyCode::I);
    driver.StepFrames(1);
    EXPECT_FALSE(player->engineRunning);
}

}  // namespace

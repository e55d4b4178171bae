/*
 * Exercises the on-screen controls, from a press or drag to the value that ends up in the shared
 * control record. The fixture builds the buttons, a steering wheel and a joystick around one
 * Drivo_MobileButtons and spawns a registered player, without which the record is not written.
 * Most tests call the pointer handlers directly and then step frames, since buttons ramp and the
 * record is filled while frames run. Changing the controller type decides which controls are shown
 * and which one steers. The last test sends scripted fingers through the event system to cover the
 * path the others bypass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleTestSupport.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "vehicle/Drivo.h"
#include "vehicle/Drivo_UIController.h"
#include "vehicle/Drivo_UIJoystick.h"
#include "vehicle/Drivo_UISteeringWheelController.h"

namespace {

using Type = Drivo_Settings::MobileController;
using vehicle_test::VehicleTest;

// Only the position is filled in; the other fields keep their defaults.
eng::PointerEventData At(eng::Vector2 p) {
    eng::PointerEventData e;
    e.position = p;
    return e;
}

// The race's touch controls: every button, the wheel and the joystick, with
// a registered player vehicle and the touch controls switched on.
class TouchControlsTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        // The controls are switched on before the player is spawned, because they are shown or
        // hidden when the player vehicle changes.
        settings().mobileControllerEnabled = true;
        player = Drivo::SpawnDrivo(eng::TemplateRef{vehicle_test::kCarTemplate}, {}, {}, true, true, true);

        auto* root = eng::GameObject::Create("Controls");
        buttons = root->AddComponent<Drivo_MobileButtons>();
        gas = Button("Gas", {500, -250});
        brake = Button("Brake", {300, -250});
        left = Button("Left", {-550, -250});
        right = Button("Right", {-400, -250});
        handbrake = Button("Handbrake", {150, -250});
        nos = Button("NOS", {500, -100});
        nosWheel = Button("NOSWheel", {-500, -100});
        buttons->gasButton = gas;
        buttons->brakeButton = brake;
        buttons->leftButton = left;
        buttons->rightButton = right;
        buttons->handbrakeButton = handbrake;
        buttons->NOSButton = nos;
        buttons->NOSButtonSteeringWheel = nosWheel;

        auto* wheelObject = eng::CreateRectObject("SteeringWheel");
        wheelObject->GetComponent<eng::RectTransform>()->SetAnchoredPosition({-400, -150});
        wheel = wheelObject->AddComponent<Drivo_UISteeringWheelController>();
        buttons->steeringWheel = wheel;

        auto* stickObject = eng::CreateRectObject("Joystick");
        auto* background = stickObject->GetComponent<eng::RectTransform>();
        background->SetAnchoredPosition({-400, -150});
        // The size fixes the joystick's radius: 200 / 2 = 100, which the joystick test uses to
        // work out its values.
        background->SetSizeDelta({200, 200});
        auto* handle = eng::CreateRectObject("Handle", stickObject->transform());
        stick = stickObject->AddComponent<Drivo_UIJoystick>();
        stick->backgroundSprite = background;
        stick->handleSprite = handle->GetComponent<eng::RectTransform>();
        buttons->joystick = stick;

        driver.StepFrames(1);  // Start, registration and the first layout
    }

    // The object needs a RectTransform, because the layout moves buttons about by their positions
    // and the finger test looks one up by its position.
    Drivo_UIController* Button(const char* name, eng::Vector2 at) {
        auto* go = eng::CreateRectObject(name);
        go->GetComponent<eng::RectTransform>()->SetAnchoredPosition(at);
        return go->AddComponent<Drivo_UIController>();
    }
    // Calls the handler directly, so no canvas or event system is needed. The button keeps its
    // pressed state until Release.
    static void Press(Drivo_UIController* b) {
        auto e = At({});
        b->OnPointerDown(e);
    }
    static void Release(Drivo_UIController* b) {
        auto e = At({});
        b->OnPointerUp(e);
    }
    const Drivo_Inputs& record() const { return Drivo_MobileButtons::mobileInputs; }
    eng::ScriptedInput& input() { return eng::InputModule::Get().scripted(); }

    Drivo_CarControllerV3* player = nullptr;
    Drivo_MobileButtons* buttons = nullptr;
    Drivo_UIController *gas = nullptr, *brake = nullptr, *left = nullptr, *right = nullptr, *handbrake = nullptr,
                       *nos = nullptr, *nosWheel = nullptr;
    Drivo_UISteeringWheelController* wheel = nullptr;
    Drivo_UIJoystick* stick = nullptr;
};

TEST_F(TouchControlsTest, ButtonRisesToOneInATenthOfASecondAndFallsBackAsFast) {
    Press(gas);
    // With a sensitivity of 10 per second and frames of 0.02 s, the value rises by 0.2 a frame:
    // 0.8 after four frames and 1 after five. Further frames leave it at 1.
    driver.StepFrames(4);
    EXPECT_NEAR(gas->input, 0.8f, 1e-4f);
    driver.StepFrames(1);  // 0.1 s held
    EXPECT_FLOAT_EQ(gas->input, 1.0f);
    driver.StepFrames(3);
    EXPECT_FLOAT_EQ(gas->input, 1.0f);
    EXPECT_FLOAT_EQ(record().throttleInput, 1.0f);

    Release(gas);
    // Gravity is also 10 per second, so four frames take the value from 1 down to 0.2 and the
    // fifth to 0.
    driver.StepFrames(4);
    EXPECT_NEAR(gas->input, 0.2f, 1e-4f);
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(gas->input, 0.0f);
    // The extra frame keeps the check independent of whether the button or the record is updated
    // first within a frame.
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(record().throttleInput, 0.0f);
}

TEST_F(TouchControlsTest, NosAloneGivesFullThrottle) {
    // The boost button feeds two fields of the record, boost and throttle, so the gas button need
    // not be held as well.
    Press(nos);
    driver.StepFrames(8);
    EXPECT_FLOAT_EQ(record().throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(record().boostInput, 1.0f);
    Press(gas);  // both together stay at 1
    driver.StepFrames(8);
    EXPECT_FLOAT_EQ(record().throttleInput, 1.0f);
}

TEST_F(TouchControlsTest, LeftAndRightTogetherCancel) {
    Press(left);
    driver.StepFrames(8);
    EXPECT_FLOAT_EQ(record().steerInput, -1.0f);
    // Left is still held, so the record settles at -1 + 1 = 0. The presses that follow leave both
    // steering buttons down, which must not disturb the brake or handbrake.
    Press(right);
    driver.StepFrames(8);
    EXPECT_FLOAT_EQ(record().steerInput, 0.0f);
    Press(brake);
    Press(handbrake);
    driver.StepFrames(8);
    EXPECT_FLOAT_EQ(record().brakeInput, 1.0f);
    EXPECT_FLOAT_EQ(record().handbrakeInput, 1.0f);
}

TEST_F(TouchControlsTest, SteadyTiltSettlesAtTwiceTheAcceleration) {
    Drivo::SetMobileController(Type::Gyro);
    input().SetAcceleration({0.25f, 0.0f, -0.97f});
    // The tilt reading is smoothed, so three seconds are given for it to settle. The target is the
    // sideways acceleration times the gyro sensitivity: 0.25 * 2 = 0.5.
    driver.RunSeconds(3.0f);
    EXPECT_NEAR(record().steerInput, 0.5f, 1e-3f);
    EXPECT_TRUE(eng::Input::accelerometerEnabled());
    EXPECT_TRUE(input().sensorOn());
    // Tilt steering hides the steering buttons and puts the brake where left was.
    EXPECT_FALSE(left->gameObject()->activeSelf());
    EXPECT_FALSE(right->gameObject()->activeSelf());
    EXPECT_TRUE(brake->transform()->position() == left->transform()->position());
}

TEST_F(TouchControlsTest, LeavingTiltTurnsTheAccelerometerOffOnce) {
    // The home position has to be read before the switch to tilt, because tilt steering moves the
    // brake button.
    const eng::Vector3 brakeHome = brake->transform()->position();
    Drivo::SetMobileController(Type::Gyro);
    input().SetAcceleration({0.25f, 0.0f, -0.97f});
    driver.StepFrames(10);
    // The count is taken as a baseline while tilt is active. Ten frames after leaving tilt it may
    // have risen by one only, so the accelerometer is switched off on the change and not again on
    // later frames.
    const int offBefore = eng::Input::accelerometerOffCount();

    Drivo::SetMobileController(Type::TouchScreen);
    driver.StepFrames(10);
    EXPECT_EQ(eng::Input::accelerometerOffCount(), offBefore + 1);
    EXPECT_FALSE(eng::Input::accelerometerEnabled());
    EXPECT_FLOAT_EQ(record().steerInput, 0.0f);
    EXPECT_TRUE(left->gameObject()->activeSelf());
    EXPECT_TRUE(brake->transform()->position() == brakeHome);

    Drivo::SetMobileController(Type::SteeringWheel);
    driver.StepFrames(5);
    EXPECT_EQ(eng::Input::accelerometerOffCount(), offBefore + 1);
    EXPECT_TRUE(wheel->gameObject()->activeSelf());
    // The wheel layout swaps the ordinary boost button for its own one, so just one of the two is
    // visible.
    EXPECT_FALSE(nos->gameObject()->activeSelf());
    EXPECT_TRUE(nosWheel->gameObject()->activeSelf());
}

TEST_F(TouchControlsTest, SteeringWheelAngleGivesRoundedInput) {
    Drivo::SetMobileController(Type::SteeringWheel);
    driver.StepFrames(1);
    const eng::Vector2 centre = wheel->GetComponent<eng::RectTransform>()->position();
    struct Case {
        float degrees;
        float input;
    };
    // The input is the angle over a lock of 270°, rounded to two decimals: 135 / 270 = 0.5, 1 /
    // 270 = 0.0037 becomes 0, and 90 / 270 = 0.333 becomes 0.33.
    for (const Case c : {Case{135, 0.5f}, Case{1, 0.0f}, Case{-135, -0.5f}, Case{90, 0.33f}}) {
        SCOPED_TRACE(c.degrees);
        // The grab is straight above the centre, which is angle zero, so the angle of the drag
        // point equals the turn of the wheel.
        auto grab = At(centre + eng::Vector2{0, 100});
        wheel->OnPointerDown(grab);
        const float r = c.degrees * eng::Mathf::Deg2Rad;
        // Angles run clockwise from the top, so sine gives x and cosine gives y, the reverse of
        // the usual convention. At 90° the point is (100, 0), to the right of the centre.
        auto drag = At(centre + eng::Vector2{100 * std::sin(r), 100 * std::cos(r)});
        wheel->OnDrag(drag);
        driver.StepFrames(2);
        EXPECT_NEAR(wheel->steeringWheelAngle, c.degrees, 1e-3f);
        EXPECT_FLOAT_EQ(wheel->input, c.input);
        EXPECT_FLOAT_EQ(record().steerInput, c.input);

        wheel->OnPointerUp(drag);
        // The return is gradual, so the test waits until the wheel is back at zero; otherwise the
        // next case would start from a leftover angle.
        driver.StepFrames(30);  // springs back
        EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0.0f);
        EXPECT_FLOAT_EQ(record().steerInput, 0.0f);
    }
}

TEST_F(TouchControlsTest, SteeringWheelInputRoundsHalvesToEven) {
    struct Case {
        float degrees;
        float input;
    };
    // 33.75° is 0.125 and 101.25° is 0.375 of the 270° lock.
    for (const Case c : {Case{33.75f, 0.12f}, Case{101.25f, 0.38f}, Case{-33.75f, -0.12f}, Case{270, 1}}) {
        SCOPED_TRACE(c.degrees);
        // Sets the angle directly and reads the input without a frame in between, so the spring
        // cannot move the wheel first.
        wheel->steeringWheelAngle = c.degrees;
        EXPECT_FLOAT_EQ(wheel->GetSteeringWheelInput(), c.input);
    }
}

TEST_F(TouchControlsTest, SteeringWheelIgnoresThePointerInsideTheDeadZone) {
    Drivo::SetMobileController(Type::SteeringWheel);
    driver.StepFrames(1);
    const eng::Vector2 centre = wheel->GetComponent<eng::RectTransform>()->position();
    // Both the grab and the drag stay close to the centre, where a tiny movement would mean a
    // large change of angle. Were the drag counted, the wheel would jump to 135°, which is half of
    // full steering.
    auto grab = At(centre + eng::Vector2{0, 4});
    wheel->OnPointerDown(grab);
    auto drag = At(centre + eng::Vector2{3, -3});  // 135° but only 4.2 px out
    wheel->OnDrag(drag);
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0.0f);
}

TEST_F(TouchControlsTest, JoystickGivesTheDragWithinItsRadius) {
    Drivo::SetMobileController(Type::Joystick);
    driver.StepFrames(1);
    const eng::Vector2 centre = stick->joystickCenter;
    // The input is the offset over the radius: 50 / 100 = 0.5. It is available right after OnDrag,
    // while the record needs a frame.
    auto half = At(centre + eng::Vector2{50, 0});  // radius 100
    stick->OnDrag(half);
    EXPECT_FLOAT_EQ(stick->inputHorizontal(), 0.5f);
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(record().steerInput, 0.5f);

    // The offset has length 500, well beyond the radius, so it is cut back to length 1 with its
    // direction kept: -300 / 500 = -0.6 and 400 / 500 = 0.8. Clamping the axes separately would
    // give -1 and 1 instead.
    auto far = At(centre + eng::Vector2{-300, 400});
    stick->OnDrag(far);
    EXPECT_FLOAT_EQ(stick->inputHorizontal(), -0.6f);
    EXPECT_FLOAT_EQ(stick->inputVertical(), 0.8f);
    const eng::RectTransform* handle = stick->handleSprite.get();
    ASSERT_NE(handle, nullptr);

    // Letting go recentres the stick at once, with no ramp as the buttons have.
    stick->OnPointerUp(far);
    EXPECT_FLOAT_EQ(stick->inputHorizontal(), 0.0f);
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(record().steerInput, 0.0f);
}

TEST_F(TouchControlsTest, NothingIsWrittenWithoutAPlayerVehicle) {
    Press(gas);
    driver.StepFrames(10);
    ASSERT_FLOAT_EQ(record().throttleInput, 1.0f);

    eng::Destroy(player->gameObject());
    driver.StepFrames(1);
    // Set after the frame in which the vehicle went away, so no touch write follows it. If the
    // controls still wrote, ten frames of the pressed left button would replace 0.3 and the
    // released gas would fall to 0.
    Drivo_MobileButtons::mobileInputs.steerInput = 0.3f;
    Release(gas);
    Press(left);
    driver.StepFrames(10);
    EXPECT_FLOAT_EQ(record().throttleInput, 1.0f);  // the last values stay
    EXPECT_FLOAT_EQ(record().steerInput, 0.3f);
}

TEST_F(TouchControlsTest, ControlsFollowThePlayerVehicleAndTheSwitch) {
    // Shown once the vehicle was registered; the type then keeps only its own.
    EXPECT_TRUE(gas->gameObject()->activeSelf());
    EXPECT_TRUE(left->gameObject()->activeSelf());
    // The fixture leaves the controller type at its default of touch buttons, so the wheel and the
    // joystick are hidden even though the controls as a whole are on.
    EXPECT_FALSE(wheel->gameObject()->activeSelf());
    EXPECT_FALSE(stick->gameObject()->activeSelf());

    // Switched off: the next change of player vehicle hides everything.
    settings().mobileControllerEnabled = false;
    // Spawning a second registered vehicle raises the change of player; one frame is needed for it
    // to reach the controls.
    Drivo::SpawnDrivo(eng::TemplateRef{vehicle_test::kCarTemplate}, {}, {}, true, true, true);
    driver.StepFrames(1);
    for (auto* b : {gas, brake, left, right, handbrake, nos, nosWheel}) {
        SCOPED_TRACE(b->name());
        EXPECT_FALSE(b->gameObject()->activeSelf());
    }
}

TEST_F(TouchControlsTest, SliderButtonReadsTheSliderAndSpringsBack) {
    auto* pedalObject = eng::CreateRectObject("Pedal");
    auto* slider = pedalObject->AddComponent<eng::Slider>();
    auto* pedal = pedalObject->AddComponent<Drivo_UIController>();
    buttons->gradualGasButton = pedal;
    slider->SetValue(0.6f);
    Press(pedal);
    // The slider's value is taken as it is, without a ramp: two frames of ramping would reach only
    // 0.4, not 0.6.
    driver.StepFrames(2);
    EXPECT_FLOAT_EQ(pedal->input, 0.6f);
    EXPECT_FLOAT_EQ(record().throttleInput, 0.6f);
    Release(pedal);
    // A single frame resets both the input and the slider handle, so the pedal does not stay drawn
    // as pressed.
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(pedal->input, 0.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(TouchControlsTest, DisabledButtonReadsZeroAndTheFirstPressHidesTheTutorial) {
    auto* buttonObject = gas->gameObject();
    auto* uiButton = buttonObject->AddComponent<eng::Button>();
    gas->button = uiButton;
    auto* tutorial = eng::GameObject::Create("TutorialsPanel");
    gas->TutorialsPanel = tutorial;

    // The tutorial is hidden inside the press handler, before a frame runs, and the stored value
    // of 1 records that it has been dismissed.
    Press(gas);
    EXPECT_FALSE(tutorial->activeSelf());
    EXPECT_EQ(eng::Prefs::GetInt("Tutorials"), 1);
    driver.StepFrames(10);
    EXPECT_FLOAT_EQ(gas->input, 1.0f);
    // Disabling the button in mid-press takes the input from 1 to 0 in one frame, skipping the
    // usual ramp down, and clears the pressed state. Enabling it again therefore does not resume
    // the old press.
    uiButton->SetInteractable(false);
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(gas->input, 0.0f);
    EXPECT_FALSE(gas->pressing);
}

// The same controls on a canvas, pressed with scripted fingers through the
// event system, as on a phone.
TEST_F(TouchControlsTest, FingersReachTheControlsThroughTheEventSystem) {
    auto* canvasObject = eng::CreateRectObject("Canvas");
    canvasObject->AddComponent<eng::Canvas>()->SetReferenceResolution({1280, 720});
    // With a threshold of 0, the smallest finger movement already counts as a drag.
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>()->SetPixelDragThreshold(0);
    for (eng::GameObject* go : {gas->gameObject(), wheel->gameObject()}) {
        go->transform()->SetParent(canvasObject->transform(), false);
        go->AddComponent<eng::Image>();
    }
    Drivo::SetMobileController(Type::SteeringWheel);
    // The frames let the new layout and the change of parent settle before positions are read for
    // the fingers.
    driver.StepFrames(2);

    const eng::Vector2 pedal = gas->GetComponent<eng::RectTransform>()->position();
    // The first argument identifies the finger. It lets the gas stay held by finger 1 while finger
    // 2 works the wheel.
    input().TouchBegin(1, pedal);
    driver.StepFrames(8);
    EXPECT_TRUE(gas->pressing);
    EXPECT_FLOAT_EQ(record().throttleInput, 1.0f);

    // A second finger turns the wheel from its top to 135° on the right.
    const eng::Vector2 centre = wheel->GetComponent<eng::RectTransform>()->position();
    input().TouchBegin(2, centre + eng::Vector2{0, 40});
    // This frame delivers the press before the finger moves, so the wheel has a starting angle to
    // measure the turn from.
    driver.StepFrames(1);
    const float r = 135 * eng::Mathf::Deg2Rad;
    // The finger stays 40 pixels from the centre, outside the wheel's dead zone, and ends at 135°,
    // which gives 135 / 270 = 0.5. The throttle must hold at 1 meanwhile.
    input().TouchMove(2, centre + eng::Vector2{40 * std::sin(r), 40 * std::cos(r)});
    driver.StepFrames(2);
    EXPECT_FLOAT_EQ(record().steerInput, 0.5f);
    EXPECT_FLOAT_EQ(record().throttleInput, 1.0f);

    input().TouchEnd(1, pedal);
    input().TouchEnd(2, centre);
    // Forty frames are 0.8 s, enough for the button to ramp down and for the wheel to spring back
    // from 135°.
    driver.StepFrames(40);
    EXPECT_FALSE(gas->pressing);
    EXPECT_FLOAT_EQ(record().throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(record().steerInput, 0.0f);
}

}  // namespace

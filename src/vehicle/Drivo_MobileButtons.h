// The touch controls of a race: reads the on-screen buttons, the steering
// wheel, the joystick or the device tilt every frame and writes the result
// into the shared control record `mobileInputs`, which the vehicle's
// controller reads in its physics steps. The settings' mobileController
// picks which controls are shown and steer; nothing is read or written while
// the settings' mobileControllerEnabled is off, or while no player vehicle
// is registered (the record then keeps its last values).
//
// Switching mobileControllerEnabled (or registering the vehicle) shows or
// hides the controls in the next frame. Switching it off while the player
// rides zeroes the record's touch-driven fields once, so a control held at
// that moment does not stay held; after that nothing is written.
//
// The per-frame type logic (which controls show, where the brake sits) also
// runs only while a player vehicle is registered, so controls hidden for a
// scene without one stay hidden.
//
// Steering adds (right - left) + wheel + tilt + joystick, unclamped; the
// controller type leaves only one of them non-zero. The accelerometer is
// switched on only while Gyro is the active type.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "vehicle/Drivo_Inputs.h"
#include "vehicle/Drivo_Settings.h"

namespace eng {
class GameObject;
}

class Drivo_UIController;
class Drivo_UISteeringWheelController;
class Drivo_UIJoystick;

class Drivo_MobileButtons : public eng::Behaviour {
public:
    // The shared control record. Keyboard and gamepad (Drivo_InputManager)
    // merge into it too. Defined beside its runtime reset, so every program
    // that uses it also links the reset.
    static Drivo_Inputs mobileInputs;
    // The frame in which the touch controls last wrote mobileInputs (-1:
    // never), so other writers can tell whether touch input is live.
    static int lastFedFrame;

    eng::Ref<Drivo_UIController> gasButton;
    eng::Ref<Drivo_UIController> gradualGasButton;
    eng::Ref<Drivo_UIController> brakeButton;
    eng::Ref<Drivo_UIController> leftButton;
    eng::Ref<Drivo_UIController> rightButton;
    eng::Ref<Drivo_UIController> handbrakeButton;
    eng::Ref<Drivo_UIController> NOSButton;
    eng::Ref<Drivo_UIController> NOSButtonSteeringWheel;
    eng::Ref<Drivo_UISteeringWheelController> steeringWheel;
    eng::Ref<Drivo_UIJoystick> joystick;
    eng::Ref<eng::GameObject> gearButton;

    // This frame's readings.
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float leftInput = 0.0f;
    float rightInput = 0.0f;
    float steeringWheelInput = 0.0f;
    float handbrakeInput = 0.0f;
    float boostInput = 0.0f;
    float gyroInput = 0.0f;
    float joystickInput = 0.0f;
    bool canUseNos = true;
    // Whether tilt steering is in use (the accelerometer is on for it).
    bool gyroUsed() const { return gyroUsed_; }

    // The button's value, 0 when the button is absent.
    static float GetInput(const Drivo_UIController* button);

    // Whether the controls are up (as the last CheckController decided).
    bool controlsShown() const { return controlsShown_; }

    // Shows the controls when a player vehicle is registered and the touch
    // controls are enabled, else hides them all.
    void CheckController();
    void EnableButtons();
    void DisableButtons();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ApplyControllerType(Drivo_Settings::MobileController type);
    void SetGyro(bool on);
    void FeedDrivo();
    void ReleaseRecord();
    void MoveBrakeButton(const eng::Vector3& worldPosition);

    eng::Subscription vehicleChanged_;
    eng::Vector3 brakeHomePosition_;
    bool brakeHomeKnown_ = false;
    bool gyroUsed_ = false;
    bool controlsShown_ = false;  // what CheckController last decided
};

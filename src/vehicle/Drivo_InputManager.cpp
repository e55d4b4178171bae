/*
 * Polls keyboard and gamepad once a frame, turns button presses into events and switches on the
 * player vehicle, and then writes the driving values into the shared control record. ReadDevices
 * builds a fresh reading without touching the record; LateUpdate decides whether that reading is
 * merged, copied or dropped. The choice depends on the frame mark the touch controls leave in
 * Update, so this work has to come after theirs.
 */
#include "vehicle/Drivo_InputManager.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_MobileButtons.h"
#include "vehicle/Drivo_SceneManager.h"

namespace {

using eng::GamepadAxis;
using eng::GamepadButton;
using eng::Input;
using eng::KeyCode;

float Held(bool held) { return held ? 1.0f : 0.0f; }

bool Any(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys)
        if (Input::GetKey(k)) return true;
    return false;
}

// The stick and the keys of one device: whichever is pushed further.
float Larger(float a, float b) { return eng::Mathf::Abs(b) > eng::Mathf::Abs(a) ? b : a; }

bool Pressed(KeyCode key, GamepadButton button) {
    return Input::GetKeyDown(key) || (Input::gamepadConnected() && Input::GetGamepadButtonDown(button));
}

}  // namespace

Drivo_Inputs Drivo_InputManager::ReadDevices(bool& inUse) {
    Drivo_Inputs d;
    d.throttleInput = Held(Any({KeyCode::UpArrow, KeyCode::W}));
    d.brakeInput = Held(Any({KeyCode::DownArrow, KeyCode::S}));
    // Left and right held together cancel out: 1 - 1 = 0.
    d.steerInput = Held(Any({KeyCode::RightArrow, KeyCode::D})) - Held(Any({KeyCode::LeftArrow, KeyCode::A}));
    d.boostInput = Held(Input::GetKey(KeyCode::LeftShift));

    if (Input::gamepadConnected()) {
        float stick = Input::GetGamepadAxis(GamepadAxis::LeftX);
        // The dead zone cuts without rescaling: 0.14 becomes 0, while 0.16 stays 0.16.
        if (eng::Mathf::Abs(stick) < kStickDeadZone) stick = 0.0f;
        // On a tie Larger keeps its first argument, so a steering key at 1 wins against a stick at
        // -1.
        d.steerInput = Larger(d.steerInput, eng::Mathf::Clamp(stick, -1.0f, 1.0f));
        d.throttleInput = eng::Mathf::Max(d.throttleInput, Input::GetGamepadAxis(GamepadAxis::RightTrigger));
        d.brakeInput = eng::Mathf::Max(d.brakeInput, Input::GetGamepadAxis(GamepadAxis::LeftTrigger));
        d.handbrakeInput = Held(Input::GetGamepadButton(GamepadButton::B));
        d.boostInput = eng::Mathf::Max(d.boostInput, Held(Input::GetGamepadButton(GamepadButton::A)));
    }
    // NOS brings its own throttle: 0.4 from a trigger plus boost 1 gives 1.4, held at 1. This has
    // to follow the gamepad block, or button A would boost without throttle.
    d.throttleInput = eng::Mathf::Clamp01(d.throttleInput + d.boostInput);
    d.brakeInput = eng::Mathf::Clamp01(d.brakeInput);

    inUse = d.throttleInput != 0.0f || d.brakeInput != 0.0f || d.steerInput != 0.0f ||
            d.handbrakeInput != 0.0f || d.boostInput != 0.0f;
    return d;
}

void Drivo_InputManager::LateUpdate() {
    device_ = ReadDevices(inUse_);

    Drivo_SceneManager* registry = Drivo_SceneManager::Existing();
    Drivo_CarControllerV3* vehicle = registry ? registry->playerVehicle() : nullptr;

    if (Pressed(KeyCode::C, GamepadButton::Y)) OnChangeCamera.Raise();
    if (Pressed(KeyCode::I, GamepadButton::Back)) {
        OnStartStopEngine.Raise();
        // A start in progress counts as running, so a press during it asks for the engine to be
        // off.
        if (vehicle) vehicle->SetEngine(!vehicle->engineRunning && !vehicle->engineStarting());
    }
    if (Pressed(KeyCode::L, GamepadButton::DPadUp)) {
        OnLowBeamHeadlights.Raise();
        if (vehicle) vehicle->lowBeamHeadLightsOn = !vehicle->lowBeamHeadLightsOn;
    }
    if (Pressed(KeyCode::K, GamepadButton::DPadDown)) {
        OnHighBeamHeadlights.Raise();
        if (vehicle) vehicle->highBeamHeadLightsOn = !vehicle->highBeamHeadLightsOn;
    }

    // Forgetting the earlier use keeps a device released while there was no vehicle from zeroing
    // the record once a new one is registered.
    if (!vehicle) {
        wasInUse_ = false;
        return;
    }

    Drivo_Inputs& record = Drivo_MobileButtons::mobileInputs;
    const bool touchLive = Drivo_MobileButtons::lastFedFrame == eng::Time::frameCount();
    if (inUse_) {
        if (touchLive) {
            // Example: touch throttle 0.3 with key throttle 1 gives 1, and touch steering 0.6 with
            // a key at 1 gives 1.6, held at 1.
            record = Drivo_Inputs::Combine(record, device_);
        } else {
            // Copied field by field so that clutch, gear, orbit and scroll in the record keep
            // their values.
            record.throttleInput = device_.throttleInput;
            record.brakeInput = device_.brakeInput;
            record.steerInput = device_.steerInput;
            record.handbrakeInput = device_.handbrakeInput;
            record.boostInput = device_.boostInput;
        }
    } else if (wasInUse_ && !touchLive) {
        // Runs for one frame per release, since wasInUse_ turns false below. With live touch input
        // it is not needed, because the touch controls have already rewritten these fields this
        // frame.
        record.throttleInput = 0.0f;
        record.brakeInput = 0.0f;
        record.steerInput = 0.0f;
        record.handbrakeInput = 0.0f;
        record.boostInput = 0.0f;
    }
    wasInUse_ = inUse_;
}

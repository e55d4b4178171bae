// The headless input backend: tests and headless runs script devices with it.
//
// Every call queues a raw event; events take effect at the next PollInput,
// that is in the next frame, in the order they were made. So a test scripts
// a press, steps a frame, and reads Input::GetKeyDown.
//
//   eng::ScriptedInput& in = eng::InputModule::Get().scripted();
//   in.TouchBegin(0, {100, 200});
//   driver.StepFrames(1);   // Input::GetTouch(0).phase == Began
//
// Positions are screen pixels with the origin at the bottom-left, as the
// Input queries report them. Scripting input puts the input module into the
// runtime if it is not there (the runtime forgets its modules on Reset).
#pragma once

#include <string>
#include <vector>

#include "engine/input/InputBackend.h"

namespace eng {

class ScriptedInput final : public InputBackend {
public:
    void Poll(std::vector<RawInputEvent>& out) override;
    void SetAccelerometerEnabled(bool enabled) override { sensorOn_ = enabled; }

    // --- keyboard ------------------------------------------------------------
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // Press and release in the same frame.
    void TapKey(KeyCode key);
    // Characters typed (UTF-8), as a keyboard's text input reports them.
    void TypeText(const std::string& utf8);

    // --- mouse ---------------------------------------------------------------
    void MoveMouse(Vector2 position);
    // button 0 left, 1 right, 2 middle
    void MouseButton(int button, bool down);
    void Scroll(Vector2 delta);

    // --- touch ---------------------------------------------------------------
    void TouchBegin(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchEnd(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);

    // --- sensors ---------------------------------------------------------------
    // The device's acceleration in g; read through Input::acceleration while
    // the game has the accelerometer on.
    void SetAcceleration(const Vector3& g);
    // Whether the game asked for the sensor (what a device backend would
    // open).
    bool sensorOn() const { return sensorOn_; }

    // --- gamepad ---------------------------------------------------------------
    void ConnectGamepad();
    void DisconnectGamepad();
    void SetGamepadAxis(GamepadAxis axis, float value);
    void SetGamepadButton(GamepadButton button, bool down);

    // --- window ----------------------------------------------------------------
    // The window lost focus: everything held is released.
    void LoseFocus();

    // Any raw event, for cases the helpers above do not cover.
    void Push(RawInputEvent event);
    size_t pendingCount() const { return pending_.size(); }

private:
    std::vector<RawInputEvent> pending_;
    bool sensorOn_ = false;
};

}  // namespace eng

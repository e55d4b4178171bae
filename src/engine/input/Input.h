// The game's view of the input devices, rebuilt once per frame at the start
// of the frame by the InputModule (the runtime's PollInput slot), so every
// callback of a frame sees the same state.
//
// Edges: GetKeyDown/GetKeyUp (and the button and mouse variants) hold for
// exactly the one frame in which the press or release was polled. A press
// and release that both arrive between two frames give Down and Up in the
// same frame (GetKey is then false), so short taps are never lost. Key
// repeats do not count as presses.
//
// Screen positions are pixels with the origin at the BOTTOM-LEFT of the
// screen (y grows upwards), matching the UI's screen rectangles; the SDL
// backend converts from the window's top-left origin.
//
// Touch: see Touch.h for phases. With simulateMouseWithTouches (on by
// default) the first finger also drives the mouse position and button 0.
// With simulateTouchWithMouse (off by default) the left mouse button acts as
// a finger with id kMouseFingerId, which is how desktop builds use touch
// controls; touches made from the mouse never drive the mouse back.
//
// Acceleration: the device's acceleration in g along its screen axes
// (x right, y up, z out of the screen towards the player); a phone lying
// flat face-up reads (0, 0, -1) and tilting its right edge down gives a
// positive x. It reads zero while the accelerometer is off (the default) or
// no sensor reports.
//
// Unknown axis or button names are logged once each and read 0/false.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/InputAxis.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

class Input {
public:
    static constexpr int kMouseFingerId = -1;
    static constexpr int kMouseButtonCount = 3;

    // --- keyboard --------------------------------------------------------------
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    // Characters typed this frame (UTF-8). A backspace adds '\b' and return
    // (or keypad enter) adds '\n', once per press and per key repeat.
    static const std::string& inputString();

    // --- virtual axes and buttons (see InputAxis.h) ------------------------------
    static float GetAxis(std::string_view name);
    // -1, 0 or 1 for keys; the stick with its dead zone, unsmoothed.
    static float GetAxisRaw(std::string_view name);
    // -1, 0 or 1: the direction whose binding was pressed this frame (key
    // and button entries), so a key tapped within one frame still counts.
    static float GetAxisRawDown(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Replaces the table (smoothing state starts from 0).
    static void SetAxes(std::vector<InputAxis> axes);
    static const std::vector<InputAxis>& axes();
    // Sets every smoothed axis back to 0 (for example after a pause menu).
    static void ResetInputAxes();

    // --- mouse -----------------------------------------------------------------
    static Vector2 mousePosition();
    static Vector2 mouseDelta();  // movement since the last frame, pixels
    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();  // this frame's wheel movement
    // True once a real mouse has reported (touch simulation does not count).
    static bool mousePresent();

    // --- touch -----------------------------------------------------------------
    static int touchCount();
    // Touches in the order their fingers landed. An index out of range logs
    // an error and gives a default Touch (fingerId -2, phase Canceled).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // Off: only the first finger is tracked; others are ignored until every
    // finger is up.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool enabled);
    static bool simulateTouchWithMouse();
    static void SetSimulateTouchWithMouse(bool enabled);

    // --- accelerometer -----------------------------------------------------------
    static Vector3 acceleration();
    static bool accelerometerEnabled();
    // Tells the backend to open or close the sensor. Only real transitions
    // count (turning it on twice is one transition).
    static void SetAccelerometerEnabled(bool enabled);
    static int accelerometerOnCount();
    static int accelerometerOffCount();

    // --- gamepad (the first connected pad) -----------------------------------------
    static bool gamepadConnected();
    static float GetGamepadAxis(GamepadAxis axis);  // raw, no dead zone
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
};

}  // namespace eng

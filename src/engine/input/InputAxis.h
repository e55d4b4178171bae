// Named virtual axes and buttons: the table behind Input::GetAxis and
// Input::GetButton.
//
// Several entries may share a name ("Horizontal" is both the arrow/WASD keys
// and the left stick); GetAxis reports the entry with the largest magnitude,
// GetButton any entry whose positive binding is held.
//
// Key-or-button entries move their value towards the pressed direction by
// `sensitivity` units per second and back to 0 by `gravity` units per second
// when nothing (or both directions) is held; with `snap` a press in the
// opposite direction first jumps to 0. Values below `dead` read 0.
// Gamepad-axis entries read the stick directly: inside `dead` it is 0,
// beyond it the rest of the travel is rescaled to 0..1, times `sensitivity`.
// Mouse-movement entries read the pointer's movement this frame in pixels
// times `sensitivity` (axis 0 x, 1 y, 2 the wheel's y).
// Smoothing uses the unscaled frame time, so menus keep working at a time
// scale of 0.
#pragma once

#include <string>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"

namespace eng {

// One physical control: a key, a mouse button or a gamepad button.
struct InputBinding {
    enum class Kind { Key, Mouse, Gamepad };
    Kind kind = Kind::Key;
    int code = 0;

    static InputBinding Key(KeyCode k) { return {Kind::Key, static_cast<int>(k)}; }
    static InputBinding Mouse(int button) { return {Kind::Mouse, button}; }
    static InputBinding Pad(GamepadButton b) { return {Kind::Gamepad, static_cast<int>(b)}; }
};

struct InputAxis {
    enum class Type { KeyOrButton, MouseMovement, GamepadAxis };

    std::string name;
    Type type = Type::KeyOrButton;
    std::vector<InputBinding> negative;
    std::vector<InputBinding> positive;
    float gravity = 3.0f;
    float dead = 0.001f;
    float sensitivity = 3.0f;
    bool snap = true;
    bool invert = false;
    // For GamepadAxis entries.
    eng::GamepadAxis padAxis = eng::GamepadAxis::LeftX;
    // For MouseMovement entries: 0 x, 1 y, 2 wheel.
    int mouseAxis = 0;
};

// The table the game starts with: Horizontal, Vertical (arrows, WASD, d-pad,
// left stick), Fire1 (left ctrl, left mouse, pad A), Fire2 (left alt, right
// mouse, pad B), Fire3 (left shift, middle mouse, pad X), Jump (space, pad A),
// Submit (return, keypad enter, space, pad A), Cancel (escape, pad B),
// Mouse X, Mouse Y, Mouse ScrollWheel.
std::vector<InputAxis> DefaultInputAxes();

}  // namespace eng

// The buttons and axes of a standard gamepad (the layout of the common
// console pads: A at the bottom of the face buttons, B right, X left, Y top).
//
// Stick axes read -1..1 with +x right and +y UP (the SDL backend flips the
// device's down-positive y); triggers read 0..1.
#pragma once

#include <cstddef>

namespace eng {

enum class GamepadButton {
    A, B, X, Y,
    Back, Guide, Start,
    LeftStick, RightStick,
    LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};

enum class GamepadAxis {
    LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger,
    Count
};

inline constexpr size_t kGamepadButtonCount = static_cast<size_t>(GamepadButton::Count);
inline constexpr size_t kGamepadAxisCount = static_cast<size_t>(GamepadAxis::Count);

}  // namespace eng

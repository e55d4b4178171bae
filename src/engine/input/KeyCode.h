// Keyboard keys, named after the key's meaning in the current layout (the
// SDL backend maps key symbols, so "Z" is the key that types z).
//
// The values are contiguous from None to Count so that key state can live in
// flat arrays; never store them in saved data, as they may be renumbered.
#pragma once

#include <cstddef>

namespace eng {

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
    Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    LeftCommand, RightCommand, CapsLock,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote,
    Comma, Period, Slash, BackQuote,
    Print, ScrollLock, Pause,
    Count
};

inline constexpr size_t kKeyCodeCount = static_cast<size_t>(KeyCode::Count);

}  // namespace eng

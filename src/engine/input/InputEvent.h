// A raw device event as a backend reports it, before the frame's input state
// is built from it. Positions are already in the engine's screen convention
// (pixels, origin bottom-left); sticks already up-positive; acceleration in
// units of g (see Input::acceleration).
#pragma once

#include <string>

#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

struct RawInputEvent {
    enum class Type {
        Key,            // key, down, repeat
        Text,           // text (UTF-8 typed characters)
        MouseMove,      // position
        MouseButton,    // index (0 left, 1 right, 2 middle), down
        MouseWheel,     // position holds the scroll amount (x, y)
        TouchDown,      // index = finger id, position
        TouchMove,      // index = finger id, position
        TouchUp,        // index = finger id, position
        TouchCancel,    // index = finger id
        Acceleration,   // vector
        GamepadConnected,
        GamepadDisconnected,
        GamepadAxis,    // index = GamepadAxis, value
        GamepadButton,  // index = GamepadButton, down
        FocusLost,      // every held key and button is released
    };

    Type type = Type::Key;
    KeyCode key = KeyCode::None;
    bool down = false;
    bool repeat = false;
    int index = 0;
    float value = 0.0f;
    Vector2 position;
    Vector3 vector;
    std::string text;

    static RawInputEvent MakeKey(KeyCode k, bool isDown, bool isRepeat = false) {
        RawInputEvent e;
        e.type = Type::Key;
        e.key = k;
        e.down = isDown;
        e.repeat = isRepeat;
        return e;
    }
    static RawInputEvent Make(Type t, int idx = 0, Vector2 pos = {}, bool isDown = false) {
        RawInputEvent e;
        e.type = t;
        e.index = idx;
        e.position = pos;
        e.down = isDown;
        return e;
    }
};

}  // namespace eng

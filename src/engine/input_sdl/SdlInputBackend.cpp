/*
 * Translates SDL events into the engine's raw input events. PumpEvents drains SDL's queue,
 * HandleEvent converts one event at a time, and Poll hands over what has gathered in events_.
 * Positions, stick directions and acceleration are brought to the engine's conventions here. The
 * first entry in controllers_ is the active gamepad and the only one whose input is passed on; the
 * others wait to take over. Acceleration comes from a stand-alone sensor if one is open, otherwise
 * from the active gamepad.
 */
#include "engine/input_sdl/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Application.h"
#include "engine/input/Screen.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

using T = RawInputEvent::Type;

// Letters, digits and function keys are consecutive both in SDL and in KeyCode, so an offset is
// enough: SDLK_d is 3 past SDLK_a and becomes A + 3, which is D. Reordering those runs in KeyCode
// would break this.
KeyCode MapKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    // SDL numbers the keypad 1 to 9 and then 0, so the run starts at 1 and 0 is handled in the
    // switch below.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sym - SDLK_KP_1));
    switch (sym) {
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LGUI: return KeyCode::LeftCommand;
        case SDLK_RGUI: return KeyCode::RightCommand;
        case SDLK_CAPSLOCK: return KeyCode::CapsLock;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_BACKSLASH: return KeyCode::Backslash;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_PRINTSCREEN: return KeyCode::Print;
        case SDLK_SCROLLLOCK: return KeyCode::ScrollLock;
        case SDLK_PAUSE: return KeyCode::Pause;
        // None tells HandleEvent to ignore the key.
        default: return KeyCode::None;
    }
}

// Returns false and leaves out unset for buttons the engine has no name for, so callers must check
// the result before reading it.
bool MapButton(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_GUIDE: out = GamepadButton::Guide; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DPadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DPadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DPadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DPadRight; return true;
        default: return false;
    }
}

// Like MapButton, writes its outputs only when it returns true.
bool MapAxis(Uint8 a, GamepadAxis& out, float raw, float& value) {
    // SDL's axis range is -32768 to 32767, so the lowest value would give slightly less than -1
    // without the clamp.
    const float unit = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = GamepadAxis::LeftX; value = unit; return true;
        // SDL's stick y grows downwards and the engine's upwards: a raw 32767, fully down, becomes
        // -1.
        case SDL_CONTROLLER_AXIS_LEFTY: out = GamepadAxis::LeftY; value = -unit; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = GamepadAxis::RightX; value = unit; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = GamepadAxis::RightY; value = -unit; return true;
        // A trigger rests at 0 and has no negative side, so its range is 0..1.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = GamepadAxis::LeftTrigger; value = std::max(0.0f, unit); return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = GamepadAxis::RightTrigger; value = std::max(0.0f, unit); return true;
        default: return false;
    }
}

// Window coordinates (top-left origin, window points) to screen pixels
// (bottom-left origin, Screen's size).
Vector2 WindowToScreen(Uint32 windowId, float x, float y) {
    const float sw = static_cast<float>(Screen::width());
    const float sh = static_cast<float>(Screen::height());
    // Starting from the screen size gives a scale of 1 when the event names no window, the window
    // is gone or its size is not positive.
    float ww = sw, wh = sh;
    if (SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
        int iw = 0, ih = 0;
        SDL_GetWindowSize(w, &iw, &ih);
        if (iw > 0 && ih > 0) {
            ww = static_cast<float>(iw);
            wh = static_cast<float>(ih);
        }
    }
    // Subtracting 1 puts the window's bottom row at 0. With a 640 x 360 window and a 1280 x 720
    // screen, the point (10, 359) becomes (20, 0) and (10, 0) becomes (20, 718).
    return {x * sw / ww, (wh - 1.0f - y) * sh / wh};
}

// SDL reports metres per second squared, and a device at rest shows the push away from the earth.
// Dividing gives units of g and the sign change makes the vector point along gravity: {0, 9.80665,
// 0} becomes -1 on y.
Vector3 ToGravity(const float* data) {
    return {-data[0] / SDL_STANDARD_GRAVITY, -data[1] / SDL_STANDARD_GRAVITY, -data[2] / SDL_STANDARD_GRAVITY};
}

}  // namespace

SdlInputBackend::SdlInputBackend() {
    // Each subsystem is started on its own, so a machine without sensor or controller support
    // still gets keyboard, mouse and touch. initFlags_ records the ones that started.
    const Uint32 wanted[] = {SDL_INIT_EVENTS, SDL_INIT_GAMECONTROLLER, SDL_INIT_SENSOR};
    for (Uint32 flag : wanted) {
        if (SDL_InitSubSystem(flag) == 0) {
            initFlags_ |= flag;
        } else if (flag == SDL_INIT_EVENTS) {
            Debug::LogError(std::string("SDL input: cannot start events: ") + SDL_GetError());
        } else {
            Debug::LogWarning(std::string("SDL input: ") +
                              (flag == SDL_INIT_SENSOR ? "no sensors: " : "no game controllers: ") + SDL_GetError());
        }
    }
    // Only the event subsystem is essential; PumpEvents does nothing without it.
    ok_ = (initFlags_ & SDL_INIT_EVENTS) != 0;
}

SdlInputBackend::~SdlInputBackend() {
    // Open devices have to be closed while their subsystems are still running.
    CloseSensor();
    for (auto& c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c.second));
    controllers_.clear();
    for (Uint32 flag : {SDL_INIT_SENSOR, SDL_INIT_GAMECONTROLLER, SDL_INIT_EVENTS}) {
        // SDL counts subsystem starts, so quitting only those this object started leaves other
        // users' counts balanced.
        if (initFlags_ & flag) SDL_QuitSubSystem(flag);
    }
}

// Appends in arrival order and then empties the queue, so no event is reported twice.
void SdlInputBackend::Poll(std::vector<RawInputEvent>& out) {
    for (auto& e : events_) out.push_back(std::move(e));
    events_.clear();
}

void SdlInputBackend::PumpEvents() {
    if (!ok_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // HandleEvent has no case for a quit request, so it is acted on here.
        if (e.type == SDL_QUIT) Application::Quit();
        HandleEvent(&e);
    }
}

// Gives a finger a small id that stays the same for as long as it touches. SDL's own ids can be
// any 64-bit value, and are matched together with the touch device's id. Returns -1 for an unknown
// finger when create is false.
int SdlInputBackend::MapFinger(int64_t touchId, int64_t fingerId, bool create) {
    for (const auto& f : fingers_) {
        if (f.touchId == touchId && f.fingerId == fingerId) return f.id;
    }
    if (!create) return -1;
    // Picks the lowest id not in use. If fingers 0 and 1 are down and 0 lifts, the next finger to
    // land gets 0 while the other keeps 1.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const FingerKey& f) { return f.id == id; })) ++id;
    fingers_.push_back({touchId, fingerId, id});
    return id;
}

// Makes the finger's id available again. An unknown finger changes nothing.
void SdlInputBackend::ReleaseFinger(int64_t touchId, int64_t fingerId) {
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [&](const FingerKey& f) { return f.touchId == touchId && f.fingerId == fingerId; }),
                   fingers_.end());
}

// Expects a pointer to an SDL_Event. Returns false when the event is of no interest or is
// deliberately ignored; a true result for a controller being added or removed does not mean that
// the gamepad list changed.
bool SdlInputBackend::HandleEvent(const void* sdlEvent) {
    if (!sdlEvent) return false;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode k = MapKey(e.key.keysym.sym);
            if (k == KeyCode::None) return false;
            // Auto-repeat arrives as further key-down events, and the repeat flag lets the
            // receiver tell them from a real press.
            Emit(RawInputEvent::MakeKey(k, e.type == SDL_KEYDOWN, e.key.repeat != 0));
            return true;
        }
        case SDL_TEXTINPUT: {
            RawInputEvent r = RawInputEvent::Make(T::Text);
            // The text sits in a fixed-size array, so the length search is bounded by the array's
            // size.
            r.text.assign(e.text.text, strnlen(e.text.text, sizeof(e.text.text)));
            Emit(std::move(r));
            return true;
        }
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events. Those fingers already arrive as finger
            // events, so taking both would count them twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            Emit(RawInputEvent::Make(T::MouseMove, 0,
                                     WindowToScreen(e.motion.windowID, static_cast<float>(e.motion.x),
                                                    static_cast<float>(e.motion.y))));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            // Stays -1 for extra buttons such as the side ones, which are then ignored.
            int index = -1;
            if (e.button.button == SDL_BUTTON_LEFT) index = 0;
            else if (e.button.button == SDL_BUTTON_RIGHT) index = 1;
            else if (e.button.button == SDL_BUTTON_MIDDLE) index = 2;
            if (index < 0) return false;
            // The press position first, so a click lands where it was made.
            Emit(RawInputEvent::Make(T::MouseMove, 0,
                                     WindowToScreen(e.button.windowID, static_cast<float>(e.button.x),
                                                    static_cast<float>(e.button.y))));
            Emit(RawInputEvent::Make(T::MouseButton, index, {}, e.type == SDL_MOUSEBUTTONDOWN));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // With flipped ("natural") scrolling SDL reports the opposite sign; multiplying by -1
            // gives the same direction as on an ordinary wheel.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Emit(RawInputEvent::Make(T::MouseWheel, 0, {e.wheel.preciseX * flip, e.wheel.preciseY * flip}));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The reverse of the mouse check above: these are touches SDL made up from the mouse.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            // Only a landing finger may create an id; motion and lift must find an existing one.
            const int id = MapFinger(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return false;  // a finger we never saw land
            // SDL gives finger positions as fractions from the top-left. On a 1280 x 720 screen
            // (0.25, 0.25) becomes (320, 540).
            const Vector2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                            (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
            const T type = e.type == SDL_FINGERDOWN ? T::TouchDown : (e.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove);
            Emit(RawInputEvent::Make(type, id, p));
            // Done last, because the lift event itself still needs the id.
            if (e.type == SDL_FINGERUP) ReleaseFinger(e.tfinger.touchId, e.tfinger.fingerId);
            return true;
        }
        // The which field is a device index when a controller is added but an instance id when one
        // is removed, so the two handlers take different kinds of number.
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); return true;
        case SDL_CONTROLLERAXISMOTION: {
            // Axis and button events from waiting gamepads are dropped, so two pads cannot disturb
            // each other's state.
            if (controllers_.empty() || e.caxis.which != controllers_.front().first) return false;
            GamepadAxis axis;
            float value = 0.0f;
            if (!MapAxis(e.caxis.axis, axis, static_cast<float>(e.caxis.value), value)) return false;
            RawInputEvent r = RawInputEvent::Make(T::GamepadAxis, static_cast<int>(axis));
            r.value = value;
            Emit(std::move(r));
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (controllers_.empty() || e.cbutton.which != controllers_.front().first) return false;
            GamepadButton b;
            if (!MapButton(e.cbutton.button, b)) return false;
            Emit(RawInputEvent::Make(T::GamepadButton, static_cast<int>(b), {}, e.type == SDL_CONTROLLERBUTTONDOWN));
            return true;
        }
        case SDL_CONTROLLERSENSORUPDATE: {
            // An open stand-alone sensor takes precedence, which keeps two sources from mixing in
            // one acceleration value.
            if (!accelWanted_ || sensor_ || e.csensor.sensor != SDL_SENSOR_ACCEL || controllers_.empty() ||
                e.csensor.which != controllers_.front().first)
                return false;
            RawInputEvent r = RawInputEvent::Make(T::Acceleration);
            r.vector = ToGravity(e.csensor.data);
            Emit(std::move(r));
            return true;
        }
        case SDL_SENSORUPDATE: {
            // sensor_ must be tested as well as the id, since without an open sensor there is no
            // id to match.
            if (!accelWanted_ || !sensor_ || e.sensor.which != sensorId_) return false;
            RawInputEvent r = RawInputEvent::Make(T::Acceleration);
            r.vector = ToGravity(e.sensor.data);
            Emit(std::move(r));
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            Emit(RawInputEvent::Make(T::FocusLost));
            return true;
        // Treated as a loss of focus, since releases may not be seen while the app is in the
        // background.
        case SDL_APP_WILLENTERBACKGROUND:
            Emit(RawInputEvent::Make(T::FocusLost));
            return true;
        default: return false;
    }
}

// Opens every gamepad that appears, but announces only the first. Later ones are kept open at the
// end of the list for CloseController to promote.
void SdlInputBackend::OpenController(int deviceIndex) {
    if (!(initFlags_ & SDL_INIT_GAMECONTROLLER)) return;
    // Indexes shift as devices come and go, while an instance id stays with its device until it is
    // unplugged, so duplicates are checked by instance id.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const auto& c : controllers_) {
        if (c.first == instance) return;  // SDL reports devices present at start-up again
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Debug::LogWarning(std::string("SDL input: cannot open game controller: ") + SDL_GetError());
        return;
    }
    // This is the id that later axis, button, sensor and removal events carry.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    controllers_.emplace_back(id, pad);
    if (controllers_.size() == 1) {
        const char* name = SDL_GameControllerName(pad);
        Debug::Log(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
        Emit(RawInputEvent::Make(T::GamepadConnected));
        // The game may have asked for acceleration before this pad was plugged in.
        if (accelWanted_ && !sensor_) EnableControllerSensor(pad, true);
    }
}

// Removing a waiting gamepad is silent. Removing the active one reports a disconnect and, if
// another is waiting, a connect: with pads 7 and 9 open in that order, losing 7 makes 9 the active
// one, while losing 9 emits nothing.
void SdlInputBackend::CloseController(int32_t instanceId) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [&](const auto& c) { return c.first == instanceId; });
    if (it == controllers_.end()) return;
    // Must be worked out before the erase, which invalidates the iterator.
    const bool wasActive = it == controllers_.begin();
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
    controllers_.erase(it);
    if (!wasActive) return;
    Emit(RawInputEvent::Make(T::GamepadDisconnected));
    if (!controllers_.empty()) {
        Emit(RawInputEvent::Make(T::GamepadConnected));
        // The promoted pad's sensor may still be off, since only the active pad's is switched on.
        if (accelWanted_ && !sensor_) EnableControllerSensor(controllers_.front().second, true);
    }
}

// Does nothing for a null pad or one without an accelerometer, so callers need not check first.
void SdlInputBackend::EnableControllerSensor(void* controller, bool enabled) {
    auto* pad = static_cast<SDL_GameController*>(controller);
    if (pad && SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL))
        SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, enabled ? SDL_TRUE : SDL_FALSE);
}

// Takes the first accelerometer that opens and tries the next when one fails. If none opens,
// sensor_ stays null and the active gamepad serves as the source.
void SdlInputBackend::OpenSensor() {
    if (sensor_ || !(initFlags_ & SDL_INIT_SENSOR)) return;
    for (int i = 0, n = SDL_NumSensors(); i < n; ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        if (SDL_Sensor* s = SDL_SensorOpen(i)) {
            sensor_ = s;
            // Devices are listed by index, but sensor events name the instance id, so that is what
            // has to be remembered.
            sensorId_ = SDL_SensorGetInstanceID(s);
            return;
        }
    }
}

// Can be called repeatedly. Clearing sensor_ lets OpenSensor open a device again later.
void SdlInputBackend::CloseSensor() {
    if (!sensor_) return;
    SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
    sensor_ = nullptr;
    sensorId_ = -1;
}

void SdlInputBackend::SetAccelerometerEnabled(bool enabled) {
    // Remembered even when no sensor is found, so that a gamepad connected later can still supply
    // acceleration.
    accelWanted_ = enabled;
    if (enabled) {
        OpenSensor();
        // Must follow OpenSensor, whose result decides whether the gamepad is needed.
        if (!sensor_ && !controllers_.empty()) EnableControllerSensor(controllers_.front().second, true);
        const bool padSensor = !controllers_.empty() &&
                               SDL_GameControllerHasSensor(static_cast<SDL_GameController*>(controllers_.front().second),
                                                           SDL_SENSOR_ACCEL);
        // Logged once per backend, however often the game switches the accelerometer on.
        if (!sensor_ && !padSensor && !warnedNoSensor_) {
            warnedNoSensor_ = true;
            Debug::Log("SDL input: no accelerometer found; tilt reads zero");
        }
    } else {
        CloseSensor();
        // Applies whether or not the pad was the source in use, so neither sensor is left running.
        if (!controllers_.empty()) EnableControllerSensor(controllers_.front().second, false);
    }
}

}  // namespace eng

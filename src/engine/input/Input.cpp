/*
 * Folds a frame's raw input events into one shared State and answers the static Input queries from
 * it. InputRunFrame clears the previous frame's edges, text and scroll, retires finished touches,
 * applies events held back earlier and then the new ones, and finally builds the touch list, mouse
 * delta and smoothed axes. The getters mostly just read that result, while the named axis and
 * button queries walk the axis table and combine its bindings on demand. Fingers can drive the
 * mouse and the mouse can drive a finger, so both paths meet in BeginTouch, MoveTouch and
 * EndTouch.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputInternal.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

using EventType = RawInputEvent::Type;

// Stored in mouseFinger when no touch drives the mouse. It is compared with real finger ids, so it
// must stay clear of any id in use, including kMouseFingerId (-1).
constexpr int kNoFinger = -1000;

// A contact as tracked between frames. The touch member is copied into the reported list at the
// end of each frame; the other fields stay private to the tracking.
struct Finger {
    Touch touch;
    // Position at the start of the current frame. The reported deltaPosition and the choice
    // between Moved and Stationary are both measured from it.
    Vector2 lastFramePosition;
    bool endPending = false;  // landed and lifted in the same frame
    // The phase to report next frame, Ended or Canceled, when endPending is set.
    TouchPhase pendingPhase = TouchPhase::Ended;

    // True once the finger has lifted, even if its touch still reads Began because the end is
    // pending. Such a finger takes no more moves and does not count as active when multi-touch is
    // off.
    bool ending() const {
        return endPending || touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    }
};

// Held state plus this frame's press and release edges for N buttons. Indices are not checked
// here, and neither does bitset's operator[], so callers validate them first.
template <size_t N>
struct Edges {
    std::bitset<N> held, down, up;
    void Press(size_t i) {
        // A press of something already held adds no second down edge. A press and release in one
        // frame leave held false with both down and up set.
        if (held[i]) return;
        held[i] = true;
        down[i] = true;
    }
    void Release(size_t i) {
        if (!held[i]) return;
        held[i] = false;
        up[i] = true;
    }
    // Merges into up rather than overwriting it, so releases already recorded this frame survive.
    // Buttons that were not held get no up edge.
    void ReleaseAll() {
        up |= held;
        held.reset();
    }
    void ClearEdges() {
        down.reset();
        up.reset();
    }
};

struct State {
    Edges<kKeyCodeCount> keys;
    std::string text;

    Vector2 mousePosition;
    Vector2 mouseFrameStart;
    Vector2 mouseDelta;
    Vector2 scroll;
    Edges<Input::kMouseButtonCount> mouse;
    bool mousePresent = false;

    // Grows and shrinks as fingers land and retire, so a pointer from FindFinger must not be kept
    // across a push_back or erase.
    std::vector<Finger> fingers;  // landing order
    std::vector<Touch> touches;   // what GetTouch reports
    // Fingers that landed while multi-touch was off and another was active. An id stays here until
    // that finger lifts or is cancelled, or until focus is lost.
    std::vector<int> ignoredFingers;
    std::vector<int> deferredFingers;     // ids whose events wait for the next frame
    std::vector<RawInputEvent> deferred;  // those events, in order
    int mouseFinger = kNoFinger;          // the finger driving the simulated mouse
    bool multiTouch = true;
    bool simulateMouse = true;
    bool simulateTouch = false;

    bool accelOn = false;
    int accelOnCount = 0;
    int accelOffCount = 0;
    Vector3 rawAcceleration;

    bool padConnected = false;
    std::array<float, kGamepadAxisCount> padAxes{};
    Edges<kGamepadButtonCount> pad;

    // Must be declared before axisValues, whose initializer takes its size from this table;
    // members are initialized in declaration order.
    std::vector<InputAxis> axes = DefaultInputAxes();
    // One smoothed value per entry of axes, matched by index. Anything that replaces the table has
    // to resize this too.
    std::vector<float> axisValues = std::vector<float>(axes.size(), 0.0f);
    std::vector<std::string> warnedNames;
};

// The state is built on first use, so code that runs during static initialization can reach it as
// well.
State& S() {
    static State state;
    return state;
}

bool ValidKey(KeyCode k) {
    auto i = static_cast<size_t>(k);
    return k != KeyCode::None && i < kKeyCodeCount;
}
bool ValidMouse(int b) { return b >= 0 && b < Input::kMouseButtonCount; }
// Casting a negative value to size_t gives a huge number, so the single comparison rejects both
// ends of the range.
bool ValidPadButton(GamepadButton b) { return static_cast<size_t>(b) < kGamepadButtonCount; }

Finger* FindFinger(int id) {
    for (auto& f : S().fingers) {
        if (f.touch.fingerId == id) return &f;
    }
    return nullptr;
}

bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
void Erase(std::vector<int>& list, int id) { list.erase(std::remove(list.begin(), list.end(), id), list.end()); }

// --- touches --------------------------------------------------------------

void BeginTouch(int id, Vector2 position) {
    // Starts a contact, or moves an existing one. The finger must not still be ending when this
    // runs, which InputRunFrame ensures by consulting MustDefer first.
    State& s = S();
    if (Finger* f = FindFinger(id)) {
        // A repeated landing of a finger that is down is just a move.
        f->touch.position = position;
        return;
    }
    if (!s.multiTouch) {
        // Fingers that are already ending do not block a new one, so with multi-touch off a second
        // finger may land in the same frame in which the first lifted.
        bool anyActive = std::any_of(s.fingers.begin(), s.fingers.end(),
                                     [](const Finger& f) { return !f.ending(); });
        if (anyActive) {
            s.ignoredFingers.push_back(id);
            return;
        }
    }
    Finger f;
    f.touch.fingerId = id;
    f.touch.position = position;
    f.touch.rawPosition = position;
    f.touch.phase = TouchPhase::Began;
    f.lastFramePosition = position;
    s.fingers.push_back(f);

    // Only the first finger takes the mouse, and it keeps it until it lifts. The check against
    // kMouseFingerId stops a touch made from the mouse from feeding back into the mouse. Button 0
    // is pressed directly on the state, so mousePresent stays false.
    if (s.simulateMouse && id != Input::kMouseFingerId && s.mouseFinger == kNoFinger) {
        s.mouseFinger = id;
        s.mousePosition = position;
        s.mouse.Press(0);
    }
}

void MoveTouch(int id, Vector2 position) {
    State& s = S();
    Finger* f = FindFinger(id);
    // Moves for unknown or already lifted fingers are dropped, so an ended touch keeps the
    // position at which it lifted.
    if (!f || f->ending()) return;
    f->touch.position = position;
    if (s.mouseFinger == id) s.mousePosition = position;
}

// Ends a contact with Ended or Canceled. A null position leaves the finger, and the mouse it may
// drive, where they were last seen.
void EndTouch(int id, const Vector2* position, TouchPhase phase) {
    State& s = S();
    // An ignored finger never entered the fingers list, so its lift only frees the id for a later
    // landing.
    if (Contains(s.ignoredFingers, id)) {
        Erase(s.ignoredFingers, id);
        return;
    }
    Finger* f = FindFinger(id);
    if (!f || f->ending()) return;
    if (position) f->touch.position = *position;
    // Began here means the finger landed during this frame. Overwriting the phase would hide the
    // landing, so the end is parked: a quick tap reports Began this frame and Ended the next.
    if (f->touch.phase == TouchPhase::Began) {
        f->endPending = true;
        f->pendingPhase = phase;
    } else {
        f->touch.phase = phase;
    }
    // The simulated button is released at once, even when the touch end is parked, so a tap within
    // one frame gives the mouse its down and up edges together.
    if (s.mouseFinger == id) {
        if (position) s.mousePosition = *position;
        s.mouse.Release(0);
        s.mouseFinger = kNoFinger;
    }
}

// Marks fingers as canceled without removing them, so the cancellation can still be reported;
// InputRunFrame erases them later.
void CancelAllTouches() {
    std::vector<int> ids;
    for (const auto& f : S().fingers) ids.push_back(f.touch.fingerId);
    for (int id : ids) EndTouch(id, nullptr, TouchPhase::Canceled);
    S().ignoredFingers.clear();
}

// A landing of a finger whose previous contact is still being reported as
// ending waits for the next frame, and so does everything after it for that
// finger, so the order of its contacts is kept.
bool MustDefer(int id, bool landing) {
    State& s = S();
    // Once one event of a finger waits, its later ones must wait too, or a lift would overtake its
    // own landing.
    if (Contains(s.deferredFingers, id)) return true;
    if (!landing) return false;
    Finger* f = FindFinger(id);
    if (f && f->ending()) {
        s.deferredFingers.push_back(id);
        return true;
    }
    return false;
}

// --- events ---------------------------------------------------------------

void ApplyKey(const RawInputEvent& e) {
    State& s = S();
    if (!ValidKey(e.key)) return;
    const auto i = static_cast<size_t>(e.key);
    if (e.down) {
        // Text is added before the repeat check, so holding Backspace keeps producing '\b' while
        // the key gets only one down edge.
        if (e.key == KeyCode::Backspace) s.text += '\b';
        if (e.key == KeyCode::Return || e.key == KeyCode::KeypadEnter) s.text += '\n';
        if (!e.repeat) s.keys.Press(i);
    } else {
        s.keys.Release(i);
    }
}

// Uses the last known mousePosition as the place of the simulated touch, so moves must be applied
// before the click that follows them.
void ApplyMouseButton(int button, bool down) {
    State& s = S();
    if (!ValidMouse(button)) return;
    s.mousePresent = true;
    if (down) s.mouse.Press(static_cast<size_t>(button));
    else s.mouse.Release(static_cast<size_t>(button));
    if (button == 0 && s.simulateTouch) {
        if (down) BeginTouch(Input::kMouseFingerId, s.mousePosition);
        else EndTouch(Input::kMouseFingerId, &s.mousePosition, TouchPhase::Ended);
    }
}

void Apply(const RawInputEvent& e) {
    State& s = S();
    switch (e.type) {
        case EventType::Key: ApplyKey(e); break;
        case EventType::Text: s.text += e.text; break;
        case EventType::MouseMove:
            s.mousePresent = true;
            s.mousePosition = e.position;
            // Without the left button held there is no mouse finger to move, so plain hovering
            // creates no touch movement.
            if (s.simulateTouch && s.mouse.held[0]) MoveTouch(Input::kMouseFingerId, e.position);
            break;
        case EventType::MouseButton: ApplyMouseButton(e.index, e.down); break;
        case EventType::MouseWheel: s.scroll += e.position; break;
        case EventType::TouchDown: BeginTouch(e.index, e.position); break;
        case EventType::TouchMove: MoveTouch(e.index, e.position); break;
        case EventType::TouchUp: EndTouch(e.index, &e.position, TouchPhase::Ended); break;
        case EventType::TouchCancel: EndTouch(e.index, nullptr, TouchPhase::Canceled); break;
        case EventType::Acceleration:
            // One NaN or infinite component rejects the whole sample and the previous reading
            // stays.
            if (std::isfinite(e.vector.x) && std::isfinite(e.vector.y) && std::isfinite(e.vector.z))
                s.rawAcceleration = e.vector;
            break;
        case EventType::GamepadConnected: s.padConnected = true; break;
        case EventType::GamepadDisconnected:
            // Releasing before the pad is marked as gone gives held buttons their up edge in this
            // frame, and zeroing the axes keeps a tilted stick from staying stuck.
            s.pad.ReleaseAll();
            s.padAxes.fill(0.0f);
            s.padConnected = false;
            break;
        case EventType::GamepadAxis:
            if (s.padConnected && e.index >= 0 && static_cast<size_t>(e.index) < kGamepadAxisCount &&
                std::isfinite(e.value)) {
                // Relies on the triggers being the last entries of GamepadAxis. A value of -0.2
                // becomes 0 on a trigger but stays -0.2 on a stick.
                const bool trigger = e.index >= static_cast<int>(GamepadAxis::LeftTrigger);
                s.padAxes[static_cast<size_t>(e.index)] = std::clamp(e.value, trigger ? 0.0f : -1.0f, 1.0f);
            }
            break;
        case EventType::GamepadButton:
            if (s.padConnected && e.index >= 0 && static_cast<size_t>(e.index) < kGamepadButtonCount) {
                if (e.down) s.pad.Press(static_cast<size_t>(e.index));
                else s.pad.Release(static_cast<size_t>(e.index));
            }
            break;
        // Releases may never arrive once focus is gone, so everything held is let go here. The
        // mouse button is already released by the time the touches are cancelled, hence
        // mouseFinger is cleared first.
        case EventType::FocusLost:
            s.keys.ReleaseAll();
            s.mouse.ReleaseAll();
            s.pad.ReleaseAll();
            s.mouseFinger = kNoFinger;
            CancelAllTouches();
            break;
    }
}

// The finger an event concerns, if any: touch events, and the left mouse
// button while the mouse acts as a finger.
bool FingerOf(const RawInputEvent& e, int& id, bool& landing) {
    const State& s = S();
    switch (e.type) {
        case EventType::TouchDown: id = e.index; landing = true; return true;
        case EventType::TouchMove:
        case EventType::TouchUp:
        case EventType::TouchCancel: id = e.index; landing = false; return true;
        case EventType::MouseButton:
            if (e.index != 0 || !s.simulateTouch) return false;
            id = Input::kMouseFingerId;
            landing = e.down;
            return true;
        // A move is deferred as a whole event, mousePosition included, so a delayed mouse press is
        // replayed with the moves around it in their original order.
        case EventType::MouseMove:
            if (!s.simulateTouch) return false;
            id = Input::kMouseFingerId;
            landing = false;
            return true;
        default: return false;
    }
}

// --- axes -----------------------------------------------------------------

bool BindingHeld(const InputBinding& b) {
    const State& s = S();
    switch (b.kind) {
        case InputBinding::Kind::Key: return ValidKey(static_cast<KeyCode>(b.code)) && s.keys.held[static_cast<size_t>(b.code)];
        case InputBinding::Kind::Mouse: return ValidMouse(b.code) && s.mouse.held[static_cast<size_t>(b.code)];
        case InputBinding::Kind::Gamepad:
            return ValidPadButton(static_cast<GamepadButton>(b.code)) && s.pad.held[static_cast<size_t>(b.code)];
    }
    return false;
}

// Tests one binding against an edge set chosen by pick, which returns down or up. Pick must be
// generic because keys, mouse and pad use bitsets of different sizes.
template <typename Pick>
bool BindingEdge(const InputBinding& b, Pick pick) {
    const State& s = S();
    switch (b.kind) {
        case InputBinding::Kind::Key:
            return ValidKey(static_cast<KeyCode>(b.code)) && pick(s.keys)[static_cast<size_t>(b.code)];
        case InputBinding::Kind::Mouse: return ValidMouse(b.code) && pick(s.mouse)[static_cast<size_t>(b.code)];
        case InputBinding::Kind::Gamepad:
            return ValidPadButton(static_cast<GamepadButton>(b.code)) && pick(s.pad)[static_cast<size_t>(b.code)];
    }
    return false;
}

bool AnyHeld(const std::vector<InputBinding>& list) {
    return std::any_of(list.begin(), list.end(), BindingHeld);
}

// Opposite directions held together cancel to 0, the same as holding nothing. Several bindings on
// one side count once.
float KeyTarget(const InputAxis& a) {
    return (AnyHeld(a.positive) ? 1.0f : 0.0f) - (AnyHeld(a.negative) ? 1.0f : 0.0f);
}

// Rescales the range beyond the dead zone so the output starts at 0 instead of jumping. With dead
// 0.2, a raw -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, then -0.5 times sensitivity.
float StickValue(const InputAxis& a) {
    const State& s = S();
    if (!s.padConnected) return 0.0f;
    const float raw = s.padAxes[static_cast<size_t>(a.padAxis)];
    const float mag = std::fabs(raw);
    // A dead zone of 1 or more would make the divisor below zero or negative, so such an axis
    // simply reads 0.
    if (mag < a.dead || a.dead >= 1.0f) return 0.0f;
    const float scaled = std::min(1.0f, (mag - a.dead) / (1.0f - a.dead));
    return std::copysign(scaled, raw) * a.sensitivity;
}

// Axis 0 is horizontal movement, 1 vertical, and any other number the wheel. The value is a
// per-frame amount, not scaled by time and not limited to -1..1.
float MouseValue(const InputAxis& a) {
    const State& s = S();
    const float v = a.mouseAxis == 0 ? s.mouseDelta.x : (a.mouseAxis == 1 ? s.mouseDelta.y : s.scroll.y);
    return v * a.sensitivity;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

// Advances the smoothed values of key entries: sensitivity is the speed towards a held direction,
// gravity the speed back to 0. Negative speeds count as 0, which freezes the value.
void UpdateAxes(float dt) {
    State& s = S();
    for (size_t i = 0; i < s.axes.size(); ++i) {
        const InputAxis& a = s.axes[i];
        if (a.type != InputAxis::Type::KeyOrButton) continue;
        float& v = s.axisValues[i];
        const float target = KeyTarget(a);
        if (target != 0.0f) {
            // Snap drops the old direction at once. At 0.8 with the opposite key held, sensitivity
            // 3 and dt 0.1, the value becomes -0.3; without snap it would be 0.5.
            if (a.snap && v != 0.0f && (v > 0.0f) != (target > 0.0f)) v = 0.0f;
            v = MoveTowards(v, target, std::max(0.0f, a.sensitivity) * dt);
        } else {
            v = MoveTowards(v, 0.0f, std::max(0.0f, a.gravity) * dt);
        }
    }
}

float AxisOutput(size_t i, bool raw) {
    const State& s = S();
    const InputAxis& a = s.axes[i];
    float v = 0.0f;
    switch (a.type) {
        case InputAxis::Type::KeyOrButton:
            v = raw ? KeyTarget(a) : s.axisValues[i];
            // The dead zone hides small smoothed values only in the output; axisValues keeps the
            // true value, so smoothing continues unaffected. Stick entries apply their own dead
            // zone in StickValue.
            if (!raw && std::fabs(v) < a.dead) v = 0.0f;
            break;
        case InputAxis::Type::GamepadAxis: v = StickValue(a); break;
        case InputAxis::Type::MouseMovement: v = MouseValue(a); break;
    }
    return a.invert ? -v : v;
}

// Remembers the name so a query repeated every frame logs only once. SetAxes clears the list,
// after which a name still absent is logged again.
void WarnUnknown(std::string_view name) {
    State& s = S();
    if (std::find(s.warnedNames.begin(), s.warnedNames.end(), name) != s.warnedNames.end()) return;
    s.warnedNames.emplace_back(name);
    Debug::LogError("Input axis or button '" + std::string(name) + "' is not set up");
}

float ReadAxis(std::string_view name, bool raw) {
    const State& s = S();
    bool found = false;
    float best = 0.0f;
    for (size_t i = 0; i < s.axes.size(); ++i) {
        if (s.axes[i].name != name) continue;
        found = true;
        const float v = AxisOutput(i, raw);
        // Several entries may share a name, such as keys and a stick; the one furthest from 0
        // wins. Values 0.4 and -0.7 give -0.7, and on a tie the earlier entry is kept.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    if (!found) WarnUnknown(name);
    return best;
}

// True if any positive binding of any entry with this name passes the test. Negative bindings do
// not count as the button, and a name whose entries have no bindings reads false without a
// warning.
template <typename Test>
bool ReadButton(std::string_view name, Test test) {
    const State& s = S();
    bool found = false;
    for (const auto& a : s.axes) {
        if (a.name != name) continue;
        found = true;
        for (const auto& b : a.positive) {
            if (test(b)) return true;
        }
    }
    if (!found) WarnUnknown(name);
    return false;
}

}  // namespace

// --- frame ---------------------------------------------------------------------

namespace detail {

// Runs one frame of input and leaves events empty. The order matters: edges are cleared before any
// event, old touches retire before new ones land, and axes are updated once all events are in.
void InputRunFrame(std::vector<RawInputEvent>& events, float unscaledDt) {
    State& s = S();
    s.keys.ClearEdges();
    s.mouse.ClearEdges();
    s.pad.ClearEdges();
    s.text.clear();
    s.scroll = Vector2::zero();
    // Taken before any event, so mouseDelta covers all of this frame's movement, including
    // movement made by a simulating finger.
    s.mouseFrameStart = s.mousePosition;

    // Last frame's ended touches go; touches that landed and lifted within
    // one frame report their end now.
    s.fingers.erase(std::remove_if(s.fingers.begin(), s.fingers.end(),
                                   [](const Finger& f) {
                                       // A finger with a pending end is kept for one more frame,
                                       // because its end has not been reported yet.
                                       return !f.endPending && (f.touch.phase == TouchPhase::Ended ||
                                                                f.touch.phase == TouchPhase::Canceled);
                                   }),
                    s.fingers.end());
    for (auto& f : s.fingers) {
        f.lastFramePosition = f.touch.position;
        if (f.endPending) {
            f.endPending = false;
            f.touch.phase = f.pendingPhase;
        } else {
            // Provisional: after the events the phase becomes Moved if the position changed.
            // Clearing Began here is also what lets EndTouch recognise a finger that landed in the
            // current frame.
            f.touch.phase = TouchPhase::Stationary;
        }
    }

    // The waiting events are swapped out first because run may defer them again into s.deferred.
    // Two taps of one finger in a single frame take four frames: Began, Ended, Began, Ended.
    std::vector<RawInputEvent> carried;
    carried.swap(s.deferred);
    s.deferredFingers.clear();
    auto run = [&](RawInputEvent& e) {
        int id = 0;
        bool landing = false;
        if (FingerOf(e, id, landing) && MustDefer(id, landing)) {
            s.deferred.push_back(std::move(e));
            return;
        }
        // Lifts and cancels are let through on purpose, since EndTouch is what removes the id from
        // the ignored list.
        if ((e.type == EventType::TouchDown || e.type == EventType::TouchMove) &&
            Contains(s.ignoredFingers, e.index))
            return;
        Apply(e);
    };
    // Older events go first; otherwise a new event of the same finger could run before the ones it
    // follows.
    for (auto& e : carried) run(e);
    for (auto& e : events) run(e);
    events.clear();

    s.touches.clear();
    for (auto& f : s.fingers) {
        const bool began = f.touch.phase == TouchPhase::Began;
        // A landing has no earlier position to compare with, so its delta is zero even if the
        // finger moved within the frame. An ending touch still reports its last movement.
        f.touch.deltaPosition = began ? Vector2::zero() : f.touch.position - f.lastFramePosition;
        if (f.touch.phase == TouchPhase::Stationary && !(f.touch.position == f.lastFramePosition))
            f.touch.phase = TouchPhase::Moved;
        s.touches.push_back(f.touch);
    }

    s.mouseDelta = s.mousePosition - s.mouseFrameStart;
    // A negative or non-finite time step counts as 0, which keeps NaN out of the smoothed values,
    // where it would persist.
    UpdateAxes(std::isfinite(unscaledDt) ? std::max(0.0f, unscaledDt) : 0.0f);
}

// Replaces everything at once, so settings, the axis table and the transition counters return to
// their defaults along with the device state.
void InputResetState() { S() = State{}; }

}  // namespace detail

// --- keyboard ------------------------------------------------------------------

bool Input::GetKey(KeyCode key) { return ValidKey(key) && S().keys.held[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && S().keys.down[static_cast<size_t>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && S().keys.up[static_cast<size_t>(key)]; }
// Covers keys and mouse buttons, including a button 0 driven by touch, but not gamepad buttons.
bool Input::anyKey() { return S().keys.held.any() || S().mouse.held.any(); }
bool Input::anyKeyDown() { return S().keys.down.any() || S().mouse.down.any(); }
const std::string& Input::inputString() { return S().text; }

// --- axes ----------------------------------------------------------------------

float Input::GetAxis(std::string_view name) { return ReadAxis(name, false); }
float Input::GetAxisRaw(std::string_view name) { return ReadAxis(name, true); }
// Reads down edges instead of held state, so a tap that is already over still registers. Both
// directions pressed in one frame cancel to 0.
float Input::GetAxisRawDown(std::string_view name) {
    const State& s = S();
    bool found = false;
    float best = 0.0f;
    auto pressed = [](const std::vector<InputBinding>& list) {
        return std::any_of(list.begin(), list.end(), [](const InputBinding& b) {
            return BindingEdge(b, [](const auto& e) { return e.down; });
        });
    };
    for (const auto& a : s.axes) {
        if (a.name != name) continue;
        found = true;
        // Comes after found is set, so a name with only stick or mouse entries reads 0 without
        // being logged as unknown.
        if (a.type != InputAxis::Type::KeyOrButton) continue;
        float v = (pressed(a.positive) ? 1.0f : 0.0f) - (pressed(a.negative) ? 1.0f : 0.0f);
        if (a.invert) v = -v;
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    if (!found) WarnUnknown(name);
    return best;
}
bool Input::GetButton(std::string_view name) { return ReadButton(name, BindingHeld); }
bool Input::GetButtonDown(std::string_view name) {
    return ReadButton(name, [](const InputBinding& b) { return BindingEdge(b, [](const auto& e) { return e.down; }); });
}
bool Input::GetButtonUp(std::string_view name) {
    return ReadButton(name, [](const InputBinding& b) { return BindingEdge(b, [](const auto& e) { return e.up; }); });
}
void Input::SetAxes(std::vector<InputAxis> axes) {
    State& s = S();
    s.axes = std::move(axes);
    // Keeps one value per entry; UpdateAxes and AxisOutput index both vectors with the same
    // number.
    s.axisValues.assign(s.axes.size(), 0.0f);
    s.warnedNames.clear();
}
const std::vector<InputAxis>& Input::axes() { return S().axes; }
void Input::ResetInputAxes() { std::fill(S().axisValues.begin(), S().axisValues.end(), 0.0f); }

// --- mouse -----------------------------------------------------------------------

Vector2 Input::mousePosition() { return S().mousePosition; }
Vector2 Input::mouseDelta() { return S().mouseDelta; }
bool Input::GetMouseButton(int button) { return ValidMouse(button) && S().mouse.held[static_cast<size_t>(button)]; }
bool Input::GetMouseButtonDown(int button) { return ValidMouse(button) && S().mouse.down[static_cast<size_t>(button)]; }
bool Input::GetMouseButtonUp(int button) { return ValidMouse(button) && S().mouse.up[static_cast<size_t>(button)]; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }
bool Input::mousePresent() { return S().mousePresent; }

// --- touch -----------------------------------------------------------------------

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// Returns a copy from the list built at the end of InputRunFrame, so an index stays good for the
// whole frame but may mean another finger in the next.
Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || static_cast<size_t>(index) >= t.size()) {
        Debug::LogError("Input::GetTouch: index " + std::to_string(index) + " out of range (touchCount " +
                        std::to_string(t.size()) + ")");
        Touch none;
        none.fingerId = -2;
        none.phase = TouchPhase::Canceled;
        return none;
    }
    return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::multiTouchEnabled() { return S().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }
bool Input::simulateMouseWithTouches() { return S().simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool enabled) { S().simulateMouse = enabled; }
bool Input::simulateTouchWithMouse() { return S().simulateTouch; }
void Input::SetSimulateTouchWithMouse(bool enabled) {
    State& s = S();
    if (s.simulateTouch == enabled) return;
    s.simulateTouch = enabled;
    // A mouse finger still down when the switch goes off would never end.
    if (!enabled) EndTouch(kMouseFingerId, nullptr, TouchPhase::Canceled);
}

// --- accelerometer -----------------------------------------------------------------

Vector3 Input::acceleration() { return S().accelOn ? S().rawAcceleration : Vector3::zero(); }
bool Input::accelerometerEnabled() { return S().accelOn; }
void Input::SetAccelerometerEnabled(bool enabled) {
    State& s = S();
    // Repeated calls with the same value stop here, so neither the counters nor the backend see
    // them.
    if (s.accelOn == enabled) return;
    s.accelOn = enabled;
    if (enabled) ++s.accelOnCount;
    else ++s.accelOffCount;
    InputModule::Get().backend().SetAccelerometerEnabled(enabled);
}
int Input::accelerometerOnCount() { return S().accelOnCount; }
int Input::accelerometerOffCount() { return S().accelOffCount; }

// --- gamepad -------------------------------------------------------------------------

bool Input::gamepadConnected() { return S().padConnected; }
float Input::GetGamepadAxis(GamepadAxis axis) {
    const auto i = static_cast<size_t>(axis);
    return i < kGamepadAxisCount ? S().padAxes[i] : 0.0f;
}
bool Input::GetGamepadButton(GamepadButton button) {
    return ValidPadButton(button) && S().pad.held[static_cast<size_t>(button)];
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
    return ValidPadButton(button) && S().pad.down[static_cast<size_t>(button)];
}
bool Input::GetGamepadButtonUp(GamepadButton button) {
    return ValidPadButton(button) && S().pad.up[static_cast<size_t>(button)];
}

namespace {
// Restored by Runtime::Reset, as at start-up.
const ResetRegistration kReset{"input state", [] { detail::InputResetState(); }};
}  // namespace

}  // namespace eng

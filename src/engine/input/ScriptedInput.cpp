/*
 * Queues hand-made device events in call order and gives them up in one batch when polled. Every
 * helper only builds a RawInputEvent and passes it to Push, so nothing changes in the input state
 * until the input module's next poll.
 */
#include "engine/input/ScriptedInput.h"

#include <utility>

#include "engine/input/InputModule.h"

namespace eng {

using T = RawInputEvent::Type;

// Appends to whatever out already holds. Clearing afterwards makes sure each event is delivered
// once.
void ScriptedInput::Poll(std::vector<RawInputEvent>& out) {
    for (auto& e : pending_) out.push_back(std::move(e));
    pending_.clear();
}

void ScriptedInput::Push(RawInputEvent event) {
    // A runtime reset drops the module, and without it in place nobody would poll this queue.
    InputModule::Get().EnsureRegistered();
    pending_.push_back(std::move(event));
}

void ScriptedInput::PressKey(KeyCode key) { Push(RawInputEvent::MakeKey(key, true)); }
void ScriptedInput::ReleaseKey(KeyCode key) { Push(RawInputEvent::MakeKey(key, false)); }
// Both events land in the same batch, press first, so the key goes down and up within one frame.
void ScriptedInput::TapKey(KeyCode key) {
    PressKey(key);
    ReleaseKey(key);
}

void ScriptedInput::TypeText(const std::string& utf8) {
    RawInputEvent e = RawInputEvent::Make(T::Text);
    e.text = utf8;
    Push(std::move(e));
}

void ScriptedInput::MoveMouse(Vector2 position) { Push(RawInputEvent::Make(T::MouseMove, 0, position)); }
// Carries no position; call MoveMouse first to choose where the click lands.
void ScriptedInput::MouseButton(int button, bool down) {
    Push(RawInputEvent::Make(T::MouseButton, button, {}, down));
}
// The scroll amount travels in the event's position field.
void ScriptedInput::Scroll(Vector2 delta) { Push(RawInputEvent::Make(T::MouseWheel, 0, delta)); }

void ScriptedInput::TouchBegin(int fingerId, Vector2 position) {
    Push(RawInputEvent::Make(T::TouchDown, fingerId, position));
}
void ScriptedInput::TouchMove(int fingerId, Vector2 position) {
    Push(RawInputEvent::Make(T::TouchMove, fingerId, position));
}
void ScriptedInput::TouchEnd(int fingerId, Vector2 position) {
    Push(RawInputEvent::Make(T::TouchUp, fingerId, position));
}
void ScriptedInput::TouchCancel(int fingerId) { Push(RawInputEvent::Make(T::TouchCancel, fingerId)); }

void ScriptedInput::SetAcceleration(const Vector3& g) {
    RawInputEvent e = RawInputEvent::Make(T::Acceleration);
    e.vector = g;
    Push(std::move(e));
}

void ScriptedInput::ConnectGamepad() { Push(RawInputEvent::Make(T::GamepadConnected)); }
void ScriptedInput::DisconnectGamepad() { Push(RawInputEvent::Make(T::GamepadDisconnected)); }
// The value is queued as given, without clamping or flipping, so pass it up-positive and within
// the axis's own range.
void ScriptedInput::SetGamepadAxis(GamepadAxis axis, float value) {
    RawInputEvent e = RawInputEvent::Make(T::GamepadAxis, static_cast<int>(axis));
    e.value = value;
    Push(std::move(e));
}
void ScriptedInput::SetGamepadButton(GamepadButton button, bool down) {
    Push(RawInputEvent::Make(T::GamepadButton, static_cast<int>(button), {}, down));
}

void ScriptedInput::LoseFocus() { Push(RawInputEvent::Make(T::FocusLost)); }

}  // namespace eng

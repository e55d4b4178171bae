/*
 * Owns the current input backend and, once per frame, drains its raw events into the input state.
 * SetBackend is the one place that changes backend_ and scripted_, so the two stay in step;
 * scripted_ is a non-owning view of the same object, or null for a device backend.
 */
#include "engine/input/InputModule.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInternal.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Log.h"

namespace eng {

InputModule& InputModule::Get() {
    // Never destroyed: behaviours torn down at exit may still query input.
    static InputModule* module = new InputModule();
    return *module;
}

// Installs a scripted backend at once, so backend_ is not null. This path must not call Get(),
// whose static is still being initialised.
InputModule::InputModule() { SetBackend(nullptr); }

void InputModule::EnsureRegistered() { Runtime::Get().AddModule(this); }

void InputModule::SetBackend(std::unique_ptr<InputBackend> backend) {
    if (!backend) {
        auto scripted = std::make_unique<ScriptedInput>();
        // Taken before the move below, which leaves the local pointer empty.
        scripted_ = scripted.get();
        backend = std::move(scripted);
    } else {
        scripted_ = dynamic_cast<ScriptedInput*>(backend.get());
    }
    backend_ = std::move(backend);
    if (Input::accelerometerEnabled()) backend_->SetAccelerometerEnabled(true);
    EnsureRegistered();
}

ScriptedInput& InputModule::scripted() {
    if (!scripted_) {
        Debug::LogWarning("InputModule: scripting input replaced the device backend with a scripted one");
        SetBackend(nullptr);
    }
    return *scripted_;
}

void InputModule::ResetState() {
    // Comes before SetBackend, which reads the accelerometer switch to decide what to tell the new
    // backend.
    detail::InputResetState();
    Screen::ResetState();
    SetBackend(nullptr);
}

void InputModule::PollInput() {
    std::vector<RawInputEvent> events;
    backend_->Poll(events);
    detail::InputRunFrame(events, Time::unscaledDeltaTime());
}

namespace {
// Restored by Runtime::Reset, as at start-up.
const ResetRegistration kReset{"input backend", [] { InputModule::Get().SetBackend(nullptr); }};
}  // namespace

}  // namespace eng

// The runtime module that rebuilds the Input state at the start of every
// frame (PollInput) from its backend's raw events.
//
// The runtime forgets its modules on Reset, so the module puts itself back
// whenever input is scripted, queried for a widget, or a backend is set;
// EnsureRegistered() does the same explicitly.
#pragma once

#include <memory>

#include "engine/core/RuntimeModule.h"

namespace eng {

class InputBackend;
class ScriptedInput;

class InputModule final : public RuntimeModule {
public:
    static InputModule& Get();

    void EnsureRegistered();

    // nullptr installs a fresh ScriptedInput. The new backend hears the
    // current accelerometer switch.
    void SetBackend(std::unique_ptr<InputBackend> backend);
    InputBackend& backend() { return *backend_; }
    // The installed backend when it is the scripted one. When another is
    // installed a fresh scripted backend is put in place first (logged), so
    // tests always have one to script.
    ScriptedInput& scripted();

    // Clears all input state and settings (axes table, switches, counters),
    // installs a fresh ScriptedInput and restores the screen size. Tests
    // call it next to Runtime::Reset.
    void ResetState();

    void PollInput() override;

private:
    InputModule();

    std::unique_ptr<InputBackend> backend_;
    ScriptedInput* scripted_ = nullptr;
};

}  // namespace eng

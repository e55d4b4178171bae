// The one runtime that runs frames: callback order, fixed steps, sequences,
// timed calls, deferred destruction and scene switches.
//
// Drivers (headless, windowed) call RunFrame once per frame with the real
// time that passed. Backends plug in as RuntimeModules. Tests call Reset()
// first so each starts from an empty world.
#pragma once

#include <cstddef>

namespace eng {

class RuntimeModule;

class Runtime {
public:
    static Runtime& Get();

    // Modules are called in the order added; adding one twice does nothing.
    // The runtime does not own them.
    void AddModule(RuntimeModule* module);
    void RemoveModule(RuntimeModule* module);
    size_t moduleCount() const;

    // Runs one frame; see Runtime.cpp for the order of its slots. Calling it
    // from inside a frame is refused with an error.
    void RunFrame(float realDeltaSeconds);
    bool insideFrame() const;

    // Destroys all scenes and objects (with their OnDisable/OnDestroy),
    // clears the clocks, modules, templates, scene registrations, sequences,
    // timed calls, layer names and the main-thread queue, and restores the
    // application defaults. Refused inside a frame.
    void Reset();
};

}  // namespace eng

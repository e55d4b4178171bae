// The one runtime that runs frames: callback order, fixed steps, sequences,
// timed calls, deferred destruction and scene switches.
//
// Drivers (headless, windowed) call RunFrame once per frame with the real
// time that passed. Backends plug in as RuntimeModules. Tests call Reset()
// first so each starts from an empty world.
//
// Process state outside the world (settings, caches, stores, registries,
// remembered instances) is owned by the file that defines it; that file
// registers how to restore it with a ResetRegistration next to the state:
//
//   namespace { const eng::ResetRegistration kReset{"audio clips", [] { Table().clear(); }}; }
//
// Reset() runs every registered reset after the world is gone, so a test
// gets a clean process from one call. A registration lives in the .cpp that
// defines the state (not in a header), so any program that can touch the
// state also links its reset.
// Libraries below the core (platform, math) cannot register; the core
// restores their state itself.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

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
    // application defaults, then runs every registered reset in the order
    // they were registered. Refused inside a frame.
    void Reset();

    // Adds a reset that Reset() runs; safe to call during static
    // initialisation. A second registration under the same name replaces
    // the first, so a reset is never run twice.
    static void RegisterReset(std::string name, std::function<void()> reset);
    // The names of the registered resets, in the order they run.
    static std::vector<std::string> RegisteredResets();
};

// Registers a reset when constructed; define one at namespace scope in the
// .cpp that owns the state.
struct ResetRegistration {
    ResetRegistration(std::string name, std::function<void()> reset) {
        Runtime::RegisterReset(std::move(name), std::move(reset));
    }
};

}  // namespace eng

// Where raw device events come from. The input module asks its backend for
// everything that arrived since the last frame, once per frame, and builds
// the frame's input state from it (see Input.h).
//
// The default backend is ScriptedInput (tests and headless runs script it);
// the windowed game installs the SDL backend.
#pragma once

#include <vector>

#include "engine/input/InputEvent.h"

namespace eng {

class InputBackend {
public:
    virtual ~InputBackend() = default;

    // Appends every event received since the last call, oldest first.
    virtual void Poll(std::vector<RawInputEvent>& out) = 0;

    // The game switched the accelerometer on or off; a device backend opens
    // or closes the sensor so that it costs nothing while unused.
    virtual void SetAccelerometerEnabled(bool enabled) { (void)enabled; }
};

}  // namespace eng

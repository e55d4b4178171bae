// The SDL input backend: translates SDL's keyboard, mouse, finger, game
// controller and accelerometer events into raw input events.
//
// It does not own the window or the event loop. The window driver forwards
// every SDL event it pumps through HandleEvent(); a run without a window
// calls PumpEvents() once per frame instead (which also turns SDL_QUIT into
// Application::Quit()). Events gathered either way reach the Input state at
// the next PollInput.
//
// Conversions: window coordinates (top-left origin) become screen pixels
// with a bottom-left origin, scaled to Screen's size; finger coordinates
// (0..1) likewise; SDL finger ids become small ids from 0; stick y is made
// up-positive; accelerometer readings (m/s^2, pointing away from the earth)
// become g pointing towards it (see Input::acceleration). Mouse events SDL
// synthesises from touches, and touches it synthesises from the mouse, are
// dropped: the Input layer does its own simulation.
//
// The first controller that opens is the gamepad; when it is removed the
// next open one takes over. The accelerometer (the device's own sensor, or
// the gamepad's) is opened only while the game has it switched on.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/input/InputBackend.h"

namespace eng {

class SdlInputBackend final : public InputBackend {
public:
    // Initialises SDL's events, game controller and sensor subsystems (SDL
    // counts them, so the window driver's own init is unaffected).
    SdlInputBackend();
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    // False when SDL could not start; events are then never produced.
    bool ok() const { return ok_; }

    // Takes one SDL_Event (passed as const void* so that this header needs
    // no SDL header). Returns whether it was an input event.
    bool HandleEvent(const void* sdlEvent);
    // Pumps SDL's queue and handles every event in it.
    void PumpEvents();

    void Poll(std::vector<RawInputEvent>& out) override;
    void SetAccelerometerEnabled(bool enabled) override;

private:
    struct FingerKey {
        int64_t touchId;
        int64_t fingerId;
        int id;
    };

    int MapFinger(int64_t touchId, int64_t fingerId, bool create);
    void ReleaseFinger(int64_t touchId, int64_t fingerId);
    void OpenController(int deviceIndex);
    void CloseController(int32_t instanceId);
    void EnableControllerSensor(void* controller, bool enabled);
    void OpenSensor();
    void CloseSensor();
    void Emit(RawInputEvent e) { events_.push_back(std::move(e)); }

    std::vector<RawInputEvent> events_;
    std::vector<FingerKey> fingers_;
    std::vector<std::pair<int32_t, void*>> controllers_;  // instance id, SDL_GameController*; [0] is active
    void* sensor_ = nullptr;  // SDL_Sensor*
    int32_t sensorId_ = -1;
    uint32_t initFlags_ = 0;
    bool ok_ = false;
    bool accelWanted_ = false;
    bool warnedNoSensor_ = false;
};

}  // namespace eng

// Keyboard and gamepad control for desktop play. It fills the same shared
// control record as the touch controls (Drivo_MobileButtons::mobileInputs),
// only while the registry has a player vehicle.
//
// Bindings:
//   throttle  Up / W, gamepad right trigger
//   brake     Down / S, gamepad left trigger
//   steer     Left / A and Right / D, gamepad left stick x (dead zone 0.15)
//   handbrake gamepad B (Space is the legacy "Jump" button the motorbike reads itself)
//   NOS       Left Shift, gamepad A: boostInput 1 and full throttle
//   camera    C, gamepad Y: raises OnChangeCamera
//   engine    I, gamepad Back: raises OnStartStopEngine and toggles the engine
//   lights    L low beams, K high beams, gamepad D-pad up / down: toggles them
//
// How it combines with touch input: the touch controls write the record in
// Update; this manager runs in LateUpdate and, while a key or gamepad
// control is in use in a frame the touch controls wrote, combines the two
// with Drivo_Inputs::Combine (larger pedal and NOS demand, steering summed
// and held within -1..1), so neither source silences the other. With no
// touch input that frame its values are the record's. When no device is
// in use it leaves the record alone (an autopilot may be driving), except
// in the first frame after a device was released with no touch input that
// frame: then it zeroes the fields it drives, so a released key does not
// leave the throttle stuck.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "vehicle/Drivo_Inputs.h"

class Drivo_InputManager : public eng::Behaviour {
public:
    static constexpr float kStickDeadZone = 0.15f;

    static inline eng::Event<> OnChangeCamera;
    static inline eng::Event<> OnStartStopEngine;
    static inline eng::Event<> OnLowBeamHeadlights;
    static inline eng::Event<> OnHighBeamHeadlights;

    // The keyboard and gamepad reading of this frame, and whether any of
    // its controls was in use.
    const Drivo_Inputs& deviceInputs() const { return device_; }
    bool deviceInUse() const { return inUse_; }

    // Reads the devices as they are this frame (also used by LateUpdate).
    static Drivo_Inputs ReadDevices(bool& inUse);

protected:
    void LateUpdate() override;

private:
    Drivo_Inputs device_;
    bool inUse_ = false;
    bool wasInUse_ = false;
};

// The one plain control record of a vehicle: every input source (touch
// controls, tilt, keyboard, gamepad, an autopilot) fills it and the vehicle's
// controller reads it in its physics steps. All values start at 0.
#pragma once

#include <algorithm>

#include "engine/math/Vector2.h"

struct Drivo_Inputs {
    float throttleInput = 0.0f;   // 0..1
    float brakeInput = 0.0f;      // 0..1
    float steerInput = 0.0f;      // -1 (left) .. 1 (right); touch sources add up, unclamped
    float clutchInput = 0.0f;     // 0..1
    float handbrakeInput = 0.0f;  // 0..1
    float boostInput = 0.0f;      // 0..1, NOS demand
    int gearInput = 0;
    float orbitX = 0.0f;          // camera orbit
    float orbitY = 0.0f;
    eng::Vector2 scroll;          // camera zoom

    // Two sources driving at once (the on-screen controls and the keyboard
    // or gamepad): neither may silence the other. The pedals and NOS take
    // the larger demand, so letting go of one source never lifts the other
    // off the gas; steering is the sum, so a key can correct a held wheel,
    // and the sum is held within -1..1 once both add to it (one source alone
    // passes through untouched). Fields the pair does not drive (clutch,
    // gear, camera) come from `a`.
    static Drivo_Inputs Combine(const Drivo_Inputs& a, const Drivo_Inputs& b) {
        Drivo_Inputs out = a;
        out.throttleInput = std::max(a.throttleInput, b.throttleInput);
        out.brakeInput = std::max(a.brakeInput, b.brakeInput);
        out.handbrakeInput = std::max(a.handbrakeInput, b.handbrakeInput);
        out.boostInput = std::max(a.boostInput, b.boostInput);
        if (a.steerInput == 0.0f) out.steerInput = b.steerInput;
        else if (b.steerInput != 0.0f) out.steerInput = std::clamp(a.steerInput + b.steerInput, -1.0f, 1.0f);
        return out;
    }
};

// The one plain control record of a vehicle: every input source (touch
// controls, tilt, keyboard, gamepad, an autopilot) fills it and the vehicle's
// controller reads it in its physics steps. All values start at 0.
#pragma once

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
};

// Applies a vehicle's saved looks: the wheel-smoke and headlight colours kept
// in the preference store under the vehicle's name, and other wheel models.
#pragma once

#include "engine/core/TemplateRef.h"

class Drivo_CarControllerV3;

class Drivo_Customization {
public:
    // With N the vehicle object's name: a colour stored under
    // N + "_WheelsSmokeColor" becomes the start colour of the vehicle's wheel
    // smoke effects (the particle effects under its package wheels); one
    // stored under N + "_HeadlightsColor" switches the low beams on and
    // colours its HeadLight and HighBeamHeadLight lights. A missing vehicle
    // logs "Vehicle is missing!" and changes nothing.
    static void LoadStats(Drivo_CarControllerV3* vehicle);
    // Puts a copy of the wheel template on every package wheel that has a
    // model (the model's own renderer off and children hidden; the copy of an
    // earlier change is destroyed), 0.075 outwards along the wheel's right
    // axis and mirrored on the right-hand side (a wheel on the centre line,
    // as a motorbike's, stays centred); with applyRadius each physics wheel takes the largest extent of
    // the new wheel's bounds as its radius. Then LoadStats.
    static void ChangeWheels(Drivo_CarControllerV3* vehicle, const eng::TemplateRef& wheel,
                             bool applyRadius);
};

// The value types of the wheel collider: its suspension spring, its tyre
// friction curves and what it reports about the ground under it.
// docs/wheel-collider.md explains the model they feed.
#pragma once

#include "engine/math/Vector3.h"

namespace eng {

class Collider;

// The suspension spring: stiffness (N/m), damper (N s/m) and the rest
// position as a fraction of the travel (0 = the wheel rests fully extended,
// 1 = fully compressed).
struct JointSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

// Grip as a function of slip: rising to the extremum (extremumSlip,
// extremumValue), falling to the asymptote (asymptoteSlip, asymptoteValue)
// and flat beyond it; stiffness multiplies the whole curve. The result times
// the wheel's load is the tyre force.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // The curve at |slip|, stiffness included. Below the extremum it rises as
    // a + a^2 - a^3 of the extremum value (a = slip / extremumSlip), between
    // the two points it follows a smooth step, past the asymptote it stays.
    float Evaluate(float slip) const;

    static WheelFrictionCurve DefaultForward() { return {0.4f, 1.0f, 0.8f, 0.5f, 1.0f}; }
    static WheelFrictionCurve DefaultSideways() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }
};

// The ground contact of a grounded wheel.
//   point        where the wheel touches the ground
//   normal       the ground's normal there (unit length)
//   force        the load the suspension puts on the tyre (N)
//   forwardDir   the rolling direction along the ground (steering included)
//   sidewaysDir  the ground direction to the wheel's right
//   forwardSlip  longitudinal slip: negative while the tyre spins faster than
//                the ground goes by (driving), positive while it turns slower
//                (braking); 0 when rolling freely
//   sidewaysSlip lateral slip angle (radians), positive when the contact
//                slides to the right
//   collider     what the wheel stands on
struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0.0f;
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

}  // namespace eng

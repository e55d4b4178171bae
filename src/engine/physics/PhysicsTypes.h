// The small value types of the physics layer: force modes, the axis locks of
// a rigid body, interpolation modes and how queries treat trigger colliders.
#pragma once

namespace eng {

// How AddForce / AddTorque interpret their vector.
//   Force           continuous, in newtons: dv = F / m * dt (torque: I^-1 * t * dt)
//   Acceleration    continuous, ignoring mass: dv = a * dt
//   Impulse         instant, in newton-seconds: dv = J / m (torque: I^-1 * J)
//   VelocityChange  instant, ignoring mass: dv = v
// Continuous modes are summed over the fixed step and applied at the next
// physics step; instant modes change the velocity at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// World-space axis locks of a rigid body. The values combine as bit flags.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a | b;
}
// True when every flag of `flags` is set in `value`.
constexpr bool HasConstraint(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (static_cast<int>(value) & static_cast<int>(flags)) == static_cast<int>(flags);
}

// How a body's transform is placed between physics steps.
//   None         the transform is the pose of the last step
//   Interpolate  blended between the last two steps by the time left over in
//                the frame (smooth, one step behind)
//   Extrapolate  the last pose carried forward by the body's velocity
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// Whether a query reports trigger colliders. UseGlobal follows
// Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace eng

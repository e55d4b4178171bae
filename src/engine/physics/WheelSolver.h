// The wheel model in plain math (internal): suspension, tyre, wheel spin and
// the sub-steps that advance them with a copy of the chassis. The world casts
// the rays and hands in the ground under each wheel; nothing here knows
// Bullet, so the model can be checked on its own. docs/wheel-collider.md
// describes the formulas.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/WheelCollider.h"

namespace eng::detail {

// The chassis as the sub-steps see it: centre-of-mass pose and velocities,
// inverse mass and the diagonal inverse inertia in the body frame.
struct ChassisState {
    Vector3 x;
    Quaternion q;
    Vector3 v;
    Vector3 w;
    float invMass = 1.0f;
    Vector3 invInertia{1, 1, 1};
    // World axes the body may not move along / turn about (1 = free).
    Vector3 linearFree{1, 1, 1};
    Vector3 angularFree{1, 1, 1};

    Vector3 ApplyInvInertia(const Vector3& worldTorque) const;
    Vector3 PointVelocity(const Vector3& p) const { return v + Vector3::Cross(w, p - x); }
    void ApplyImpulse(const Vector3& impulse, const Vector3& point);
    // Mass the chassis shows to an impulse along dir at point.
    float EffectiveMass(const Vector3& point, const Vector3& dir) const;
    // Moves the pose on by the velocities over h.
    void Integrate(float h);
};

// What lies under a wheel, from the step's single ray.
struct WheelGround {
    bool hit = false;
    Vector3 point;
    Vector3 normal;
    Vector3 velocity;  // of the ground at the point
    Ref<Collider> collider;
};

// One wheel of the vehicle for one step.
struct WheelWork {
    WheelCollider* wheel = nullptr;
    Vector3 localPos;                            // centre at full compression, from the COM, body frame
    Quaternion localRot = Quaternion::identity();  // wheel axes in the body frame
    WheelGround ground;
    Vector3 groundImpulse;  // reaction on the ground body over the step (world)
    Vector3 groundImpulsePoint;
};

// Vehicle-wide values for the step.
struct VehicleStep {
    float dt = 0.02f;
    int substeps = 1;
    float mass = 1.0f;
    Vector3 gravity;  // zero when the body ignores gravity
};

// The ray a wheel casts this step, from the chassis pose: start at the top
// of the wheel at full compression, along the wheel's down axis.
void WheelRay(const ChassisState& chassis, const WheelWork& work, Vector3& from, Vector3& direction,
              float& length);

// Shares the body's mass among its wheels so that they hold it level: the
// lever rule along the wheelbase, and across the track when wheels sit side
// by side. Writes each wheel's sprung mass.
void ComputeSprungMasses(WheelWork* wheels, int count, float mass);

// Runs the sub-steps: suspension and tyre forces on the chassis copy, wheel
// spin, and the state each wheel reports afterwards.
void SolveWheels(ChassisState& chassis, WheelWork* wheels, int count, const VehicleStep& step);

// Private access to the wheel's parameters and state.
struct WheelAccess {
    static float& omega(WheelCollider& w) { return w.omega_; }
    static float& spinDegrees(WheelCollider& w) { return w.spinDegrees_; }
    static float& compression(WheelCollider& w) { return w.compression_; }
    static bool& compressionKnown(WheelCollider& w) { return w.compressionKnown_; }
    static float& prevJounce(WheelCollider& w) { return w.prevJounce_; }
    static float& sprungMass(WheelCollider& w) { return w.sprungMass_; }
    static float& stickyForwardTime(WheelCollider& w) { return w.stickyForwardTime_; }
    static float& stickySidewaysTime(WheelCollider& w) { return w.stickySidewaysTime_; }
    static bool& grounded(WheelCollider& w) { return w.grounded_; }
    static WheelHit& hit(WheelCollider& w) { return w.hit_; }
    static Ref<Collider>& groundCollider(WheelCollider& w) { return w.groundCollider_; }
    static bool& substepsConfigured(WheelCollider& w) { return w.substepsConfigured_; }
    static float substepThreshold(const WheelCollider& w) { return w.substepThreshold_; }
    static int substepsBelow(const WheelCollider& w) { return w.substepsBelow_; }
    static int substepsAbove(const WheelCollider& w) { return w.substepsAbove_; }
};

}  // namespace eng::detail

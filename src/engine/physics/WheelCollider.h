// A wheel for vehicles: a ray-cast suspension with a spring and damper, a
// tyre with forward and sideways friction curves, and a spinning wheel that
// motor and brake torques act on. It drives the nearest Rigidbody above it.
// docs/wheel-collider.md describes the model and how to tune it.
//
// Frame: the wheel hangs along its transform's down axis from center (the
// wheel centre at full compression) and rolls along its forward axis;
// steerAngle (degrees) turns it about its up axis, positive to the right.
//
// Inputs (motorTorque, brakeTorque, steerAngle, the spring and the curves)
// are state: they keep acting every physics step until changed.
//
// The wheel runs inside the physics step: each step it casts one ray against
// everything but its own body and triggers (and layers the collision matrix
// keeps apart from the wheel's layer), then advances suspension, tyre and
// spin in sub-steps together with the body. Its state (rpm, ground hit,
// pose) is that of the last step. A disabled wheel exerts nothing and reads
// as not grounded; its spin is kept.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelTypes.h"

namespace eng {

namespace detail {
struct WheelAccess;
}

class WheelCollider final : public Collider {
public:
    WheelCollider() = default;
    ~WheelCollider() override;

    // --- geometry and mass --------------------------------------------------------
    float radius() const { return radius_; }
    void SetRadius(float value);  // at least 0.001 m
    float mass() const { return mass_; }
    void SetMass(float value);  // at least 0.0001 kg
    float wheelDampingRate() const { return wheelDampingRate_; }
    void SetWheelDampingRate(float value);
    float suspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float value);
    // How far above the bottom of the resting wheel the suspension and tyre
    // forces act; higher points lean the body less in turns.
    float forceAppPointDistance() const { return forceAppPointDistance_; }
    void SetForceAppPointDistance(float value);

    // --- suspension and tyre ---------------------------------------------------------
    const JointSpring& suspensionSpring() const { return spring_; }
    void SetSuspensionSpring(const JointSpring& value);
    const WheelFrictionCurve& forwardFriction() const { return forwardFriction_; }
    void SetForwardFriction(const WheelFrictionCurve& value);
    const WheelFrictionCurve& sidewaysFriction() const { return sidewaysFriction_; }
    void SetSidewaysFriction(const WheelFrictionCurve& value);

    // --- inputs ---------------------------------------------------------------------
    float motorTorque() const { return motorTorque_; }
    void SetMotorTorque(float value) { motorTorque_ = Finite(value, motorTorque_); }
    // Braking torque (N m); negative values are taken as their magnitude.
    float brakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float value);
    float steerAngle() const { return steerAngle_; }
    void SetSteerAngle(float degrees) { steerAngle_ = Finite(degrees, steerAngle_); }

    // --- state ------------------------------------------------------------------------
    // Wheel speed in revolutions per minute, positive rolling forward.
    float rpm() const;
    bool isGrounded() const { return grounded_ && isActiveAndEnabled(); }
    // The mass this wheel carries (from the body's mass and centre of mass).
    float sprungMass() const { return sprungMass_; }
    // Fills hit and returns true while grounded; false (hit untouched) in
    // the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Where to draw the wheel: its centre at the current compression, turned
    // by the steering and the accumulated spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    // Sub-steps of the whole vehicle this wheel belongs to: stepsBelowThreshold
    // while the body's forward speed is under speedThreshold (m/s), else
    // stepsAboveThreshold (defaults 5 m/s, 3, 1). Counts are kept in 1..100.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                  int stepsAboveThreshold);

protected:
    bool DescribeShape(detail::ShapeDesc& out) const override;
    void OnDisable() override;

private:
    friend struct detail::WheelAccess;

    static float Finite(float value, float fallback);

    // Parameters.
    float radius_ = 0.5f;
    float mass_ = 20.0f;
    float wheelDampingRate_ = 0.25f;
    float suspensionDistance_ = 0.3f;
    float forceAppPointDistance_ = 0.0f;
    JointSpring spring_;
    WheelFrictionCurve forwardFriction_ = WheelFrictionCurve::DefaultForward();
    WheelFrictionCurve sidewaysFriction_ = WheelFrictionCurve::DefaultSideways();
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;

    // Simulation state, written by the physics step.
    WheelHit hit_;
    Ref<Collider> groundCollider_;
    float omega_ = 0.0f;          // spin, rad/s
    float spinDegrees_ = 0.0f;    // accumulated spin for the wheel mesh
    float compression_ = -1.0f;   // wheel centre below its full-compression point (m); < 0 before the first step
    float prevJounce_ = 0.0f;
    float sprungMass_ = 0.0f;
    float stickyForwardTime_ = 0.0f;
    float stickySidewaysTime_ = 0.0f;
    bool grounded_ = false;
    bool compressionKnown_ = false;

    // Sub-step settings waiting for the wheel to reach its body.
    float substepThreshold_ = 5.0f;
    int substepsBelow_ = 3;
    int substepsAbove_ = 1;
    bool substepsConfigured_ = false;
};

}  // namespace eng

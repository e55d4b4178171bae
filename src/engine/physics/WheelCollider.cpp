/*
 * Holds a wheel's settings and the state the physics step leaves in it, and evaluates the tyre
 * friction curve. Setters sanitise most numbers before storing them, since the solver reads them
 * directly in every sub-step. Queries such as the ground hit and the world pose only convert state
 * from the last step.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ShapeDesc.h"

namespace eng {

// --- friction curve ----------------------------------------------------------------------

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    float f = asymptoteValue;
    // A zero extremumSlip never divides here, because s is not below it.
    if (s < extremumSlip) {
        const float a = s / extremumSlip;
        // Rises to the peak and arrives flat: the factor is 0.625 at a = 0.5 and 1 at a = 1, where
        // its slope 1 + 2 - 3 is 0.
        f = extremumValue * (a + a * a - a * a * a);
    } else if (s < asymptoteSlip) {
        // Reached only with extremumSlip <= s < asymptoteSlip, so the divisor is positive.
        const float a = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        // Smoothstep from peak to tail, level at both ends, so the curve has no kink where the
        // pieces meet.
        f = extremumValue + (asymptoteValue - extremumValue) * (3.0f * a * a - 2.0f * a * a * a);
    }
    return f * stiffness;
}

// --- wheel -------------------------------------------------------------------------------

WheelCollider::~WheelCollider() = default;

float WheelCollider::Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// The floors on radius and mass keep the spin inertia 0.5 * m * r * r above zero; the solver
// divides by it.
void WheelCollider::SetRadius(float value) { radius_ = std::max(0.001f, Finite(value, radius_)); }
void WheelCollider::SetMass(float value) { mass_ = std::max(0.0001f, Finite(value, mass_)); }
void WheelCollider::SetWheelDampingRate(float value) {
    wheelDampingRate_ = std::max(0.0f, Finite(value, wheelDampingRate_));
}
void WheelCollider::SetSuspensionDistance(float value) {
    suspensionDistance_ = std::max(0.0f, Finite(value, suspensionDistance_));
}
void WheelCollider::SetForceAppPointDistance(float value) {
    forceAppPointDistance_ = Finite(value, forceAppPointDistance_);
}

void WheelCollider::SetSuspensionSpring(const JointSpring& value) {
    spring_.spring = std::max(0.0f, Finite(value.spring, spring_.spring));
    spring_.damper = std::max(0.0f, Finite(value.damper, spring_.damper));
    // Splits the travel around the rest position: 0.5 with a distance of 0.3 m leaves 0.15 m to
    // compress and 0.15 m to droop.
    spring_.targetPosition = Mathf::Clamp01(Finite(value.targetPosition, spring_.targetPosition));
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& value) { forwardFriction_ = value; }
void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& value) { sidewaysFriction_ = value; }

// The solver applies the brake against the current spin, so a negative value would speed the wheel
// up.
void WheelCollider::SetBrakeTorque(float value) { brakeTorque_ = std::fabs(Finite(value, brakeTorque_)); }

float WheelCollider::rpm() const { return omega_ * 60.0f / (2.0f * Mathf::PI); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!isGrounded()) return false;
    hit = hit_;
    // The solver fills the other hit fields but keeps the collider in a separate Ref, so it is
    // joined in here.
    hit.collider = groundCollider_.get();
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform* t = transform();
    const Quaternion rot = t->rotation();
    const Vector3 top = t->TransformPoint(center());
    // Before the first step the wheel shows at its rest position.
    const float drop = compression_ >= 0.0f ? compression_ : (1.0f - spring_.targetPosition) * suspensionDistance_;
    position = top + rot * Vector3::down() * drop;
    // Applied right to left: spin about the axle first, then steering, then the object's rotation.
    // Steering before spin would swing the steering axis round with the wheel.
    rotation = rot * Quaternion::AngleAxis(steerAngle_, Vector3::up()) *
               Quaternion::AngleAxis(spinDegrees_, Vector3::right());
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                             int stepsAboveThreshold) {
    substepThreshold_ = std::max(0.0f, Finite(speedThreshold, substepThreshold_));
    substepsBelow_ = std::clamp(stepsBelowThreshold, 1, 100);
    substepsAbove_ = std::clamp(stepsAboveThreshold, 1, 100);
    substepsConfigured_ = true;
    // Without a body the values just stay stored, with the flag set. With one they overwrite
    // settings shared by the whole vehicle, so the last wheel configured wins.
    detail::ColliderData* data = detail::ColliderAccess::Data(*this);
    if (data && data->body) {
        data->body->substepThreshold = substepThreshold_;
        data->body->substepsBelow = substepsBelow_;
        data->body->substepsAbove = substepsAbove_;
    }
}

bool WheelCollider::DescribeShape(detail::ShapeDesc& out) const {
    // Only for bounds: the wheel is a ray, not a shape.
    out.kind = detail::ShapeDesc::Kind::Sphere;
    out.center = center();
    out.radius = radius_;
    return false;
}

void WheelCollider::OnDisable() {
    Collider::OnDisable();
    grounded_ = false;
    // Makes the next contact start with zero damper speed instead of differencing against a stale
    // prevJounce_. compression_ is left alone, so GetWorldPose keeps the last drop.
    compressionKnown_ = false;
    groundCollider_.reset();
}

}  // namespace eng

// A rigid body: puts its object under the physics simulation, with the
// colliders on it and on its children as its shape.
//
// Conventions the game code relies on:
//  - velocity is the centre of mass's velocity in world space (m/s);
//    angularVelocity is in radians per second about world axes.
//  - drag and angularDrag act per step as v *= max(0, 1 - drag * dt).
//  - maxAngularVelocity (default 7 rad/s) caps |angularVelocity| every step.
//  - constraints lock world axes: a frozen position axis keeps its
//    coordinate, a frozen rotation axis keeps the body from turning about it
//    (the locked velocity components are zeroed every step).
//  - centerOfMass is in the object's local (unscaled) frame; until set it is
//    the volume-weighted centre of the colliders. Changing it keeps the
//    object in place. The inertia tensor follows from the colliders and the
//    mass (a 1 m sphere's for a body without colliders).
//  - isKinematic bodies are moved by game code (MovePosition/MoveRotation
//    for smooth motion that pushes dynamic bodies, or the transform for a
//    teleport); forces and velocities do not move them.
//  - moving the transform teleports the body at the next step, keeping its
//    velocities. position()/rotation() and SetPosition/SetRotation work on
//    the body directly and update the transform at once.
//  - a body sleeps after resting for a while and wakes when touched, pushed
//    or moved; SetNeverSleep(true) keeps it awake (bodies with wheels never
//    sleep).
//  - disabling the component (or deactivating the object) takes the body out
//    of the world; its colliders become static if they stay enabled.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

namespace detail {
class BodyData;
struct BodyAccess;
}  // namespace detail

class Rigidbody final : public Behaviour {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    // --- mass and damping --------------------------------------------------------
    float mass() const { return mass_; }
    // At least 1e-7; smaller values are logged and raised.
    void SetMass(float value);
    float drag() const { return drag_; }
    void SetDrag(float value);  // negative values are taken as 0
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float value);

    // --- centre of mass and inertia --------------------------------------------------
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    // Back to the centre of the colliders.
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Diagonal of the inertia tensor in the body's local frame (kg m^2).
    Vector3 inertiaTensor() const;

    // --- state --------------------------------------------------------------------
    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);
    // The body's pose (the transform's, as of the last step or set).
    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);

    // --- options ----------------------------------------------------------------
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints value);
    bool freezeRotation() const { return HasConstraint(constraints_, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation value) { interpolation_ = value; }
    bool neverSleep() const { return neverSleep_; }
    void SetNeverSleep(bool value);

    // --- forces -------------------------------------------------------------------
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the force plus the torque it exerts about
    // the centre of mass.
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    // The same for a point in the object's local space.
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    // --- moving ------------------------------------------------------------------
    // Where the body should be at the next step. A kinematic body travels
    // there (and pushes what is in the way); a dynamic one is placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // --- sleeping ----------------------------------------------------------------
    bool IsSleeping() const;
    // Stops the body and puts it to sleep until something wakes it.
    void Sleep();
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct detail::BodyAccess;

    detail::BodyData* data_ = nullptr;  // owned by the physics world while registered

    // Authored values, kept while the body is out of the world.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 centerOfMass_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    bool centerOfMassSet_ = false;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool neverSleep_ = false;
};

}  // namespace eng

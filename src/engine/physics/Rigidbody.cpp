/*
 * Connects the rigid body component to its Bullet body. Settings live in the component's own
 * fields, while data_ links to the simulated body between OnEnable and OnDisable, so most methods
 * have one path for a live body and another for none. Setters store the value first and then push
 * it to the body, mark it for the next sync, or leave it to be read. Getters of derived values
 * such as the centre of mass sync the world's structure before reading. Continuous forces and Move
 * targets are parked in data_ for the physics step, while impulses change the velocity at once.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

// Setters return early on false, so one NaN or infinite component leaves the whole old value in
// place.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The world with structural changes applied, so derived values are current.
detail::WorldImpl* Synced() {
    detail::WorldImpl* w = detail::CurrentWorld();
    // Structure is left alone while a step is running; callers then read the values of the last
    // sync.
    if (w && !w->stepping()) w->SyncStructure();
    return w;
}

// Whether game code moved the transform since the body last read or wrote it.
bool TransformMoved(const detail::BodyData& b, const Transform& t) {
    return !detail::Same(t.position(), b.seenPos) || !detail::Same(t.rotation(), b.seenRot);
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (data_) {
        // The body has to leave before ReleaseWorldIfEmpty looks, or the world would still count
        // it. CurrentWorld can be null when the world has already gone.
        if (detail::WorldImpl* w = detail::CurrentWorld()) w->RemoveBody(data_);
        data_ = nullptr;
        detail::ReleaseWorldIfEmpty();
    }
}

void Rigidbody::OnEnable() {
    // The check keeps a second enable from adding a second body.
    if (!data_) data_ = detail::AcquireWorld().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (!data_) return;
    if (detail::WorldImpl* w = detail::CurrentWorld()) w->RemoveBody(data_);
    data_ = nullptr;
    detail::ReleaseWorldIfEmpty();
}

// --- mass and damping ------------------------------------------------------------------

void Rigidbody::SetMass(float value) {
    if (!std::isfinite(value)) {
        Debug::LogError("Rigidbody.SetMass: the mass must be a finite number");
        return;
    }
    // Zero and negative masses end up here too and become 1e-7, which keeps the division by mass_
    // in AddForce defined.
    if (value < 1e-7f) {
        Debug::LogWarning("Rigidbody.SetMass: the mass must be at least 1e-7");
        value = 1e-7f;
    }
    if (value == mass_) return;
    mass_ = value;
    // The body is only flagged here; Synced() callers such as inertiaTensor sync before they read.
    if (data_) data_->massDirty = true;
}

// Negative values become 0, and NaN or infinity keeps the old drag.
void Rigidbody::SetDrag(float value) { drag_ = std::isfinite(value) ? std::max(0.0f, value) : drag_; }
void Rigidbody::SetAngularDrag(float value) {
    angularDrag_ = std::isfinite(value) ? std::max(0.0f, value) : angularDrag_;
}
void Rigidbody::SetMaxAngularVelocity(float value) {
    maxAngularVelocity_ = std::isfinite(value) ? std::max(0.0f, value) : maxAngularVelocity_;
}

// --- centre of mass -----------------------------------------------------------------------

Vector3 Rigidbody::centerOfMass() const {
    // An explicitly set centre is returned without a sync; otherwise the body's current one is
    // used, or zero when there is no body.
    if (centerOfMassSet_) return centerOfMass_;
    Synced();
    return data_ ? data_->com : Vector3::zero();
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!Finite(local)) return;
    // Compared before the field is overwritten. The flag matters too: setting a value equal to the
    // stored one must still switch from the automatic to the explicit centre.
    const bool same = centerOfMassSet_ && detail::Same(local, centerOfMass_);
    centerOfMass_ = local;
    centerOfMassSet_ = true;
    if (same || !data_) return;
    // The fields are already stored when the sync runs, so the sync may have applied the new
    // centre; the second comparison avoids shifting it again.
    if (detail::WorldImpl* w = Synced(); w && !detail::Same(data_->com, local)) w->ShiftCenterOfMass(*data_);
}

void Rigidbody::ResetCenterOfMass() {
    centerOfMassSet_ = false;
    if (detail::WorldImpl* w = Synced(); w && data_) w->ShiftCenterOfMass(*data_);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (detail::WorldImpl* w = Synced(); w && data_) return detail::FromBt(data_->body->getCenterOfMassPosition());
    // Without a body the centre is placed by position and rotation alone, with no scale: position
    // (0,1,0), no rotation and centre (0,0.5,0) give (0,1.5,0).
    return transform()->position() + transform()->rotation() * centerOfMass();
}

Vector3 Rigidbody::inertiaTensor() const {
    Synced();
    return data_ ? detail::FromBt(data_->inertia) : Vector3::zero();
}

// --- state -------------------------------------------------------------------------------------

Vector3 Rigidbody::velocity() const {
    return data_ ? detail::FromBt(data_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (!Finite(value)) return;
    velocity_ = value;
    // A kinematic body keeps its Bullet velocity; the value is just remembered in velocity_.
    if (!data_ || isKinematic_) return;
    data_->body->setLinearVelocity(detail::ToBt(value));
    // Bullet does not move a sleeping body, so a real velocity has to wake it. Setting zero lets
    // it sleep on.
    if (value.sqrMagnitude() > 0.0f) data_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return data_ ? detail::FromBt(data_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (!Finite(value)) return;
    angularVelocity_ = value;
    if (!data_ || isKinematic_) return;
    data_->body->setAngularVelocity(detail::ToBt(value));
    if (value.sqrMagnitude() > 0.0f) data_->body->activate(true);
}

Vector3 Rigidbody::position() const {
    if (!data_) return transform()->position();
    // Reads the body's pose, which can differ from the transform while interpolation places the
    // transform between steps.
    return detail::FromBt(data_->ObjectTransform().getOrigin());
}

void Rigidbody::SetPosition(const Vector3& value) {
    if (!Finite(value)) return;
    Transform* t = transform();
    if (data_) {
        // Game code may have turned the transform since the last sync (the
        // teleport is still pending): that turn wins over the body's old one.
        const Quaternion rot = TransformMoved(*data_, *t) ? t->rotation() : rotation();
        t->SetPositionAndRotation(value, rot);
        // Moves the body along with the transform at once, using the pose as the transform reports
        // it.
        if (detail::WorldImpl* w = detail::CurrentWorld()) w->TeleportBody(*data_, t->position(), t->rotation(), true);
    } else {
        t->SetPosition(value);
    }
}

Quaternion Rigidbody::rotation() const {
    if (!data_) return transform()->rotation();
    return detail::FromBt(data_->ObjectTransform().getRotation());
}

void Rigidbody::SetRotation(const Quaternion& value) {
    Transform* t = transform();
    if (data_) {
        // Mirrors SetPosition: if game code moved the transform to (5,0,0) while the body is still
        // at the origin, the turn keeps (5,0,0).
        const Vector3 pos = TransformMoved(*data_, *t) ? t->position() : position();
        t->SetPositionAndRotation(pos, value.normalized());
        if (detail::WorldImpl* w = detail::CurrentWorld()) w->TeleportBody(*data_, t->position(), t->rotation(), true);
    } else {
        t->SetRotation(value.normalized());
    }
}

// --- options -----------------------------------------------------------------------------------

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    if (value == constraints_) return;
    // Bits outside FreezeAll are dropped.
    constraints_ = value & RigidbodyConstraints::FreezeAll;
    if (detail::WorldImpl* w = detail::CurrentWorld(); w && data_) w->ApplyOptions(*data_);
}

void Rigidbody::SetFreezeRotation(bool value) {
    // Works on all three rotation locks together. From FreezePositionY | FreezeRotationX (20),
    // true gives 116 and false gives 4, so a single rotation lock set earlier is cleared as well.
    SetConstraints(value ? (constraints_ | RigidbodyConstraints::FreezeRotation)
                         : (constraints_ & ~RigidbodyConstraints::FreezeRotation));
}

void Rigidbody::SetIsKinematic(bool value) {
    if (value == isKinematic_) return;
    isKinematic_ = value;
    // Changing the kind of body means rebuilding it, which is not done from inside a running step;
    // the flag is stored either way.
    if (detail::WorldImpl* w = detail::CurrentWorld(); w && data_ && !w->stepping()) w->RebuildBody(*data_);
}

void Rigidbody::SetUseGravity(bool value) {
    if (value == useGravity_) return;
    useGravity_ = value;
    if (detail::WorldImpl* w = detail::CurrentWorld(); w && data_) {
        w->ApplyOptions(*data_);
        // A sleeping body would otherwise hang where it is after gravity is switched on.
        data_->body->activate(true);
    }
}

void Rigidbody::SetNeverSleep(bool value) {
    if (value == neverSleep_) return;
    neverSleep_ = value;
    if (detail::WorldImpl* w = detail::CurrentWorld(); w && data_) w->ApplyOptions(*data_);
}

// --- forces --------------------------------------------------------------------------------------

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!data_ || isKinematic_ || !Finite(force)) return;
    btRigidBody& rb = *data_->body;
    switch (mode) {
        // Force and Acceleration add up until the step uses them, so two calls of 5 N act as 10 N.
        // The instant modes write the velocity now: an impulse of 10 on a mass of 2 adds 5 m/s.
        case ForceMode::Force: data_->force += force; break;
        case ForceMode::Acceleration: data_->acceleration += force; break;
        case ForceMode::Impulse: rb.setLinearVelocity(rb.getLinearVelocity() + detail::ToBt(force / mass_)); break;
        case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + detail::ToBt(force)); break;
    }
    rb.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!data_ || isKinematic_ || !Finite(torque)) return;
    // The Impulse case needs an up-to-date inverse inertia, which pending mass or shape changes
    // would affect. data_ is tested again because the sync runs in between.
    Synced();
    if (!data_) return;
    btRigidBody& rb = *data_->body;
    switch (mode) {
        case ForceMode::Force: data_->torque += torque; break;
        case ForceMode::Acceleration: data_->angularAcceleration += torque; break;
        case ForceMode::Impulse:
            // The world-space inverse inertia plays the part that 1 / mass_ plays in AddForce, so
            // the same impulse spins the body differently about different axes.
            rb.setAngularVelocity(rb.getAngularVelocity() + rb.getInvInertiaTensorWorld() * detail::ToBt(torque));
            break;
        case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + detail::ToBt(torque)); break;
    }
    rb.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    // Both vectors are checked up front, so a bad position cannot leave the push applied without
    // its turn.
    if (!data_ || isKinematic_ || !Finite(force) || !Finite(position)) return;
    AddForce(force, mode);
    // The lever arm runs from the centre of mass: a force (0,0,10) applied 2 m along x gives the
    // torque (0,-20,0). The mode is passed on, so the turning part is interpreted the same way as
    // the push.
    AddTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Adds the spin's share to the linear velocity: velocity (1,0,0), spin (0,2,0) and a point 3 m
    // along x from the centre of mass give (1,0,-6).
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}

// --- moving ------------------------------------------------------------------------------------

void Rigidbody::MovePosition(const Vector3& value) {
    if (!Finite(value)) return;
    if (!data_) {
        transform()->SetPosition(value);
        return;
    }
    // Records a target and leaves the pose alone; a later call before the target is used replaces
    // it.
    data_->movePos = value;
    data_->hasMovePos = true;
}

void Rigidbody::MoveRotation(const Quaternion& value) {
    if (!data_) {
        transform()->SetRotation(value.normalized());
        return;
    }
    data_->moveRot = value.normalized();
    data_->hasMoveRot = true;
}

// --- sleeping ----------------------------------------------------------------------------------

bool Rigidbody::IsSleeping() const { return data_ && data_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep() {
    if (!data_ || isKinematic_) return;
    btRigidBody& rb = *data_->body;
    // Cleared so that the body does not resume its old motion when it is woken.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    // The force variant is needed because Bullet's plain setActivationState leaves a body with
    // deactivation disabled unchanged.
    rb.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (!data_) return;
    btRigidBody& rb = *data_->body;
    if (rb.getActivationState() == ISLAND_SLEEPING) rb.forceActivationState(ACTIVE_TAG);
    rb.activate(true);
    // Runs last so that the options are applied on top of the activation state set above.
    if (detail::WorldImpl* w = detail::CurrentWorld()) w->ApplyOptions(*data_);
}

}  // namespace eng

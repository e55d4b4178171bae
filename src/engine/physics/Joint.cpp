/*
 * Ties a joint component to its counterpart in the physics world. Enabling registers the joint and
 * stores the returned data_, while disabling or destroying removes it and clears the pointer.
 * Setters that alter the constraint store the value first and then call Changed(), which has the
 * world remake a registered joint; on an unregistered one they only store it.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Joint::~Joint() {
    // After OnDisable data_ is already null, so the joint is not removed twice.
    if (data_) {
        if (detail::WorldImpl* w = detail::CurrentWorld()) w->RemoveJoint(data_);
        data_ = nullptr;
        detail::ReleaseWorldIfEmpty();
    }
}

void Joint::OnEnable() {
    // The broken_ test keeps a broken joint from registering again when it is re-enabled.
    if (!data_ && !broken_) data_ = detail::AcquireWorld().AddJoint(*this);
}

void Joint::OnDisable() {
    if (!data_) return;
    if (detail::WorldImpl* w = detail::CurrentWorld()) w->RemoveJoint(data_);
    data_ = nullptr;
    detail::ReleaseWorldIfEmpty();
}

void Joint::Changed() {
    if (!data_) return;
    if (detail::WorldImpl* w = detail::CurrentWorld()) w->RemakeJoint(*data_);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    // Comparing connectedSet_ as well matters once the connected body is destroyed: get() gives
    // null but the flag is still true, so passing null goes through and ties the joint to the
    // world.
    if (body == connectedBody_.get() && connectedSet_ == (body != nullptr)) return;
    connectedBody_ = body;
    connectedSet_ = body != nullptr;
    hasRest_ = false;  // a new partner, a new rest pose
    connectedAnchorKnown_ = false;
    Changed();
}

void Joint::SetAnchor(const Vector3& value) {
    if (!Finite(value)) return;
    anchor_ = value;
    connectedAnchorKnown_ = false;
    Changed();
}

void Joint::SetConnectedAnchor(const Vector3& value) {
    if (!Finite(value)) return;
    connectedAnchor_ = value;
    autoConfigure_ = false;
    Changed();
}

void Joint::SetAutoConfigureConnectedAnchor(bool value) {
    if (value == autoConfigure_) return;
    autoConfigure_ = value;
    connectedAnchorKnown_ = false;
    Changed();
}

void Joint::SetAxis(const Vector3& value) {
    // The length must exceed 1e-6; the negated test also rejects NaN.
    if (!Finite(value) || !(value.sqrMagnitude() > 1e-12f)) return;
    axis_ = value;
    Changed();
}

void Joint::SetEnableCollision(bool value) {
    if (value == enableCollision_) return;
    enableCollision_ = value;
    Changed();
}

void Joint::SetProjectionDistance(float value) {
    if (std::isfinite(value)) projectionDistance_ = value < 0.0f ? 0.0f : value;
}

void Joint::SetBreakForce(float value) {
    // Infinity passes, so a breakable joint can be made unbreakable again.
    if (value >= 0.0f) breakForce_ = value;
}

void Joint::SetBreakTorque(float value) {
    if (value >= 0.0f) breakTorque_ = value;
}

bool Joint::isActive() const {
    return data_ && data_->live() && data_->constraint->isEnabled();
}

Vector3 Joint::currentForce() const {
    return isActive() ? detail::FromBt(data_->feedback.m_appliedForceBodyA) : Vector3::zero();
}

Vector3 Joint::currentTorque() const {
    return isActive() ? detail::FromBt(data_->feedback.m_appliedTorqueBodyA) : Vector3::zero();
}

float Joint::Separation() const {
    if (autoConfigure_ && !connectedAnchorKnown_) return 0.0f;  // not known until the joint is made
    const Vector3 here = transform()->TransformPoint(anchor_);
    if (!connectedSet_) return Vector3::Distance(here, connectedAnchor_);
    const Rigidbody* other = connectedBody_.get();
    // The connected body is gone, so there is nothing to measure against.
    if (!other) return 0.0f;
    return Vector3::Distance(here, other->transform()->TransformPoint(connectedAnchor_));
}

}  // namespace eng

// Joints in the Bullet world: one six-degree-of-freedom constraint per joint,
// made once both bodies are in the world and dropped when either leaves.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/platform/Log.h"

namespace eng::detail {

namespace {

int DepthOf(const Transform* t) {
    int depth = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
    return depth;
}

// The joint frame in the world: x along the axis, y along the secondary axis
// made square to it.
btMatrix3x3 FrameBasis(const Joint& joint) {
    const Quaternion rot = joint.transform()->rotation();
    Vector3 x = (rot * joint.axis()).normalized();
    Vector3 y = rot * JointAccess::SecondaryAxis(joint);
    y = y - x * Vector3::Dot(x, y);
    if (y.sqrMagnitude() < 1e-8f) {
        // Secondary axis along the main one: any square direction will do.
        y = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::right());
    }
    y = y.normalized();
    const Vector3 z = Vector3::Cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

btTransform ToCom(const Vector3& com) { return btTransform(btQuaternion::getIdentity(), ToBt(-com)); }

void ApplyLimits(btGeneric6DofSpring2Constraint& c, const JointLimits& limits) {
    using Mode = JointLimits::Mode;
    for (int k = 0; k < 3; ++k) {
        if (limits.linear[k] == Mode::Free) c.setLimit(k, 1, -1);
        else c.setLimit(k, 0, 0);
        switch (limits.angular[k]) {
            case Mode::Locked: c.setLimit(3 + k, 0, 0); break;
            case Mode::Free: c.setLimit(3 + k, 1, -1); break;
            case Mode::Limited: c.setLimit(3 + k, limits.low[k], limits.high[k]); break;
        }
    }
}

bool Dynamic(const BodyData* b) { return b && b->motionKind() == Motion::Dynamic; }

}  // namespace

// --- registration ------------------------------------------------------------------------

JointData* WorldImpl::AddJoint(Joint& joint) {
    auto data = std::make_unique<JointData>();
    data->owner = &joint;
    data->id = nextId_++;
    JointData* raw = data.get();
    jointStore_.push_back(std::move(data));
    joints_.push_back(raw);
    jointsDirty_ = true;
    return raw;
}

void WorldImpl::RemoveJoint(JointData* j) {
    if (!j) return;
    DropConstraint(*j);
    if (j->owner) JointAccess::Data(*j->owner) = nullptr;
    joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
    auto it = std::find_if(jointStore_.begin(), jointStore_.end(),
                           [j](const std::unique_ptr<JointData>& p) { return p.get() == j; });
    if (it != jointStore_.end()) {
        std::swap(*it, jointStore_.back());
        jointStore_.pop_back();
    }
}

void WorldImpl::RemakeJoint(JointData& j) {
    DropConstraint(j);
    jointsDirty_ = true;
}

void WorldImpl::DropConstraint(JointData& j) {
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        if (j.a) j.a->body->activate(true);
        if (j.b) j.b->body->activate(true);
        j.constraint.reset();
    }
    j.a = j.b = nullptr;
    j.pending = true;
    j.breaking = false;
}

void WorldImpl::ReleaseJointsOf(const BodyData& b) {
    for (JointData* j : joints_) {
        if (j->live() && (j->a == &b || j->b == &b)) {
            DropConstraint(*j);
            jointsDirty_ = true;
        }
    }
}

// --- making ------------------------------------------------------------------------------

void WorldImpl::MakeJoint(JointData& j, BodyData& a, BodyData* b) {
    Joint& joint = *j.owner;
    Transform* ta = joint.transform();
    const Vector3 anchor = ta->TransformPoint(joint.anchor());
    const btTransform worldFrame(FrameBasis(joint), ToBt(anchor));

    // From the transforms, not the Bullet bodies: a move game code has just
    // made reaches the bodies later in this sync, and the joint must be made
    // in the pose the game code set.
    Transform* tb = b ? b->owner->transform() : nullptr;
    const btTransform objectA = ToBt(ta->position(), ta->rotation());
    const btTransform objectB = tb ? ToBt(tb->position(), tb->rotation()) : btTransform::getIdentity();
    const Quaternion rotA = FromBt(objectA.getRotation());
    const Quaternion rotB = FromBt(objectB.getRotation());

    Vector3& connected = JointAccess::ConnectedAnchor(joint);
    // Kept once configured: a joint made again later joins the bodies at the
    // same points, however far apart they have drifted meanwhile.
    if (joint.autoConfigureConnectedAnchor() && !JointAccess::ConnectedAnchorKnown(joint)) {
        connected = tb ? tb->InverseTransformPoint(anchor) : anchor;
        JointAccess::ConnectedAnchorKnown(joint) = true;
    }
    const Vector3 anchorB = tb ? tb->TransformPoint(connected) : connected;

    // The rest pose is the first one seen; later joints measure from it.
    if (!JointAccess::HasRest(joint)) {
        JointAccess::RestRotation(joint) = Quaternion::Inverse(rotB) * rotA;
        JointAccess::HasRest(joint) = true;
    }
    j.frameA = objectA.inverse() * worldFrame;
    const btQuaternion restB = ToBt(JointAccess::RestRotation(joint)) * j.frameA.getRotation();
    j.frameB = btTransform(restB, objectB.inverse() * ToBt(anchorB));

    j.a = &a;
    j.b = b;
    j.comA = a.com;
    j.comB = b ? b->com : Vector3::zero();
    btRigidBody& other = b ? *b->body : btTypedConstraint::getFixedBody();
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
        *a.body, other, ToCom(j.comA) * j.frameA, b ? ToCom(j.comB) * j.frameB : j.frameB, RO_XYZ);
    JointLimits limits;
    JointAccess::Limits(joint, limits);
    ApplyLimits(*j.constraint, limits);
    j.feedback = btJointFeedback();
    j.constraint->setJointFeedback(&j.feedback);
    j.constraint->setEnabled(Dynamic(&a) || Dynamic(b));
    // The fixed body is shared by every joint to the world: it keeps no list.
    world_->addConstraint(j.constraint.get(), b && !joint.enableCollision());
    j.pending = false;
    j.depth = DepthOf(ta);
    a.body->activate(true);
    if (b) b->body->activate(true);
}

void WorldImpl::SetJointFrames(JointData& j) {
    j.comA = j.a->com;
    if (j.b) j.comB = j.b->com;
    j.constraint->setFrames(ToCom(j.comA) * j.frameA, j.b ? ToCom(j.comB) * j.frameB : j.frameB);
}

void WorldImpl::SyncJoints() {
    if (jointsDirty_) {
        jointsDirty_ = false;
        bool made = false;
        for (JointData* j : joints_) {
            if (!j->pending || JointAccess::Broken(*j->owner)) continue;
            Joint& joint = *j->owner;
            Rigidbody* own = joint.GetComponent<Rigidbody>();
            BodyData* a = own ? BodyAccess::Data(*own) : nullptr;
            if (!own && !j->warned) {
                Debug::LogWarning("Joint on '" + joint.name() + "' has no Rigidbody on its object and does nothing");
                j->warned = true;
            }
            if (!a || !a->inWorld) continue;
            BodyData* b = nullptr;
            if (JointAccess::connectedSet(joint)) {
                Rigidbody* other = joint.connectedBody();
                b = other ? BodyAccess::Data(*other) : nullptr;
                if (!b || !b->inWorld) continue;
                if (b == a) {
                    if (!j->warned) Debug::LogWarning("Joint on '" + joint.name() + "' is connected to its own body");
                    j->warned = true;
                    continue;
                }
            }
            MakeJoint(*j, *a, b);
            made = true;
        }
        if (made) {
            // Parents' joints first, so that projection pulls each limb onto
            // a parent already in place.
            std::stable_sort(joints_.begin(), joints_.end(),
                             [](const JointData* x, const JointData* y) { return x->depth < y->depth; });
        }
    }
    for (JointData* j : joints_) {
        if (!j->live()) continue;
        if (!Same(j->a->com, j->comA) || (j->b && !Same(j->b->com, j->comB))) SetJointFrames(*j);
        // Between two bodies that game code moves the joint has nothing to do.
        const bool on = Dynamic(j->a) || Dynamic(j->b);
        if (on != j->constraint->isEnabled()) {
            j->constraint->setEnabled(on);
            j->feedback = btJointFeedback();
        }
    }
}

// --- during and after the step -----------------------------------------------------------

void WorldImpl::PostTickJoints() {
    for (JointData* j : joints_) {
        if (!j->live() || !j->constraint->isEnabled()) continue;
        const Joint& joint = *j->owner;
        if (!j->breaking) {
            const float force = j->feedback.m_appliedForceBodyA.length();
            const float torque = j->feedback.m_appliedTorqueBodyA.length();
            if (force > joint.breakForce()) {
                j->breaking = true;
                j->breakValue = force;
            } else if (torque > joint.breakTorque()) {
                j->breaking = true;
                j->breakValue = torque;
            }
            if (j->breaking) {
                j->constraint->setEnabled(false);
                continue;
            }
        }
        if (!joint.enableProjection() || !Dynamic(j->a)) continue;
        btRigidBody& rb = *j->a->body;
        const btRigidBody& other = j->b ? *j->b->body : btTypedConstraint::getFixedBody();
        const btVector3 here = rb.getCenterOfMassTransform() * j->constraint->getFrameOffsetA().getOrigin();
        const btVector3 there = other.getCenterOfMassTransform() * j->constraint->getFrameOffsetB().getOrigin();
        const btVector3 error = there - here;
        const float limit = joint.projectionDistance();
        if (error.length2() <= limit * limit) continue;
        btTransform t = rb.getCenterOfMassTransform();
        t.setOrigin(t.getOrigin() + error);
        rb.setCenterOfMassTransform(t);
        rb.setInterpolationWorldTransform(t);
    }
}

void WorldImpl::FinishBrokenJoints() {
    for (size_t i = 0; i < joints_.size(); ++i) {
        JointData* j = joints_[i];
        if (!j->breaking) continue;
        Joint* joint = j->owner;
        const float value = j->breakValue;
        DropConstraint(*j);
        JointAccess::Broken(*joint) = true;
        Debug::Log("Joint on '" + joint->name() + "' broke");
        // The listeners may destroy things; the joint goes at the end of the frame.
        joint->onBreak.Raise(value);
        Destroy(joint);
    }
}

}  // namespace eng::detail

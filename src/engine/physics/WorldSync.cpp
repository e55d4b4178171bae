// Keeping Bullet in step with the scene: which body each collider belongs
// to, the shapes, the mass properties, and the transforms game code moved.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/WheelSolver.h"
#include "engine/platform/Log.h"

namespace eng::detail {

namespace {

// Compares pointers only and frees nothing. An item that is not in the list is no error, and the
// order of the others is kept.
template <typename T>
void EraseOne(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// The nearest enabled rigid body at or above this object.
BodyData* FindBody(GameObject* go) {
    // Starts at the object itself and climbs to the root; a null object gives nullptr.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        for (size_t i = 0; i < o->componentCount(); ++i) {
            if (auto* rb = dynamic_cast<Rigidbody*>(o->GetComponentAt(i))) {
                // A Rigidbody for which Data gives null does not end the search: the next
                // component, then the next parent, is tried.
                if (BodyData* data = BodyAccess::Data(*rb)) return data;
            }
        }
    }
    return nullptr;
}

}  // namespace

// Pose of a collider's transform relative to its body's object.
void RelativePose(const ColliderData& c, const BodyData& b, Vector3& pos, Quaternion& rot) {
    Transform* ct = c.owner->transform();
    Transform* bt = b.owner->transform();
    // The shortcut gives an exact identity, where inverse times rotation would leave rounding
    // noise in the pose that Same() later compares.
    if (ct == bt) {
        pos = Vector3::zero();
        rot = Quaternion::identity();
        return;
    }
    // The world offset is turned into the body's frame but not divided by scale. With an unturned
    // body at (2,0,0) and a collider at (5,0,0) the result is (3,0,0), whatever the scale of the
    // body.
    const Quaternion inv = Quaternion::Inverse(bt->rotation());
    pos = inv * (ct->position() - bt->position());
    rot = inv * ct->rotation();
}


// --- the passes ---------------------------------------------------------------------------

void WorldImpl::Sync() {
    // The first structure pass gives new colliders a body and a shape, so the transform pass has
    // something to move. That pass in turn marks shapes dirty on a changed scale and masses dirty
    // on a moved child; the second structure pass works those off before Sync returns.
    SyncStructure();
    SyncTransforms();
    SyncStructure();
}

void WorldImpl::SyncStructure() {
    const PhysicsSettings& s = Settings();
    if (gravityRevision_ != s.gravityRevision) {
        gravityRevision_ = s.gravityRevision;
        world_->setGravity(ToBt(s.gravity));
        for (BodyData* b : bodies_) {
            if (b->owner->useGravity()) b->body->setGravity(ToBt(s.gravity));
            // A sleeping body would otherwise go on resting as if the old gravity still held.
            b->body->activate();
        }
    }
    world_->getSolverInfo().m_restitutionVelocityThreshold = s.bounceThreshold;
    if (matrixRevision_ != s.matrixRevision) {
        matrixRevision_ = s.matrixRevision;
        RefilterAll();
    }
    // The order of these steps matters: attaching can mark a shape dirty, and compounds and masses
    // are built from finished shapes.
    if (attachDirty_) ResolveAttachments();
    for (ColliderData* c : colliders_) {
        if (c->shapeDirty) RebuildColliderShape(*c);
    }
    for (BodyData* b : bodies_) {
        // Comes first so that builtKinematic is up to date when the mass is worked out below.
        // RebuildCompound ends in ApplyMassProperties itself, hence the else for massDirty.
        if (b->owner->isKinematic() != b->builtKinematic) RebuildBody(*b);
        if (b->compoundDirty) RebuildCompound(*b);
        else if (b->massDirty) ApplyMassProperties(*b);
    }
    SyncJoints();
}

// Only transforms whose change version moved since the last look are read:
// static colliders cost a comparison, and a query between two steps with
// nothing moved costs one pass of comparisons.
void WorldImpl::SyncTransforms() {
    bool reparented = false;
    // The |= does not short-circuit, so every body is synced even after the flag is set. Any
    // version change of a body's transform raises it, not just a new parent, so a plain move leads
    // to a sort as well.
    for (BodyData* b : bodies_) reparented |= SyncBodyTransform(*b);
    // No transform moved and no layer changed anywhere since the last pass
    // (new colliders are placed by the structure pass): nothing to look at.
    const uint64_t moves = Transform::changeCount();
    const uint64_t layers = GameObject::layerChangeCount();
    // Both counters are global: one moved transform anywhere sends all colliders through
    // SyncCollider, which drops the unmoved ones by their own version. This runs after the bodies,
    // so triggers are placed against bodies that have already been teleported.
    if (moves != seenMoves_ || layers != seenLayerChanges_ || colliders_.size() != seenColliders_) {
        for (ColliderData* c : colliders_) SyncCollider(*c);
        seenMoves_ = moves;
        seenLayerChanges_ = layers;
        seenColliders_ = colliders_.size();
    }
    if (reparented || depthDirty_) SortBodiesByDepth();
}

// Bullet filters a pair when it enters the broadphase, so pairs that already overlap would keep
// the verdict of the old matrix. Making the proxies anew has them filtered again.
void WorldImpl::RefilterAll() {
    for (BodyData* b : bodies_) {
        if (b->inWorld) world_->refreshBroadphaseProxy(b->body.get());
    }
    for (ColliderData* c : colliders_) {
        // A broadphase handle is the sign that a standalone object is in the world; the same test
        // guards such objects throughout.
        if (c->object && c->object->getBroadphaseHandle()) world_->refreshBroadphaseProxy(c->object.get());
    }
}

// Depth is the number of transforms above the body's object, 0 at the root, so after the sort a
// body stands behind those above it in the hierarchy. The strict comparison keeps bodies of equal
// depth in their old order: depths 0, 2, 1 need a single shift.
void WorldImpl::SortBodiesByDepth() {
    depthDirty_ = false;
    for (BodyData* b : bodies_) {
        int depth = 0;
        for (Transform* t = b->owner->transform()->parent(); t; t = t->parent()) ++depth;
        b->depth = depth;
    }
    // Insertion sort: the list is almost always sorted already.
    for (size_t i = 1; i < bodies_.size(); ++i) {
        BodyData* item = bodies_[i];
        size_t j = i;
        while (j > 0 && bodies_[j - 1]->depth > item->depth) {
            bodies_[j] = bodies_[j - 1];
            --j;
        }
        bodies_[j] = item;
    }
}

// --- attachment -------------------------------------------------------------------------------

void WorldImpl::ResolveAttachments() {
    attachDirty_ = false;
    for (ColliderData* c : colliders_) {
        BodyData* body = FindBody(c->owner->gameObject());
        const bool trigger = c->isTrigger();
        // How the collider is placed now, as against how it should be. Without an object it counts
        // as not a trigger, so a trigger still waiting for its object is detached and attached
        // again.
        const bool placedAsTrigger = c->object && c->tag.trigger;
        if (!c->attachPending && body == c->body && trigger == placedAsTrigger) continue;
        DetachCollider(*c);
        AttachCollider(*c, body);
    }
}

// There are three outcomes: a wheel joins the body's wheel list, a solid collider under a body
// becomes a child of its compound, and the rest, triggers and colliders without a body, get a
// collision object of their own. The collider must be detached beforehand, or it would be listed
// twice.
void WorldImpl::AttachCollider(ColliderData& c, BodyData* body) {
    c.attachPending = false;
    c.body = body;
    c.layer = c.owner->gameObject()->layer();
    if (c.isWheel) {
        if (!body) {
            Debug::LogWarning("WheelCollider on '" + c.owner->name() +
                              "' has no Rigidbody above it and does nothing");
            return;
        }
        body->wheels.push_back(&c);
        auto& wheel = static_cast<WheelCollider&>(*c.owner);
        // The substep settings are kept on the body, so among several configured wheels the one
        // attached last decides.
        if (WheelAccess::substepsConfigured(wheel)) {
            body->substepThreshold = WheelAccess::substepThreshold(wheel);
            body->substepsBelow = WheelAccess::substepsBelow(wheel);
            body->substepsAbove = WheelAccess::substepsAbove(wheel);
        }
        // The wheel is already in the list here, which is what makes ApplyOptions keep the body
        // awake.
        ApplyOptions(*body);
        return;
    }
    // A non-convex mesh is only possible for static colliders.
    if (c.concave && (body || c.isTrigger())) c.shapeDirty = true;
    if (body && !c.isTrigger()) {
        body->children.push_back(&c);
        body->compoundDirty = true;
        if (c.shapeDirty) return;  // the compound takes it once the shape exists
        // For a solid collider under a body, seenPos and seenRot hold the pose relative to that
        // body; for one without a body SyncCollider stores the world pose in them. The two must
        // not be mixed when comparing.
        RelativePose(c, *body, c.seenPos, c.seenRot);
        c.relative = ToBt(c.seenPos, c.seenRot) * c.shapeOffset;
        return;
    }
    // Triggers stay out of the compound and do not count towards the mass. The list lets
    // TeleportBody carry them along.
    if (body) body->triggers.push_back(&c);
    if (!c.shapeDirty) AddStandaloneObject(c);
}

// Undoes AttachCollider from any of its states, including a child whose shape has not reached the
// compound yet. It sets attachPending but not attachDirty_, so a caller that does not attach again
// at once has to see to that flag.
void WorldImpl::DetachCollider(ColliderData& c) {
    if (c.object && c.object->getBroadphaseHandle()) RemoveStandaloneObject(c);
    if (BodyData* b = c.body) {
        if (c.isWheel) {
            EraseOne(b->wheels, &c);
            // Cleared because a wheel without a body has no ground contact to report.
            WheelAccess::grounded(static_cast<WheelCollider&>(*c.owner)) = false;
            // Runs after the wheel is off the list, so a body that lost its last wheel may sleep
            // again.
            ApplyOptions(*b);
        } else if (c.inCompound || std::find(b->children.begin(), b->children.end(), &c) != b->children.end()) {
            // The compound keeps a plain pointer to the child shape, so the shape is taken out at
            // once and not left for the next RebuildCompound.
            if (c.inCompound && c.shape) b->compound->removeChildShape(c.shape.get());
            c.inCompound = false;
            EraseOne(b->children, &c);
            b->compoundDirty = true;
        } else {
            EraseOne(b->triggers, &c);
        }
    }
    c.body = nullptr;
    c.attachPending = true;
    c.tag.body = nullptr;
}

// --- bodies -----------------------------------------------------------------------------------

void WorldImpl::RebuildBody(BodyData& b) {
    btRigidBody& rb = *b.body;
    if (b.inWorld) world_->removeRigidBody(&rb);
    // Must be set before ApplyMassProperties, which picks its branch by this field.
    b.builtKinematic = b.owner->isKinematic();
    ApplyMassProperties(b);
    // Group and mask have all bits set, so Bullet's plain bit test turns no pair away.
    world_->addRigidBody(&rb, -1, -1);
    b.inWorld = true;
    // Bullet reads a kinematic body's pose from the motion state and derives its velocity from the
    // difference to the interpolation transform. Both start at the present pose, or the first step
    // would see a jump.
    if (b.builtKinematic) {
        b.motion->pose = rb.getWorldTransform();
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
    }
    // Comes after addRigidBody, which may hand the body the world's gravity.
    ApplyOptions(b);
}

void WorldImpl::ApplyMassProperties(BodyData& b) {
    btRigidBody& rb = *b.body;
    const float mass = b.owner->mass();
    // Inertia about the centre of mass from the colliders (each gets a share
    // of the mass by volume), as a diagonal in the body frame.
    float volume = 0.0f;
    // Children that are not in the compound yet have no share; the mass is spread over those that
    // are.
    for (const ColliderData* c : b.children)
        if (c->inCompound) volume += c->volume;
    btVector3 inertia(0, 0, 0);
    if (volume > 0.0f) {
        for (const ColliderData* c : b.children) {
            if (!c->inCompound || c->volume <= 0.0f) continue;
            // With mass 10 and volumes 1 and 3, the shares are 2.5 and 7.5.
            const float m = mass * c->volume / volume;
            const btTransform& rel = c->relative;
            const btMatrix3x3& r = rel.getBasis();
            const btVector3 d = rel.getOrigin() - ToBt(b.com);
            for (int k = 0; k < 3; ++k) {
                float ik = 0.0f;
                // The diagonal of the child's inertia turned into the body frame: squared rotation
                // entries weight the child's own axes. The off-diagonal terms are dropped.
                for (int j = 0; j < 3; ++j) ik += r[k][j] * r[k][j] * c->unitInertia[j] * m;
                // The parallel axis term for a child away from the centre of mass. A share of 2 at
                // d = (3,0,0) adds nothing about x and 18 about y and z.
                ik += m * (d.length2() - d[k] * d[k]);
                inertia[k] += ik;
            }
        }
    } else {
        // Without volume the body still needs some inertia to be able to turn; mass 5 gives 0.5 on
        // each axis.
        inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    }
    // Bullet takes an inertia of zero as one that cannot be turned, so each axis gets a small
    // floor that scales with the mass.
    for (int k = 0; k < 3; ++k) inertia[k] = std::max(inertia[k], 1e-6f * mass);
    // Keeps the computed inertia for kinematic bodies too, although Bullet is given zeros for
    // them.
    b.inertia = inertia;

    if (b.builtKinematic) {
        // Zero mass tells Bullet that forces cannot move the body. setMassProps changes the
        // collision flags itself, so the flags are read and set only afterwards.
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                             btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    } else {
        rb.setMassProps(mass, inertia);
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                             btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    }
    // Bullet caches the inverse inertia in world axes; this refreshes it for the new values.
    rb.updateInertiaTensor();
    // Bullet keeps gravity as a force, so it follows the mass.
    if (b.owner->useGravity() && !b.builtKinematic) rb.setGravity(ToBt(Settings().gravity));
    else rb.setGravity(btVector3(0, 0, 0));
    b.massDirty = false;
}

// Can be run at any time, since it derives everything from the owner, builtKinematic and the wheel
// list. Those have to be up to date before the call.
void WorldImpl::ApplyOptions(BodyData& b) {
    btRigidBody& rb = *b.body;
    Rigidbody& owner = *b.owner;
    // The flag stops the world's own setGravity and addRigidBody from giving gravity to a body
    // that opted out.
    if (owner.useGravity()) rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (owner.useGravity() && !b.builtKinematic) rb.setGravity(ToBt(Settings().gravity));
    else rb.setGravity(btVector3(0, 0, 0));

    const RigidbodyConstraints c = owner.constraints();
    using RC = RigidbodyConstraints;
    // A factor of 0 takes away the effect of forces and impulses along that world axis.
    rb.setLinearFactor(btVector3(HasConstraint(c, RC::FreezePositionX) ? 0.0f : 1.0f,
                                 HasConstraint(c, RC::FreezePositionY) ? 0.0f : 1.0f,
                                 HasConstraint(c, RC::FreezePositionZ) ? 0.0f : 1.0f));
    // Rotation locks are not given to Bullet as an angular factor: on a
    // turned body that factor makes the contact solver inconsistent (it
    // leaks into the locked axis and can blow up). The step zeroes the
    // locked components and projects the turn instead.
    rb.setAngularFactor(btVector3(1, 1, 1));

    const bool stayAwake = b.builtKinematic || owner.neverSleep() || !b.wheels.empty();
    if (stayAwake) {
        // The plain setter refuses to leave DISABLE_DEACTIVATION, so the forced one is used in
        // both directions.
        if (rb.getActivationState() != DISABLE_DEACTIVATION) rb.forceActivationState(DISABLE_DEACTIVATION);
    } else if (rb.getActivationState() == DISABLE_DEACTIVATION) {
        // Reached only when deactivation was disabled, so a body that is asleep is not woken by a
        // change of options. The timer restarts at zero to give it the full time before it sleeps.
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0.0f);
    }
}

void WorldImpl::RebuildCompound(BodyData& b) {
    b.compoundDirty = false;
    btCompoundShape& compound = *b.compound;
    // Taken before b.com changes: the object has to stay at this pose while the centre of mass
    // moves inside it.
    const btTransform object = b.ObjectTransform();
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    for (ColliderData* c : b.children) c->inCompound = false;

    // The centre of mass: as set, or the volume-weighted centre of the shapes.
    Vector3 com;
    if (BodyAccess::centerOfMassSet(*b.owner)) {
        com = BodyAccess::storedCenterOfMass(*b.owner);
    } else {
        float volume = 0.0f;
        btVector3 sum(0, 0, 0);
        for (ColliderData* c : b.children) {
            // A child without a shape is left out here and below, and keeps inCompound false.
            if (!c->shape) continue;
            btVector3 lo, hi;
            c->shape->getAabb(c->relative, lo, hi);
            // The tiny floor lets shapes without volume count: if all are flat, the result is the
            // plain mean of their box centres. With volumes 1 and 3 centred at x = 0 and x = 4,
            // the centre lands at x = 3.
            const float v = std::max(c->volume, 1e-9f);
            sum += (lo + hi) * 0.5f * v;
            volume += v;
        }
        com = volume > 0.0f ? FromBt(sum / volume) : Vector3::zero();
    }
    // Bullet puts a body's origin at its centre of mass, so children are shifted by the opposite
    // amount. With the centre at (0,1,0), a child at (0,1,0) sits at the compound's origin.
    const btTransform toCom(btQuaternion::getIdentity(), ToBt(-com));
    for (ColliderData* c : b.children) {
        if (!c->shape) continue;
        compound.addChildShape(toCom * c->relative, c->shape.get());
        c->inCompound = true;
    }
    if (!Same(com, b.com)) {
        const btVector3 oldCom = b.body->getWorldTransform().getOrigin();
        b.com = com;
        const btTransform comT = object * btTransform(btQuaternion::getIdentity(), ToBt(com));
        btRigidBody& rb = *b.body;
        // The velocity of the new centre is the old one plus spin cross offset. A spin of (0,0,2)
        // and a shift of (1,0,0) add (0,2,0), so the motion of the body as a whole does not
        // change.
        rb.setLinearVelocity(rb.getLinearVelocity() + rb.getAngularVelocity().cross(comT.getOrigin() - oldCom));
        rb.setCenterOfMassTransform(comT);
        b.motion->pose = comT;
    }
    // Needs the new b.com and the inCompound flags, so it comes after both are set.
    ApplyMassProperties(b);
    if (b.inWorld) world_->updateSingleAabb(b.body.get());
    // Forced, because a sleeping body may have lost the shape it was resting on.
    b.body->activate(true);
}

void WorldImpl::ShiftCenterOfMass(BodyData& b) {
    // A new centre of mass keeps the object where it is; the compound moves
    // the other way and the velocity is that of the new point.
    b.compoundDirty = true;
    // Rebuilt right away, so the new centre holds as soon as the call returns.
    RebuildCompound(b);
}

// Takes the pose of the object, not of the centre of mass, and overwrites each stored copy of the
// old pose, so that nothing later reads the jump as motion.
void WorldImpl::TeleportBody(BodyData& b, const Vector3& pos, const Quaternion& rot, bool keepVelocity) {
    btRigidBody& rb = *b.body;
    const btTransform t = b.ComTransformFor(pos, rot);
    rb.setCenterOfMassTransform(t);
    // For a kinematic body setCenterOfMassTransform leaves the old pose here, from which Bullet
    // would derive a velocity for the jump.
    rb.setInterpolationWorldTransform(t);
    b.motion->pose = t;
    if (!keepVelocity) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    rb.setInterpolationLinearVelocity(rb.getLinearVelocity());
    rb.setInterpolationAngularVelocity(rb.getAngularVelocity());
    if (!b.builtKinematic) rb.activate(true);
    if (b.inWorld) world_->updateSingleAabb(&rb);
    // Recorded as seen, so SyncBodyTransform does not take this pose for another move by game
    // code.
    b.seenPos = pos;
    b.seenRot = rot;
    b.prevPos = b.curPos = pos;
    b.prevRot = b.curRot = rot;
    const btTransform object = b.ObjectTransform();
    // Triggers are separate objects and do not follow the compound, so they are placed by hand.
    for (ColliderData* c : b.triggers) {
        if (c->object && c->object->getBroadphaseHandle()) PlaceStandalone(*c, object * c->relative);
    }
}

// --- transforms -------------------------------------------------------------------------------

bool WorldImpl::SyncBodyTransform(BodyData& b) {
    Transform* t = b.owner->transform();
    const bool moved = t->changeVersion() != b.seenVersion;
    if (!moved && !b.hasMovePos && !b.hasMoveRot) return false;
    const Vector3 pos = t->position();
    const Quaternion rot = t->rotation();
    b.seenVersion = t->changeVersion();
    // A new version need not mean a new pose, so the values decide whether this is a teleport.
    if (!Same(pos, b.seenPos) || !Same(rot, b.seenRot)) {
        // Moved by game code: a teleport (velocities kept).
        TeleportBody(b, pos, rot, true);
        // A pose set directly on the transform wins over requested moves, which are dropped.
        b.hasMovePos = b.hasMoveRot = false;
        return moved;
    }
    if (!b.hasMovePos && !b.hasMoveRot) return moved;
    // A request for only position or only rotation takes the other half from the current
    // transform.
    const Vector3 targetPos = b.hasMovePos ? b.movePos : pos;
    const Quaternion targetRot = b.hasMoveRot ? b.moveRot : rot;
    b.hasMovePos = b.hasMoveRot = false;
    if (b.builtKinematic) {
        // Bullet derives the kinematic velocity from the pose change, so the
        // body sweeps there and pushes what it meets.
        b.motion->pose = b.ComTransformFor(targetPos, targetRot);
        b.kinematicMoved = true;
    } else {
        // A dynamic body jumps to the target without a sweep and keeps its velocities.
        TeleportBody(b, targetPos, targetRot, true);
    }
    return moved;
}

void WorldImpl::SyncCollider(ColliderData& c) {
    // Pending colliders have no settled body yet; the structure pass places them.
    if (c.attachPending) return;
    GameObject* go = c.owner->gameObject();
    if (c.isWheel) {
        c.layer = go->layer();  // read by the wheel's ray filter
        return;
    }
    if (go->layer() != c.layer) {
        c.layer = go->layer();
        if (c.object && c.object->getBroadphaseHandle()) world_->refreshBroadphaseProxy(c.object.get());
        else if (c.body && c.body->inWorld) world_->refreshBroadphaseProxy(c.body->body.get());
    }
    Transform* t = c.owner->transform();
    // Unchanged since the last look.
    if (t->changeVersion() == c.seenVersion) return;
    const Vector3 scale = t->lossyScale();
    // Returns without taking the new version, so the collider is not passed over as unchanged
    // before its rebuild.
    if (!Same(scale, c.seenScale)) {
        c.shapeDirty = true;
        return;  // rebuilt (and placed) by the structure pass
    }
    if (!c.shape) return;
    if (c.body) {
        Vector3 pos;
        Quaternion rot;
        RelativePose(c, *c.body, pos, rot);
        c.seenVersion = t->changeVersion();
        // The usual case for a child whose body moved: a new version but the same relative pose,
        // so there is nothing to do.
        if (Same(pos, c.seenPos) && Same(rot, c.seenRot)) return;
        c.seenPos = pos;
        c.seenRot = rot;
        c.relative = ToBt(pos, rot) * c.shapeOffset;
        if (c.inCompound) {
            btCompoundShape& compound = *c.body->compound;
            const btTransform toCom(btQuaternion::getIdentity(), ToBt(-c.body->com));
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                if (compound.getChildShape(i) == c.shape.get()) {
                    // Children are found by shape pointer, as their index shifts when others are
                    // removed. The last argument has the compound recompute its bounds.
                    compound.updateChildTransform(i, toCom * c.relative, true);
                    break;
                }
            }
            // Inertia depends on where the children sit; the second structure pass in Sync
            // recomputes it.
            c.body->massDirty = true;
            if (c.body->inWorld) world_->updateSingleAabb(c.body->body.get());
        } else if (c.object && c.object->getBroadphaseHandle()) {
            PlaceStandalone(c, c.body->ObjectTransform() * c.relative);
        }
        return;
    }
    const Vector3 pos = t->position();
    const Quaternion rot = t->rotation();
    c.seenVersion = t->changeVersion();
    if (Same(pos, c.seenPos) && Same(rot, c.seenRot)) return;
    c.seenPos = pos;
    c.seenRot = rot;
    if (c.object && c.object->getBroadphaseHandle()) PlaceStandalone(c, ToBt(pos, rot) * c.shapeOffset);
}

}  // namespace eng::detail

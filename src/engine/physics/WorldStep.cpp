// One physics step: the Bullet tick with our work before and after it, the
// poses written back to the transforms, and the contact callbacks.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RayRefine.h"
#include "engine/physics/WheelSolver.h"

namespace eng::detail {

namespace {

constexpr int kMaxWheels = 16;

// The closest solid hit for a wheel: not its own body, not triggers, and
// only layers the collision matrix lets meet the wheel's.
struct WheelRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
    WheelRayCallback(const btVector3& from, const btVector3& to, const BodyData* self, int layer)
        : ClosestRayResultCallback(from, to), self_(self), layer_(layer) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* tag = o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
        if (!tag || tag->trigger || tag->body == self_) return false;
        if (tag->collider) return Settings().LayersCollide(layer_, tag->collider->layer);
        return true;  // a body: its colliders are checked one by one
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderData* c = WorldImpl::ResolveCollider(
            r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c || !Settings().LayersCollide(layer_, c->layer)) return m_closestHitFraction;
        if (!RefineResult(r, m_rayFromWorld, m_rayToWorld) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    ColliderData* hit = nullptr;

private:
    const BodyData* self_;
    int layer_;
};

// The rotation vector (axis * angle, radians) of a unit quaternion.
btVector3 RotationVector(const btQuaternion& q) {
    btQuaternion r = q.w() < 0 ? btQuaternion(-q.x(), -q.y(), -q.z(), -q.w()) : q;
    const btScalar s = btSqrt(r.x() * r.x() + r.y() * r.y() + r.z() * r.z());
    if (s < 1e-9f) return btVector3(0, 0, 0);
    const btScalar angle = 2.0f * btAtan2(s, r.w());
    return btVector3(r.x(), r.y(), r.z()) * (angle / s);
}

btQuaternion FromRotationVector(const btVector3& v) {
    const btScalar angle = v.length();
    if (angle < 1e-9f) return btQuaternion::getIdentity();
    return btQuaternion(v / angle, angle);
}

// The fraction of a step the frame's clock has moved past the last fixed
// step: 1 when another step is still due this frame.
float LeftoverFraction(float dt) {
    const double leftover = Time::timeAsDouble() - static_cast<double>(Time::fixedTime());
    if (leftover + 1e-7 >= static_cast<double>(dt)) return 1.0f;
    return Mathf::Clamp01(static_cast<float>(leftover / static_cast<double>(dt)));
}

}  // namespace

// --- the step ---------------------------------------------------------------------------------

void WorldImpl::Step(float dt) {
    Sync();
    stepDt_ = dt;
    stepping_ = true;
    world_->stepSimulation(dt, 1, dt);
    stepping_ = false;
    ++steps_;
    WriteBack();
    // Queries between steps should find bodies where they are now, not where
    // the broadphase saw them before the integration.
    world_->updateAabbs();
    FinishBrokenJoints();
    contacts_.Dispatch();
}

void WorldImpl::PreTick(float dt) {
    for (BodyData* b : bodies_) {
        const btRigidBody& rb = *b->body;
        b->snapV = FromBt(rb.getLinearVelocity());
        b->preTick = rb.getWorldTransform();
    }
    for (BodyData* b : bodies_) {
        if (!b->inWorld || b->builtKinematic) continue;
        btRigidBody& rb = *b->body;
        Rigidbody& owner = *b->owner;

        const bool pushed = b->force.sqrMagnitude() > 0.0f || b->acceleration.sqrMagnitude() > 0.0f ||
                            b->torque.sqrMagnitude() > 0.0f || b->angularAcceleration.sqrMagnitude() > 0.0f;
        if (pushed) {
            rb.activate(true);
            rb.setLinearVelocity(rb.getLinearVelocity() +
                                 (ToBt(b->force) * rb.getInvMass() + ToBt(b->acceleration)) * dt);
            rb.setAngularVelocity(rb.getAngularVelocity() +
                                  (rb.getInvInertiaTensorWorld() * ToBt(b->torque) + ToBt(b->angularAcceleration)) * dt);
            b->force = b->acceleration = b->torque = b->angularAcceleration = Vector3::zero();
        }
        if (!rb.isActive()) continue;

        if (!b->wheels.empty()) RunWheels(*b, dt);

        btVector3 v = rb.getLinearVelocity() * std::max(0.0f, 1.0f - owner.drag() * dt);
        btVector3 w = rb.getAngularVelocity() * std::max(0.0f, 1.0f - owner.angularDrag() * dt);
        const float maxW = owner.maxAngularVelocity();
        if (w.length2() > maxW * maxW) w *= maxW / w.length();
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
        EnforceLocks(*b, false);
    }
}

void WorldImpl::PostTick(float) {
    for (BodyData* b : bodies_) {
        if (!b->inWorld || b->builtKinematic || !b->body->isActive()) continue;
        EnforceLocks(*b, true);
        btRigidBody& rb = *b->body;
        const float maxW = b->owner->maxAngularVelocity();
        btVector3 w = rb.getAngularVelocity();
        if (w.length2() > maxW * maxW) rb.setAngularVelocity(w * (maxW / w.length()));
    }
    PostTickJoints();
    contacts_.Collect(*dispatcher_);
}

// World-axis locks. Bullet's linear factor holds frozen coordinates exactly.
// Rotation locks are ours: locked components of the angular velocity are
// zeroed before and after the tick, and the turn the tick made is projected
// back onto the free axes.
void WorldImpl::EnforceLocks(BodyData& b, bool afterTick) {
    using RC = RigidbodyConstraints;
    const RigidbodyConstraints c = b.owner->constraints();
    if (c == RC::None) return;
    btRigidBody& rb = *b.body;
    const bool lockP[3] = {HasConstraint(c, RC::FreezePositionX), HasConstraint(c, RC::FreezePositionY),
                           HasConstraint(c, RC::FreezePositionZ)};
    const bool lockR[3] = {HasConstraint(c, RC::FreezeRotationX), HasConstraint(c, RC::FreezeRotationY),
                           HasConstraint(c, RC::FreezeRotationZ)};
    btVector3 v = rb.getLinearVelocity();
    btVector3 w = rb.getAngularVelocity();
    for (int k = 0; k < 3; ++k) {
        if (lockP[k]) v[k] = 0.0f;
        if (lockR[k]) w[k] = 0.0f;
    }
    rb.setLinearVelocity(v);
    rb.setAngularVelocity(w);
    if (!afterTick) return;

    btTransform t = rb.getWorldTransform();
    btVector3 p = t.getOrigin();
    const btVector3& p0 = b.preTick.getOrigin();
    bool changed = false;
    for (int k = 0; k < 3; ++k) {
        if (lockP[k] && p[k] != p0[k]) {
            p[k] = p0[k];
            changed = true;
        }
    }
    if (lockR[0] || lockR[1] || lockR[2]) {
        const btQuaternion q0 = b.preTick.getRotation();
        btVector3 turn = RotationVector(t.getRotation() * q0.inverse());
        bool leaked = false;
        for (int k = 0; k < 3; ++k) {
            if (lockR[k] && turn[k] != 0.0f) {
                turn[k] = 0.0f;
                leaked = true;
            }
        }
        if (leaked) {
            btQuaternion q = FromRotationVector(turn) * q0;
            q.normalize();
            t.setRotation(q);
            changed = true;
        }
    }
    if (changed) {
        t.setOrigin(p);
        rb.setCenterOfMassTransform(t);
    }
}

// --- wheels -------------------------------------------------------------------------------------

void WorldImpl::RunWheels(BodyData& b, float dt) {
    btRigidBody& rb = *b.body;
    Transform* bodyTransform = b.owner->transform();
    const Quaternion bodyRot = bodyTransform->rotation();
    const Quaternion invBodyRot = Quaternion::Inverse(bodyRot);
    const Vector3 bodyCom = bodyTransform->position() + bodyRot * b.com;

    ChassisState chassis;
    const btTransform& t = rb.getWorldTransform();
    chassis.x = FromBt(t.getOrigin());
    chassis.q = FromBt(t.getRotation());
    chassis.v = FromBt(rb.getLinearVelocity());
    chassis.w = FromBt(rb.getAngularVelocity());
    chassis.invMass = rb.getInvMass();
    chassis.invInertia = FromBt(rb.getInvInertiaDiagLocal());
    {
        using RC = RigidbodyConstraints;
        const RigidbodyConstraints c = b.owner->constraints();
        chassis.linearFree = Vector3(HasConstraint(c, RC::FreezePositionX) ? 0.0f : 1.0f,
                                     HasConstraint(c, RC::FreezePositionY) ? 0.0f : 1.0f,
                                     HasConstraint(c, RC::FreezePositionZ) ? 0.0f : 1.0f);
        chassis.angularFree = Vector3(HasConstraint(c, RC::FreezeRotationX) ? 0.0f : 1.0f,
                                      HasConstraint(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
                                      HasConstraint(c, RC::FreezeRotationZ) ? 0.0f : 1.0f);
        chassis.v = Vector3::Scale(chassis.v, chassis.linearFree);
        chassis.w = Vector3::Scale(chassis.w, chassis.angularFree);
    }

    WheelWork work[kMaxWheels];
    int count = 0;
    for (ColliderData* c : b.wheels) {
        if (count == kMaxWheels) break;
        auto& wheel = static_cast<WheelCollider&>(*c->owner);
        if (!wheel.isActiveAndEnabled()) continue;
        WheelWork& w = work[count++];
        w = WheelWork{};
        w.wheel = &wheel;
        Transform* wt = wheel.transform();
        w.localPos = invBodyRot * (wt->TransformPoint(wheel.center()) - bodyCom);
        w.localRot = invBodyRot * wt->rotation();

        Vector3 from, dir;
        float length = 0.0f;
        WheelRay(chassis, w, from, dir, length);
        const btVector3 bf = ToBt(from), bt = ToBt(from + dir * length);
        WheelRayCallback ray(bf, bt, &b, c->layer);
        RayTest(*world_, bf, bt, ray);
        if (ray.hasHit() && ray.hit) {
            w.ground.hit = true;
            w.ground.point = FromBt(ray.m_hitPointWorld);
            w.ground.normal = FromBt(ray.m_hitNormalWorld.normalized());
            w.ground.collider = ray.hit->owner;
            const auto* tag = static_cast<const ObjectTag*>(ray.m_collisionObject->getUserPointer());
            if (tag && tag->body && tag->body != &b) {
                const btRigidBody& other = *tag->body->body;
                w.ground.velocity = FromBt(other.getVelocityInLocalPoint(
                    ray.m_hitPointWorld - other.getCenterOfMassPosition()));
            }
        }
    }
    if (count == 0) return;

    ComputeSprungMasses(work, count, b.owner->mass());
    VehicleStep step;
    step.dt = dt;
    step.mass = b.owner->mass();
    step.gravity = b.owner->useGravity() ? Settings().gravity : Vector3::zero();
    const Vector3 forward = chassis.q * Vector3::forward();
    const float speed = std::fabs(Vector3::Dot(chassis.v, forward));
    step.substeps = speed < b.substepThreshold ? b.substepsBelow : b.substepsAbove;

    SolveWheels(chassis, work, count, step);

    // Bullet adds gravity over the tick itself.
    rb.setLinearVelocity(ToBt(chassis.v - Vector3::Scale(step.gravity, chassis.linearFree) * dt));
    rb.setAngularVelocity(ToBt(chassis.w));

    // The ground pushes back on the body it belongs to.
    for (int i = 0; i < count; ++i) {
        const WheelWork& w = work[i];
        if (!w.ground.hit || w.groundImpulse.sqrMagnitude() == 0.0f) continue;
        Collider* ground = w.ground.collider.get();
        Rigidbody* other = ground ? ground->attachedRigidbody() : nullptr;
        BodyData* data = other ? BodyAccess::Data(*other) : nullptr;
        if (!data || data == &b || data->builtKinematic || !data->inWorld) continue;
        btRigidBody& orb = *data->body;
        orb.activate(true);
        orb.applyImpulse(ToBt(w.groundImpulse), ToBt(w.groundImpulsePoint) - orb.getCenterOfMassPosition());
    }
}

// --- poses back to the scene ---------------------------------------------------------------------

void WorldImpl::WriteBack() {
    const float alpha = LeftoverFraction(stepDt_);
    hasInterpolated_ = false;
    for (BodyData* b : bodies_) {
        if (!b->inWorld) continue;
        // A kinematic body goes where its transform goes. Unless a move
        // target sent it on, writing it back would only restore the pose it
        // had before the step, undoing the move of a parent written just
        // above it (a body under a moving vehicle would trail it by a step).
        if (b->builtKinematic && !b->kinematicMoved) continue;
        b->kinematicMoved = false;
        btRigidBody& rb = *b->body;
        const bool moving = rb.isActive() || !Same(b->prevPos, b->curPos) || !Same(b->prevRot, b->curRot);
        if (!moving) continue;
        const btTransform object = b->ObjectTransform();
        b->prevPos = b->curPos;
        b->prevRot = b->curRot;
        b->curPos = FromBt(object.getOrigin());
        b->curRot = FromBt(object.getRotation());
        if (!rb.isActive()) {
            b->prevPos = b->curPos;
            b->prevRot = b->curRot;
        }
        PlaceTransform(*b, alpha);
        for (ColliderData* c : b->triggers) {
            if (c->object && c->object->getBroadphaseHandle()) {
                c->object->setWorldTransform(object * c->relative);
                c->object->setInterpolationWorldTransform(c->object->getWorldTransform());
            }
        }
    }
}

void WorldImpl::PlaceTransform(BodyData& b, float alpha) {
    Vector3 pos = b.curPos;
    Quaternion rot = b.curRot;
    const RigidbodyInterpolation mode = b.owner->interpolation();
    if (mode != RigidbodyInterpolation::None && alpha < 1.0f) {
        hasInterpolated_ = true;
        if (mode == RigidbodyInterpolation::Interpolate) {
            pos = Vector3::LerpUnclamped(b.prevPos, b.curPos, alpha);
            rot = Quaternion::Slerp(b.prevRot, b.curRot, alpha);
        } else {
            const btRigidBody& rb = *b.body;
            const float ahead = alpha * stepDt_;
            pos = b.curPos + FromBt(rb.getLinearVelocity()) * ahead;
            const btQuaternion turn = FromRotationVector(rb.getAngularVelocity() * ahead);
            rot = (FromBt(turn) * b.curRot).normalized();
        }
    }
    Transform* t = b.owner->transform();
    const bool bodyUpToDate = t->changeVersion() == b.seenVersion;
    t->SetPositionAndRotation(pos, rot);
    // Read back what the transform holds, so that rounding through a parent
    // does not look like a move next time.
    b.seenPos = t->position();
    b.seenRot = t->rotation();
    // The body's transform now holds what the body says: the next sync need
    // not read it again. The colliders it carries are looked at again (their
    // poses relative to the body are derived anew from the moved transforms,
    // rounding included, as they always were).
    if (bodyUpToDate) b.seenVersion = t->changeVersion();
}

void WorldImpl::UpdateInterpolation() {
    // Frames without a physics step still move interpolated bodies on.
    if (!hasInterpolated_) return;
    const float alpha = LeftoverFraction(stepDt_);
    if (alpha >= 1.0f) return;  // a step is due; it places them
    for (BodyData* b : bodies_) {
        if (!b->inWorld || b->owner->interpolation() == RigidbodyInterpolation::None) continue;
        Transform* t = b->owner->transform();
        // Left alone if game code moved it since.
        if (!Same(t->position(), b->seenPos) || !Same(t->rotation(), b->seenRot)) continue;
        PlaceTransform(*b, alpha);
    }
}

}  // namespace eng::detail

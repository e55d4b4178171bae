// The world's life: creation with its Bullet objects and filters, the module
// it runs under, and the registration of components.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelSolver.h"
#include "engine/platform/Log.h"

namespace eng {

namespace detail {

// --- callbacks Bullet calls ---------------------------------------------------------

namespace {

// A tag without a body belongs to a collider that stands alone in the world, so it counts as
// static. Otherwise the body's own kind decides.
Motion MotionOf(const ObjectTag* tag) { return tag->body ? tag->body->motionKind() : Motion::Static; }

// Layers present in an object and the layers they collide with.
void LayerBits(const ObjectTag* tag, uint32_t& layers, uint32_t& collides) {
    // Both masks start at zero here because the caller passes them uninitialised. They are unions
    // over the object's colliders: children on layers 0 and 3 give layers = 1 + 8 = 9. The shift
    // needs each layer to lie in 0..31.
    layers = 0;
    collides = 0;
    const PhysicsSettings& s = Settings();
    auto add = [&](const ColliderData* c) {
        layers |= 1u << c->layer;
        collides |= s.collide[c->layer];
    };
    if (tag->collider) {
        add(tag->collider);
    } else if (tag->body) {
        for (const ColliderData* c : tag->body->children) add(c);
    }
}

// Which pairs of objects the broadphase lets through: not two parts of one
// body, at least one moving side (a dynamic one for solid contacts), and
// layers the collision matrix lets meet.
class PairFilter final : public btOverlapFilterCallback {
public:
    // Runs from the cheapest test to the dearest and gathers layer masks last, since a body's
    // masks take a walk over its children. Objects without a client object or tag pass, as there
    // is nothing to judge them by.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!o0 || !o1) return true;
        const auto* t0 = static_cast<const ObjectTag*>(o0->getUserPointer());
        const auto* t1 = static_cast<const ObjectTag*>(o1->getUserPointer());
        if (!t0 || !t1) return true;
        // The null test matters: two standalone colliders both have a null body and would
        // otherwise count as parts of one body.
        if (t0->body && t0->body == t1->body) return false;
        const Motion m0 = MotionOf(t0), m1 = MotionOf(t1);
        if (m0 == Motion::Static && m1 == Motion::Static) return false;
        const bool trigger = t0->trigger || t1->trigger;
        // Kinematic against static, or kinematic against kinematic, yields no solid contact and is
        // dropped here. With a trigger on either side the pair goes on to the layer test.
        if (!trigger && m0 != Motion::Dynamic && m1 != Motion::Dynamic) return false;
        uint32_t l0, c0, l1, c1;
        LayerBits(t0, l0, c0);
        LayerBits(t1, l1, c1);
        // A coarse test, because the masks are unions. A body with children on layers 1 and 2,
        // where only 2 meets layer 5, passes against a layer 5 object; ChildPairAllowed then turns
        // away the layer 1 child.
        return (c0 & l1) != 0 && (c1 & l0) != 0;
    }
};

// Finds the collider behind a contact by climbing from the touched shape through its parent
// wrappers until a shape carries a user pointer. That helps when the leaf is a shape Bullet made
// on the fly, such as one triangle of a mesh. The last resort is the object's own tag, which names
// no collider for a body's compound.
const ColliderData* MaterialSource(const btCollisionObjectWrapper* wrap) {
    if (!wrap) return nullptr;
    for (const btCollisionObjectWrapper* w = wrap; w; w = w->m_parent) {
        if (const ColliderData* c = WorldImpl::ShapeCollider(w->getCollisionShape())) return c;
    }
    const auto* tag = static_cast<const ObjectTag*>(wrap->getCollisionObject()->getUserPointer());
    return tag ? tag->collider : nullptr;
}

// Friction and bounciness of a new contact point from the two materials.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
    // Stands in on either side that has no collider, no owner or no shared material. Being static,
    // it can be pointed at without a copy. Bullet calls this function only when at least one of
    // the two objects has the custom material callback flag set.
    static const PhysicMaterial kDefault;
    const ColliderData* c0 = MaterialSource(w0);
    const ColliderData* c1 = MaterialSource(w1);
    const PhysicMaterial* m0 = c0 && c0->owner && c0->owner->sharedMaterial() ? c0->owner->sharedMaterial().get() : &kDefault;
    const PhysicMaterial* m1 = c1 && c1->owner && c1->owner->sharedMaterial() ? c1->owner->sharedMaterial().get() : &kDefault;
    // Friction is only kept from going negative, so values above 1 stay; restitution is held to
    // 0..1, so a combined 1.3 becomes 1.
    cp.m_combinedFriction = std::max(0.0f, PhysicMaterial::Combine(m0->dynamicFriction, m0->frictionCombine,
                                                                   m1->dynamicFriction, m1->frictionCombine));
    cp.m_combinedRestitution = std::clamp(
        PhysicMaterial::Combine(m0->bounciness, m0->bounceCombine, m1->bounciness, m1->bounceCombine), 0.0f, 1.0f);
    return true;
}

bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    return WorldImpl::ChildLayersCollide(a, b);
}

// The user info is the pointer handed to setInternalTickCallback in the WorldImpl constructor. The
// cast relies on nothing else being stored there.
void PreTickThunk(btDynamicsWorld* world, btScalar dt) {
    static_cast<WorldImpl*>(world->getWorldUserInfo())->PreTick(dt);
}
void PostTickThunk(btDynamicsWorld* world, btScalar dt) {
    static_cast<WorldImpl*>(world->getWorldUserInfo())->PostTick(dt);
}

// Fills the gap with the last element, so order is not kept: removing b from [a, b, c, d] leaves
// [a, d, c]. An item that is not in the list changes nothing.
template <typename T>
void EraseOne(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

}  // namespace

// --- records --------------------------------------------------------------------------

Motion BodyData::motionKind() const {
    // Reads the kind from the record's builtKinematic, not from the Rigidbody, so the filter sees
    // what the record holds. A body without an owner counts as static.
    if (!owner) return Motion::Static;
    return builtKinematic ? Motion::Kinematic : Motion::Dynamic;
}

// Bullet's transform sits at the centre of mass, so this steps back by com in the body frame. With
// com (0, 1, 0) and an unrotated body at (0, 5, 0), the object is at (0, 4, 0).
btTransform BodyData::ObjectTransform() const {
    const btTransform& t = body->getWorldTransform();
    return t * btTransform(btQuaternion::getIdentity(), ToBt(-com));
}

// The inverse of ObjectTransform: from the object's pose to the pose Bullet needs. Both must use
// the same com, or the object shifts on each round trip.
btTransform BodyData::ComTransformFor(const Vector3& pos, const Quaternion& rot) const {
    return ToBt(pos, rot) * btTransform(btQuaternion::getIdentity(), ToBt(com));
}

// --- world ------------------------------------------------------------------------------

WorldImpl::WorldImpl() {
    // The world keeps raw pointers to the configuration, dispatcher, broadphase and solver, so
    // they are built first and must outlive it.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    filter_ = std::make_unique<PairFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static objects are placed by us; only moving ones need their boxes
    // refreshed by Bullet each step.
    world_->setForceUpdateAllAabbs(false);
    // The last argument picks the slot: true runs before each internal tick, false after it. Both
    // calls also store this as the world's user info, so the WorldImpl must stay at its address.
    world_->setInternalTickCallback(&PreTickThunk, this, true);
    world_->setInternalTickCallback(&PostTickThunk, this, false);
    // These three hooks are Bullet globals shared by the whole process, which is why the functions
    // behind them hold no world and work from user pointers and the settings.
    gContactAddedCallback = &ContactAdded;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;

    colliders_.reserve(64);
    bodies_.reserve(16);
    colliderStore_.reserve(64);
    bodyStore_.reserve(16);
    joints_.reserve(16);
    jointStore_.reserve(16);
}

WorldImpl::~WorldImpl() {
    // Joints go before bodies because removeConstraint also takes the constraint off the bodies it
    // links, which must still exist. Owners may outlive the world, so each has its data pointer
    // cleared.
    for (auto& j : jointStore_) {
        if (j->constraint) world_->removeConstraint(j->constraint.get());
        j->constraint.reset();
        if (j->owner) JointAccess::Data(*j->owner) = nullptr;
    }
    for (auto& c : colliderStore_) {
        // The broadphase handle is set only while an object is in a world, so it tells whether
        // there is anything to remove.
        if (c->object && c->object->getBroadphaseHandle()) world_->removeCollisionObject(c->object.get());
        if (c->owner) ColliderAccess::Data(*c->owner) = nullptr;
    }
    for (auto& b : bodyStore_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        if (b->owner) BodyAccess::Data(*b->owner) = nullptr;
    }
    // The world goes before the records are freed, as its destructor still visits any collision
    // objects left in it.
    world_.reset();
    jointStore_.clear();
    colliderStore_.clear();
    bodyStore_.clear();
}

int WorldImpl::colliderCount() const { return static_cast<int>(colliders_.size()); }

ColliderData* WorldImpl::ShapeCollider(const btCollisionShape* shape) {
    return shape ? static_cast<ColliderData*>(shape->getUserPointer()) : nullptr;
}

// Maps a Bullet object and child index to a collider. A standalone collider ignores the index. In
// a compound an index out of range, such as -1, is resolved only when there is a single child;
// with three children the answer would be ambiguous, so it is null.
ColliderData* WorldImpl::ResolveCollider(const btCollisionObject* object, int childIndex) {
    const auto* tag = object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (!tag->body || !tag->body->compound) return nullptr;
    const btCompoundShape& compound = *tag->body->compound;
    const int n = compound.getNumChildShapes();
    if (childIndex >= 0 && childIndex < n) return ShapeCollider(compound.getChildShape(childIndex));
    return n == 1 ? ShapeCollider(compound.getChildShape(0)) : nullptr;
}

// Shapes that carry no collider are let through, matching the broadphase filter's treatment of
// untagged objects.
bool WorldImpl::ChildLayersCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const ColliderData* ca = ShapeCollider(a);
    const ColliderData* cb = ShapeCollider(b);
    if (!ca || !cb) return true;
    return Settings().LayersCollide(ca->layer, cb->layer);
}

// --- registration ------------------------------------------------------------------------

ColliderData* WorldImpl::AddCollider(Collider& collider, bool isWheel) {
    // Only makes the record; attachDirty_ leaves attaching it to a later sync. colliderStore_ owns
    // the record and colliders_ lists it by raw pointer. Ids come from the counter that bodies use
    // too, so a collider and a body never share one.
    auto data = std::make_unique<ColliderData>();
    data->owner = &collider;
    data->id = nextId_++;
    data->isWheel = isWheel;
    data->layer = collider.gameObject() ? collider.gameObject()->layer() : 0;
    data->tag.collider = data.get();
    ColliderData* raw = data.get();
    // Moving the unique_ptr leaves the record at its heap address, so raw and the tag's pointer to
    // it stay valid when the store grows.
    colliderStore_.push_back(std::move(data));
    colliders_.push_back(raw);
    attachDirty_ = true;
    return raw;
}

// Detaches and forgets contacts while the record is still whole, and frees it last. The pointer
// dangles once this returns.
void WorldImpl::RemoveCollider(ColliderData* c) {
    if (!c) return;
    DetachCollider(*c);
    contacts_.Forget(c->id);
    if (c->owner) ColliderAccess::Data(*c->owner) = nullptr;
    EraseOne(colliders_, c);
    auto it = std::find_if(colliderStore_.begin(), colliderStore_.end(),
                           [c](const std::unique_ptr<ColliderData>& p) { return p.get() == c; });
    if (it != colliderStore_.end()) {
        std::swap(*it, colliderStore_.back());
        colliderStore_.pop_back();
    }
}

// Builds the record and its Bullet body from the component's present pose and stored velocities,
// then lets RebuildBody finish it. Colliders and joints are only flagged here.
BodyData* WorldImpl::AddBody(Rigidbody& rb) {
    auto data = std::make_unique<BodyData>();
    BodyData& b = *data;
    b.owner = &rb;
    b.id = nextId_++;
    b.tag.body = &b;
    b.compound = std::make_unique<btCompoundShape>();
    b.motion = std::make_unique<BodyMotionState>();
    b.com = BodyAccess::centerOfMassSet(rb) ? BodyAccess::storedCenterOfMass(rb) : Vector3::zero();
    Transform* tr = rb.transform();
    b.seenPos = tr->position();
    b.seenRot = tr->rotation();
    // Previous and current pose start equal, so blending between them gives the Transform's own
    // pose and not a sweep from the origin.
    b.curPos = b.prevPos = b.seenPos;
    b.curRot = b.prevRot = b.seenRot;
    // Must be set before the btRigidBody is made, since its constructor reads the starting
    // transform from the motion state.
    b.motion->pose = b.ComTransformFor(b.seenPos, b.seenRot);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), b.motion.get(), b.compound.get(),
                                                  btVector3(1, 1, 1));
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.tag);
    // Bullet turns this flag on by default. setFlags replaces the whole set, so the other flags
    // are masked through.
    b.body->setFlags(b.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    b.body->setLinearVelocity(ToBt(BodyAccess::StoredVelocity(rb)));
    b.body->setAngularVelocity(ToBt(BodyAccess::StoredAngularVelocity(rb)));

    BodyData* raw = data.get();
    bodyStore_.push_back(std::move(data));
    bodies_.push_back(raw);
    depthDirty_ = true;
    RebuildBody(*raw);
    attachDirty_ = true;
    jointsDirty_ = true;
    return raw;
}

void WorldImpl::RemoveBody(BodyData* b) {
    if (!b) return;
    if (b->owner) {
        // Saves the motion on the component while the Bullet body still exists; AddBody reads it
        // back, so a body that is removed and added again keeps its velocity.
        BodyAccess::StoredVelocity(*b->owner) = FromBt(b->body->getLinearVelocity());
        BodyAccess::StoredAngularVelocity(*b->owner) = FromBt(b->body->getAngularVelocity());
    }
    // Its joints go first: their constraints point at the Bullet body.
    ReleaseJointsOf(*b);
    // Everything attached finds a new owner (or turns static) at the next sync.
    std::vector<ColliderData*>& attached = detachScratch_;
    // Works on a copy so that the loop does not walk the body's own lists while colliders are
    // being detached. The scratch vector keeps its capacity between calls, but nothing called in
    // the loop may refill it.
    attached.clear();
    attached.insert(attached.end(), b->children.begin(), b->children.end());
    attached.insert(attached.end(), b->triggers.begin(), b->triggers.end());
    attached.insert(attached.end(), b->wheels.begin(), b->wheels.end());
    for (ColliderData* c : attached) DetachCollider(*c);
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    b->inWorld = false;
    if (b->owner) BodyAccess::Data(*b->owner) = nullptr;
    EraseOne(bodies_, b);
    auto it = std::find_if(bodyStore_.begin(), bodyStore_.end(),
                           [b](const std::unique_ptr<BodyData>& p) { return p.get() == b; });
    if (it != bodyStore_.end()) {
        std::swap(*it, bodyStore_.back());
        bodyStore_.pop_back();
    }
    attachDirty_ = true;
}

}  // namespace detail

// --- the module --------------------------------------------------------------------------

namespace detail {

struct WorldAccess {
    static std::unique_ptr<WorldImpl>& Impl(PhysicsWorld& m) { return m.impl_; }
    static bool& InStep(PhysicsWorld& m) { return m.inStep_; }
    static bool& TearDownPending(PhysicsWorld& m) { return m.tearDownPending_; }
};

// Creates the world on first use. Clearing the pending teardown keeps a world that emptied during
// a step and was then needed again.
WorldImpl& AcquireWorld() {
    PhysicsWorld& module = PhysicsWorld::Get();
    auto& impl = WorldAccess::Impl(module);
    if (!impl) impl = std::make_unique<WorldImpl>();
    WorldAccess::TearDownPending(module) = false;
    // A Runtime::Reset drops every module; joining again costs a lookup.
    Runtime::Get().AddModule(&module);
    return *impl;
}

WorldImpl* CurrentWorld() { return WorldAccess::Impl(PhysicsWorld::Get()).get(); }

// During a step the world is still running its own code, so destroying it here would pull it from
// under Step. The request is noted and FixedStep carries it out.
void ReleaseWorldIfEmpty() {
    PhysicsWorld& module = PhysicsWorld::Get();
    auto& impl = WorldAccess::Impl(module);
    if (!impl || !impl->empty()) return;
    if (WorldAccess::InStep(module)) {
        WorldAccess::TearDownPending(module) = true;
        return;
    }
    impl.reset();
}

}  // namespace detail

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed, like the runtime: components still alive at exit must
    // not reach a torn-down module.
    static PhysicsWorld* module = new PhysicsWorld();
    return *module;
}

// Defaulted here, where WorldImpl is a complete type, as the unique_ptr that holds it needs that
// to delete it.
PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

int PhysicsWorld::bodyCount() const { return impl_ ? impl_->bodyCount() : 0; }
int PhysicsWorld::colliderCount() const { return impl_ ? impl_->colliderCount() : 0; }
uint64_t PhysicsWorld::stepCount() const { return impl_ ? impl_->steps() : 0; }

void PhysicsWorld::PollInput() {
    if (impl_) impl_->UpdateInterpolation();
}

void PhysicsWorld::FixedStep(float dt) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!impl_ || !(dt > 0.0f)) return;
    inStep_ = true;
    // A standard exception is logged and goes no further, so inStep_ is still cleared and a
    // postponed teardown still happens.
    try {
        impl_->Step(dt);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Physics step failed: ") + e.what());
    }
    inStep_ = false;
    if (tearDownPending_) {
        tearDownPending_ = false;
        // Emptiness is tested again because the request may date from the middle of the step, and
        // components may have registered since.
        if (impl_ && impl_->empty()) impl_.reset();
    }
}

}  // namespace eng

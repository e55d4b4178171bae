// The Bullet side of the physics layer (internal; the only header that
// includes Bullet). The components keep their authored values; everything
// Bullet owns lives in the records below, which the world creates when a
// component is enabled and destroys when it leaves.
//
//  ColliderData  one per enabled collider (wheels included): its shape and,
//                for static colliders and triggers, its own collision object
//  BodyData      one per enabled rigid body: the btRigidBody with a compound
//                shape of its colliders, offset so that the body origin is
//                the centre of mass
//  JointData     one per enabled joint: its constraint while both bodies are
//                in the world
//  WorldImpl     the Bullet world, the registries, the sync and the step
//
// Every btCollisionObject carries an ObjectTag as its user pointer and every
// shape its Collider as its user pointer, so contacts and query results map
// back to components (compound children through the child index).
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeDesc.h"
#include "engine/physics/WheelCollider.h"

static_assert(sizeof(btScalar) == 4, "the physics layer is built against single-precision Bullet");

namespace eng::detail {

class BodyData;
class ColliderData;
class JointData;
class WorldImpl;

// --- conversions ----------------------------------------------------------------
inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }
inline bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// What a collision object stands for.
struct ObjectTag {
    ColliderData* collider = nullptr;  // static collider or trigger object
    BodyData* body = nullptr;          // the body (compound) or the body a trigger follows
    bool trigger = false;
};

// The motion class of a collision object, for the pair rules.
enum class Motion : uint8_t { Static, Kinematic, Dynamic };

// Holds the pose Bullet reads for kinematic bodies.
class BodyMotionState final : public btMotionState {
public:
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& worldTrans) const override { worldTrans = pose; }
    void setWorldTransform(const btTransform& worldTrans) override { pose = worldTrans; }
};

class ColliderData {
public:
    Collider* owner = nullptr;
    uint32_t id = 0;
    bool isWheel = false;
    BodyData* body = nullptr;     // the body it belongs to (compound child, trigger or wheel)
    bool attachPending = true;    // body not resolved yet
    bool shapeDirty = true;       // shape must be (re)built
    int layer = 0;

    // Shape, built from the component's ShapeDesc at the scale it was seen with.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    btTransform shapeOffset = btTransform::getIdentity();  // center, scaled
    float volume = 0.0f;
    btVector3 unitInertia{0, 0, 0};  // diagonal inertia for a mass of 1, shape frame
    bool concave = false;

    // Own collision object (static colliders and triggers).
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    bool inCompound = false;

    // Placement last pushed to Bullet: world pose for standalone objects,
    // pose relative to the body's object for attached ones.
    Vector3 seenPos;
    Quaternion seenRot;
    Vector3 seenScale{1, 1, 1};
    // The transform's change version when the placement above was last
    // checked against it (0: never); while it holds, the sync skips the
    // collider.
    uint32_t seenVersion = 0;
    btTransform relative = btTransform::getIdentity();  // to the body's object frame, offset included

    bool isTrigger() const { return owner && owner->isTrigger() && !isWheel; }
};

class BodyData {
public:
    Rigidbody* owner = nullptr;
    uint32_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<BodyMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    ObjectTag tag;
    std::vector<ColliderData*> children;  // solid colliders in the compound
    std::vector<ColliderData*> triggers;  // triggers that follow the body
    std::vector<ColliderData*> wheels;
    bool inWorld = false;
    bool compoundDirty = true;
    bool massDirty = true;
    bool builtKinematic = false;
    int depth = 0;

    // Mass properties in use.
    Vector3 com;  // object-local, unscaled
    btVector3 inertia{1, 1, 1};

    // Object pose last written to or read from the transform, and the
    // transform's change version then (0: never).
    Vector3 seenPos;
    Quaternion seenRot;
    uint32_t seenVersion = 0;

    // Pending MovePosition / MoveRotation.
    Vector3 movePos;
    Quaternion moveRot;
    bool hasMovePos = false;
    bool hasMoveRot = false;
    // A kinematic body sent towards a MovePosition / MoveRotation target in
    // this step: the only case in which the step moves one.
    bool kinematicMoved = false;

    // Continuous forces of the step.
    Vector3 force, acceleration, torque, angularAcceleration;

    // Velocity before the step (contacts' relative velocity).
    Vector3 snapV;
    // Centre-of-mass pose before the tick (axis locks).
    btTransform preTick = btTransform::getIdentity();

    // Poses of the last two steps for interpolation (object frame).
    Vector3 prevPos, curPos;
    Quaternion prevRot, curRot;

    // Vehicle sub-steps.
    float substepThreshold = 5.0f;
    int substepsBelow = 3;
    int substepsAbove = 1;

    Motion motionKind() const;
    // Object pose from the centre-of-mass pose.
    btTransform ObjectTransform() const;
    btTransform ComTransformFor(const Vector3& objectPos, const Quaternion& objectRot) const;
};

class JointData {
public:
    Joint* owner = nullptr;
    uint32_t id = 0;
    BodyData* a = nullptr;  // the body on the joint's object
    BodyData* b = nullptr;  // the connected body; nullptr for a joint to the world
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    btJointFeedback feedback;
    bool pending = true;  // to be made once both bodies are in the world
    bool warned = false;  // the missing body has been logged
    bool breaking = false;
    float breakValue = 0.0f;
    int depth = 0;
    // Joint frames in the bodies' object space (unscaled; world space for the
    // world's side), and the centres of mass Bullet's frames were set for.
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
    Vector3 comA, comB;

    bool live() const { return constraint != nullptr; }
};

// The internal world: Bullet objects, registries, sync and step.
class WorldImpl {
public:
    WorldImpl();
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    // --- registration (WorldImpl.cpp) ------------------------------------------------
    ColliderData* AddCollider(Collider& collider, bool isWheel);
    void RemoveCollider(ColliderData* data);
    BodyData* AddBody(Rigidbody& body);
    void RemoveBody(BodyData* data);
    JointData* AddJoint(Joint& joint);
    void RemoveJoint(JointData* data);
    // The joint is made again at the next sync (its settings changed).
    void RemakeJoint(JointData& data);
    bool empty() const { return colliders_.empty() && bodies_.empty() && joints_.empty(); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const;

    // --- sync (WorldSync.cpp) ------------------------------------------------------------
    // Attachments, shapes, mass properties, layers and transforms.
    void Sync();
    // Only what changed structurally (new, removed or reshaped components).
    void SyncStructure();
    // Poses moved by game code.
    void SyncTransforms();
    void MarkAttachmentsDirty() { attachDirty_ = true; }
    bool attachmentsDirty() const { return attachDirty_; }
    void ApplyMassProperties(BodyData& b);
    void ApplyOptions(BodyData& b);
    void RebuildBody(BodyData& b);  // out of and back into the world (kinematic switch)
    void TeleportBody(BodyData& b, const Vector3& pos, const Quaternion& rot, bool keepVelocity);
    void ShiftCenterOfMass(BodyData& b);

    // --- joints (WorldJoints.cpp) ------------------------------------------------------
    // Makes pending joints, follows moved centres of mass, switches joints
    // off while neither body is dynamic.
    void SyncJoints();
    // After a tick: projection and break checks.
    void PostTickJoints();
    // After the step: broken joints leave and are reported.
    void FinishBrokenJoints();

    // --- step (WorldStep.cpp) --------------------------------------------------------------
    void Step(float dt);
    void UpdateInterpolation();
    uint64_t steps() const { return steps_; }
    bool stepping() const { return stepping_; }
    void PreTick(float dt);
    void PostTick(float dt);

    // --- helpers ---------------------------------------------------------------------------
    btDiscreteDynamicsWorld& world() { return *world_; }
    ContactTracker& contacts() { return contacts_; }
    // Resolves the collider a contact point or query result refers to.
    static ColliderData* ResolveCollider(const btCollisionObject* object, int childIndex);
    static ColliderData* ShapeCollider(const btCollisionShape* shape);
    static bool ChildLayersCollide(const btCollisionShape* a, const btCollisionShape* b);
    const std::vector<BodyData*>& bodies() const { return bodies_; }
    const std::vector<ColliderData*>& colliders() const { return colliders_; }

private:
    friend class ContactTracker;

    void ResolveAttachments();
    void AttachCollider(ColliderData& c, BodyData* body);
    void DetachCollider(ColliderData& c);
    bool BuildShape(ColliderData& c, const Vector3& scale);
    void RebuildColliderShape(ColliderData& c);
    void PlaceStandalone(ColliderData& c, const btTransform& world);
    void AddStandaloneObject(ColliderData& c);
    void RemoveStandaloneObject(ColliderData& c);
    void RebuildCompound(BodyData& b);
    // True when the body's transform had moved (it may have a new parent).
    bool SyncBodyTransform(BodyData& b);
    void SyncCollider(ColliderData& c);
    void SortBodiesByDepth();
    void RefilterAll();
    void RunWheels(BodyData& b, float dt);
    void WriteBack();
    void PlaceTransform(BodyData& b, float alpha);
    void EnforceLocks(BodyData& b, bool afterTick);
    void MakeJoint(JointData& j, BodyData& a, BodyData* b);
    void DropConstraint(JointData& j);
    void ReleaseJointsOf(const BodyData& b);
    void SetJointFrames(JointData& j);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<ColliderData>> colliderStore_;
    std::vector<std::unique_ptr<BodyData>> bodyStore_;
    std::vector<ColliderData*> colliders_;
    std::vector<BodyData*> bodies_;
    std::vector<std::unique_ptr<JointData>> jointStore_;
    std::vector<JointData*> joints_;  // parents' joints first
    std::vector<ColliderData*> detachScratch_;  // RemoveBody's list, kept for its storage
    ContactTracker contacts_;

    uint32_t nextId_ = 1;
    uint32_t gravityRevision_ = 0;
    uint32_t matrixRevision_ = 0;
    uint64_t steps_ = 0;
    float stepDt_ = 0.02f;
    bool attachDirty_ = true;
    bool depthDirty_ = true;  // a body came or went: sort again
    // What the collider pass last saw (see SyncTransforms).
    uint64_t seenMoves_ = ~uint64_t{0};
    uint64_t seenLayerChanges_ = ~uint64_t{0};
    size_t seenColliders_ = 0;
    bool jointsDirty_ = false;
    bool stepping_ = false;
    bool hasInterpolated_ = false;
};

// Pose of a collider's transform relative to its body's object.
void RelativePose(const ColliderData& c, const BodyData& b, Vector3& pos, Quaternion& rot);

// The world behind PhysicsWorld: created on first use (and the module
// registered with the runtime), nullptr while none exists.
WorldImpl& AcquireWorld();
WorldImpl* CurrentWorld();
// Called when a component leaves; tears the world down once it is empty.
void ReleaseWorldIfEmpty();

// Private access for the world code.
struct ColliderAccess {
    static ColliderData*& Data(Collider& c) { return c.data_; }
    static bool Describe(const Collider& c, ShapeDesc& out) { return c.DescribeShape(out); }
};
struct BodyAccess {
    static BodyData*& Data(Rigidbody& b) { return b.data_; }
    static Rigidbody& Body(Rigidbody& b) { return b; }
    static Vector3& StoredVelocity(Rigidbody& b) { return b.velocity_; }
    static Vector3& StoredAngularVelocity(Rigidbody& b) { return b.angularVelocity_; }
    static bool centerOfMassSet(const Rigidbody& b) { return b.centerOfMassSet_; }
    static const Vector3& storedCenterOfMass(const Rigidbody& b) { return b.centerOfMass_; }
};

struct JointAccess {
    static JointData*& Data(Joint& j) { return j.data_; }
    static void Limits(const Joint& j, JointLimits& out) { j.DescribeLimits(out); }
    static Vector3 SecondaryAxis(const Joint& j) { return j.secondaryAxis(); }
    static bool connectedSet(const Joint& j) { return j.connectedSet_; }
    static Vector3& ConnectedAnchor(Joint& j) { return j.connectedAnchor_; }
    static bool& HasRest(Joint& j) { return j.hasRest_; }
    static Quaternion& RestRotation(Joint& j) { return j.restRotation_; }
    static bool& Broken(Joint& j) { return j.broken_; }
    static bool& ConnectedAnchorKnown(Joint& j) { return j.connectedAnchorKnown_; }
};

}  // namespace eng::detail

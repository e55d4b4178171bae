// Building Bullet shapes from the colliders' descriptions, and the collision
// objects of static colliders and triggers.
#include <algorithm>
#include <cmath>
#include <string>

#include <LinearMath/btConvexHullComputer.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletWorld.h"
#include "engine/platform/Log.h"

namespace eng::detail {

namespace {

// Floor for half extents and radii, so a collider scaled to zero on an axis still gives Bullet a
// shape with some thickness and a volume above zero.
constexpr float kMinExtent = 1e-4f;
constexpr float kMargin = 0.04f;

float AbsMax(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Non-convex meshes on moving bodies are warned about once per run.
bool g_concaveWarned = false;
const ResetRegistration kReset{"concave mesh warning", [] { g_concaveWarned = false; }};

}  // namespace

// --- shapes ----------------------------------------------------------------------------------

bool WorldImpl::BuildShape(ColliderData& c, const Vector3& scale) {
    // Released in order of dependence: the triangle shape points at the mesh interface, which
    // points into the two vectors. Any early return below leaves the shape null, which callers
    // must allow for.
    c.shape.reset();
    c.meshInterface.reset();
    c.meshVertices.clear();
    c.meshIndices.clear();
    c.concave = false;
    c.volume = 0.0f;
    c.seenScale = scale;
    ShapeDesc d;
    if (!ColliderAccess::Describe(*c.owner, d)) return false;
    // Sizes use the magnitude of the scale, but the centre offset keeps its sign: a centre at x =
    // 1 under scale -2 lands at -2, while the size is simply doubled.
    const Vector3 s(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
    c.shapeOffset = btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(d.center, scale)));

    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            const btVector3 half(std::max(kMinExtent, std::fabs(d.size.x) * s.x * 0.5f),
                                 std::max(kMinExtent, std::fabs(d.size.y) * s.y * 0.5f),
                                 std::max(kMinExtent, std::fabs(d.size.z) * s.z * 0.5f));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin lies inside the box, so it may take at most half of the thinnest half
            // extent: 0.02 gives a margin of 0.01, not 0.04.
            box->setMargin(std::min(kMargin, 0.5f * half[half.minAxis()]));
            c.volume = 8.0f * half.x() * half.y() * half.z();
            c.shape = std::move(box);
            break;
        }
        case ShapeDesc::Kind::Sphere: {
            // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, 3, 2)
            // becomes 1.5.
            const float r = std::max(kMinExtent, std::fabs(d.radius) * AbsMax(s));
            c.shape = std::make_unique<btSphereShape>(r);
            c.volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
            break;
        }
        case ShapeDesc::Kind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            float cross = 0.0f;
            // The radius follows the larger of the two scales across the axis; the scale along it
            // affects only the height.
            for (int i = 0; i < 3; ++i)
                if (i != axis) cross = std::max(cross, s[i]);
            const float r = std::max(kMinExtent, std::fabs(d.radius) * cross);
            // The described height includes both caps, while Bullet wants only the part between
            // their centres: height 2 with radius 0.5 gives 1. A height below the diameter gives
            // 0, which leaves a sphere.
            const float cylinder = std::max(0.0f, std::fabs(d.height) * s[axis] - 2.0f * r);
            if (axis == 0) c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 2) c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            c.volume = Mathf::PI * r * r * cylinder + 4.0f / 3.0f * Mathf::PI * r * r * r;
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            const std::vector<Vector3>& verts = d.vertices ? *d.vertices : std::vector<Vector3>{};
            if (verts.size() < 3) return false;
            const bool wantConcave = !d.convex && d.triangles && d.triangles->size() >= 3;
            // Only a collider with no body that is not a trigger keeps its real triangles;
            // everything else falls through to the convex hull below.
            if (wantConcave && !c.body && !c.isTrigger()) {
                c.meshVertices.reserve(verts.size());
                for (const Vector3& v : verts) c.meshVertices.push_back(ToBt(Vector3::Scale(v, scale)));
                // Indices left over after the last whole triangle are dropped: 8 indices keep 6,
                // making two triangles.
                c.meshIndices.assign(d.triangles->begin(), d.triangles->begin() + static_cast<long>(d.triangles->size() / 3 * 3));
                // Bullet copies none of this data. The mesh holds raw pointers into the collider's
                // own vectors, so they must be filled before this point and not resized while the
                // shape lives.
                btIndexedMesh mesh;
                mesh.m_numTriangles = static_cast<int>(c.meshIndices.size() / 3);
                mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(c.meshIndices.data());
                mesh.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
                mesh.m_numVertices = static_cast<int>(c.meshVertices.size());
                mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(c.meshVertices.data());
                mesh.m_vertexStride = static_cast<int>(sizeof(btVector3));
                mesh.m_indexType = PHY_INTEGER;
                mesh.m_vertexType = PHY_FLOAT;
                c.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
                c.meshInterface->addIndexedMesh(mesh, PHY_INTEGER);
                // The constructor builds its tree from the triangles straight away, so the
                // interface must be complete by now. Volume stays 0 for such a mesh.
                c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshInterface.get(), true);
                c.concave = true;
                break;
            }
            if (wantConcave && !c.concave) {
                if (!g_concaveWarned) {
                    g_concaveWarned = true;
                    Debug::LogWarning("MeshCollider on '" + c.owner->name() +
                                      "': non-convex meshes work only on static colliders; using the convex hull");
                }
            }
            std::vector<float> coords;
            coords.reserve(verts.size() * 3);
            for (const Vector3& v : verts) {
                const Vector3 p = Vector3::Scale(v, scale);
                coords.push_back(p.x);
                coords.push_back(p.y);
                coords.push_back(p.z);
            }
            btConvexHullComputer hull;
            // The hull's faces are moved inward by the margin, but by no more than a quarter of
            // its inner radius, and the distance really used is returned. Setting that as the
            // margin brings the surface back to about where the vertices put it.
            const float shrink = hull.compute(coords.data(), 3 * static_cast<int>(sizeof(float)),
                                              static_cast<int>(verts.size()), kMargin, 0.25f);
            if (hull.vertices.size() < 3) return false;
            auto shape = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounding box update, which is then done once after the
            // last point instead of for each one.
            for (int i = 0; i < hull.vertices.size(); ++i) shape->addPoint(hull.vertices[i], false);
            shape->recalcLocalAabb();
            shape->setMargin(std::max(shrink, 0.001f));
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 e = hi - lo;
            // This is the volume of the bounding box, margin included, so it is an upper estimate
            // for the hull.
            c.volume = std::max(0.0f, e.x() * e.y() * e.z());
            c.shape = std::move(shape);
            break;
        }
    }
    if (!c.shape) return false;
    c.shape->setUserPointer(&c);
    // Inertia grows linearly with mass, so the value for mass 1 can be scaled later. Triangle
    // meshes are skipped because Bullet defines no inertia for them.
    if (!c.concave) c.shape->calculateLocalInertia(1.0f, c.unitInertia);
    return true;
}

void WorldImpl::RebuildColliderShape(ColliderData& c) {
    c.shapeDirty = false;
    if (c.isWheel) return;
    BodyData* body = c.body;
    // Nothing may point at the old shape once it is gone.
    if (c.inCompound && body) {
        body->compound->removeChildShape(c.shape.get());
        c.inCompound = false;
        body->compoundDirty = true;
    }
    // A broadphase handle exists only while the object is in the world. It has to come out before
    // BuildShape frees the shape it uses.
    const bool hadObject = c.object && c.object->getBroadphaseHandle();
    if (hadObject) RemoveStandaloneObject(c);
    BuildShape(c, c.owner->transform()->lossyScale());
    if (c.attachPending) return;
    if (body && !c.isTrigger()) {
        RelativePose(c, *body, c.seenPos, c.seenRot);
        // The shape's pose in the body's frame: first the centre offset, then the collider's pose.
        // The compound is only marked dirty here; the new child is not added yet.
        c.relative = ToBt(c.seenPos, c.seenRot) * c.shapeOffset;
        body->compoundDirty = true;
        return;
    }
    AddStandaloneObject(c);
}

// --- standalone objects (static colliders and triggers) ---------------------------------------

void WorldImpl::AddStandaloneObject(ColliderData& c) {
    if (!c.shape) return;
    // The object outlives removal from the world and is reused, so shape, flags and tag are all
    // set afresh on each call.
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    const bool trigger = c.isTrigger();
    o.setCollisionShape(c.shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds overlaps with a trigger but applies no push.
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    c.tag.collider = &c;
    c.tag.body = c.body;
    c.tag.trigger = trigger;
    // Ray callbacks cast this pointer back to ObjectTag. The tag is stored inside the collider
    // data, which must therefore stay at its address while the object is in the world.
    o.setUserPointer(&c.tag);
    if (c.body) {
        RelativePose(c, *c.body, c.seenPos, c.seenRot);
        c.relative = ToBt(c.seenPos, c.seenRot) * c.shapeOffset;
        o.setWorldTransform(c.body->ObjectTransform() * c.relative);
    } else {
        Transform* t = c.owner->transform();
        c.seenPos = t->position();
        c.seenRot = t->rotation();
        o.setWorldTransform(ToBt(c.seenPos, c.seenRot) * c.shapeOffset);
    }
    // All group and mask bits are set, so Bullet's own filter rejects nothing on this object's
    // side and layers have to be checked elsewhere, as the wheel rays do.
    world_->addCollisionObject(&o, -1, -1);
    // Static objects never move on their own: leave them out of Bullet's
    // per-step box updates. A trigger that follows a body stays awake.
    o.forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void WorldImpl::RemoveStandaloneObject(ColliderData& c) {
    // The handle check makes a second call, or one for a collider that never got an object, do
    // nothing.
    if (c.object && c.object->getBroadphaseHandle()) world_->removeCollisionObject(c.object.get());
}

void WorldImpl::PlaceStandalone(ColliderData& c, const btTransform& world) {
    // The object must already exist and be in the world. Both transforms are set alike so that no
    // motion is read from their difference, and the box is refreshed at once so that queries find
    // the new place.
    c.object->setWorldTransform(world);
    c.object->setInterpolationWorldTransform(world);
    world_->updateSingleAabb(c.object.get());
}

}  // namespace eng::detail

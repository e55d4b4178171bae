/*
 * Keeps the global physics settings and answers ray, sphere sweep and overlap queries against the
 * Bullet world. A query checks its input, gets the world from PrepareQuery, builds a QueryFilter
 * and runs a Bullet callback that maps what was struck back to a collider. Accepted results are
 * then turned into RaycastHit values or Collider pointers. While the world is stepping, queries
 * report nothing. Settings live in one shared object, where changes to gravity and to the layer
 * matrix also raise a revision counter.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RayRefine.h"
#include "engine/platform/Log.h"

namespace eng {

namespace detail {

PhysicsSettings& Settings() {
    // A function-local static is built on first use, so other static initialisers can call this
    // whatever the order they run in.
    static PhysicsSettings settings;
    return settings;
}

}  // namespace detail

namespace {

using detail::ColliderData;
using detail::FromBt;
using detail::ObjectTag;
using detail::ToBt;
using detail::WorldImpl;

// Rays longer than the world are cut at its edge, which keeps the hit
// fractions precise for "infinite" casts.
constexpr float kLongRay = 1.0e4f;

// Which colliders a query may report.
struct QueryFilter {
    int mask = ~0;
    bool triggers = true;

    // A collider that passes has a non-null owner, which FillHit and the overlap callback rely on.
    bool Accept(const ColliderData* c) const {
        if (!c || c->isWheel || !c->owner) return false;
        if (c->isTrigger() && !triggers) return false;
        // The shift is done before the &. With mask 5 (bits 0 and 2), layer 2 gives 5 >> 2 = 1 and
        // passes, while layer 1 gives 2, whose lowest bit is 0, and fails.
        return (static_cast<uint32_t>(mask) >> c->layer & 1u) != 0;
    }
    // A coarse test made before any shape is examined. One body can carry colliders on different
    // layers, so a body must pass here and the callbacks call Accept on the collider actually
    // struck.
    bool AcceptObject(const btCollisionObject* o) const {
        const auto* tag = o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
        if (!tag) return false;
        if (tag->collider) return Accept(tag->collider);
        return true;  // a body: each collider is checked when hit
    }
};

// UseGlobal reads the setting at the time of the query; Collide overrides it, and any other value
// leaves triggers out.
QueryFilter MakeFilter(int mask, QueryTriggerInteraction q) {
    QueryFilter f;
    f.mask = mask;
    f.triggers = q == QueryTriggerInteraction::Collide ||
                 (q == QueryTriggerInteraction::UseGlobal && detail::Settings().queriesHitTriggers);
    return f;
}

// Returns null when there is no world. During a step it returns the world without syncing it, so
// callers must test stepping() themselves before they query.
WorldImpl* PrepareQuery() {
    WorldImpl* w = detail::CurrentWorld();
    if (!w || w->stepping()) return w;
    if (detail::Settings().autoSyncTransforms) w->Sync();
    else w->SyncStructure();
    return w;
}

// Shortens casts beyond kLongRay, infinite ones included, to just past the farthest corner of the
// broadphase bounds. From the centre of a box reaching 50 units each way, the corners are about
// 86.6 away, so the cast becomes about 87.6 long.
float QueryLength(WorldImpl& w, const Vector3& origin, float maxDistance) {
    if (maxDistance <= kLongRay) return maxDistance;
    btVector3 lo, hi;
    w.world().getBroadphase()->getBroadphaseAabb(lo, hi);
    // Inverted bounds enclose nothing, so a short finite length is enough.
    if (lo.x() > hi.x()) return std::min(maxDistance, 1.0f);
    float far = 0.0f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the low or high side per axis, so 0 to 7 visit each
        // corner once; i = 5 takes high x, low y and high z.
        const btVector3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
        far = std::max(far, (corner - ToBt(origin)).length());
    }
    // The extra unit lets the ray pass through surfaces lying on the bounds, and the minimum keeps
    // the caller's own limit.
    return std::min(maxDistance, far + 1.0f);
}

void FillHit(RaycastHit& hit, const ColliderData& c, const Vector3& point, const Vector3& normal, float distance) {
    hit.point = point;
    hit.normal = normal.normalized();
    hit.distance = distance;
    hit.collider = c.owner;
    hit.rigidbody = c.owner->attachedRigidbody();
    // A collider that belongs to a rigid body reports the body's transform, which may be on
    // another object than the collider's own.
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : c.owner->transform();
}

// The nearest accepted hit.
struct ClosestRay final : public btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, QueryFilter f) : ClosestRayResultCallback(from, to), filter(f) {
        // Selects Bullet's GJK cast for rays against convex shapes in place of its default
        // sub-simplex cast.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Without shape info there is no child or triangle index, and -1 stands for that.
        ColliderData* c = WorldImpl::ResolveCollider(
            r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // Returning the unchanged closest fraction discards this hit and lets the search go on, so
        // a rejected collider does not hide one behind it.
        if (!filter.Accept(c)) return m_closestHitFraction;
        // The fraction is compared only after RefineResult has handled the result. A hit that is
        // then no nearer than the current best must not replace it.
        if (!detail::RefineResult(r, m_rayFromWorld, m_rayToWorld) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        // Set together with the base class's point, normal and fraction, so that all of them
        // describe the same hit.
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    QueryFilter filter;
    ColliderData* hit = nullptr;
};

// Every accepted hit.
struct AllRays final : public btCollisionWorld::RayResultCallback {
    struct Entry {
        ColliderData* collider;
        float fraction;
        btVector3 normal;
    };
    AllRays(const btVector3& rayFrom, const btVector3& rayTo, QueryFilter f, std::vector<Entry>& list)
        : from(rayFrom), to(rayTo), filter(f), entries(list) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        // The list may be a reused one, so entries from an earlier query are removed.
        entries.clear();
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderData* c = WorldImpl::ResolveCollider(
            r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // m_closestHitFraction is never lowered in this callback. Returning it unchanged keeps
        // Bullet from cutting the ray at the first hit, so colliders farther along are still
        // found.
        if (!filter.Accept(c) || !detail::RefineResult(r, from, to)) return m_closestHitFraction;
        // Bullet's hasHit() tests this pointer, and no base implementation is called here to set
        // it.
        m_collisionObject = r.m_collisionObject;
        // A normal given in the object's local space is rotated into world space, so stored
        // normals share one frame.
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // One entry per collider: the nearest point where it was hit.
        for (Entry& e : entries) {
            if (e.collider == c) {
                // If the collider is stored at 0.4, a hit at 0.25 replaces it and one at 0.6 is
                // ignored.
                if (r.m_hitFraction < e.fraction) e = {c, r.m_hitFraction, n};
                return m_closestHitFraction;
            }
        }
        entries.push_back({c, r.m_hitFraction, n});
        return m_closestHitFraction;
    }
    btVector3 from, to;
    QueryFilter filter;
    std::vector<Entry>& entries;
};

// Scratch lists the multi-hit queries reuse (queries run on the main thread
// and never inside one another), so that a query into a caller's buffer
// allocates nothing once the lists have grown to the scene's needs.
std::vector<AllRays::Entry>& RayScratch() {
    // Callers share this one list, so its entries last only until the next multi-hit ray query
    // clears it.
    static std::vector<AllRays::Entry> entries;
    return entries;
}

struct ClosestSweep final : public btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, QueryFilter f) : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderData* c = WorldImpl::ResolveCollider(
            r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // Colliders the sphere already overlaps at its start are not hits.
        if (!filter.Accept(c) || r.m_hitFraction <= 0.0f) return m_closestHitFraction;
        // As for rays, the collider is recorded only when the base class takes over the same
        // result.
        hit = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    QueryFilter filter;
    ColliderData* hit = nullptr;
};

struct Overlaps final : public btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject* self, QueryFilter f, std::vector<Collider*>& list)
        : self_(self), filter(f), found(list) {
        found.clear();
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The probe must not report itself.
        return o != self_ && filter.AcceptObject(o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can report points between shapes that are close but still apart. A positive
        // distance means a gap, so only touching or penetrating points count.
        if (cp.getDistance() > 0.0f) return 0.0f;
        // Bullet may pass the pair in either order, so the side that is not the probe has to be
        // picked out.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self_ ? w1 : w0;
        ColliderData* c = nullptr;
        // For a compound, the wrapper describes a child shape. Walking up the parents finds the
        // nearest shape that belongs to a collider; if none does, the collision object itself is
        // resolved.
        for (const btCollisionObjectWrapper* w = other; w && !c; w = w->m_parent)
            c = WorldImpl::ShapeCollider(w->getCollisionShape());
        if (!c) c = WorldImpl::ResolveCollider(other->getCollisionObject(), -1);
        if (!filter.Accept(c)) return 0.0f;
        // One collider can yield several contact points, but it is listed once.
        if (std::find(found.begin(), found.end(), c->owner) == found.end()) found.push_back(c->owner);
        return 0.0f;
    }
    const btCollisionObject* self_;
    QueryFilter filter;
    std::vector<Collider*>& found;
};

std::vector<Collider*>& OverlapScratch() {
    static std::vector<Collider*> found;
    return found;
}

// Fills `found` (cleared first) with every collider overlapping the shape.
void Overlap(btCollisionShape& shape, const btTransform& pose, int mask, QueryTriggerInteraction q,
             std::vector<Collider*>& found) {
    found.clear();
    WorldImpl* w = PrepareQuery();
    // The list was cleared above, so a query without a world or during a step yields an empty
    // result rather than an old one.
    if (!w || w->stepping()) return;
    // The probe is a temporary object that is never added to the world. It only borrows the shape,
    // which must outlive this call.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    Overlaps cb(&probe, MakeFilter(mask, q), found);
    w->world().contactTest(&probe, cb);
}

// Returns the number written, not the number found: 5 colliders into a span of 3 give 3, and the
// other two are left out.
int CopyOut(const std::vector<Collider*>& found, std::span<Collider*> results) {
    const size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return static_cast<int>(n);
}

// Callers shift by the layer and index a table with it, so they must return before doing either
// when this fails.
bool CheckLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    Debug::LogError(std::string("Physics.") + what + ": layer numbers must be between 0 and 31");
    return false;
}

}  // namespace

// --- settings ------------------------------------------------------------------------------

Vector3 Physics::gravity() { return detail::Settings().gravity; }

void Physics::SetGravity(const Vector3& value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
        Debug::LogError("Physics.SetGravity: gravity must be finite");
        return;
    }
    auto& s = detail::Settings();
    s.gravity = value;
    // The raised counter lets a reader that remembers an earlier number notice the change.
    ++s.gravityRevision;
}

bool Physics::queriesHitTriggers() { return detail::Settings().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { detail::Settings().queriesHitTriggers = value; }
bool Physics::autoSyncTransforms() { return detail::Settings().autoSyncTransforms; }
void Physics::SetAutoSyncTransforms(bool value) { detail::Settings().autoSyncTransforms = value; }
float Physics::bounceThreshold() { return detail::Settings().bounceThreshold; }

void Physics::SetBounceThreshold(float value) {
    // The negated comparison also catches NaN, and the second test rejects infinity.
    if (!(value >= 0.0f) || !std::isfinite(value)) {
        Debug::LogError("Physics.SetBounceThreshold: the threshold must be 0 or more");
        return;
    }
    detail::Settings().bounceThreshold = value;
}

// The matrix is kept symmetric by changing both rows. For layers 3 and 5, b1 is 8 and b2 is 32:
// row 3 changes bit 5 and row 5 changes bit 3. For two equal layers both statements touch the same
// bit.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!CheckLayer(layer1, "IgnoreLayerCollision") || !CheckLayer(layer2, "IgnoreLayerCollision")) return;
    auto& s = detail::Settings();
    const uint32_t b1 = 1u << layer1, b2 = 1u << layer2;
    if (ignore) {
        s.collide[layer1] &= ~b2;
        s.collide[layer2] &= ~b1;
    } else {
        s.collide[layer1] |= b2;
        s.collide[layer2] |= b1;
    }
    ++s.matrixRevision;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // An invalid layer is logged and reported as not ignored.
    if (!CheckLayer(layer1, "GetIgnoreLayerCollision") || !CheckLayer(layer2, "GetIgnoreLayerCollision")) return false;
    return !detail::Settings().LayersCollide(layer1, layer2);
}

int Physics::GetLayerCollisionMask(int layer) {
    if (!CheckLayer(layer, "GetLayerCollisionMask")) return 0;
    // Bit n is set when the layer collides with layer n, so the result can serve as a query's
    // layerMask. It is negative when bit 31 is set.
    return static_cast<int>(detail::Settings().collide[layer]);
}

void Physics::ResetToDefaults() {
    auto& s = detail::Settings();
    s.gravity = Vector3(0.0f, -9.81f, 0.0f);
    s.bounceThreshold = 2.0f;
    s.queriesHitTriggers = true;
    s.autoSyncTransforms = true;
    s.ResetMatrix();
    // The counters go on rising instead of returning to a start value, so a reset is noticed like
    // any other change.
    ++s.gravityRevision;
    ++s.matrixRevision;
}

void Physics::SyncTransforms() {
    // Works whatever autoSyncTransforms says, and does nothing without a world or during a step.
    if (WorldImpl* w = detail::CurrentWorld(); w && !w->stepping()) w->Sync();
}

// --- ray casts -------------------------------------------------------------------------------

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = direction.normalized();
    // A direction without length cannot be cast along, and the negated comparison turns away NaN
    // as well as negative distances. The caller's hit is left untouched whenever the method
    // returns false.
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
    WorldImpl* w = PrepareQuery();
    if (!w || w->stepping()) return false;
    const float length = QueryLength(*w, origin, maxDistance);
    if (length <= 0.0f) return false;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    ClosestRay cb(from, to, MakeFilter(layerMask, triggers));
    detail::RayTest(w->world(), from, to, cb);
    if (!cb.hasHit() || !cb.hit) return false;
    // The direction has unit length, so the fraction scales straight to a distance: 0.25 of a 40
    // unit ray is 10.
    FillHit(hit, *cb.hit, FromBt(cb.m_hitPointWorld), FromBt(cb.m_hitNormalWorld), cb.m_closestHitFraction * length);
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

namespace {

// Every accepted hit along the ray into the scratch list, nearest first;
// the ray's ends and length come back for filling in the hits.
bool CollectRayHits(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers, btVector3& from, btVector3& to, float& length) {
    // Cleared before the early returns, so a failed query leaves no hits from the previous one.
    RayScratch().clear();
    const Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
    WorldImpl* w = PrepareQuery();
    if (!w || w->stepping()) return false;
    length = QueryLength(*w, origin, maxDistance);
    if (length <= 0.0f) return false;
    from = ToBt(origin);
    to = ToBt(origin + dir * length);
    AllRays cb(from, to, MakeFilter(layerMask, triggers), RayScratch());
    detail::RayTest(w->world(), from, to, cb);
    // An insertion sort: few hits, and no scratch buffer as std::sort may use.
    auto& entries = cb.entries;
    // Fractions 0.5, 0.2, 0.4 become 0.2, 0.5, 0.4 and then 0.2, 0.4, 0.5. The strict comparison
    // keeps equal fractions in the order they were found.
    for (size_t i = 1; i < entries.size(); ++i) {
        const AllRays::Entry item = entries[i];
        size_t j = i;
        for (; j > 0 && entries[j - 1].fraction > item.fraction; --j) entries[j] = entries[j - 1];
        entries[j] = item;
    }
    return !entries.empty();
}

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    btVector3 from, to;
    float length = 0.0f;
    if (!CollectRayHits(origin, direction, maxDistance, layerMask, triggers, from, to, length)) return hits;
    hits.reserve(RayScratch().size());
    for (const AllRays::Entry& e : RayScratch()) {
        RaycastHit h;
        // Entries store no hit point; it is interpolated between the ray's ends from the fraction.
        FillHit(h, *e.collider, FromBt(from.lerp(to, e.fraction)), FromBt(e.normal), e.fraction * length);
        hits.push_back(h);
    }
    return hits;
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    btVector3 from, to;
    float length = 0.0f;
    if (!CollectRayHits(origin, direction, maxDistance, layerMask, triggers, from, to, length)) return 0;
    // The list is sorted by now, so a span that is too small receives the nearest hits. Elements
    // past the returned count are not written.
    const size_t n = std::min(RayScratch().size(), results.size());
    for (size_t i = 0; i < n; ++i) {
        const AllRays::Entry& e = RayScratch()[i];
        FillHit(results[i], *e.collider, FromBt(from.lerp(to, e.fraction)), FromBt(e.normal), e.fraction * length);
    }
    return static_cast<int>(n);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // A zero, negative or NaN radius falls back to a plain ray.
    if (!(radius > 0.0f)) return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    const Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
    WorldImpl* w = PrepareQuery();
    if (!w || w->stepping()) return false;
    const float length = QueryLength(*w, origin, maxDistance);
    if (length <= 0.0f) return false;
    btSphereShape sphere(radius);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    ClosestSweep cb(from, to, MakeFilter(layerMask, triggers));
    w->world().convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit() || !cb.hit) return false;
    // The distance is how far the sphere's centre travels, not how far away the contact point is.
    // A sphere of radius 0.5 meeting a wall 10 units ahead squarely reports about 9.5.
    FillHit(hit, *cb.hit, FromBt(cb.m_hitPointWorld), FromBt(cb.m_hitNormalWorld), cb.m_closestHitFraction * length);
    return true;
}

// --- overlaps ---------------------------------------------------------------------------------

namespace {

bool SphereProbe(float radius) { return radius > 0.0f; }

bool BoxProbe(const Vector3& halfExtents, btVector3& half) {
    // Negative half extents count by their size, but a box that is flat on any axis is refused.
    half = btVector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
    return half.x() > 0.0f && half.y() > 0.0f && half.z() > 0.0f;
}

void OverlapSphereInto(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers,
                       std::vector<Collider*>& found) {
    found.clear();
    if (!SphereProbe(radius)) return;
    btSphereShape sphere(radius);
    Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask, triggers, found);
}

void OverlapBoxInto(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation, int layerMask,
                    QueryTriggerInteraction triggers, std::vector<Collider*>& found) {
    found.clear();
    btVector3 half;
    if (!BoxProbe(halfExtents, half)) return;
    btBoxShape box(half);
    // Bullet's usual margin of 0.04 would be too large for a thin box, so it is limited to half
    // the smallest half extent: 0.02 gives a margin of 0.01, while 1 keeps 0.04.
    box.setMargin(std::min(0.04f, 0.5f * half[half.minAxis()]));
    Overlap(box, ToBt(center, orientation.normalized()), layerMask, triggers, found);
}

}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    // The result is handed to the caller, so it gets its own vector instead of the shared scratch
    // list.
    std::vector<Collider*> found;
    OverlapSphereInto(position, radius, layerMask, triggers, found);
    return found;
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    OverlapBoxInto(center, halfExtents, orientation, layerMask, triggers, found);
    return found;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    OverlapSphereInto(position, radius, layerMask, triggers, OverlapScratch());
    return CopyOut(OverlapScratch(), results);
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
    // The scratch list keeps its capacity between calls, and CopyOut then fills the caller's span
    // from it.
    OverlapBoxInto(center, halfExtents, orientation, layerMask, triggers, OverlapScratch());
    return CopyOut(OverlapScratch(), results);
}

namespace {
// Restored by Runtime::Reset, as at start-up.
const ResetRegistration kReset{"physics settings", [] { Physics::ResetToDefaults(); }};
}  // namespace

}  // namespace eng

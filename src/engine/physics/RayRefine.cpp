/*
 * Intersects a ray segment with boxes, spheres and capsules by solving the equations directly, and
 * feeds those hits into Bullet's ray callbacks. RayTest walks the broadphase with
 * ExactRayCallback, which sends shapes it can solve through RefineRay and hands objects with other
 * shapes to Bullet's own test. RefineRay moves the segment into the shape's local space, picks the
 * solver by shape type and turns the normal back to world space. RefineResult runs the same maths
 * on a hit Bullet has already produced, so both routes agree on fraction and normal.
 */
#include "engine/physics/RayRefine.h"

#include <cmath>

namespace eng::detail {

namespace {

// Box compares this with one direction component, SphereEntry with a squared length, so there it
// stands for a length of about 1e-6.
constexpr btScalar kParallel = 1e-12f;

// The smaller root of |o + t d|^2 = r^2 at or after 0, for a ray starting
// outside the sphere.
bool SphereEntry(const btVector3& o, const btVector3& d, btScalar r, btScalar& t) {
    // With o = (-5,0,0), d = (10,0,0) and r = 1: a = 100, b = -50, c = 24, disc = 100, so root =
    // (50 - 10) / 100 = 0.4, which is the point x = -1.
    const btScalar a = d.length2();
    const btScalar b = o.dot(d);
    const btScalar c = o.length2() - r * r;
    if (a < kParallel) return false;
    const btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    const btScalar root = (-b - std::sqrt(disc)) / a;
    // A negative smaller root means the sphere lies behind the start or the start is inside it;
    // neither counts as an entry.
    if (root < 0) return false;
    t = root;
    return true;
}

// Slab test: each axis narrows the interval [tMin, tMax] in which the segment lies between that
// axis's two faces, and the last axis to raise tMin is the face entered. With half = (1,1,1), o =
// (-3,0,0) and d = (4,0,0), x gives t1 = 0.5 and t2 = 1, so the fraction is 0.5 and the normal
// (-1,0,0).
RayRefinement Box(const btVector3& half, const btVector3& o, const btVector3& d, btScalar& fraction, btVector3& n) {
    btScalar tMin = 0, tMax = 1;
    int axis = -1;
    btScalar sign = 0;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (o[i] < -half[i] || o[i] > half[i]) inside = false;
        // Dividing by a component this small would blow up. Such a segment stays at one depth in
        // the slab, so it either misses the box or this axis sets no limit.
        if (std::fabs(d[i]) < kParallel) {
            if (o[i] < -half[i] || o[i] > half[i]) return RayRefinement::Miss;
            continue;
        }
        btScalar t1 = (-half[i] - o[i]) / d[i];
        btScalar t2 = (half[i] - o[i]) / d[i];
        btScalar s = -1;
        // Travelling in the negative direction enters through the positive face, so the two times
        // swap and the normal's sign flips.
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tMin) {
            tMin = t1;
            axis = i;
            sign = s;
        }
        if (t2 < tMax) tMax = t2;
        if (tMin > tMax) return RayRefinement::Miss;
    }
    // A start inside or exactly on the surface is no hit. The axis test also guards the write to
    // n[axis] below.
    if (inside || axis < 0) return RayRefinement::Miss;
    fraction = tMin;
    n.setValue(0, 0, 0);
    n[axis] = sign;
    return RayRefinement::Hit;
}

RayRefinement Capsule(btScalar r, btScalar hh, int up, const btVector3& o, const btVector3& d, btScalar& fraction,
                      btVector3& n) {
    // Inside: nearest point of the core segment within the radius.
    btVector3 core(0, 0, 0);
    // Clamping to the core gives the nearest core point: with hh = 1, a start at height 3 is
    // measured from height 1.
    core[up] = std::fmax(-hh, std::fmin(hh, o[up]));
    if ((o - core).length2() <= r * r) return RayRefinement::Miss;

    // Any value above 1 works as "nothing found yet", since accepted fractions end at 1.
    btScalar best = 2;
    btVector3 bestN;
    // The cylinder side.
    btVector3 o2 = o, d2 = d;
    // Dropping the axial part turns the cylinder into a circle test. The t found still applies to
    // the full ray, because d2 is d with one component removed, not rescaled. A ray parallel to
    // the axis has no length left here, fails in SphereEntry and is left to the caps.
    o2[up] = 0;
    d2[up] = 0;
    btScalar t;
    if (SphereEntry(o2, d2, r, t) && t <= 1) {
        const btScalar axial = o[up] + t * d[up];
        // The circle test treats the cylinder as endless, so hits beyond the core's ends are
        // rejected and left to the caps.
        if (axial >= -hh && axial <= hh) {
            best = t;
            bestN = (o2 + d2 * t) / r;
        }
    }
    // The two caps.
    for (btScalar side : {-hh, hh}) {
        btVector3 c(0, 0, 0);
        c[up] = side;
        if (SphereEntry(o - c, d, r, t) && t <= 1 && t < best) {
            const btVector3 p = o + d * t;
            // Only the outer half of each end sphere belongs to the surface; the inner half lies
            // within the cylinder.
            if ((side > 0 && p[up] >= hh) || (side < 0 && p[up] <= -hh)) {
                best = t;
                bestN = (p - c) / r;
            }
        }
    }
    if (best > 1) return RayRefinement::Miss;
    fraction = best;
    n = bestN;
    return RayRefinement::Hit;
}

}  // namespace

RayRefinement RefineRay(const btCollisionShape* shape, const btTransform& shapeWorld, const btVector3& from,
                        const btVector3& to, btScalar& fraction, btVector3& normal) {
    if (!shape) return RayRefinement::Unsupported;
    const btTransform inv = shapeWorld.inverse();
    const btVector3 o = inv * from;
    // Only the rotation applies to a direction. A rigid transform keeps ratios along the segment,
    // so the local fraction is also the world one. fraction and normal are written on a Hit only.
    const btVector3 d = inv.getBasis() * (to - from);
    btVector3 n;
    RayRefinement result = RayRefinement::Unsupported;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            // Bullet stores box extents with the collision margin taken off; this getter adds it
            // back to give the full size.
            result = Box(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), o, d, fraction, n);
            break;
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
            btScalar t;
            if (o.length2() <= r * r || !SphereEntry(o, d, r, t) || t > 1) {
                result = RayRefinement::Miss;
            } else {
                fraction = t;
                n = (o + d * t) / r;
                result = RayRefinement::Hit;
            }
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            result = Capsule(capsule->getRadius(), capsule->getHalfHeight(), capsule->getUpAxis(), o, d, fraction, n);
            break;
        }
        default:
            return RayRefinement::Unsupported;
    }
    if (result == RayRefinement::Hit) normal = shapeWorld.getBasis() * n;
    return result;
}

btTransform ResultShapeTransform(const btCollisionObject* object, int childIndex, const btCollisionShape*& shape) {
    shape = object->getCollisionShape();
    btTransform t = object->getWorldTransform();
    if (shape && shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex >= 0 && childIndex < compound->getNumChildShapes()) {
            shape = compound->getChildShape(childIndex);
            t = t * compound->getChildTransform(childIndex);
        } else {
            // RefineRay answers Unsupported for a null shape, so a result with an unusable child
            // index keeps the values it came with.
            shape = nullptr;
        }
    }
    return t;
}

namespace {

// Must list the same types as the switch in RefineRay: a type accepted here but not there would be
// dropped by Report without reaching Bullet.
bool Exact(const btCollisionShape* shape) {
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
        case SPHERE_SHAPE_PROXYTYPE:
        case CAPSULE_SHAPE_PROXYTYPE: return true;
        default: return false;
    }
}

// The broadphase walk of btCollisionWorld::rayTest with our narrow phase.
class ExactRayCallback final : public btBroadphaseRayCallback {
public:
    ExactRayCallback(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {
        fromT_.setIdentity();
        fromT_.setOrigin(from);
        toT_.setIdentity();
        toT_.setOrigin(to);
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            // The broadphase uses these inverses for its bounding box tests; the large value
            // stands in for a division by zero. from and to must differ for the direction to
            // exist.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // No hit can be nearer than fraction zero, so further objects are not tested.
        if (result_.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& placed = object->getWorldTransform();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            bool others = false;
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                const btCollisionShape* child = compound->getChildShape(i);
                if (!Exact(child)) {
                    others = true;
                    continue;
                }
                // The child index travels with the hit so that ResultShapeTransform can find the
                // same child again.
                Report(object, child, placed * compound->getChildTransform(i), i);
            }
            // Bullet's pass sees the exact children again; the callbacks
            // refine those hits to the same answer.
            if (others) btCollisionWorld::rayTestSingle(fromT_, toT_, object, shape, placed, result_);
        } else if (Exact(shape)) {
            Report(object, shape, placed, -1);
        } else {
            btCollisionWorld::rayTestSingle(fromT_, toT_, object, shape, placed, result_);
        }
        return true;
    }

private:
    void Report(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& placed,
                int child) {
        btScalar fraction = 1;
        btVector3 normal;
        if (RefineRay(shape, placed, from_, to_, fraction, normal) != RayRefinement::Hit) return;
        // Drops hits behind the closest one the callback has accepted; equal fractions still pass.
        // Whether that limit shrinks is up to the callback's addSingleResult.
        if (fraction > result_.m_closestHitFraction) return;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        // info lives on this stack frame, so a callback that needs the child index later must copy
        // it during addSingleResult.
        btCollisionWorld::LocalRayResult r(object, child >= 0 ? &info : nullptr, normal, fraction);
        result_.addSingleResult(r, true);
    }

    btVector3 from_, to_;
    btTransform fromT_, toT_;
    btCollisionWorld::RayResultCallback& result_;
};

}  // namespace

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback) {
    ExactRayCallback walk(from, to, callback);
    world.getBroadphase()->rayTest(from, to, walk);
}

bool RefineResult(btCollisionWorld::LocalRayResult& result, const btVector3& from, const btVector3& to) {
    // For a compound this field holds the child index. On other shapes ResultShapeTransform
    // ignores it, so a mesh's triangle number does no harm.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const btCollisionShape* shape = nullptr;
    const btTransform t = ResultShapeTransform(result.m_collisionObject, child, shape);
    btScalar fraction = result.m_hitFraction;
    btVector3 normal;
    switch (RefineRay(shape, t, from, to, fraction, normal)) {
        case RayRefinement::Miss: return false;
        // Bullet's own fraction and normal stand for shapes without an exact solver.
        case RayRefinement::Unsupported: return true;
        case RayRefinement::Hit: break;
    }
    result.m_hitFraction = fraction;
    // Callers pass normals in world space from here on.
    result.m_hitNormalLocal = normal;
    return true;
}

}  // namespace eng::detail

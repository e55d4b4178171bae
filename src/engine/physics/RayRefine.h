// Exact ray hits on boxes, spheres and capsules (internal).
//
// Bullet casts rays against convex shapes iteratively; on large boxes the
// default method is off by a centimetre or more and the error changes from
// step to step, which a suspension spring turns into jitter. The queries and
// the wheels therefore recompute hits on these shapes in closed form and use
// Bullet's answer only for the broadphase and for other shapes.
#pragma once

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace eng::detail {

enum class RayRefinement { Hit, Miss, Unsupported };

// Intersects the segment from -> to (fraction 0..1) with the shape placed at
// shapeWorld. A ray that starts inside the shape does not hit it.
RayRefinement RefineRay(const btCollisionShape* shape, const btTransform& shapeWorld, const btVector3& from,
                        const btVector3& to, btScalar& fraction, btVector3& normal);

// Where the shape of a ray result sits in the world: the object's transform,
// or, for a compound child, the body's times the child's.
btTransform ResultShapeTransform(const btCollisionObject* object, int childIndex, const btCollisionShape*& shape);

// Applies RefineRay to a ray result in place. Returns false when the exact
// test finds no hit.
bool RefineResult(btCollisionWorld::LocalRayResult& result, const btVector3& from, const btVector3& to);

}  // namespace eng::detail

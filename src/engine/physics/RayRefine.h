// Exact ray hits on boxes, spheres and capsules (internal).
//
// Bullet casts rays against convex shapes iteratively (a convex cast), and
// in single precision that goes badly wrong on long shapes: against a road
// box a few hundred metres long or more it is off by centimetres and, worse,
// misses outright in most places (the cast's error grows with the size of
// the shape, not of the ray). The queries and the wheels therefore test
// these shapes in closed form themselves, for every object the broadphase
// passes, and leave only the other shapes (meshes, hulls) to Bullet.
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

// btCollisionWorld::rayTest, with boxes, spheres and capsules (standalone or
// compound children) hit in closed form: each exact hit reaches the
// callback's addSingleResult like one of Bullet's (world-space normal; the
// compound child index in m_localShapeInfo->m_triangleIndex). Objects with
// other shapes go through Bullet's narrow phase as before.
void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback);

// Applies RefineRay to a ray result in place. Returns false when the exact
// test finds no hit.
bool RefineResult(btCollisionWorld::LocalRayResult& result, const btVector3& from, const btVector3& to);

}  // namespace eng::detail

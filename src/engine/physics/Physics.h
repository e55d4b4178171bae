// The physics settings and scene queries: gravity, the layer collision
// matrix, ray casts, sphere casts and overlap tests.
//
// Settings are process-wide and outlive scenes (like project settings);
// ResetToDefaults() puts them back, which tests do in their fixture.
//
// Layer masks are 32-bit: bit n stands for layer n, and every query takes the
// full int. The default mask of the queries is every layer (~0); pass
// kDefaultRaycastLayers to leave out the "Ignore Raycast" layer.
//
// Queries see the world as of the last physics step, plus whatever game code
// moved since: with autoSyncTransforms() (on by default) a query first pushes
// changed transforms to the physics world, so a ray cast right after a
// teleport sees the new place. The scan reads only transforms whose change
// version moved since the last look (Transform::changeVersion): static
// colliders cost one comparison, and queries between two steps with nothing
// moved cost one pass of comparisons.
//
// Triggers: QueryTriggerInteraction::UseGlobal reports triggers when
// queriesHitTriggers() (default true); Ignore and Collide override it.
// Wheel colliders are never hit: they are rays themselves.
#pragma once

#include <span>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;

class Physics {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr int kIgnoreRaycastLayer = 1 << 2;
    static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;

    // --- settings -------------------------------------------------------------
    static Vector3 gravity();  // (0, -9.81, 0) by default
    static void SetGravity(const Vector3& value);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool value);
    // Contacts slower than this (m/s) do not bounce (default 2).
    static float bounceThreshold();
    static void SetBounceThreshold(float value);

    // The collision matrix: whether colliders on layers a and b touch each
    // other (contacts, triggers, wheel rays). Out-of-range layers are logged
    // and ignored. A change applies to pairs from the next physics step on.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The mask of layers that collide with this one.
    static int GetLayerCollisionMask(int layer);

    // Gravity, trigger queries, auto sync, bounce threshold and the collision
    // matrix back to their defaults.
    static void ResetToDefaults();

    // Pushes transforms changed by game code to the physics world now.
    static void SyncTransforms();

    // --- ray casts ------------------------------------------------------------
    // The nearest hit along the ray within maxDistance. A zero direction or a
    // negative distance hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
        int layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same hits into the caller's buffer: the nearest results.size()
    // of them, nearest first; returns how many were written. Allocates
    // nothing once the scene's queries have run (for per-frame use).
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                               float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Sweeps a sphere of this radius along the ray; the hit point is on the
    // surface that was hit and distance is how far the sphere's centre
    // travelled. Colliders that already overlap the sphere at the start are
    // not reported (use OverlapSphere for those).
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                           RaycastHit& hit, float maxDistance = Mathf::Infinity,
                           int layerMask = kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- overlaps ---------------------------------------------------------------
    // Every collider that overlaps the sphere / the oriented box (halfExtents
    // are half the edge lengths), each once.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& position, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(
        const Vector3& center, const Vector3& halfExtents,
        const Quaternion& orientation = Quaternion::identity(), int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into the caller's buffer: at most results.size() colliders
    // (which ones, when there are more, is unspecified); returns how many
    // were written. Allocates nothing once the scene's queries have run.
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                     int layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                  const Quaternion& orientation = Quaternion::identity(), int layerMask = kAllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace eng

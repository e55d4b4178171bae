// An infinite plane: points p with Dot(normal, p) + distance == 0. Used for
// ground picking and camera clipping checks.
#pragma once

#include <cmath>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace eng {

struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.f;

    constexpr Plane() = default;
    // The normal is normalised.
    Plane(const Vector3& inNormal, const Vector3& inPoint)
        : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    // Through three points; clockwise a, b, c (seen from the front) face the
    // viewer, following the left-handed cross product.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c)
        : normal(Vector3::Cross(b - a, c - a).normalized()),
          distance(-Vector3::Dot(normal, a)) {}

    Plane flipped() const { return Plane(-normal, -distance); }
    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
    bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.f; }
    bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(const Vector3& p) const {
        return p - normal * GetDistanceToPoint(p);
    }
    // True when the ray hits the plane in front of its origin; enter is the
    // distance along the ray (0 when parallel, negative when the plane is
    // behind the origin and false is returned).
    bool Raycast(const Ray& ray, float& enter) const {
        float vdot = Vector3::Dot(ray.direction, normal);
        float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        if (std::fabs(vdot) < 1e-6f) {
            enter = 0.f;
            return false;
        }
        enter = ndot / vdot;
        return enter > 0.f;
    }
};

}  // namespace eng

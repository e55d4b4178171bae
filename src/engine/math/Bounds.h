// An axis-aligned bounding box (centre + half extents) in world space, for
// culling, spawn checks and ray picking. Contains and Intersects treat the
// faces as inside.
#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace eng {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // size is the full edge length; negative sizes are taken as their
    // absolute value so min() <= max() always holds.
    Bounds(const Vector3& center_, const Vector3& size);

    Vector3 size() const { return extents * 2.f; }
    void SetSize(const Vector3& size);
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Grows to include the point / the other box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows every edge length by amount (half of it on each side).
    void Expand(float amount);
    void Expand(const Vector3& amount);

    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // Point of the box nearest to point (point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;
    // Slab test. True when the ray starts inside or hits the box ahead;
    // distance is 0 from inside, else the entry distance.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float d = 0.f;
        return IntersectRay(ray, d);
    }

    bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
    bool operator!=(const Bounds& o) const { return !(*this == o); }
};

}  // namespace eng

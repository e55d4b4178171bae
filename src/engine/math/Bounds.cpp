/*
 * Builds, grows and queries axis-aligned boxes held as a centre and half extents. The constructor,
 * SetSize and SetMinMax turn their input into non-negative extents and Expand clamps at zero,
 * because the queries compare against min() and max() and need them in order. Both Encapsulate
 * overloads rebuild the box through SetMinMax.
 */
#include "engine/math/Bounds.h"

#include <cmath>
#include <limits>
#include <utility>

namespace eng {

namespace {
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

Bounds::Bounds(const Vector3& center_, const Vector3& size)
    : center(center_), extents(Abs(size) * 0.5f) {}

void Bounds::SetSize(const Vector3& size) { extents = Abs(size) * 0.5f; }

// The corners may come in either order: for x, 6 and 2 give lo 2 and hi 6, hence extents 2 and
// center 4.
void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
    Vector3 lo = Vector3::Min(mn, mx);
    Vector3 hi = Vector3::Max(mn, mx);
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
}

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

void Bounds::Expand(float amount) { Expand(Vector3(amount, amount, amount)); }

void Bounds::Expand(const Vector3& amount) {
    extents += amount * 0.5f;
    // Shrinking past zero leaves an empty (point) box, not an inverted one.
    extents = Vector3::Max(extents, Vector3::zero());
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
           a1.z >= b0.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
    return Vector3::Min(Vector3::Max(p, min()), max());
}

float Bounds::SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    distance = 0.f;
    if (Contains(ray.origin)) return true;
    if (ray.direction.sqrMagnitude() == 0.f) return false;
    // Starting at 0 rejects a box behind the origin, since its tmax turns negative.
    float tmin = 0.f;
    float tmax = std::numeric_limits<float>::infinity();
    Vector3 lo = min(), hi = max();
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        // Parallel to these two faces, dividing could give infinity or NaN; the ray can only hit
        // if its origin lies between them.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[i] || o > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o) / d;
        float t2 = (hi[i] - o) / d;
        // With faces at 2 and 4, origin 6 and d -1, t1 is 4 and t2 is 2, so the entry must be
        // swapped into t1.
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) tmin = t1;
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return false;
    }
    distance = tmin;
    return true;
}

}  // namespace eng

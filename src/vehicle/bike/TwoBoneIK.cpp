#include "vehicle/bike/TwoBoneIK.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

using eng::Quaternion;
using eng::Vector3;

namespace {

constexpr float kTiny = 1e-5f;

// A unit vector at right angles to dir, for a straight limb with no usable hint.
Vector3 AnyPerpendicular(const Vector3& dir) {
    Vector3 p = Vector3::Cross(dir, Vector3::right());
    if (p.sqrMagnitude() < kTiny) p = Vector3::Cross(dir, Vector3::forward());
    return p.normalized();
}

}  // namespace

bool TwoBoneIK::Solve(eng::Transform& upper, eng::Transform& lower, eng::Transform& end,
                      const Vector3& target, const Vector3& hint) {
    const Vector3 a = upper.position();
    const Vector3 b = lower.position();
    const Vector3 c = end.position();
    const float l1 = (b - a).magnitude();
    const float l2 = (c - b).magnitude();
    const Vector3 toTarget = target - a;
    const float reach = toTarget.magnitude();
    if (l1 < kTiny || l2 < kTiny || reach < kTiny || !std::isfinite(reach)) return false;

    const Vector3 dir = toTarget / reach;
    // Keep the triangle valid: never fully straight (the bend plane would be
    // lost) and never folded tighter than the bones allow.
    const float minReach = eng::Mathf::Abs(l1 - l2) + 1e-4f;
    const float maxReach = l1 + l2 - 1e-4f;
    const float d = eng::Mathf::Clamp(reach, minReach, eng::Mathf::Max(minReach, maxReach));

    // The bend direction: the hint (else the current middle joint) seen at
    // right angles to the limb.
    auto perpendicular = [&dir](const Vector3& v) { return v - dir * Vector3::Dot(v, dir); };
    Vector3 bend = perpendicular(hint - a);
    if (bend.sqrMagnitude() < kTiny) bend = perpendicular(b - a);
    bend = bend.sqrMagnitude() < kTiny ? AnyPerpendicular(dir) : bend.normalized();

    const float cosA = eng::Mathf::Clamp((l1 * l1 + d * d - l2 * l2) / (2.0f * l1 * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(eng::Mathf::Max(0.0f, 1.0f - cosA * cosA));
    const Vector3 middle = a + dir * (l1 * cosA) + bend * (l1 * sinA);

    upper.SetRotation(Quaternion::FromToRotation(b - a, middle - a) * upper.rotation());
    const Vector3 newMiddle = lower.position();
    const Vector3 newEnd = end.position();
    const Vector3 goal = a + dir * d;
    lower.SetRotation(Quaternion::FromToRotation(newEnd - newMiddle, goal - newMiddle) * lower.rotation());
    return true;
}

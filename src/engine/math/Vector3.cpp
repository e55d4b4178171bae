/*
 * Implements interpolation, angles, projections and smoothed motion for 3D vectors. The clamped
 * interpolations limit t and forward to their unclamped forms, and Slerp falls back to linear
 * blending where directions are undefined or nearly equal. The functions keep no state of their
 * own; SmoothDamp carries its velocity between calls through the caller's reference.
 */
#include "engine/math/Vector3.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

float Clamp01(float t) { return t < 0.f ? 0.f : (t > 1.f ? 1.f : t); }
}  // namespace

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
    Vector3 d = target - current;
    float sq = d.sqrMagnitude();
    // Comparing squares saves a root, but squaring hides the sign, hence the separate check: a
    // negative step moves away from the target.
    if (sq == 0.f || (maxDistanceDelta >= 0.f && sq <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    // Computed in double: acos near 1 loses most of a float's precision,
    // which would make small angles read as 0.02 degrees or so.
    double fx = from.x, fy = from.y, fz = from.z, tx = to.x, ty = to.y, tz = to.z;
    double denom = std::sqrt((fx * fx + fy * fy + fz * fz) * (tx * tx + ty * ty + tz * tz));
    if (denom < 1e-15) return 0.f;
    // Rounding can take the cosine of parallel vectors past 1, where acos returns NaN.
    double dot = std::clamp((fx * tx + fy * ty + fz * tz) / denom, -1.0, 1.0);
    return static_cast<float>(std::acos(dot) * 57.29577951308232);
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float unsignedAngle = Angle(from, to);
    // Only the sign is used, so the axis length is irrelevant; a zero result counts as positive.
    float s = Dot(axis, Cross(from, to));
    return s < 0.f ? -unsignedAngle : unsignedAngle;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sq = onNormal.sqrMagnitude();
    if (sq < 1e-15f) return zero();
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) gives
    // 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    // Unlike Project, this does not divide by the squared length, so inNormal must be a unit
    // vector.
    return inDirection - inNormal * (2.f * Dot(inNormal, inDirection));
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    if (maxLength < 0.f) maxLength = 0.f;
    float sq = v.sqrMagnitude();
    if (sq <= maxLength * maxLength) return v;
    return v / std::sqrt(sq) * maxLength;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float ma = a.magnitude();
    float mb = b.magnitude();
    if (ma < 1e-6f || mb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 da = a / ma;
    Vector3 db = b / mb;
    // Length and direction are blended separately: lengths 2 and 4 give 3 at t = 0.5, whatever the
    // angle.
    float length = ma + (mb - ma) * t;
    float dot = std::clamp(Dot(da, db), -1.f, 1.f);
    if (dot > 0.9999f) return LerpUnclamped(da, db, t).normalized() * length;

    Vector3 axis;
    float angle;
    if (dot < -0.9999f) {
        // Opposite directions: any perpendicular axis is a shortest arc.
        // Prefer turning about up so horizontal vectors stay horizontal.
        axis = Cross(da, Vector3::up());
        if (axis.sqrMagnitude() < 1e-6f) axis = Cross(da, Vector3::right());
        axis.Normalize();
        angle = 3.14159265358979f;
    } else {
        axis = Cross(da, db).normalized();
        angle = std::acos(dot);
    }
    // Rodrigues' rotation of da about axis (axis is perpendicular to da).
    float th = angle * t;
    Vector3 dir = da * std::cos(th) + Cross(axis, da) * std::sin(th);
    return dir * length;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& targetIn,
                            Vector3& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) for a critically damped spring; at x = 1 it gives 0.3683 against
    // 0.3679.
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector3 change = current - targetIn;
    const Vector3 originalTo = targetIn;
    float maxChange = maxSpeed * smoothTime;
    float sq = change.sqrMagnitude();
    // Capping the gap limits the speed: maxSpeed 10 with smoothTime 0.3 chases a point at most 3
    // units away. The real target stays in originalTo for the overshoot test.
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    Vector3 target = current - change;

    Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    // temp must be computed from the old velocity before this line overwrites it, as the output
    // below uses it too.
    currentVelocity = (currentVelocity - temp * omega) * e;
    Vector3 output = target + (change + temp) * e;

    // Overshoot guard: never pass the target; stop there.
    if (Dot(originalTo - current, output - originalTo) > 0.f) {
        output = originalTo;
        currentVelocity = zero();
    }
    return output;
}

}  // namespace eng

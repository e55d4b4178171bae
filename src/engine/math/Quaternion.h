// A rotation as a unit quaternion (x, y, z, w).
//
// Conventions: angles in degrees; a positive angle about an axis turns
// clockwise when looking along the axis (left-handed frame), so rotating
// forward by +90 about up gives right. Euler angles are applied z first,
// then x, then y: Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right)
// * AngleAxis(z, forward). a * b applies b first, then a.
//
// Equality compares rotations: q and -q are the same rotation and compare
// equal (|dot| > 1 - 1e-6).
#pragma once

#include "engine/math/Vector3.h"

namespace eng {

struct Quaternion {
    float x = 0.f, y = 0.f, z = 0.f, w = 1.f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Hamilton product: the result applies rhs first, then lhs.
    Quaternion operator*(const Quaternion& rhs) const;
    // Rotates a vector.
    Vector3 operator*(const Vector3& v) const;
    bool operator==(const Quaternion& o) const;
    bool operator!=(const Quaternion& o) const { return !(*this == o); }

    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // A zero axis gives identity.
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    // Forward axis along forward, up axis as close to upwards as possible.
    // A zero forward gives identity; an up parallel to forward falls back to
    // the shortest turn from +z to forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    // Shortest rotation turning fromDirection onto toDirection.
    static Quaternion FromToRotation(const Vector3& fromDirection, const Vector3& toDirection);
    static Quaternion Inverse(const Quaternion& q);
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees (0..180) between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc; t clamped.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta, never past to.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                    float maxDegreesDelta);

    // Euler angles (degrees, z-x-y order) with each component in [0, 360).
    // At x = +-90 (gimbal lock) z reads back as 0 and y carries the turn.
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees) { *this = Euler(degrees); }
    // Unit length; a zero quaternion gives identity.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
    // Angle in degrees (0..180 for the shorter way; 0..360 as stored) and a
    // unit axis; identity gives angle 0 and axis +x.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
};

}  // namespace eng

// A 4D vector: homogeneous coordinates for the matrix code and packed
// shader parameters.
#pragma once

#include <cmath>

#include "engine/math/Vector3.h"

namespace eng {

struct Vector4 {
    float x = 0.f, y = 0.f, z = 0.f, w = 0.f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Appends w_ to a Vector3. In homogeneous coordinates a point takes w = 1, so a matrix's
    // translation applies to it, and a direction takes w = 0, which cancels the translation.
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), not the projected point (1, 2,
    // 3). A caller that needs the perspective divide has to do it itself.
    constexpr Vector3 xyz() const { return {x, y, z}; }

    // Index 0..3 = x, y, z, w; out-of-range indices use w.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }

    // Approximate, like Vector3: squared distance below 1e-10.
    bool operator==(const Vector4& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(const Vector4& o) const { return !(*this == o); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // w counts towards the length, so (0, 0, 3, 4) has magnitude 5 and becomes (0, 0, 0.6, 0.8).
    // At 1e-5 or below the result is zero, which avoids dividing by a vanishing length.
    Vector4 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        // Clamps t to 0..1, so t = 1.5 acts as 1. NaN fails both tests and carries through to the
        // result.
        t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
        return a + (b - a) * t;
    }
};

inline constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }

}  // namespace eng

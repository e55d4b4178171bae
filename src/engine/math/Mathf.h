// Scalar helpers for gameplay code: angles in degrees where the name says
// so, clamped interpolation by default, and every time-dependent helper
// taking its delta time explicitly (the math library knows nothing of the
// engine clock). Trigonometry takes radians, like <cmath>.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace eng {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.f;
    static constexpr float Rad2Deg = 180.f / PI;
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float v) { return std::fabs(v); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    // Sign(0) is 1, so a resting value counts as moving forward.
    static float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    // An empty list gives 0.
    static float Min(std::initializer_list<float> v) { return v.size() ? std::min(v) : 0.f; }
    static float Max(std::initializer_list<float> v) { return v.size() ? std::max(v) : 0.f; }
    static int Min(std::initializer_list<int> v) { return v.size() ? std::min(v) : 0; }
    static int Max(std::initializer_list<int> v) { return v.size() ? std::max(v) : 0; }
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }

    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v) {
        return a != b ? Clamp01((v - a) / (b - a)) : 0.f;
    }
    // Wraps t into [0, length]; a zero or negative length gives 0 rather
    // than the NaN a division by it would produce.
    static float Repeat(float t, float length) {
        if (!(length > 0.f)) return 0.f;
        return Clamp(t - std::floor(t / length) * length, 0.f, length);
    }
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.f);
        return length - Abs(t - length);
    }
    // Shortest signed difference between two angles, in [-180, 180].
    static float DeltaAngle(float current, float target) {
        float d = Repeat(target - current, 360.f);
        if (d > 180.f) d -= 360.f;
        return d;
    }
    static float LerpAngle(float a, float b, float t) {
        float d = Repeat(b - a, 360.f);
        if (d > 180.f) d -= 360.f;
        return a + d * Clamp01(t);
    }
    static float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float d = DeltaAngle(current, target);
        if (-maxDelta < d && d < maxDelta) return target;
        return MoveTowards(current, current + d, maxDelta);
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.f * t * t * t + 3.f * t * t;
        return to * t + from * (1.f - t);
    }
    // Critically damped spring towards target (the usual game-programming
    // approximation), never overshooting the target.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
        smoothTime = Max(0.0001f, smoothTime);
        float omega = 2.f / smoothTime;
        float x = omega * deltaTime;
        float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = current - target;
        float originalTo = target;
        float maxChange = maxSpeed * smoothTime;
        change = Clamp(change, -maxChange, maxChange);
        target = current - change;
        float temp = (currentVelocity + omega * change) * deltaTime;
        currentVelocity = (currentVelocity - omega * temp) * e;
        float output = target + (change + temp) * e;
        if ((originalTo - current > 0.f) == (output > originalTo)) {
            output = originalTo;
            currentVelocity = 0.f;
        }
        return output;
    }
    static float SmoothDampAngle(float current, float target, float& currentVelocity,
                                 float smoothTime, float maxSpeed, float deltaTime) {
        target = current + DeltaAngle(current, target);
        return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
    }
    static bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.f);
    }

    static float Sqrt(float v) { return std::sqrt(v); }
    static float Pow(float v, float p) { return std::pow(v, p); }
    static float Exp(float v) { return std::exp(v); }
    static float Log(float v) { return std::log(v); }
    static float Log10(float v) { return std::log10(v); }
    static float Sin(float r) { return std::sin(r); }
    static float Cos(float r) { return std::cos(r); }
    static float Tan(float r) { return std::tan(r); }
    static float Asin(float v) { return std::asin(v); }
    static float Acos(float v) { return std::acos(v); }
    static float Atan(float v) { return std::atan(v); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    // Round rounds halves to even (2.5 -> 2, banker's rounding); text
    // formatting rounds halves away from zero instead (see platform/Format.h).
    static float Round(float v) { return std::nearbyint(v); }
    // The *ToInt helpers saturate at the int range and map NaN to 0: a cast
    // of an out-of-range float is undefined behaviour.
    static int RoundToInt(float v) { return ToIntSaturated(std::nearbyint(v)); }
    static int FloorToInt(float v) { return ToIntSaturated(std::floor(v)); }
    static int CeilToInt(float v) { return ToIntSaturated(std::ceil(v)); }

private:
    static int ToIntSaturated(float v) {
        if (std::isnan(v)) return 0;
        if (v >= 2147483648.f) return std::numeric_limits<int>::max();
        if (v <= -2147483648.f) return std::numeric_limits<int>::min();
        return static_cast<int>(v);
    }
};

}  // namespace eng

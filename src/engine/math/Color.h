// An RGBA colour with float components, usually 0..1.
// Equality is exact; arithmetic is component-wise and does not clamp
// (HDR values above 1 are allowed), Lerp clamps t.
#pragma once

#include <cmath>

namespace eng {

// A default Color is opaque black, whereas clear() has zero alpha. The operators treat alpha like
// the other components, so scaling by 0.5 also halves the opacity; follow with WithAlpha where
// alpha must stay as it was.
struct Color {
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

    bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Component-wise modulation (tinting).
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }

    // Same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Perceived brightness (Rec. 601 weights).
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, t < 0.f ? 0.f : (t > 1.f ? 1.f : t));
    }

    // Hue, saturation and value all in 0..1 (hue wraps); alpha is 1.
    static Color HSVToRGB(float h, float s, float v) {
        if (!std::isfinite(h)) h = 0.f;
        // Keeps only the fractional part, so -0.25 becomes 0.75 and 1.25 becomes 0.25.
        h = h - std::floor(h);
        float h6 = h * 6.f;
        // A tiny negative hue can round up to exactly 1 in the wrap above, making h6 equal 6; the
        // modulo sends it back to sector 0, which is red.
        int sector = static_cast<int>(h6) % 6;
        float f = h6 - std::floor(h6);
        // p is the lowest component, q falls and t rises across a sector. Hue 0.5 with s and v at
        // 1 gives sector 3 and f 0, so p is 0, q is 1 and the result is (0, 1, 1).
        float p = v * (1.f - s), q = v * (1.f - s * f), t = v * (1.f - s * (1.f - f));
        switch (sector) {
            case 0: return {v, t, p};
            case 1: return {q, v, p};
            case 2: return {p, v, t};
            case 3: return {p, q, v};
            case 4: return {t, p, v};
            default: return {v, p, q};
        }
    }
    // Inverse of HSVToRGB for colours in 0..1; alpha is ignored.
    static void RGBToHSV(const Color& c, float& h, float& s, float& v) {
        float mx = std::fmax(c.r, std::fmax(c.g, c.b));
        float mn = std::fmin(c.r, std::fmin(c.g, c.b));
        float d = mx - mn;
        v = mx;
        // Black would otherwise divide zero by zero.
        s = mx > 0.f ? d / mx : 0.f;
        // Greys have no hue, and d is the divisor below, so they report hue 0.
        if (d <= 0.f) {
            h = 0.f;
            return;
        }
        if (mx == c.r) h = (c.g - c.b) / d;
        else if (mx == c.g) h = 2.f + (c.b - c.r) / d;
        else h = 4.f + (c.r - c.g) / d;
        h /= 6.f;
        // Reds leaning towards blue come out negative: (1, 0, 0.5) gives -0.5, then about -0.083
        // after the division, and wraps to about 0.917.
        if (h < 0.f) h += 1.f;
    }
};

inline constexpr Color operator*(float s, const Color& c) { return c * s; }

}  // namespace eng

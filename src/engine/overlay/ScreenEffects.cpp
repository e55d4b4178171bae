/*
 * Turns the effect settings into overlay lines and triangles, working the whole picture out afresh
 * on each call from the settings, the canvas size and, for the streaks, the time. The settings sit
 * in one static State that the accessors hand out by reference, so callers edit them in place.
 * DrawAll reads that state and draws the cracks over the streaks. Variation comes from a hash
 * sequence whose state is passed by reference, so the order of the random draws is part of the
 * pattern.
 */
#include "engine/overlay/ScreenEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/overlay/OverlayCanvas.h"

namespace eng {

namespace {

struct State {
    ScreenEffects::SpeedLines speed;
    ScreenEffects::BrokenScreen broken;
};

// Built on the first call, so code that runs during static initialisation can use it too.
State& S() {
    static State state;
    return state;
}

// A small deterministic hash: the patterns must not depend on the game's
// random stream, or drawing would change what the game rolls.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Steps the state, then keeps its top 24 bits. A float holds those exactly, so the result runs
// from 0 to 16777215 / 16777216 and never reaches 1.
float Rand01(uint32_t& state) {
    state = Hash(state + 0x9e3779b9U);
    return static_cast<float>(state >> 8) * (1.f / 16777216.f);
}

float Rand(uint32_t& state, float lo, float hi) { return lo + (hi - lo) * Rand01(state); }

Vector2 Polar(Vector2 centre, float angle, float radius) {
    return {centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius};
}

}  // namespace

ScreenEffects::SpeedLines& ScreenEffects::speedLines() { return S().speed; }
ScreenEffects::BrokenScreen& ScreenEffects::brokenScreen() { return S().broken; }

void ScreenEffects::SetSpeedLines(bool on) { S().speed.enabled = on; }

void ScreenEffects::SetBrokenScreen(bool on) {
    BrokenScreen& b = S().broken;
    // Switching on while already on keeps the pattern on screen. The | 1 keeps the seed from
    // becoming 0, which Hash maps to itself.
    if (on && !b.enabled) b.seed = Hash(b.seed) | 1U;
    b.enabled = on;
}

// Assigns in place, so references from the accessors stay valid. The crack seed returns to its
// default too, so the sequence of patterns starts over.
void ScreenEffects::ResetState() { S() = State{}; }

void ScreenEffects::DrawAll(OverlayCanvas& canvas, float timeSeconds) {
    const State& s = S();
    if (s.speed.enabled) DrawSpeedLines(canvas, s.speed, timeSeconds);
    if (s.broken.enabled) DrawBrokenScreen(canvas, s.broken);
}

void ScreenEffects::DrawSpeedLines(OverlayCanvas& canvas, const SpeedLines& s, float timeSeconds) {
    // NaN or infinity counts as 0 and draws nothing. Otherwise intensity scales the streak count:
    // 56 at 0.5 gives 28.
    const float intensity = Mathf::Clamp01(std::isfinite(s.intensity) ? s.intensity : 0.f);
    const int count = static_cast<int>(std::lround(static_cast<float>(std::clamp(s.count, 0, 512)) * intensity));
    if (count <= 0 || s.color.a <= 0.f) return;
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    const Vector2 centre(w * 0.5f, h * 0.5f);
    // Distance from the centre to a corner, about 1101 pixels at 1920 x 1080; the streak positions
    // and lengths are fractions of it.
    const float outer = 0.5f * std::sqrt(w * w + h * h);
    // Keeps the division below away from zero; a NaN fails the comparison and takes the minimum as
    // well.
    const float cycle = s.cycleSeconds > 0.01f ? s.cycleSeconds : 0.01f;
    const double t = std::isfinite(timeSeconds) ? static_cast<double>(timeSeconds) : 0.0;

    canvas.SetBlend(OverlayBlend::Alpha);
    for (int i = 0; i < count; ++i) {
        // Each streak runs its own cycle, offset so they do not pulse together;
        // every cycle it comes in at a fresh angle.
        uint32_t seed = Hash(static_cast<uint32_t>(i) * 7919U + 17U);
        const float offset = Rand01(seed);
        const double phaseTime = t / cycle + offset;
        // A phaseTime of 2.75 is cycle 2 at phase 0.75. The step through int64_t matters for
        // negative times, as converting a negative double straight to unsigned is undefined.
        const auto cycleIndex = static_cast<uint32_t>(static_cast<int64_t>(std::floor(phaseTime)));
        const float phase = static_cast<float>(phaseTime - std::floor(phaseTime));
        // Depends only on the streak and its cycle, so angle, length and width hold still from
        // frame to frame while the phase advances.
        uint32_t r = Hash(seed ^ (cycleIndex * 2654435761U));
        const float angle = Rand01(r) * 2.f * Mathf::PI;
        const float length = outer * Rand(r, 0.18f, 0.42f) * (0.6f + 0.4f * intensity);
        const float width = Rand(r, 1.5f, 4.f) * std::max(1.f, h / 720.f);
        // From beyond the edge in towards the centre, never reaching the
        // middle third where the rider is.
        const float head = outer * (1.05f - 0.55f * phase);
        const float tail = head + length;
        // Zero at both ends of the cycle, so the jump to a new angle happens while the streak is
        // invisible; the peak comes at phase 0.5, with the head at 0.775 of outer.
        const float fade = std::sin(phase * Mathf::PI);  // in and out over the cycle
        Color strong = s.color;
        strong.a *= fade * (0.5f + 0.5f * intensity);
        Color faint = strong;
        faint.a = 0.f;
        canvas.DrawTaperedLine(Polar(centre, angle, tail), Polar(centre, angle, head), width, 0.f, strong, faint);
    }
}

// All draws come from r in a fixed sequence, so adding, removing or moving a Rand call changes
// everything drawn after it.
void ScreenEffects::DrawBrokenScreen(OverlayCanvas& canvas, const BrokenScreen& b) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    const float scale = std::min(w, h);
    const Vector2 impact(Mathf::Clamp01(b.impact.x) * w, Mathf::Clamp01(b.impact.y) * h);
    const float reach = std::sqrt(w * w + h * h);
    // One pixel at least; 3 pixels when the shorter side is 1080.
    const float lineWidth = std::max(1.f, scale / 360.f);
    const int cracks = std::clamp(b.cracks, 3, 40);
    uint32_t r = Hash(b.seed);

    canvas.SetBlend(OverlayBlend::Alpha);
    // A milky splinter zone around the impact.
    for (int i = 0; i < 18; ++i) {
        const float a0 = Rand(r, 0.f, 2.f * Mathf::PI), a1 = a0 + Rand(r, 0.2f, 0.7f);
        const float rad = scale * Rand(r, 0.03f, 0.09f);
        Color shard = b.glintColor;
        shard.a *= Rand(r, 0.15f, 0.4f);
        canvas.DrawTriangle(impact, Polar(impact, a0, rad), Polar(impact, a1, rad * Rand(r, 0.6f, 1.1f)), shard);
    }

    // Main cracks: jagged polylines from the impact outwards. Their points
    // at three radii are kept to join neighbours with ring cracks.
    constexpr int kRings = 3;
    // Must not be less than the upper clamp of cracks, because c indexes ringPoints directly.
    constexpr int kMaxCracks = 40;
    Vector2 ringPoints[kRings][kMaxCracks];
    const float ringRadius[kRings] = {0.12f * scale, 0.26f * scale, 0.45f * scale};
    const float step = 2.f * Mathf::PI / static_cast<float>(cracks);
    for (int c = 0; c < cracks; ++c) {
        // Jitter stays within 0.35 of a step, so neighbouring cracks start at least 0.3 of a step
        // apart: with 13 cracks, about 8 of 28 degrees.
        float angle = step * static_cast<float>(c) + Rand(r, -0.35f, 0.35f) * step;
        const float length = reach * Rand(r, 0.35f, 0.9f);
        Vector2 p = impact;
        float travelled = 0.f;
        int ring = 0;
        while (travelled < length) {
            const float seg = scale * Rand(r, 0.04f, 0.09f);
            angle += Rand(r, -0.22f, 0.22f);
            const Vector2 q = Polar(p, angle, seg);
            // Falls from 1 at the impact towards 0.4 at the end, which takes the crack from 2 to
            // about 1.4 line widths.
            const float taper = 1.f - 0.6f * (travelled / length);
            canvas.DrawLine(p, q, lineWidth * (1.f + taper), b.crackColor);
            // A glint beside the crack: cracked glass catches light.
            const Vector2 glintOffset(lineWidth, lineWidth);
            canvas.DrawLine(p + glintOffset, q + glintOffset, lineWidth * 0.6f, b.glintColor);
            // Counts length along the jagged path, not distance from the impact. A ring takes the
            // first joint that reaches its radius: for 0.12 of scale, joints at 0.07 and 0.14 give
            // the second.
            travelled += seg;
            while (ring < kRings && travelled >= ringRadius[ring]) ringPoints[ring++][c] = q;
            // Now and then a short branch.
            if (Rand01(r) < 0.18f) {
                const float branchAngle = angle + (Rand01(r) < 0.5f ? -1.f : 1.f) * Rand(r, 0.4f, 0.9f);
                const Vector2 tip = Polar(q, branchAngle, seg * Rand(r, 0.8f, 2.f));
                canvas.DrawLine(q, tip, lineWidth * 0.8f, b.crackColor);
            }
            p = q;
        }
        for (; ring < kRings; ++ring) ringPoints[ring][c] = p;
    }
    // Ring cracks between neighbouring main cracks, with gaps.
    for (int ring = 0; ring < kRings; ++ring) {
        for (int c = 0; c < cracks; ++c) {
            if (Rand01(r) < 0.3f) continue;
            // The modulo closes the ring by joining the last crack to the first.
            const Vector2 a = ringPoints[ring][c], bEnd = ringPoints[ring][(c + 1) % cracks];
            // Shifts the midpoint by up to 0.015 of scale on each axis, so the two halves meet at
            // a slight kink.
            const Vector2 mid = (a + bEnd) * 0.5f + Vector2(Rand(r, -1.f, 1.f), Rand(r, -1.f, 1.f)) * (scale * 0.015f);
            canvas.DrawLine(a, mid, lineWidth, b.crackColor);
            canvas.DrawLine(mid, bEnd, lineWidth, b.crackColor);
        }
    }
}

namespace {
// Restored by Runtime::Reset, as at start-up.
const ResetRegistration kReset{"screen effects", [] { ScreenEffects::ResetState(); }};
}  // namespace

}  // namespace eng

/*
 * Implements the building blocks that sound recipes chain together: oscillators and noise fill
 * sample buffers, then filters, level changes and fades rework them in place. Oscillators keep no
 * phase, so the caller advances it. The loop filters make a first pass only to settle their state
 * and write on the second. Randomness comes from the caller's generator, so the order of calls
 * decides the samples.
 */
#include "content/sounds/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content::synth {

namespace {

constexpr int kTableSize = 4096;

// Built on first use. The extra last entry repeats the start of the cycle, so interpolation can
// read one past any index without wrapping.
const std::array<float, kTableSize + 1>& SineTable() {
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kTableSize));
        return t;
    }();
    return table;
}

// Correction for a step at phase 0, running from 0 to +1 just before it and from -1 back to 0 just
// after. Saw subtracts it, so at the wrap both 1 - 1 and -1 + 1 give 0.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

}  // namespace

// Rounds to the nearest frame, and negative times give 0: 0.5 s at 22050 is 11025.
size_t Frames(float seconds, int rate) {
    return static_cast<size_t>(std::max(0.0, std::round(static_cast<double>(seconds) * rate)));
}

float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float Sine(float phase) {
    const auto& table = SineTable();
    float p = phase - std::floor(phase);
    const float x = p * kTableSize;
    int i = static_cast<int>(x);
    // A tiny negative phase can round p up to exactly 1, making i 4096; the clamp keeps i + 1
    // inside the table and frac becomes 1.
    if (i >= kTableSize) i = kTableSize - 1;
    const float frac = x - static_cast<float>(i);
    return table[static_cast<size_t>(i)] + (table[static_cast<size_t>(i) + 1] - table[static_cast<size_t>(i)]) * frac;
}

float Saw(float phase, float dt) { return 2.0f * phase - 1.0f - PolyBlep(phase, dt); }

float Pulse(float phase, float dt, float duty) {
    float v = phase < duty ? 1.0f : -1.0f;
    v += PolyBlep(phase, dt);
    // The falling edge sits at duty, so the phase is measured from there and wrapped to reuse the
    // same correction with the opposite sign.
    float shifted = phase - duty;
    if (shifted < 0.0f) shifted += 1.0f;
    v -= PolyBlep(shifted, dt);
    return v;
}

Mono WhiteNoise(size_t frames, Rng& rng) {
    Mono s(frames);
    for (float& v : s) v = rng.Bipolar();
    return s;
}

Biquad Biquad::From(float b0, float b1, float b2, float a0, float a1, float a2) {
    Biquad f;
    f.b0_ = b0 / a0;
    f.b1_ = b1 / a0;
    f.b2_ = b2 / a0;
    f.a1_ = a1 / a0;
    f.a2_ = a2 / a0;
    return f;
}

Biquad Biquad::Lowpass(float hz, float q, int rate) {
    // The cap keeps w below pi; beyond it sin(w) and alpha would turn negative and the filter
    // would be unstable. At 22050 the limit is 9922.5 Hz.
    const float w = kTwoPi * std::min(hz, 0.45f * static_cast<float>(rate)) / static_cast<float>(rate);
    const float alpha = std::sin(w) / (2.0f * q), c = std::cos(w);
    return From((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::Highpass(float hz, float q, int rate) {
    const float w = kTwoPi * std::min(hz, 0.45f * static_cast<float>(rate)) / static_cast<float>(rate);
    const float alpha = std::sin(w) / (2.0f * q), c = std::cos(w);
    return From((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::Bandpass(float hz, float q, int rate) {
    const float w = kTwoPi * std::min(hz, 0.45f * static_cast<float>(rate)) / static_cast<float>(rate);
    const float alpha = std::sin(w) / (2.0f * q), c = std::cos(w);
    return From(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::Retune(const Biquad& other) {
    b0_ = other.b0_;
    b1_ = other.b1_;
    b2_ = other.b2_;
    a1_ = other.a1_;
    a2_ = other.a2_;
}

float OnePoleCoefficient(float hz, int rate) {
    return 1.0f - std::exp(-kTwoPi * hz / static_cast<float>(rate));
}

void Filter(Mono& s, Biquad f) {
    for (float& v : s) v = f.Process(v);
}

void FilterLoop(Mono& s, Biquad f) {
    // This pass discards its output and leaves the samples untouched; it only brings f to the
    // state it has at the loop's end.
    for (float v : s) f.Process(v);
    for (float& v : s) v = f.Process(v);
}

void LowpassLoop(Mono& s, float hz, int rate) {
    const float a = OnePoleCoefficient(hz, rate);
    float y = 0.0f;
    for (int pass = 0; pass < 2; ++pass) {
        for (float& v : s) {
            y += (v - y) * a;
            if (pass == 1) v = y;
        }
    }
}

void HighpassLoop(Mono& s, float hz, int rate) {
    const float a = OnePoleCoefficient(hz, rate);
    float low = 0.0f;
    for (int pass = 0; pass < 2; ++pass) {
        for (float& v : s) {
            low += (v - low) * a;
            // What remains after removing the smoothed signal is the high part.
            if (pass == 1) v -= low;
        }
    }
}

float Peak(const Mono& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

void Normalise(Mono& s, float peak) {
    const float p = Peak(s);
    // Avoids dividing by zero on silent or empty buffers.
    if (p <= 0.0f) return;
    const float g = peak / p;
    for (float& v : s) v *= g;
}

void SoftClip(Mono& s, float drive) {
    // Drive must not be 0, or this divides by zero.
    const float norm = 1.0f / Saturate(drive);
    for (float& v : s) v = Saturate(drive * v) * norm;
}

Wavetable::Wavetable(std::initializer_list<float> harmonics) : table_(kSize + 1, 0.0f) {
    int k = 1;
    for (float level : harmonics) {
        for (size_t i = 0; i <= kSize; ++i)
            table_[i] += level * Sine(static_cast<float>(k) * static_cast<float>(i) / static_cast<float>(kSize));
        ++k;
    }
}

void FadeIn(Mono& s, size_t frames) {
    // Clamping stops short buffers being overrun; with 0 frames the loop, and its division, never
    // runs.
    frames = std::min(frames, s.size());
    for (size_t i = 0; i < frames; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(frames);
        s[i] *= 0.5f - 0.5f * std::cos(kPi * x);
    }
}

void FadeOut(Mono& s, size_t frames) {
    frames = std::min(frames, s.size());
    const size_t n = s.size();
    for (size_t i = 0; i < frames; ++i) {
        // i counts back from the last sample, which lands on 0.
        const float x = static_cast<float>(i) / static_cast<float>(frames);
        s[n - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * x);
    }
}

std::vector<float> Interleave(const Mono& left, const Mono& right) {
    // The longer channel is cut to the shorter.
    const size_t n = std::min(left.size(), right.size());
    std::vector<float> out(2 * n);
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    return out;
}

}  // namespace content::synth

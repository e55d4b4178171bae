// The small synthesiser the game's sounds are made with: a repeatable noise
// source, band-limited oscillators, filters and envelopes over plain sample
// buffers.
//
// Loops are the point of most of these sounds, so the filters come in two
// forms: one that starts from rest (for one-shots) and one that runs the
// buffer round twice and keeps the second pass, so the filter's state at the
// end flows into the start and the loop has no seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace content::synth {

inline constexpr float kTwoPi = 6.28318530717958647692f;
inline constexpr float kPi = 3.14159265358979323846f;

using Mono = std::vector<float>;

// A small xorshift generator: the same seed gives the same sounds on every
// run and every machine.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    uint32_t NextU32() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float Bipolar() { return 2.0f * Unit() - 1.0f; }
    // Uniform integer in [lo, hi); lo when the range is empty.
    int Range(int lo, int hi) {
        return hi > lo ? lo + static_cast<int>(NextU32() % static_cast<uint32_t>(hi - lo)) : lo;
    }

private:
    uint32_t state_;
};

size_t Frames(float seconds, int rate);
float MidiHz(float note);

// sin(2 pi phase) from a table; phase in cycles, any value.
float Sine(float phase);
// Band-limited sawtooth and pulse (PolyBLEP); phase in [0, 1), dt = f / rate.
float Saw(float phase, float dt);
float Pulse(float phase, float dt, float duty);

Mono WhiteNoise(size_t frames, Rng& rng);

// Second-order sections (the usual cookbook forms) on a running sample.
class Biquad {
public:
    static Biquad Lowpass(float hz, float q, int rate);
    static Biquad Highpass(float hz, float q, int rate);
    // Unity gain at the centre.
    static Biquad Bandpass(float hz, float q, int rate);
    float Process(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }
    // Keeps the state, changes the response (for sweeps).
    void Retune(const Biquad& other);

private:
    Biquad() = default;
    // From the cookbook's six coefficients, normalised by a0.
    static Biquad From(float b0, float b1, float b2, float a0, float a1, float a2);

    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole smoothing coefficient for a cut-off frequency.
float OnePoleCoefficient(float hz, int rate);

// Filters a buffer in place, from rest.
void Filter(Mono& s, Biquad f);
// Filters a loop in place: the buffer runs round twice, the second pass is kept.
void FilterLoop(Mono& s, Biquad f);
void LowpassLoop(Mono& s, float hz, int rate);
void HighpassLoop(Mono& s, float hz, int rate);

float Peak(const Mono& s);
// Scales to the given peak (a silent buffer stays silent).
void Normalise(Mono& s, float peak);
// Saturation (see Saturate), keeping a peak of 1 at 1.
void SoftClip(Mono& s, float drive);
// Raised-cosine fades over the first / last frames, so one-shots start and
// end at rest.
void FadeIn(Mono& s, size_t frames);
void FadeOut(Mono& s, size_t frames);

// Adds `value` at position (start + i) of a loop buffer, wrapping round:
// tails that run past the end sound at its start. start and i are each
// within the buffer.
inline void AddWrapped(Mono& s, size_t start, size_t i, float value) {
    size_t k = start + i;
    if (k >= s.size()) k -= s.size();
    s[k] += value;
}

// A smooth saturation close to tanh (a Pade form, exact at 0 and levelling
// off at +-1 from |x| = 3), far cheaper than tanh itself.
inline float Saturate(float x) {
    if (x >= 3.0f) return 1.0f;
    if (x <= -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// One cycle of a waveform from its harmonics' levels, read by phase.
class Wavetable {
public:
    explicit Wavetable(std::initializer_list<float> harmonics);
    // phase in [0, 1).
    float operator()(float phase) const {
        const float x = phase * kSize;
        size_t i = static_cast<size_t>(x);
        if (i >= kSize) i = kSize - 1;
        return table_[i] + (table_[i + 1] - table_[i]) * (x - static_cast<float>(i));
    }

private:
    static constexpr size_t kSize = 2048;
    std::vector<float> table_;
};

std::vector<float> Interleave(const Mono& left, const Mono& right);

}  // namespace content::synth

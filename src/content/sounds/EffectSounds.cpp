// The bomb's beep, the near-miss whoosh and the interface sounds.
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "content/sounds/SoundRecipes.h"
#include "content/sounds/Synth.h"
#include "content/sounds/SynthesisedSounds.h"
#include "engine/audio/AudioClip.h"

namespace content::sounds {

using namespace synth;

namespace {

constexpr int kRate = 22050;

float Time(size_t i) { return static_cast<float>(i) / static_cast<float>(kRate); }

std::shared_ptr<eng::AudioClip> MonoClip(std::string_view name, Mono samples) {
    return std::make_shared<eng::AudioClip>(std::string(name), std::move(samples), kRate, 1);
}

// Noise through a band-pass whose centre glides from one frequency to
// another (exponentially), shaped by `envelope(x)` over x = 0..1.
template <typename Envelope>
Mono Sweep(float seconds, float fromHz, float toHz, float q, uint32_t seed, Envelope envelope) {
    Rng rng(seed);
    Mono s = WhiteNoise(Frames(seconds, kRate), rng);
    Biquad f = Biquad::Bandpass(fromHz, q, kRate);
    const float n = static_cast<float>(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const float x = static_cast<float>(i) / n;
        if (i % 32 == 0) f.Retune(Biquad::Bandpass(fromHz * std::pow(toHz / fromHz, x), q, kRate));
        s[i] = f.Process(s[i]) * envelope(x);
    }
    return s;
}

// The bomb: a short, bright beep (the device plays it up to five times a
// second, so it is over in well under a fifth).
Mono Beep() {
    Mono s(Frames(0.09f, kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const float attack = std::min(1.0f, t / 0.002f);
        s[i] = attack * std::exp(-25.0f * t) * (Sine(1760.0f * t) + 0.25f * Sine(3520.0f * t));
    }
    FadeOut(s, Frames(0.015f, kRate));
    Normalise(s, 0.8f);
    return s;
}

// A car passing close: a rush of air that swells and falls in pitch, with
// the buzz of its engine dropping past.
Mono NearMissWhoosh() {
    Mono s = Sweep(0.45f, 2800.0f, 600.0f, 1.5f, 401, [](float x) {
        const float hump = std::sin(kPi * std::pow(x, 0.7f));
        return hump * hump;
    });
    float phase = 0.0f;
    Mono buzz(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(s.size());
        const float hz = 260.0f - 80.0f * x;
        phase += hz / static_cast<float>(kRate);
        phase -= std::floor(phase);
        const float hump = std::sin(kPi * std::pow(x, 0.7f));
        buzz[i] = 0.15f * Saw(phase, hz / static_cast<float>(kRate)) * hump * hump;
    }
    Filter(buzz, Biquad::Lowpass(900.0f, 0.7f, kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] += buzz[i];
    FadeOut(s, Frames(0.02f, kRate));
    Normalise(s, 0.8f);
    return s;
}

Mono ClickSound() {
    Rng rng(402);
    Mono s(Frames(0.05f, kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        s[i] = 0.6f * Sine(1500.0f * t) * std::exp(-90.0f * t) + 0.3f * Sine(3100.0f * t) * std::exp(-150.0f * t) +
               0.3f * rng.Bipolar() * std::exp(-1500.0f * t);
    }
    FadeIn(s, 4);
    FadeOut(s, Frames(0.01f, kRate));
    Normalise(s, 0.7f);
    return s;
}

// The labels sliding in: a short rising whoosh.
Mono SlideWhoosh() {
    Mono s = Sweep(0.32f, 700.0f, 3200.0f, 1.2f, 403, [](float x) {
        const float hump = std::sin(kPi * x);
        return hump * hump;
    });
    Normalise(s, 0.6f);
    return s;
}

// The counting numbers: one tick per loop, about twenty a second. The tick
// starts from 0 and has died away by the end, so the loop joins cleanly.
Mono CountingTick() {
    Mono s(1100);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        s[i] = 0.7f * Sine(2600.0f * t) * std::exp(-140.0f * t) + 0.2f * Sine(5200.0f * t) * std::exp(-220.0f * t);
    }
    Normalise(s, 0.6f);
    return s;
}

}  // namespace

void AddEffectSounds(ClipList& out) {
    using namespace SoundNames;
    out.push_back(MonoClip(BombTimer, Beep()));
    out.push_back(MonoClip(NearMiss, NearMissWhoosh()));
    out.push_back(MonoClip(ButtonClick, ClickSound()));
    out.push_back(MonoClip(LabelSlide, SlideWhoosh()));
    out.push_back(MonoClip(CountingPoints, CountingTick()));
}

}  // namespace content::sounds

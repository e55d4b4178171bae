// Engines, tyres, crashes, horn and siren.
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

// --- engines -----------------------------------------------------------------------

// An engine note. The firing frequency divides the sample rate, so one
// period is a whole number of samples: the period is built once from its
// harmonics and laid end to end for a second (a whole number of cycles).
// Each cycle gets a slightly different level, and each firing a burst of
// exhaust rasp, both repeating with the loop.
struct EngineVoice {
    float hz;
    float tilt;            // harmonic levels fall as 1 / k^tilt
    float formantHz;       // where the exhaust resonance lifts the harmonics
    float formantWidthHz;
    float formantGain;
    float evenGain;        // even harmonics relative to odd ones
    float maxHz;           // highest partial: room for the bike's pitch of up to 3
    float jitter;          // cycle-to-cycle level variation
    float rasp;            // exhaust noise per firing
    float raspHz;
    float rumble;          // steady low noise (tyres, drivetrain)
    float drive;           // saturation
    float peak;
    uint32_t seed;
};

Mono EngineLoop(const EngineVoice& e) {
    const size_t period = static_cast<size_t>(std::lround(static_cast<float>(kRate) / e.hz));
    const size_t cycles = static_cast<size_t>(std::lround(e.hz));
    const size_t n = period * cycles;
    Rng rng(e.seed);

    Mono wave(period, 0.0f);
    for (int k = 1; static_cast<float>(k) * e.hz <= e.maxHz; ++k) {
        const float f = static_cast<float>(k) * e.hz;
        const float d = (f - e.formantHz) / e.formantWidthHz;
        float amp = std::pow(static_cast<float>(k), -e.tilt) * (1.0f + e.formantGain * std::exp(-d * d));
        if (k % 2 == 0) amp *= e.evenGain;
        const float phase = rng.Unit();
        for (size_t i = 0; i < period; ++i) {
            wave[i] += amp * Sine(static_cast<float>(k) * static_cast<float>(i) / static_cast<float>(period) + phase);
        }
    }
    Normalise(wave, 1.0f);

    std::vector<float> level(cycles);
    for (float& l : level) l = 1.0f + e.jitter * rng.Bipolar();

    Mono rasp = WhiteNoise(n, rng);
    LowpassLoop(rasp, e.raspHz, kRate);
    HighpassLoop(rasp, 150.0f, kRate);
    Normalise(rasp, 1.0f);
    Mono rumble = WhiteNoise(n, rng);
    LowpassLoop(rumble, 400.0f, kRate);
    LowpassLoop(rumble, 400.0f, kRate);
    Normalise(rumble, 1.0f);

    Mono s(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t c = i / period;
        const float frac = static_cast<float>(i % period) / static_cast<float>(period);
        const float w = 0.5f - 0.5f * Sine(frac * 0.5f + 0.25f);  // 0 -> 1 across the cycle
        const float g = level[c] * (1.0f - w) + level[(c + 1) % cycles] * w;
        float firing = 0.5f + 0.5f * Sine(frac + 0.25f);  // peaks as the cycle starts
        firing *= firing;
        firing *= firing;
        s[i] = g * (wave[i % period] + e.rasp * firing * rasp[i]) + e.rumble * rumble[i];
    }
    SoftClip(s, e.drive);
    Normalise(s, e.peak);
    return s;
}

// --- crashes -----------------------------------------------------------------------

// Noise bursts that ring a set of body resonances: the sum of the bursts
// goes through each resonance in turn, so it costs one filter per mode.
Mono Ringing(const Mono& excitation, std::initializer_list<float> modesHz, float q) {
    Mono out(excitation.size(), 0.0f);
    float gain = 1.0f;
    for (float hz : modesHz) {
        Biquad f = Biquad::Bandpass(hz, q, kRate);
        for (size_t i = 0; i < excitation.size(); ++i) out[i] += gain * f.Process(excitation[i]);
        gain *= 0.8f;
    }
    return out;
}

// A low thump whose pitch drops as it dies away.
void AddThud(Mono& s, float fromHz, float toHz, float decay, float gain) {
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        phase += (toHz + (fromHz - toHz) * std::exp(-t * 12.0f)) / static_cast<float>(kRate);
        s[i] += gain * Sine(phase) * std::exp(-t * decay);
    }
}

void AddBurst(Mono& s, size_t at, float gain, float decay, Rng& rng) {
    for (size_t i = at; i < s.size(); ++i) {
        const float env = std::exp(-Time(i - at) * decay);
        if (env < 1e-4f) break;
        s[i] += gain * env * rng.Bipolar();
    }
}

void Finish(Mono& s, float peak) {
    FadeIn(s, 16);
    FadeOut(s, Frames(0.08f, kRate));
    SoftClip(s, 1.4f);
    Normalise(s, peak);
}

// A heavy hit: thump, a dull burst and the panels ringing.
Mono CrashHeavy() {
    Rng rng(201);
    Mono s(Frames(1.1f, kRate), 0.0f);
    AddThud(s, 95.0f, 45.0f, 7.0f, 0.9f);
    Mono burst(s.size(), 0.0f);
    AddBurst(burst, 0, 1.0f, 5.0f, rng);
    Filter(burst, Biquad::Lowpass(1600.0f, 0.7f, kRate));
    Mono excite(s.size(), 0.0f);
    AddBurst(excite, 0, 1.0f, 40.0f, rng);
    const Mono metal = Ringing(excite, {420.0f, 690.0f, 1130.0f, 1720.0f}, 25.0f);
    for (size_t i = 0; i < s.size(); ++i) s[i] += 0.6f * burst[i] + 0.8f * metal[i];
    Finish(s, 0.9f);
    return s;
}

// Metal on metal: a run of blows, then a scrape that grinds to a stop.
Mono CrashMetal() {
    Rng rng(202);
    Mono s(Frames(1.4f, kRate), 0.0f);
    AddThud(s, 80.0f, 50.0f, 10.0f, 0.5f);
    Mono excite(s.size(), 0.0f);
    AddBurst(excite, 0, 1.0f, 60.0f, rng);
    for (int hit = 0; hit < 6; ++hit) {
        const size_t at = Frames(0.03f + 0.42f * rng.Unit(), kRate);
        AddBurst(excite, at, 0.3f + 0.5f * rng.Unit(), 60.0f, rng);
    }
    const Mono metal = Ringing(excite, {530.0f, 870.0f, 1390.0f, 2210.0f, 3170.0f}, 35.0f);
    Mono scrape = WhiteNoise(s.size(), rng);
    Filter(scrape, Biquad::Bandpass(1800.0f, 2.0f, kRate));
    Mono grit = WhiteNoise(s.size(), rng);
    Filter(grit, Biquad::Lowpass(25.0f, 0.7f, kRate));
    Normalise(grit, 1.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const float fade = std::max(0.0f, 1.0f - t / 1.4f);
        const float onset = std::min(1.0f, t / 0.08f);
        s[i] += metal[i] + 0.7f * scrape[i] * onset * fade * fade * (0.6f + 0.4f * std::fabs(grit[i]));
    }
    Finish(s, 0.9f);
    return s;
}

// Glass and plastic: a short knock, a bright burst, shards tinkling down.
Mono CrashShatter() {
    Rng rng(203);
    Mono s(Frames(1.2f, kRate), 0.0f);
    AddThud(s, 120.0f, 60.0f, 14.0f, 0.6f);
    Mono burst(s.size(), 0.0f);
    AddBurst(burst, 0, 1.0f, 9.0f, rng);
    Filter(burst, Biquad::Highpass(3000.0f, 0.7f, kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] += 0.7f * burst[i];
    for (int ping = 0; ping < 24; ++ping) {
        const float start = 0.02f + 0.78f * rng.Unit();
        const float hz = 3000.0f + 4500.0f * rng.Unit();
        const float decay = 35.0f + 25.0f * rng.Unit();
        const float gain = (0.2f + 0.3f * rng.Unit()) * (1.0f - start / 0.9f);
        const size_t at = Frames(start, kRate);
        for (size_t i = at; i < s.size(); ++i) {
            const float t = Time(i - at);
            const float env = std::exp(-t * decay);
            if (env < 1e-3f) break;
            s[i] += gain * env * Sine(hz * t);
        }
    }
    Finish(s, 0.85f);
    return s;
}

// The bike going down: a thump, the clatter of the frame, gravel scraping.
Mono CrashBike() {
    Rng rng(204);
    Mono s(Frames(1.2f, kRate), 0.0f);
    AddThud(s, 90.0f, 48.0f, 8.0f, 0.8f);
    Mono excite(s.size(), 0.0f);
    AddBurst(excite, 0, 1.0f, 50.0f, rng);
    for (int hit = 0; hit < 3; ++hit) AddBurst(excite, Frames(0.1f + 0.3f * rng.Unit(), kRate), 0.4f, 60.0f, rng);
    const Mono clatter = Ringing(excite, {610.0f, 980.0f, 1540.0f}, 20.0f);
    Mono gravel = WhiteNoise(s.size(), rng);
    Filter(gravel, Biquad::Lowpass(900.0f, 0.7f, kRate));
    Mono grit = WhiteNoise(s.size(), rng);
    Filter(grit, Biquad::Lowpass(30.0f, 0.7f, kRate));
    Normalise(grit, 1.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const float fade = std::pow(std::max(0.0f, 1.0f - t / 1.2f), 1.5f);
        s[i] += 0.8f * clatter[i] + 0.8f * gravel[i] * fade * (0.5f + 0.5f * std::fabs(grit[i]));
    }
    Finish(s, 0.9f);
    return s;
}

// --- the rest -------------------------------------------------------------------------

// The nitro: a breathy rush with a faint turbo whine, swelling twice a second.
Mono NitroLoop() {
    Rng rng(301);
    const size_t n = Frames(1.5f, kRate);
    Mono rush = WhiteNoise(n, rng);
    FilterLoop(rush, Biquad::Bandpass(2200.0f, 0.8f, kRate));
    Mono hiss = WhiteNoise(n, rng);
    HighpassLoop(hiss, 5000.0f, kRate);
    Mono s(n);
    const float len = static_cast<float>(n);
    for (size_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) / len;  // whole cycles of every tone over the loop
        const float swell = 1.0f + 0.3f * Sine(3.0f * x) + 0.15f * Sine(7.0f * x + 0.3f);
        s[i] = swell * (rush[i] + 0.35f * hiss[i]) + 0.08f * Sine(2700.0f * x);
    }
    Normalise(s, 0.7f);
    return s;
}

// The gear change: a clunk with a metallic tick on top.
Mono ShiftClick() {
    Rng rng(302);
    Mono s(Frames(0.14f, kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        s[i] = 0.8f * Sine(110.0f * t) * std::exp(-30.0f * t) + 0.35f * Sine(2400.0f * t) * std::exp(-70.0f * t) +
               0.6f * rng.Bipolar() * std::exp(-900.0f * t);
    }
    FadeIn(s, 8);
    FadeOut(s, Frames(0.02f, kRate));
    Normalise(s, 0.8f);
    return s;
}

// Tyres losing grip: a band of noise with a wavering squeal.
Mono SkidLoop() {
    Rng rng(303);
    const size_t n = Frames(1.0f, kRate);
    Mono band = WhiteNoise(n, rng);
    FilterLoop(band, Biquad::Bandpass(1150.0f, 3.5f, kRate));
    Normalise(band, 1.0f);
    Mono rough = WhiteNoise(n, rng);
    LowpassLoop(rough, 20.0f, kRate);
    Normalise(rough, 1.0f);
    Mono s(n);
    for (size_t i = 0; i < n; ++i) {
        const float t = Time(i);
        // 920 Hz wavering by 18 Hz six times a second: whole cycles per second.
        const float phase = 920.0f * t - (18.0f / (kTwoPi * 6.0f)) * Sine(6.0f * t + 0.25f);
        const float squeal = Sine(phase) + 0.3f * Sine(2.0f * phase);
        s[i] = (0.75f + 0.25f * rough[i]) * (0.7f * band[i] + 0.45f * squeal);
    }
    Normalise(s, 0.7f);
    return s;
}

// Tyres rolling on tarmac: a low rumble.
Mono RollLoop() {
    Rng rng(304);
    const size_t n = Frames(1.0f, kRate);
    Mono s = WhiteNoise(n, rng);
    LowpassLoop(s, 300.0f, kRate);
    LowpassLoop(s, 300.0f, kRate);
    HighpassLoop(s, 60.0f, kRate);
    Normalise(s, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= 1.0f + 0.2f * Sine(3.0f * x) + 0.1f * Sine(11.0f * x + 0.2f);
    }
    Normalise(s, 0.5f);
    return s;
}

// The horn: two brassy tones at once. Half a second holds whole cycles of
// both (205 and 250).
Mono HornLoop() {
    const size_t n = Frames(0.5f, kRate);
    Mono s(n, 0.0f);
    Rng rng(305);
    for (float tone : {410.0f, 500.0f}) {
        for (int k = 1; static_cast<float>(k) * tone < 5000.0f; ++k) {
            const float amp = (k % 2 ? 1.0f : 0.6f) / static_cast<float>(k);
            const float phase = rng.Unit();
            const float f = static_cast<float>(k) * tone;
            for (size_t i = 0; i < n; ++i) s[i] += amp * Sine(f * Time(i) + phase);
        }
    }
    Normalise(s, 1.0f);
    SoftClip(s, 2.2f);
    LowpassLoop(s, 3500.0f, kRate);
    Normalise(s, 0.75f);
    return s;
}

// The siren: a wail sweeping 600 -> 1300 -> 600 Hz every two seconds. The
// sweep's phase is integrated exactly, so the loop holds 1900 whole cycles.
Mono SirenLoop() {
    constexpr float period = 2.0f;
    const size_t n = Frames(period, kRate);
    Mono s(n);
    for (size_t i = 0; i < n; ++i) {
        const float t = Time(i);
        const float phase = 950.0f * t - (350.0f * period / kTwoPi) * Sine(t / period);
        s[i] = Sine(phase) + 0.3f * Sine(3.0f * phase) + 0.12f * Sine(5.0f * phase);
    }
    Normalise(s, 1.0f);
    SoftClip(s, 1.6f);
    Normalise(s, 0.75f);
    return s;
}

}  // namespace

void AddVehicleSounds(ClipList& out) {
    using namespace SoundNames;
    // hz, tilt, formant (hz, width, gain), even, maxHz, jitter, rasp (level, hz), rumble, drive, peak, seed
    out.push_back(MonoClip(BikeEngineIdle, EngineLoop({kEngineIdleHz, 1.0f, 280, 120, 1.5f, 0.7f, 2500, 0.10f,
                                                       0.10f, 1200, 0.0f, 1.3f, 0.8f, 101})));
    out.push_back(MonoClip(BikeEngineLow, EngineLoop({kEngineLowHz, 0.85f, 420, 160, 2.0f, 0.8f, 3000, 0.06f,
                                                      0.18f, 1800, 0.0f, 1.6f, 0.8f, 102})));
    out.push_back(MonoClip(BikeEngineHigh, EngineLoop({kEngineHighHz, 0.7f, 650, 220, 2.5f, 0.9f, 3500, 0.04f,
                                                       0.25f, 2600, 0.0f, 2.0f, 0.8f, 103})));
    out.push_back(MonoClip(BikeNitro, NitroLoop()));
    out.push_back(MonoClip(BikeShift, ShiftClick()));
    out.push_back(MonoClip(BikeCrash, CrashBike()));
    out.push_back(MonoClip(BikeSkid, SkidLoop()));
    out.push_back(MonoClip(BikeRoll, RollLoop()));
    // Kept well under the bike's loops: a car passing right by the chase
    // camera must not sound louder than the rider's own engine.
    out.push_back(MonoClip(TrafficEngine, EngineLoop({kTrafficEngineHz, 1.3f, 300, 150, 1.0f, 0.9f, 2000, 0.03f,
                                                      0.05f, 800, 0.15f, 1.2f, 0.45f, 104})));
    out.push_back(MonoClip(Crash1, CrashHeavy()));
    out.push_back(MonoClip(Crash2, CrashMetal()));
    out.push_back(MonoClip(Crash3, CrashShatter()));
    out.push_back(MonoClip(Horn, HornLoop()));
    out.push_back(MonoClip(Siren, SirenLoop()));
}

}  // namespace content::sounds

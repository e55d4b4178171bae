/*
 * Computes the bike's sounds from sines and noise and hands them to the shared clip bank. Each
 * maker takes a zeroed buffer at the one sample rate, fills it sample by sample and returns it,
 * and RegisterIfMissing moves it into a clip unless the name is taken. Every maker that needs
 * noise starts its own generator from the same seed, so the order of the calls does not change a
 * sound.
 */
#include "content/vehicles/BikeClips.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Mathf.h"

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 2.0f * eng::Mathf::PI;

// A small repeatable noise source, so every run synthesises the same sounds.
class Noise {
public:
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 0 to 16777215, which a float holds exactly; the division
        // and the subtraction map that to -1 up to just under 1.
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state_ = 0x9e3779b9u;
};

std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

// An engine note: firing pulses at `hz` with a few harmonics and some rasp.
// Whole cycles fill the buffer, so the loop has no click at its seam.
std::vector<float> MakeEngine(float hz, float rasp, float gain) {
    const int cycles = static_cast<int>(hz);  // one second of whole cycles
    const float f = static_cast<float>(cycles);
    std::vector<float> s = Buffer(1.0f);
    Noise noise;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float phase = kTwoPi * f * t;
        float v = 0.55f * std::sin(phase) + 0.25f * std::sin(2.0f * phase + 0.4f) + 0.12f * std::sin(3.0f * phase + 1.1f);
        // The noise is scaled by a factor that runs from 0 to 1 with the fundamental, so the rasp
        // comes in one burst per cycle instead of a steady hiss.
        v += rasp * noise.Next() * (0.5f + 0.5f * std::sin(phase));
        s[i] = gain * v;
    }
    return s;
}

std::vector<float> MakeHiss(float seconds, float gain, float smoothing) {
    std::vector<float> s = Buffer(seconds);
    Noise noise;
    float low = 0.0f;
    for (float& v : s) {
        // A one-pole low-pass: low moves towards each new noise value by the fraction smoothing.
        // At 0.6 the nitro stays bright, at 0.05 the rolling sound is a dull rumble.
        low += (noise.Next() - low) * smoothing;
        v = gain * low;
    }
    return s;
}

std::vector<float> MakeClick() {
    std::vector<float> s = Buffer(0.12f);
    Noise noise;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // At 0.12 s the decay is exp(-4.8), about 0.008, so the click ends near silence and not
        // with a pop.
        s[i] = (0.6f * std::sin(kTwoPi * 180.0f * t) + 0.4f * noise.Next()) * std::exp(-t * 40.0f);
    }
    return s;
}

std::vector<float> MakeCrash() {
    std::vector<float> s = Buffer(1.2f);
    Noise noise;
    float low = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        low += (noise.Next() - low) * 0.3f;
        s[i] = (0.7f * low + 0.3f * std::sin(kTwoPi * 70.0f * t)) * std::exp(-t * 3.0f);
    }
    return s;
}

void RegisterIfMissing(std::string_view name, std::vector<float> samples) {
    // The first clip under a name stays; a later call drops its samples.
    if (eng::AudioClips::Find(name)) return;
    eng::AudioClips::Register(std::make_shared<eng::AudioClip>(std::string(name), std::move(samples), kRate, 1));
}

}  // namespace

void BikeClips::Register() {
    RegisterIfMissing(EngineIdle, MakeEngine(38.0f, 0.05f, 0.6f));
    RegisterIfMissing(EngineLow, MakeEngine(62.0f, 0.12f, 0.7f));
    RegisterIfMissing(EngineHigh, MakeEngine(95.0f, 0.2f, 0.7f));
    RegisterIfMissing(Nitro, MakeHiss(1.0f, 0.5f, 0.6f));
    RegisterIfMissing(Shift, MakeClick());
    RegisterIfMissing(Crash, MakeCrash());
    RegisterIfMissing(Skid, MakeHiss(1.0f, 0.45f, 0.25f));
    RegisterIfMissing(Roll, MakeHiss(1.0f, 0.35f, 0.05f));
}

// The music: short loops composed from a fixed seed. A loop is a few bars of
// a chord progression with a bass line, a lead melody built from a two-bar
// motif and its variations, and either drums (the races) or a soft pad (the
// menus).
//
// Everything is written into the loop buffer with wrap-around, so notes and
// echoes that ring past the last bar sound at the start: the loop repeats
// with no seam. A sixteenth note is a whole number of samples, so the bars
// line up exactly too.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/sounds/SoundRecipes.h"
#include "content/sounds/Synth.h"
#include "content/sounds/SynthesisedSounds.h"
#include "engine/audio/AudioClip.h"

namespace content::sounds {

using namespace synth;

namespace {

constexpr int kRate = 22050;
constexpr int kStepsPerBar = 16;

constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};

struct Style {
    std::string_view name;
    uint32_t seed;
    int stepSamples;  // one sixteenth note
    int bars;
    int root;         // MIDI note of the key; the lead sits an octave above
    const int* scale;
    bool minorKey;
    bool race;        // drums and a driving bass; otherwise a pad and a calm bass
    float leadDensity;
};

// Semitones above the root for a scale degree (any integer; 7 is the octave).
int Semitones(const Style& style, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int index = degree - 7 * octave;
    return style.scale[index] + 12 * octave;
}

struct Note {
    int step;     // start, in sixteenths from the loop's start
    int length;   // in sixteenths
    int degree;
};

// --- instruments ---------------------------------------------------------------------

struct Envelope {
    float attack;    // seconds
    float decay;     // seconds to fall to sustain
    float sustain;
    float release;   // seconds after the note ends
};

float EnvelopeAt(const Envelope& e, float t, float noteSeconds) {
    float level;
    if (t < e.attack) {
        level = t / e.attack;
    } else if (t < e.attack + e.decay) {
        level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
    } else {
        level = e.sustain;
    }
    if (t > noteSeconds) level *= std::max(0.0f, 1.0f - (t - noteSeconds) / e.release);
    return level;
}

// A saw bass whose low-pass opens at the start of each note and closes.
void RenderBass(Mono& out, size_t start, float seconds, float hz, float gain, bool race) {
    const Envelope env{0.003f, 0.2f, 0.7f, 0.02f};
    const size_t n = Frames(seconds + env.release, kRate);
    const float dt = hz / static_cast<float>(kRate);
    float phase = 0.0f, low = 0.0f, a = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        if (i % 16 == 0) {
            const float cutoff = race ? 300.0f + 1500.0f * std::exp(-t * 8.0f) : 200.0f + 500.0f * std::exp(-t * 4.0f);
            a = OnePoleCoefficient(cutoff, kRate);
        }
        low += (Saw(phase, dt) - low) * a;
        phase += dt;
        if (phase >= 1.0f) phase -= 1.0f;
        AddWrapped(out, start, i, gain * EnvelopeAt(env, t, seconds) * low);
    }
}

// A pulse lead with a little delayed vibrato, softened by a low-pass.
void RenderLead(Mono& out, size_t start, float seconds, float hz, float gain, bool race) {
    const Envelope env{0.005f, 0.1f, 0.6f, 0.04f};
    const size_t n = Frames(seconds + env.release, kRate);
    const float a = OnePoleCoefficient(race ? 4000.0f : 2000.0f, kRate);
    const float duty = race ? 0.25f : 0.5f;
    float phase = 0.0f, low = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        // Up to 0.3 of a semitone (a semitone is a ratio of about 1 + 0.0578).
        const float depth = t > 0.15f ? std::min(1.0f, (t - 0.15f) / 0.2f) * 0.3f : 0.0f;
        const float f = depth > 0.0f ? hz * (1.0f + 0.0578f * depth * Sine(5.5f * t)) : hz;
        const float dt = f / static_cast<float>(kRate);
        low += (Pulse(phase, dt, duty) - low) * a;
        phase += dt;
        if (phase >= 1.0f) phase -= 1.0f;
        AddWrapped(out, start, i, gain * EnvelopeAt(env, t, seconds) * low);
    }
}

// A soft organ-like pad note, detuned a little differently on each side.
void RenderPad(Mono& left, Mono& right, size_t start, float seconds, float hz, float gain) {
    static const Wavetable organ({1.0f, 0.3f});
    const Envelope env{0.3f, 0.01f, 1.0f, 0.3f};
    const size_t n = Frames(seconds + env.release, kRate);
    const float dl = hz * 0.9985f / static_cast<float>(kRate), dr = hz * 1.0015f / static_cast<float>(kRate);
    float pl = 0.0f, pr = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        const float g = gain * EnvelopeAt(env, t, seconds);
        AddWrapped(left, start, i, g * organ(pl));
        AddWrapped(right, start, i, g * organ(pr));
        pl += dl;
        pr += dr;
        if (pl >= 1.0f) pl -= 1.0f;
        if (pr >= 1.0f) pr -= 1.0f;
    }
}

Mono Kick() {
    Rng rng(501);
    Mono s(Frames(0.25f, kRate));
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        phase += (45.0f + 80.0f * std::exp(-t * 30.0f)) / static_cast<float>(kRate);
        s[i] = Sine(phase) * std::exp(-t * 10.0f) + 0.3f * rng.Bipolar() * std::exp(-t * 900.0f);
    }
    FadeOut(s, Frames(0.03f, kRate));
    return s;
}

Mono Snare() {
    Rng rng(502);
    Mono noise = WhiteNoise(Frames(0.2f, kRate), rng);
    Filter(noise, Biquad::Highpass(1200.0f, 0.7f, kRate));
    for (size_t i = 0; i < noise.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        noise[i] = 0.6f * noise[i] * std::exp(-t * 18.0f) + 0.4f * Sine(190.0f * t) * std::exp(-t * 30.0f);
    }
    FadeOut(noise, Frames(0.03f, kRate));
    return noise;
}

Mono Hat() {
    Rng rng(503);
    Mono s = WhiteNoise(Frames(0.05f, kRate), rng);
    Filter(s, Biquad::Highpass(7000.0f, 0.7f, kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] *= std::exp(-static_cast<float>(i) / static_cast<float>(kRate) * 70.0f);
    FadeOut(s, Frames(0.01f, kRate));
    return s;
}

void AddSample(Mono& out, const Mono& sample, size_t start, float gain) {
    for (size_t i = 0; i < sample.size(); ++i) AddWrapped(out, start, i, gain * sample[i]);
}

// --- composition -----------------------------------------------------------------------

// The chord (a scale degree) of every bar.
std::vector<int> Progression(const Style& style, Rng& rng) {
    static const int minor[][4] = {{0, 5, 2, 6}, {0, 3, 6, 2}, {0, 6, 5, 6}, {0, 3, 4, 0}};
    static const int major[][4] = {{0, 4, 5, 3}, {0, 5, 3, 4}, {0, 3, 0, 4}};
    const int* chosen = style.minorKey ? minor[rng.Range(0, 4)] : major[rng.Range(0, 3)];
    std::vector<int> chords(static_cast<size_t>(style.bars));
    for (int bar = 0; bar < style.bars; ++bar) chords[static_cast<size_t>(bar)] = chosen[bar % 4];
    return chords;
}

// The chord tone (degree) of `chord` nearest to `degree`.
int NearestChordTone(int chord, int degree) {
    int best = chord, bestDistance = 1 << 20;
    for (int octave = -1; octave <= 3; ++octave) {
        for (int offset : {0, 2, 4}) {
            const int tone = chord + offset + 7 * octave;
            const int distance = std::abs(tone - degree);
            if (distance < bestDistance) {
                best = tone;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// A melody over two bars starting at `fromStep`, walking the scale and
// landing on chord tones on the beats. Degrees stay within 7..16.
std::vector<Note> Motif(const Style& style, const std::vector<int>& chords, int fromStep, int steps, int& degree,
                        Rng& rng) {
    static const int lengths[] = {2, 2, 2, 1, 1, 4, 3};
    std::vector<Note> notes;
    int pos = 0;
    while (pos < steps) {
        int length = lengths[rng.Range(0, 7)];
        length = std::min(length, steps - pos);
        if (rng.Unit() < style.leadDensity) {
            const int step = fromStep + pos;
            const int chord = chords[static_cast<size_t>(step / kStepsPerBar) % chords.size()];
            const float r = rng.Unit();
            if (r < 0.4f) degree += 1;
            else if (r < 0.75f) degree -= 1;
            else if (r < 0.9f) degree += rng.Unit() < 0.5f ? 2 : -2;
            else degree = NearestChordTone(chord, degree + rng.Range(-3, 4));
            if (step % 4 == 0) degree = NearestChordTone(chord, degree);
            degree = std::clamp(degree, 7, 16);
            notes.push_back({step, length, degree});
        }
        pos += length;
    }
    return notes;
}

// The same notes moved to another place, the beats fitted to its chords.
std::vector<Note> Repeat(const std::vector<Note>& motif, int shiftSteps, const std::vector<int>& chords) {
    std::vector<Note> notes = motif;
    for (Note& n : notes) {
        n.step += shiftSteps;
        const int chord = chords[static_cast<size_t>(n.step / kStepsPerBar) % chords.size()];
        if (n.step % 4 == 0) n.degree = std::clamp(NearestChordTone(chord, n.degree), 7, 16);
    }
    return notes;
}

std::vector<Note> Melody(const Style& style, const std::vector<int>& chords, Rng& rng) {
    const int phrase = 2 * kStepsPerBar;
    const int total = style.bars * kStepsPerBar;
    int degree = 9;
    const std::vector<Note> a = Motif(style, chords, 0, phrase, degree, rng);
    std::vector<Note> melody = a;
    for (int at = phrase; at < total; at += phrase) {
        const int index = at / phrase;  // 1: A', 2: B, 3: A again
        std::vector<Note> part;
        if (index == 2) {
            part = Motif(style, chords, at, phrase, degree, rng);
        } else {
            // The motif's first bar again, then a new answer.
            for (const Note& n : Repeat(a, at, chords))
                if (n.step < at + kStepsPerBar) part.push_back(n);
            std::vector<Note> answer = Motif(style, chords, at + kStepsPerBar, kStepsPerBar, degree, rng);
            part.insert(part.end(), answer.begin(), answer.end());
        }
        melody.insert(melody.end(), part.begin(), part.end());
    }
    // End the loop on the key's root, held over the last beat.
    melody.erase(std::remove_if(melody.begin(), melody.end(), [&](const Note& n) { return n.step >= total - 4; }),
                 melody.end());
    melody.push_back({total - 4, 4, 7});
    return melody;
}

std::vector<float> Compose(const Style& style) {
    Rng rng(style.seed);
    const size_t stepSamples = static_cast<size_t>(style.stepSamples);
    const size_t frames = stepSamples * static_cast<size_t>(style.bars * kStepsPerBar);
    const float stepSeconds = static_cast<float>(style.stepSamples) / static_cast<float>(kRate);
    Mono left(frames, 0.0f), right(frames, 0.0f), bass(frames, 0.0f), lead(frames, 0.0f);

    const std::vector<int> chords = Progression(style, rng);

    // Bass: eighths in the races, half notes in the menus.
    static const int racePatterns[][8] = {{0, 0, 7, 0, 0, 4, 7, 0}, {0, 7, 0, 7, 0, 7, 4, 7}, {0, 0, 0, 7, 0, 0, 4, 2}};
    static const int calmPatterns[][2] = {{0, 4}, {0, 7}};
    const int* racePattern = racePatterns[rng.Range(0, 3)];
    const int* calmPattern = calmPatterns[rng.Range(0, 2)];
    for (int bar = 0; bar < style.bars; ++bar) {
        const int chord = chords[static_cast<size_t>(bar)];
        const int notes = style.race ? 8 : 2;
        const int every = kStepsPerBar / notes;
        for (int k = 0; k < notes; ++k) {
            const int degree = chord + (style.race ? racePattern[k] : calmPattern[k]);
            const float hz = MidiHz(static_cast<float>(style.root - 12 + Semitones(style, degree)));
            const size_t at = static_cast<size_t>(bar * kStepsPerBar + k * every) * stepSamples;
            RenderBass(bass, at, stepSeconds * (style.race ? 1.7f : 7.5f), hz, 1.0f, style.race);
        }
    }

    for (const Note& n : Melody(style, chords, rng)) {
        const float hz = MidiHz(static_cast<float>(style.root + Semitones(style, n.degree)));
        RenderLead(lead, static_cast<size_t>(n.step) * stepSamples, stepSeconds * (static_cast<float>(n.length) - 0.3f),
                   hz, 1.0f, style.race);
    }

    // The lead slightly right, its echo (a dotted eighth later) bouncing left and right.
    const size_t delay = 3 * stepSamples;
    for (size_t i = 0; i < frames; ++i) {
        const float dry = 0.35f * lead[i];
        const float echo1 = 0.35f * 0.35f * lead[(i + frames - delay) % frames];
        const float echo2 = 0.35f * 0.15f * lead[(i + frames - 2 * delay) % frames];
        left[i] += 0.5f * bass[i] + 0.85f * dry + echo1;
        right[i] += 0.5f * bass[i] + dry + echo2;
    }

    if (style.race) {
        const Mono kick = Kick(), snare = Snare(), hat = Hat();
        for (int bar = 0; bar < style.bars; ++bar) {
            for (int step = 0; step < kStepsPerBar; ++step) {
                const size_t at = static_cast<size_t>(bar * kStepsPerBar + step) * stepSamples;
                const bool fill = bar % 4 == 3 && step == 14;
                if (step % 4 == 0 || fill) {
                    AddSample(left, kick, at, 0.7f);
                    AddSample(right, kick, at, 0.7f);
                }
                if (step == 4 || step == 12) {
                    AddSample(left, snare, at, 0.4f);
                    AddSample(right, snare, at, 0.4f);
                }
                if (step % 4 == 2) {
                    AddSample(left, hat, at, 0.12f);
                    AddSample(right, hat, at, 0.15f);
                } else if (step % 2 == 1 && style.leadDensity > 0.7f) {
                    AddSample(right, hat, at, 0.06f);
                }
            }
        }
    } else {
        for (int bar = 0; bar < style.bars; ++bar) {
            const int chord = chords[static_cast<size_t>(bar)];
            const size_t at = static_cast<size_t>(bar * kStepsPerBar) * stepSamples;
            for (int offset : {0, 2, 4}) {
                const float hz = MidiHz(static_cast<float>(style.root + Semitones(style, chord + offset)));
                RenderPad(left, right, at, stepSeconds * kStepsPerBar, hz, 0.09f);
            }
        }
        const Mono kick = Kick();
        for (int bar = 0; bar < style.bars; ++bar) {
            for (int step : {0, 8}) {
                const size_t at = static_cast<size_t>(bar * kStepsPerBar + step) * stepSamples;
                AddSample(left, kick, at, 0.35f);
                AddSample(right, kick, at, 0.35f);
            }
        }
    }

    // Master: the same gain on both sides, a gentle saturation, headroom.
    const float peak = std::max(Peak(left), Peak(right));
    const float drive = 1.3f, norm = 0.85f / Saturate(drive);
    const float g = peak > 0.0f ? 1.0f / peak : 1.0f;
    for (size_t i = 0; i < frames; ++i) {
        left[i] = norm * Saturate(drive * g * left[i]);
        right[i] = norm * Saturate(drive * g * right[i]);
    }
    return Interleave(left, right);
}

}  // namespace

void AddMusic(ClipList& out) {
    using namespace SoundNames;
    // name, seed, samples per sixteenth (tempo), bars, root, scale, minor, race, lead density
    const Style styles[] = {
        {MenuMusic1, 11, 3308, 4, 57, kDorian, true, false, 0.55f},      // ~100 bpm, 9.6 s
        {MenuMusic2, 12, 3675, 4, 55, kMajor, false, false, 0.5f},       // 90 bpm, 10.7 s
        {GameplayMusic1, 21, 2363, 8, 52, kMinor, true, true, 0.7f},     // ~140 bpm, 13.7 s
        {GameplayMusic2, 22, 2584, 8, 50, kMinor, true, true, 0.65f},    // ~128 bpm, 15.0 s
        {GameplayMusic3, 23, 2205, 8, 53, kDorian, true, true, 0.75f},   // 150 bpm, 12.8 s
    };
    for (const Style& style : styles) {
        out.push_back(std::make_shared<eng::AudioClip>(std::string(style.name), Compose(style), kRate, 2));
    }
}

}  // namespace content::sounds

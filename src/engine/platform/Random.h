// The game's random numbers: one deterministic generator (xorshift128+) for
// the main thread, seeded from the clock unless InitState sets a seed, so a
// run with a fixed seed repeats exactly.
//
// Ranges follow the usual engine rules: Range(int, int) never returns the
// upper bound (and returns min when max <= min); Range(float, float) and
// value() include both ends.
#pragma once

#include <cstdint>
#include <utility>

namespace eng {

struct RandomState {
    uint64_t s0 = 0;
    uint64_t s1 = 0;
    bool operator==(const RandomState&) const = default;
};

class Random {
public:
    static void InitState(uint32_t seed);
    // Back to the unseeded start: the next draw seeds from the clock again.
    static void ResetState();
    // Save and restore the generator, e.g. around a replayable section.
    static RandomState GetState();
    static void SetState(const RandomState& state);

    // An integer in [min, maxExclusive); min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    // A float between min and max, both included (either order).
    static float Range(float min, float max);
    // A float in [0, 1], both ends included.
    static float value();
    // A point inside the unit circle (x, y), uniformly spread.
    static std::pair<float, float> insideUnitCircle();

    // The mappings the draws above use, exposed so their ends can be tested:
    // the low 24 bits of bits onto [0, 1] (0 -> 0, 0xFFFFFF -> 1), and a unit
    // value onto [min, max] (0 -> min, 1 -> max exactly).
    static float UnitFromBits(uint32_t bits);
    static float MapToRange(float min, float max, float unit);
    // An unbiased index in [0, span) from the generator; span > 0.
    static uint32_t Below(uint32_t span);

private:
    static uint32_t Next32();
};

}  // namespace eng

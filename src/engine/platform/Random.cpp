#include "engine/platform/Random.h"

#include <algorithm>
#include <chrono>

namespace eng {
namespace {

struct Generator {
    RandomState state;
    bool seeded = false;
};

Generator& Gen() {
    static Generator gen;
    return gen;
}

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

RandomState FromSeed(uint64_t seed) {
    // splitmix64 spreads a small seed over both words; it never yields the
    // all-zero state for two consecutive outputs.
    RandomState s;
    s.s0 = SplitMix(seed);
    s.s1 = SplitMix(seed);
    if (s.s0 == 0 && s.s1 == 0) s.s1 = 1;
    return s;
}

RandomState& State() {
    Generator& g = Gen();
    if (!g.seeded) {
        auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        g.state = FromSeed(static_cast<uint64_t>(now));
        g.seeded = true;
    }
    return g.state;
}

}  // namespace

void Random::InitState(uint32_t seed) {
    Gen().state = FromSeed(seed);
    Gen().seeded = true;
}

void Random::ResetState() { Gen() = Generator{}; }

RandomState Random::GetState() { return State(); }

void Random::SetState(const RandomState& state) {
    Gen().state = state;
    // The all-zero state would only ever produce zeros.
    if (state.s0 == 0 && state.s1 == 0) Gen().state.s1 = 1;
    Gen().seeded = true;
}

uint32_t Random::Next32() {
    RandomState& s = State();
    uint64_t x = s.s0;
    const uint64_t y = s.s1;
    s.s0 = y;
    x ^= x << 23;
    s.s1 = x ^ y ^ (x >> 17) ^ (y >> 26);
    // The high half: the low bits of xorshift128+ are the weakest.
    return static_cast<uint32_t>((s.s1 + y) >> 32);
}

uint32_t Random::Below(uint32_t span) {
    // Lemire's multiply-and-reject: unbiased, usually one draw.
    uint64_t m = uint64_t{Next32()} * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = uint64_t{Next32()} * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<int64_t>(min) + Below(span));
}

float Random::UnitFromBits(uint32_t bits) {
    return static_cast<float>(bits & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

float Random::MapToRange(float min, float max, float unit) {
    if (unit <= 0.f) return min;
    if (unit >= 1.f) return max;
    // In double so a wide range does not overflow, then kept inside the
    // ends in case rounding stepped past one.
    double v = static_cast<double>(min) + (static_cast<double>(max) - min) * unit;
    auto f = static_cast<float>(v);
    return std::clamp(f, std::min(min, max), std::max(min, max));
}

float Random::value() { return UnitFromBits(Next32() >> 8); }

float Random::Range(float min, float max) { return MapToRange(min, max, value()); }

std::pair<float, float> Random::insideUnitCircle() {
    // Rejection from the square keeps the spread uniform.
    for (;;) {
        float x = MapToRange(-1.f, 1.f, value());
        float y = MapToRange(-1.f, 1.f, value());
        if (x * x + y * y <= 1.f) return {x, y};
    }
}

}  // namespace eng

// The game's generator: repeatable per seed, restorable, and ranges that
// keep their ends as documented.
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace eng {
namespace {

// Checks the generator by what it draws: a seed or a restored state must replay a sequence, and
// values must stay within their range. The helper mixes integer ranges, float ranges and unit
// values, so comparing two of its vectors covers all three kinds of draw. The generator's state is
// static and shared, so tests seed it before drawing.
std::vector<float> Draws() {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-5.f, 5.f));
        out.push_back(Random::value());
    }
    return out;
}

TEST(Random, ASeedRepeatsItsSequence) {
    Random::InitState(42);
    std::vector<float> first = Draws();
    Random::InitState(42);
    EXPECT_EQ(Draws(), first);
    Random::InitState(43);
    EXPECT_NE(Draws(), first);
    // Seed 0 is a seed like any other, not a stuck generator.
    Random::InitState(0);
    std::set<int> seen;
    // Twenty draws from about a billion values should hardly ever repeat; asking for more than 15
    // distinct ones leaves room for chance.
    for (int i = 0; i < 20; ++i) seen.insert(Random::Range(0, 1 << 30));
    EXPECT_GT(seen.size(), 15u);
}

TEST(Random, StateRestoresTheSequence) {
    Random::InitState(7);
    Draws();
    RandomState saved = Random::GetState();
    std::vector<float> next = Draws();
    Random::SetState(saved);
    // Compared before drawing again, because a draw would advance the state.
    EXPECT_EQ(Random::GetState(), saved);
    EXPECT_EQ(Draws(), next);
}

TEST(Random, IntegerRangesNeverReturnTheUpperBound) {
    Random::InitState(1);
    std::set<int> seen;
    // With only four possible values, 4000 draws make missing one practically impossible, so the
    // set can be compared exactly.
    for (int i = 0; i < 4000; ++i) {
        int v = Random::Range(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1}));
    // An empty or reversed integer range gives its first bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range does not fit in an int. The next range has width one, so only
        // one result is possible.
        ASSERT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
        ASSERT_EQ(Random::Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    }
}

TEST(Random, FloatRangesIncludeBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.f);
    // 24 set bits already reach 1, and set bits above them do not push the result past it.
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFF), 1.f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFF), 1.f);
    EXPECT_LT(Random::UnitFromBits(0xFFFFFE), 1.f);
    EXPECT_GT(Random::UnitFromBits(1), 0.f);

    // One pair is reversed, and the last has a width of 6e38, which overflows a float, so a plain
    // lo + (hi - lo) * t would give infinity.
    for (auto [lo, hi] : {std::pair{0.1f, 0.7f}, std::pair{-3.3f, 1e-7f}, std::pair{5.f, 1.f},
                          std::pair{-3e38f, 3e38f}}) {
        EXPECT_EQ(Random::MapToRange(lo, hi, 0.f), lo);
        EXPECT_EQ(Random::MapToRange(lo, hi, 1.f), hi);
        // A t just below 1 is where rounding could carry the result past the end.
        float mid = Random::MapToRange(lo, hi, Random::UnitFromBits(0xFFFFFE));
        EXPECT_GE(mid, std::min(lo, hi));
        EXPECT_LE(mid, std::max(lo, hi));
    }

    Random::InitState(3);
    for (int i = 0; i < 2000; ++i) {
        float u = Random::value();
        ASSERT_GE(u, 0.f);
        ASSERT_LE(u, 1.f);
        float r = Random::Range(2.f, -2.f);
        ASSERT_GE(r, -2.f);
        ASSERT_LE(r, 2.f);
        auto [x, y] = Random::insideUnitCircle();
        ASSERT_LE(x * x + y * y, 1.f);
    }
}

}  // namespace
}  // namespace eng

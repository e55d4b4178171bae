// Scalar helpers: angle wrapping, rounding, and the time-stepped followers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace eng {
namespace {

// Checks the scalar helpers against tables of hand-worked inputs and results. A loop runs the
// helper on a row and compares the result, and a scoped trace names the failing row, so new cases
// need just a new row. Angles are in degrees and are not wrapped on output, so results such as 360
// or -705 are expected. The damping tests differ in that velocity is passed by reference and must
// be handed back on the next call; they check single steps against reference numbers first, then
// long runs for direction, overshoot and speed.
struct AngleCase {
    float a, b;
    float delta;  // DeltaAngle(a, b)
    float lerpHalf;  // LerpAngle(a, b, 0.5)
};

TEST(Mathf, AngleWrappingTable) {
    // LerpAngle adds part of the wrapped difference to a and leaves the sum unwrapped: 350 to 10
    // differs by +20, so halfway is 360, not 0. From -720 to 30 the raw 750 wraps to 30, giving
    // -705.
    const AngleCase cases[] = {
        {0, 90, 90, 45},        {10, 350, -20, 0},     {350, 10, 20, 360},
        {0, 180, 180, 90},      {0, 540, 180, 90},     {-720, 30, 30, -705},
        {90, -270, 0, 90},      {170, -170, 20, 180},  {0, -190, 170, 85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " -> " << c.b);
        // The raw difference is reduced by full turns: 10 to 350 is 340, which becomes -20. An
        // exact half turn is expected as +180, not -180.
        float d = Mathf::DeltaAngle(c.a, c.b);
        EXPECT_NEAR(d, c.delta, 1e-4f);
        EXPECT_GE(d, -180.f);
        EXPECT_LE(d, 180.f);
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, 0.5f), c.lerpHalf, 1e-4f);
    }
    // With t held at 1 the result is 10 - 20 = -10; an unclamped 2 would give -30.
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 2.f), -10.f, 1e-4f);  // t is clamped
}

TEST(Mathf, RepeatAndPingPongTable) {
    struct Case { float t, len, repeat, pingpong; };
    // Negative t counts back from the next multiple. For t = -7 and len 3, Repeat adds 9 and gives
    // 2, while PingPong works on a period of 6: -7 + 12 = 5, mirrored to 6 - 5 = 1. At t = len
    // they part: 0 against 3.
    const Case cases[] = {
        {0, 3, 0, 0}, {2.5f, 3, 2.5f, 2.5f}, {3, 3, 0, 3}, {4, 3, 1, 2},
        {-1, 3, 2, 1}, {-7, 3, 2, 1}, {7.5f, 3, 1.5f, 1.5f}, {6, 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "t=" << c.t << " len=" << c.len);
        EXPECT_NEAR(Mathf::Repeat(c.t, c.len), c.repeat, 1e-5f);
        EXPECT_NEAR(Mathf::PingPong(c.t, c.len), c.pingpong, 1e-5f);
    }
    // A zero length must not produce NaN that would poison whatever uses it.
    EXPECT_EQ(Mathf::Repeat(5.f, 0.f), 0.f);
    EXPECT_EQ(Mathf::PingPong(5.f, 0.f), 0.f);
}

TEST(Mathf, RoundsHalvesToEvenAndSaturatesIntConversions) {
    struct Case { float v; float round; int floorI, ceilI; };
    // Ties go to the even neighbour, so 1.5 and 2.5 both round to 2. The -0.5 row passes for
    // negative zero too, since it compares equal to 0.
    const Case cases[] = {
        {0.5f, 0, 0, 1},   {1.5f, 2, 1, 2},   {2.5f, 2, 2, 3},  {-0.5f, 0, -1, 0},
        {-1.5f, -2, -2, -1}, {-2.5f, -2, -3, -2}, {2.4f, 2, 2, 3}, {2.6f, 3, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(Mathf::Round(c.v), c.round);
        // The expected value is already whole, so the truncating cast loses nothing.
        EXPECT_EQ(Mathf::RoundToInt(c.v), static_cast<int>(c.round));
        EXPECT_EQ(Mathf::FloorToInt(c.v), c.floorI);
        EXPECT_EQ(Mathf::CeilToInt(c.v), c.ceilI);
    }
    // Casting a float outside the int range is undefined in C++, so the helpers must clamp to the
    // limits first and map NaN to 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::CeilToInt(std::nanf("")), 0);
}

TEST(Mathf, BasicHelpers) {
    // Zero counts as positive, so callers can multiply by the sign without losing the value.
    EXPECT_EQ(Mathf::Sign(0.f), 1.f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.f, 0.f, 3.f), 0.f);
    EXPECT_EQ(Mathf::Min({3.f, -1.f, 2.f}), -1.f);
    EXPECT_EQ(Mathf::Max({3, 7, 2}), 7);
    // The list type is spelled out because empty braces name no element type. An empty list yields
    // 0.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.f);
    EXPECT_EQ(Mathf::InverseLerp(2, 6, 5), 0.75f);
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.f);  // no division by zero
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.f);
    // The curve is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, times the range of 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_TRUE(Mathf::Approximately(1.f, 1.f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.f, 0.f));
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
    struct Case { float cur, tgt, step, expected; };
    const Case cases[] = {
        {0, 10, 3, 3}, {9, 10, 3, 10}, {10, 0, 4, 6}, {1, 0, 4, 0}, {5, 5, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cur << "->" << c.tgt);
        // Exact comparison is intended: a step that covers the remaining gap must return the
        // target itself, as 9 to 10 with step 3 does.
        EXPECT_EQ(Mathf::MoveTowards(c.cur, c.tgt, c.step), c.expected);
    }
    // Angles go the short way round and land exactly on the target.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.f, 1e-4f);
    // The gap is 20, so a step of 30 returns the target as given, not the equivalent 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.f);
}

// Reference values from an independent (double precision) evaluation of the
// critically damped step with its overshoot guard.
TEST(Mathf, SmoothDampMatchesReferenceTable) {
    const float inf = Mathf::Infinity;
    struct Case { float cur, tgt, vel, smooth, maxSpeed, dt, out, velOut; };
    const Case cases[] = {
        {0, 10, 0, 0.3f, inf, 1.f / 60.f, 0.0559201f, 6.629387f},
        {0, 10, 0, 0.3f, inf, 0.1f, 1.451368f, 22.79635f},
        {5, -5, 2, 1.0f, inf, 0.05f, 5.044931f, -0.1809897f},
        {0, 100, 0, 0.5f, 10, 0.02f, 0.0147357f, 1.477115f},    // speed-limited
        {0, 10, 4, 0.2f, inf, 0.5f, 8.775726f, 10.21636f},      // long step
        {9, 10, 30, 0.2f, inf, 0.1f, 10, 0},                     // would overshoot: stops
        {3, 3, 0, 0.3f, inf, 0.016f, 3, 0},                      // already there
        {-2, 8, -3, 0.0f, inf, 0.02f, 7.999735f, 5.292064f},     // zero smooth time
        {0, 1, 0, 1.0f, inf, 0.0f, 0, 0},                        // paused clock
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cur << "->" << c.tgt << " dt=" << c.dt);
        // A fresh copy per row, because SmoothDamp writes the new velocity back through this
        // argument.
        float vel = c.vel;
        float out = Mathf::SmoothDamp(c.cur, c.tgt, vel, c.smooth, c.maxSpeed, c.dt);
        EXPECT_NEAR(out, c.out, 1e-4f);
        EXPECT_NEAR(vel, c.velOut, 1e-3f);
    }
}

TEST(Mathf, SmoothDampConvergesWithoutOvershootAndRespectsMaxSpeed) {
    struct Case { float from, to, smooth, maxSpeed, dt; };
    const Case cases[] = {
        {0, 10, 0.3f, Mathf::Infinity, 1.f / 60.f},
        {10, -4, 0.1f, Mathf::Infinity, 0.25f},  // steps longer than the smooth time
        {0, 50, 0.5f, 5.f, 1.f / 30.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << "->" << c.to);
        float x = c.from, vel = 0.f;
        // Sign of travel, which lets one set of assertions serve rising and falling rows: going
        // from 10 to 9 towards -4 gives (-1) * (-1) = +1.
        float dir = c.to > c.from ? 1.f : -1.f;
        // 2000 steps leave ample time: the capped row needs at least 10 s for 50 units at speed 5
        // and gets about 66 s.
        for (int i = 0; i < 2000; ++i) {
            float prev = x;
            x = Mathf::SmoothDamp(x, c.to, vel, c.smooth, c.maxSpeed, c.dt);
            // ASSERT ends the test at the first bad step instead of repeating the failure through
            // the rest of the run.
            ASSERT_GE((x - prev) * dir, -1e-6f) << "moved away at step " << i;
            ASSERT_LE((x - c.to) * dir, 0.f) << "overshot at step " << i;
            // With an infinite cap this still rejects a NaN velocity, because comparisons with NaN
            // are false.
            ASSERT_LE(std::fabs(vel), c.maxSpeed * 1.0001f);
        }
        EXPECT_NEAR(x, c.to, 1e-3f);
    }
}

TEST(Mathf, SmoothDampAngleTakesTheShortWay) {
    float vel = 0.f;
    float a = 350.f;
    for (int i = 0; i < 600; ++i) {
        a = Mathf::SmoothDampAngle(a, 10.f, vel, 0.2f, Mathf::Infinity, 1.f / 60.f);
        ASSERT_GE(a, 349.9f);  // moves up through 360, never down through 180
    }
    // The angle ends near 370, so it is compared through DeltaAngle rather than directly with 10.
    EXPECT_NEAR(Mathf::DeltaAngle(a, 10.f), 0.f, 1e-2f);
}

}  // namespace
}  // namespace eng

// Vector3/Vector2 behaviour that is easy to get subtly wrong: handedness of
// the cross product, degenerate inputs, and the followers not overshooting.
#include <gtest/gtest.h>

#include <cmath>

#include "TestUtil.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace eng {
namespace {

using test::Near;

// Checks the vector types from basic products and normalising up to the time-stepped followers.
// Expected values are worked by hand and compared with a tolerance, except where an exact zero or
// an exact difference is the point. Inputs without a direction, such as zero or very short
// vectors, are expected to give zero rather than NaN. In the damping test, position and velocity
// are carried from one call to the next, so its steps must run in order.
TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up()));
    // Swapping the operands flips the sign, so the order matters to callers that build axes this
    // way.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up(), Vector3::right()), Vector3::back()));
}

TEST(Vector3, EqualityIsApproximateIndexingAndNormalising) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.001f));
    // The last components differ by about 1e-6, which == accepts as equal and the exact comparison
    // does not.
    EXPECT_FALSE(Vector3::ExactlyEqual(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f)));

    Vector3 v(3, 0, 4);
    // Writing through the index must change the named component, so indexing has to return a
    // reference.
    v[1] = 7.f;
    EXPECT_EQ(v.y, 7.f);
    EXPECT_EQ(v[2], 4.f);
    EXPECT_FLOAT_EQ(Vector3(3, 0, 4).magnitude(), 5.f);
    EXPECT_TRUE(Near(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f)));
    EXPECT_TRUE(Vector3::ExactlyEqual(Vector3::zero().normalized(), Vector3::zero()));
    // Too short to give a reliable direction, so it is treated like the zero vector rather than
    // scaled up to length 1.
    EXPECT_TRUE(Vector3::ExactlyEqual(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero()));
    Vector3 w(0, -2, 0);
    w.Normalize();
    EXPECT_TRUE(Near(w, Vector3::down()));
    EXPECT_TRUE(Near(Vector3::Scale({1, 2, 3}, {2, 0.5f, -1}), {2, 1, -3}));
    EXPECT_TRUE(Near(Vector3::Min({1, 5, -2}, {3, 0, -1}), {1, 0, -2}));
    EXPECT_TRUE(Near(Vector3::Max({1, 5, -2}, {3, 0, -1}), {3, 5, -1}));
}

TEST(Vector3, AngleAndSignedAngleTable) {
    struct Case { Vector3 from, to; float angle, signedAboutUp; };
    // Vector length does not affect the angle. Opposite vectors have a zero cross product and so
    // no sign of their own; the expected reading is +180.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 90, 90},
        {Vector3::forward(), Vector3::left(), 90, -90},
        {Vector3::forward(), Vector3::back(), 180, 180},
        {Vector3::forward(), {1, 0, 1}, 45, 45},
        {{0, 0, 5}, {0, 0, 2}, 0, 0},
        {Vector3::zero(), Vector3::right(), 0, 0},  // undefined: reads 0, no NaN
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up()), c.signedAboutUp, 1e-3f);
    }
    // Small angles keep their precision (acos near 1 is where floats fail).
    float r = 0.01f * Mathf::Deg2Rad;
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), {std::sin(r), 0, std::cos(r)}), 0.01f, 1e-3f);
}

TEST(Vector3, ProjectionsReflectionAndClamp) {
    // The length of the axis must cancel out: the dot product 8 over the squared length 4 gives 2,
    // times the axis gives 4.
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
    // A zero axis has a squared length of 0, so the division has to be skipped.
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero()));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up()), {3, 0, 5}));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 0, 10}, 3), {0, 0, 3}));
    // Vectors already below the limit are left alone, not stretched to it.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 1, 0}, 3), {0, 1, 0}));
}

TEST(Vector3, LerpAndMoveTowardsStopAtTheTarget) {
    Vector3 a(0, 0, 0), b(10, 0, 0);
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.25f), {2.5f, 0, 0}));
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 2.f), b));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, 2.f), {20, 0, 0}));

    struct Case { Vector3 cur, tgt; float step; Vector3 expected; };
    // The third row has a distance of 5 and a step of 5, so it lands exactly. The last starts on
    // the target, where there is no direction to normalise.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}, 4, {0, 0, 4}},
        {{0, 0, 8}, {0, 0, 10}, 4, {0, 0, 10}},
        {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
        {{1, 1, 1}, {1, 1, 1}, 2, {1, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(Vector3::MoveTowards(c.cur, c.tgt, c.step), c.expected));
}

TEST(Vector3, SlerpTurnsDirectionAndBlendsLength) {
    // Direction and length are blended separately: 45 degrees is half of 90, and 3 is the mean of
    // 2 and 4. A straight blend would come out shorter.
    Vector3 mid = Vector3::Slerp(Vector3::forward() * 2.f, Vector3::right() * 4.f, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 3.f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::forward()), 45.f, 1e-3f);
    EXPECT_NEAR(mid.y, 0.f, 1e-5f);
    // Opposite vectors still pass through a perpendicular of full length.
    Vector3 half = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
    EXPECT_NEAR(half.magnitude(), 1.f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward()), 0.f, 1e-4f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward(), Vector3::right(), 3.f), Vector3::right()));
}

TEST(Vector3, SmoothDampReachesTargetWithoutOvershoot) {
    Vector3 target(10, -5, 3);
    // SmoothDamp updates vel on each call, so the same variable has to go back in on the next
    // step.
    Vector3 x = Vector3::zero(), vel = Vector3::zero();
    float startDist = Vector3::Distance(x, target);
    float prevDist = startDist;
    for (int i = 0; i < 600; ++i) {
        x = Vector3::SmoothDamp(x, target, vel, 0.3f, Mathf::Infinity, 1.f / 60.f);
        float d = Vector3::Distance(x, target);
        // The distance may not grow between steps, apart from a small allowance for rounding.
        ASSERT_LE(d, prevDist + 1e-5f);
        // Stays on the segment towards the target: never passes it.
        ASSERT_GE(Vector3::Dot(target - x, target), -1e-4f);
        prevDist = d;
    }
    EXPECT_TRUE(Near(x, target, 1e-3f));

    // Arriving fast: the step that would pass the target stops on it.
    Vector3 fastVel(30, 0, 0);
    // At speed 30 for 0.1 s the motion could cover 3 units with 1 left. The velocity must be
    // cleared as well, or the next step would carry on past the target.
    Vector3 landed = Vector3::SmoothDamp({9, 0, 0}, {10, 0, 0}, fastVel, 0.2f, Mathf::Infinity, 0.1f);
    EXPECT_TRUE(Near(landed, {10, 0, 0}));
    EXPECT_TRUE(Near(fastVel, Vector3::zero()));

    // Speed limit caps the velocity; a paused clock changes nothing.
    Vector3 y = Vector3::zero(), v2 = Vector3::zero();
    // 100 steps at 4 units per second cover less than 7 of the 100 units, so the follower is still
    // far from its target when the clock stops.
    for (int i = 0; i < 100; ++i) {
        y = Vector3::SmoothDamp(y, {100, 0, 0}, v2, 0.5f, 4.f, 1.f / 60.f);
        ASSERT_LE(v2.magnitude(), 4.f * 1.0001f);
    }
    Vector3 before = y, vBefore = v2;
    // A zero time step must leave position and velocity as they were, and must not divide by the
    // step.
    y = Vector3::SmoothDamp(y, {100, 0, 0}, v2, 0.5f, 4.f, 0.f);
    EXPECT_TRUE(Near(y, before));
    EXPECT_TRUE(Near(v2, vBefore));
}

TEST(Vector2And4, BasicsAndDegenerateNormalise) {
    EXPECT_FLOAT_EQ(Vector2(3, 4).magnitude(), 5.f);
    EXPECT_TRUE(Vector2::zero().normalized() == Vector2::zero());
    EXPECT_FLOAT_EQ(Vector2::Dot({1, 2}, {3, 4}), 11.f);
    EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {0, 2}), 2.f);
    EXPECT_TRUE(Vector2::Lerp({0, 0}, {2, 4}, 0.5f) == Vector2(1, 2));
    // A negative t is clamped to 0 and gives the start point.
    EXPECT_TRUE(Vector2::Lerp({0, 0}, {2, 4}, -1.f) == Vector2(0, 0));
    EXPECT_TRUE(Vector2(1, 1) * 2.f / 4.f == Vector2(0.5f, 0.5f));

    Vector4 v(Vector3(1, 2, 3), 4);
    // The dot product with ones adds up the components, w included: 1 + 2 + 3 + 4 = 10.
    EXPECT_FLOAT_EQ(Vector4::Dot(v, Vector4::one()), 10.f);
    EXPECT_TRUE(Near(v.xyz(), {1, 2, 3}));
    EXPECT_EQ(v[3], 4.f);
}

}  // namespace
}  // namespace eng

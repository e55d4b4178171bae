/*
 * Checks the engine's value maths against numbers worked out by hand, or by undoing an operation
 * and comparing with the start. The tests share no state and can run in any order; most feed a few
 * inputs or a small table through one function and compare within a tolerance. Together they pin
 * down the conventions that other code builds on: angles in degrees, y up, a left-handed world,
 * and a view space that looks along -z.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

namespace eng {
namespace {

// The difference is absolute and knows nothing of wrapping, so angles of 359.999 and 0 count as
// far apart.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Quaternion, LeftHandedTurnsAndEulerOrder) {
    // +90 about up turns forward into right; +90 about right turns forward into down.
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::AngleAxis(90, Vector3::right()) * Vector3::forward(), Vector3::down());
    // Turning about forward takes right to up, which completes the three axes and fixes the sign
    // of roll.
    ExpectNear(Quaternion::AngleAxis(90, Vector3::forward()) * Vector3::right(), Vector3::up());

    // Euler applies z, then x, then y.
    Quaternion composed = Quaternion::AngleAxis(20, Vector3::up()) *
                          Quaternion::AngleAxis(10, Vector3::right()) *
                          Quaternion::AngleAxis(30, Vector3::forward());
    // No component is zero and all three angles differ, so a swapped order would show in the
    // result. A product applies its rightmost factor first, which here is the 30 degrees about
    // forward.
    Vector3 v{0.3f, -0.7f, 1.1f};
    ExpectNear(Quaternion::Euler(10, 20, 30) * v, composed * v);
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 370, 0}, {350, 10, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 180, -45}, {45, 180, 315}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    // Inputs outside the range come back as the equal angle inside it: -10 reads as 350, 370 as 10
    // and -45 as 315.
    for (const auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        ExpectNear(e, c.out, 2e-3f);
        for (float comp : {e.x, e.y, e.z}) {
            EXPECT_GE(comp, 0.f);
            // The upper bound is strict, as a full turn has to read as 0 and not as 360.
            EXPECT_LT(comp, 360.f);
        }
    }
}

TEST(Quaternion, LookRotationSlerpAndInverse) {
    // The direction isn't of unit length, so LookRotation has to normalise it. It is level, which
    // is why up stays exactly up.
    Quaternion q = Quaternion::LookRotation(Vector3{1, 0, 1}, Vector3::up());
    ExpectNear(q * Vector3::forward(), Vector3{1, 0, 1}.normalized());
    ExpectNear(q * Vector3::up(), Vector3::up());
    // A zero direction has no heading; the result is identity instead of a division by zero. The
    // comparison is exact.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());

    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45.f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.f, 1e-3f);
    Vector3 v{1, 2, 3};
    ExpectNear(Quaternion::Inverse(q) * (q * v), v);
}

TEST(Mathf, AngleHelpersAndRepeat) {
    struct Case {
        float a, b, delta;
    } cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 540, 180}, {-720, 90, 90}};
    // The delta is the signed short way from a to b: 350 to 10 is +20, not -340. Exactly half a
    // turn comes out as +180, and whole turns such as -720 drop out.
    for (const auto& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f);
    // Negative input wraps up into the range, unlike fmod, which would keep -1.
    EXPECT_NEAR(Mathf::Repeat(-1.f, 360.f), 359.f, 1e-4f);
    EXPECT_NEAR(Mathf::Repeat(725.f, 360.f), 5.f, 1e-4f);
    // Halfway along the +20 from 350 is 360; the result isn't wrapped back to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.f, 1e-4f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.f);
    // Only 1 is left to go, so the step of 3 stops at the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10.f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.f);
    EXPECT_FLOAT_EQ(Mathf::Sign(0.f), 1.f);
    // Halves go to the even neighbour, so 2.5 gives 2 where std::round would give 3.
    EXPECT_FLOAT_EQ(Mathf::Round(2.5f), 2.f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    for (float smoothTime : {0.05f, 0.3f, 1.f}) {
        float x = 0.f, vel = 0.f, maxSeen = 0.f;
        // Ten seconds of frames. The velocity is passed by reference and carries over between
        // calls; resetting it each frame would break the motion.
        for (int i = 0; i < 600; ++i) {
            x = Mathf::SmoothDamp(x, 10.f, vel, smoothTime, Mathf::Infinity, 1.f / 60.f);
            maxSeen = std::max(maxSeen, x);
        }
        EXPECT_LE(maxSeen, 10.f);
        EXPECT_NEAR(x, 10.f, 1e-3f);
    }
    // One step of the critically damped formula from rest.
    float vel = 0.f;
    float x = Mathf::SmoothDamp(0.f, 10.f, vel, 0.3f, 1e9f, 0.02f);
    // With omega = 2 / 0.3 and a decay of 0.87533, x = 10 - 11.3333 * 0.87533 = 0.0796. An exact
    // exponential decays by 0.87517 and gives 0.0814, outside the tolerance, so the approximation
    // is part of what is checked.
    EXPECT_NEAR(x, 0.0795720f, 1e-5f);
    EXPECT_NEAR(vel, 7.780728f, 1e-4f);
    // The speed cap holds.
    vel = 0.f;
    x = Mathf::SmoothDamp(0.f, 100.f, vel, 0.1f, 5.f, 1.f);
    // At a top speed of 5, one second can cover no more than 5 units, however short the smoothing
    // time.
    EXPECT_LE(x, 5.f + 1e-4f);
    // The angle form takes the short way round.
    vel = 0.f;
    float a = Mathf::SmoothDampAngle(350.f, 10.f, vel, 0.3f, Mathf::Infinity, 0.1f);
    // The short way leads up through 360, so the value grows past 350 instead of falling towards
    // 10.
    EXPECT_GT(a, 350.f);
}

TEST(Matrix4x4, TrsInverseAndProjection) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    // The scale differs per axis, so the inverse must undo scale, rotation and translation in the
    // right order to get back to the start.
    ExpectNear(m.inverse().MultiplyPoint(m.MultiplyPoint({4, 5, 6})), {4, 5, 6});
    ExpectNear(m.MultiplyPoint({0, 0, 0}), {1, 2, 3});

    Matrix4x4 p = Matrix4x4::Perspective(60, 16.f / 9.f, 0.3f, 300.f);
    // The near plane maps to -1 and the far plane to +1 once the result is divided by w.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -0.3f}).z, -1.f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -300.f}).z, 1.f, 1e-3f);

    // A camera looking along the world's +z sees a point ahead at GL's -z.
    Matrix4x4 view = Matrix4x4::LookAt({0, 0, 0}, Vector3::forward(), Vector3::up());
    EXPECT_LT(view.MultiplyPoint({0, 0, 5}).z, 0.f);
    // A point on the world's right must stay on the right of the view; turning z around must not
    // mirror the picture.
    EXPECT_GT(view.MultiplyPoint({1, 0, 5}).x, 0.f);
}

TEST(Bounds, ContainsIntersectsEncapsulate) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    // The second argument is the full size, so the box reaches from -1 to 1 and its corner still
    // counts as inside.
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    // A box of size 2 centred at 1.9 begins at 0.9 and overlaps; centred at 2.1 it begins at 1.1
    // and misses.
    EXPECT_TRUE(b.Intersects(Bounds({1.9f, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    // Only the side facing the point moves. The minimum stays at -1, so the centre shifts to x =
    // 1.
    b.Encapsulate(Vector3{3, 0, 0});
    ExpectNear(b.max(), {3, 1, 1});
    ExpectNear(b.min(), {-1, -1, -1});
}

}  // namespace
}  // namespace eng

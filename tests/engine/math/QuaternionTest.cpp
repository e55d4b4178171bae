// Rotations: the direction of a positive turn in the left-handed frame, the
// z-x-y Euler order and its [0, 360) read-back, and interpolation.
#include <gtest/gtest.h>

#include "TestUtil.h"
#include "engine/math/Quaternion.h"

namespace eng {
namespace {

using test::Near;
using test::SameRotation;

// Checks rotations mainly by what they do to vectors, since q and -q are different numbers for the
// same turn. The first tests fix the direction of a positive turn and the order of the Euler axes;
// the later ones build on both, going from angles to quaternion and back, aiming along a
// direction, composing and interpolating. In a product the right-hand rotation acts first. Inputs
// with no unique answer, such as a zero axis, opposite vectors or a vertical pitch, have their own
// cases and must give a usable rotation.
TEST(Quaternion, PositiveTurnsFollowTheLeftHandedFrame) {
    struct Case { Vector3 axis; float deg; Vector3 in, out; };
    const Case cases[] = {
        {Vector3::up(), 90, Vector3::forward(), Vector3::right()},       // yaw right
        {Vector3::up(), -90, Vector3::forward(), Vector3::left()},
        {Vector3::right(), 90, Vector3::forward(), Vector3::down()},     // pitch nose down
        {Vector3::right(), 90, Vector3::up(), Vector3::forward()},
        {Vector3::forward(), 90, Vector3::up(), Vector3::left()},        // roll
        {Vector3::forward(), 90, Vector3::right(), Vector3::up()},
        {Vector3::up(), 180, Vector3::right(), Vector3::left()},
        {Vector3::zero(), 45, Vector3::right(), Vector3::right()},       // no axis: identity
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deg);
        EXPECT_TRUE(Near(Quaternion::AngleAxis(c.deg, c.axis) * c.in, c.out));
    }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Vector3 angles[] = {{10, 20, 30}, {-45, 120, 75}, {80, -30, 170}, {0, 0, 90}};
    const Vector3 probes[] = {Vector3::forward(), Vector3::up(), {0.3f, -0.7f, 0.2f}};
    for (const auto& e : angles) {
        SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
        // Read right to left: z acts first, then x, then y. Reordering these factors would
        // describe a different rotation for mixed angles.
        Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                              Quaternion::AngleAxis(e.x, Vector3::right()) *
                              Quaternion::AngleAxis(e.z, Vector3::forward());
        Quaternion q = Quaternion::Euler(e);
        for (const auto& p : probes) {
            // Comparing rotated probes ignores the sign of the quaternion. Three probes in
            // different directions are used because a single one would not notice an extra turn
            // about itself.
            EXPECT_TRUE(Near(q * p, composed * p));
            // Step by step: roll first, then pitch, then yaw.
            Vector3 stepped = Quaternion::AngleAxis(e.z, Vector3::forward()) * p;
            stepped = Quaternion::AngleAxis(e.x, Vector3::right()) * stepped;
            stepped = Quaternion::AngleAxis(e.y, Vector3::up()) * stepped;
            EXPECT_TRUE(Near(q * p, stepped));
        }
    }
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case { Vector3 in, out; };
    // Negative angles gain a full turn and large ones lose it: -45 reads 315, 370 reads 10, 720
    // reads 0. In the flipped triple the pitch becomes 180 - 100 = 80 and the other two angles
    // move by 180.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 370, 0}, {350, 10, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{0, 720, 0}, {0, 0, 0}},
        {{100, 0, 0}, {80, 180, 180}},  // pitch past vertical reads as the flipped triple
        {{-1e-3f, 0, 0}, {359.999f, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        EXPECT_TRUE(Near(Quaternion::Euler(c.in).eulerAngles(), c.out, 2e-3f));
    }
    // The tolerance is 0, so identity must read back as exact zeros and not as something close to
    // 360.
    EXPECT_TRUE(Near(Quaternion::identity().eulerAngles(), Vector3::zero(), 0.f));
}

TEST(Quaternion, EulerRoundTripIncludingGimbalLock) {
    // A grid over all three angles, with x hitting +-90 exactly.
    for (float ex = -180.f; ex <= 180.f; ex += 45.f) {
        for (float ey = -170.f; ey <= 360.f; ey += 65.f) {
            for (float ez = -90.f; ez <= 270.f; ez += 70.f) {
                Quaternion q = Quaternion::Euler(ex, ey, ez);
                Vector3 e = q.eulerAngles();
                SCOPED_TRACE(::testing::Message() << ex << "," << ey << "," << ez << " -> "
                                                  << e.x << "," << e.y << "," << e.z);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(e[i], 0.f);
                    // The upper end is exclusive: a full turn has to read as 0, even when rounding
                    // pushes a small negative angle up to 360.
                    EXPECT_LT(e[i], 360.f);
                }
                // Angles are not compared with the input, because several triples describe one
                // rotation. Rebuilding from the read-back angles must give the same turn, within a
                // wider 0.05 degrees.
                EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.05f));
            }
        }
    }
    // Locked: z reads 0 and y carries the combined turn.
    Vector3 locked = Quaternion::Euler(90, 30, 20).eulerAngles();
    EXPECT_NEAR(locked.x, 90.f, 1e-2f);
    EXPECT_EQ(locked.z, 0.f);
    EXPECT_NEAR(locked.y, 10.f, 1e-2f);
}

TEST(Quaternion, LookRotationAimsForwardAndKeepsUp) {
    struct Case { Vector3 forward, up; };
    // Forward vectors need not be unit length. The last row asks for an up that is tilted and not
    // normalised, which brings in roll.
    const Case cases[] = {
        {{1, 0, 0}, Vector3::up()}, {{0, 0, -1}, Vector3::up()}, {{1, 1, 1}, Vector3::up()},
        {{0.2f, -0.9f, 0.1f}, Vector3::up()}, {{0, 0, 1}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        Vector3 f = q * Vector3::forward();
        Vector3 u = q * Vector3::up();
        EXPECT_TRUE(Near(f, c.forward.normalized()));
        // Up lies in the plane of forward and the requested up, on its side.
        EXPECT_NEAR(Vector3::Dot(u, Vector3::Cross(c.forward, c.up).normalized()), 0.f, 1e-4f);
        // The plane check above also holds for an upside-down result, so this picks the right
        // side.
        EXPECT_GT(Vector3::Dot(u, c.up), 0.f);
    }
    // Leaves out the up argument, so this also covers its default.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::back()).eulerAngles(), {0, 180, 0}, 1e-3f));
    // Degenerate cases never produce NaN.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
    // Forward parallel to up leaves the roll undetermined, so just the aim is checked.
    Quaternion straightUp = Quaternion::LookRotation(Vector3::up(), Vector3::up());
    EXPECT_TRUE(Near(straightUp * Vector3::forward(), Vector3::up()));
}

TEST(Quaternion, FromToRotationIncludingOpposites) {
    // Opposite pairs have a zero cross product and thus no axis; a perpendicular one has to be
    // chosen. The last pair differs in length alone and must give no turn.
    const std::pair<Vector3, Vector3> cases[] = {
        {Vector3::forward(), Vector3::right()},
        {{1, 2, 3}, {-3, 0.5f, 2}},
        {Vector3::forward(), Vector3::back()},
        {Vector3::up(), Vector3::down()},
        {{2, 0, 0}, {5, 0, 0}},
    };
    for (const auto& [from, to] : cases)
        EXPECT_TRUE(Near(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized()));
}

TEST(Quaternion, CompositionInverseAndEquality) {
    Quaternion a = Quaternion::Euler(30, 40, 50), b = Quaternion::Euler(-20, 100, 5);
    Vector3 v(1, -2, 0.5f);
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
    EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::identity()));
    // Unnormalised input gets its true inverse (not just the conjugate).
    Quaternion big(a.x * 3, a.y * 3, a.z * 3, a.w * 3);
    Quaternion product = Quaternion::Inverse(big) * big;
    // Components are checked directly, because an error of length is what matters here.
    EXPECT_NEAR(product.w, 1.f, 1e-5f);
    EXPECT_TRUE(Near({product.x, product.y, product.z}, Vector3::zero(), 1e-5f));
    // Equality treats q and -q as the same rotation.
    EXPECT_TRUE(a == Quaternion(-a.x, -a.y, -a.z, -a.w));
    EXPECT_TRUE(a != b);
    // A zero quaternion has no direction to normalise, so identity is returned instead of a
    // division by zero.
    EXPECT_TRUE(Quaternion(0, 0, 0, 0).normalized() == Quaternion::identity());
}

TEST(Quaternion, AngleSlerpAndRotateTowards) {
    Quaternion from = Quaternion::identity();
    Quaternion to = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_NEAR(Quaternion::Angle(from, to), 90.f, 1e-3f);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 2.f), to));  // clamped
    // Twice the way along a 90 degree turn goes past the target to 180.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(from, to, 2.f), Quaternion::AngleAxis(180, Vector3::up())));
    // The stored sign of the target does not make it go the long way round.
    Quaternion negTo(-to.x, -to.y, -to.z, -to.w);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, negTo, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    // The midpoint of a straight blend lies on the same turn as the midpoint of the arc, so Lerp
    // can share Slerp's expected value at 0.5.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, negTo, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    // Near-identical rotations interpolate without NaN.
    Quaternion tiny = Quaternion::AngleAxis(0.001f, Vector3::right());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, tiny, 0.5f), from));

    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, 30), from), 30.f, 1e-2f);
    // 500 exceeds the 90 degrees left, so the turn stops at the target.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500), to));
}

TEST(Quaternion, ToAngleAxisRoundTrip) {
    // This axis has length 3, so the test also shows that the input is normalised and a unit axis
    // comes back.
    Vector3 axis(1, 2, -2);
    Quaternion q = Quaternion::AngleAxis(70, axis);
    float angle = 0.f;
    Vector3 outAxis;
    q.ToAngleAxis(angle, outAxis);
    EXPECT_NEAR(angle, 70.f, 1e-3f);
    EXPECT_TRUE(Near(outAxis, axis.normalized()));
    Quaternion::identity().ToAngleAxis(angle, outAxis);
    EXPECT_EQ(angle, 0.f);
    // Identity has no axis of its own. Its direction is left open, but it must have unit length so
    // that it can be used to build a rotation again.
    EXPECT_NEAR(outAxis.magnitude(), 1.f, 1e-6f);
}

}  // namespace
}  // namespace eng

/*
 * Checks the geometry helpers against hand-computed values: a box containment test, the centre of
 * an object's drawn bounds, the signed turn between two rotations, and the side on which a target
 * lies. Most inputs are plain vectors, boxes and rotations, set out in tables; the bounds test
 * builds a small car with a trail and particles. The cases concentrate on edges such as null
 * transforms, touching faces, the wrap at 180 degrees and targets straight behind.
 */
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "world/Veloq_BoundsExtension.h"
#include "world/Veloq_CalculateAngle.h"
#include "world/Veloq_GetBounds.h"

namespace {

using world_test::WorldTest;
using eng::Bounds;
using eng::Quaternion;
using eng::Vector3;

class GeometryTest : public WorldTest {};

TEST_F(GeometryTest, ContainBoundsTestsThePointOfTargetNearestToThePosition) {
    struct Case {
        const char* what;
        Vector3 position;
        Bounds bounds;
        Bounds target;
        bool expected;
    };
    // In the second case target spans z 1.5 to 3.5, its nearest point to the origin is (0, 0,
    // 1.5), and bounds reaches z 2, so the answer is true. In the third the nearest point to (-10,
    // 0, 0) is (-3, 0, 0), outside the x range -1 to 1, although the boxes overlap.
    const Case cases[] = {
        {"position inside both boxes", {0, 0, 0}, Bounds({0, 0, 0}, {2, 2, 2}), Bounds({0, 0, 0}, {4, 4, 4}), true},
        {"nearest face of target reaches into bounds", {0, 0, 0}, Bounds({0, 0, 0}, {2, 2, 4}),
         Bounds({0, 0, 2.5f}, {2, 2, 2}), true},
        {"target overlaps bounds but its point nearest the position lies outside", {-10, 0, 0},
         Bounds({0, 0, 0}, {2, 2, 2}), Bounds({0, 0, 3}, {6, 2, 6}), false},
        {"target far away", {0, 0, 0}, Bounds({0, 0, 0}, {2, 2, 2}), Bounds({0, 0, 10}, {2, 2, 2}), false},
        {"touching faces count as inside", {0, 0, 0}, Bounds({0, 0, 0}, {2, 2, 2}), Bounds({0, 0, 2}, {2, 2, 2}), true},
    };
    auto* probe = eng::GameObject::Create("Probe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe->transform()->SetPosition(c.position);
        EXPECT_EQ(Veloq_BoundsExtension::ContainBounds(probe->transform(), c.bounds, c.target), c.expected);
    }
    // The small box lies wholly inside the large one, so the null transform alone makes this
    // false.
    EXPECT_FALSE(Veloq_BoundsExtension::ContainBounds(nullptr, Bounds({0, 0, 0}, {9, 9, 9}), Bounds({0, 0, 0}, {1, 1, 1})));
}

TEST_F(GeometryTest, BoundsCentreUnitesMeshRenderersAndSkipsTrailsAndParticles) {
    auto* car = eng::GameObject::Create("Car");
    car->transform()->SetPosition({100, 0, 0});
    // With no renderer the result is the world origin, not the car's own position at x 100.
    EXPECT_EQ(Veloq_GetBounds::GetBoundsCenter(car->transform()), Vector3::zero()) << "nothing draws yet";
    EXPECT_EQ(Veloq_GetBounds::GetBoundsCenter(nullptr), Vector3::zero());

    world_test::AddBoxPart(car, "Body", {0, 1, 0}, {2, 2, 4}, 0);    // z -2..2, y 0..2
    world_test::AddBoxPart(car, "Spoiler", {0, 2, -3}, {2, 0.5f, 2}, 0);  // z -4..-2, y 1.75..2.25

    // A trail far behind and exhaust particles must not pull the centre.
    auto* exhaust = eng::GameObject::Create("Exhaust");
    exhaust->transform()->SetParent(car->transform(), false);
    auto* trail = exhaust->AddComponent<eng::TrailRenderer>();
    exhaust->transform()->SetPosition({100, 0, -50});
    trail->Advance(0.1f);
    exhaust->transform()->SetPosition({100, 0, -60});
    trail->Advance(0.1f);
    // Makes sure the trail has a real extent; an empty one could not show that trails are skipped.
    ASSERT_GE(trail->positionCount(), 2);
    auto* smoke = exhaust->AddComponent<eng::ParticleSystem>();
    smoke->Emit(20);
    smoke->Advance(0.5f);

    // The united box spans y 0 to 2.25 and z -4 to 2, which gives 1.125 and -1. Averaging the two
    // part centres would give 1.5 and -1.5 instead.
    const Vector3 c = Veloq_GetBounds::GetBoundsCenter(car->transform());
    EXPECT_NEAR(c.x, 100.f, 1e-4f);
    EXPECT_NEAR(c.y, 1.125f, 1e-4f);
    EXPECT_NEAR(c.z, -1.f, 1e-4f);
}

TEST_F(GeometryTest, CalculateAngleIsTheSignedHeadingTurnWithinPlusMinus180) {
    struct Case {
        Quaternion a, b;
        float expected;
    };
    // The expected value is the heading of b minus that of a, wrapped by 360: 270 - 0 becomes -90,
    // and 10 - 350 = -340 becomes 20. A half turn must come out as +180, as -180 would fail the
    // comparison.
    const Case cases[] = {
        {Quaternion::identity(), Quaternion::identity(), 0.f},
        {Quaternion::Euler(0, 40, 0), Quaternion::Euler(0, 40, 0), 0.f},
        {Quaternion::identity(), Quaternion::AngleAxis(270, Vector3::up()), -90.f},
        {Quaternion::identity(), Quaternion::AngleAxis(90, Vector3::up()), 90.f},
        {Quaternion::identity(), Quaternion::AngleAxis(180, Vector3::up()), 180.f},
        // Across north: 350 -> 10 is a 20 degree turn right, not -340.
        {Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 20.f},
        {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), -20.f},
        // Pitch and roll do not change the heading.
        {Quaternion::Euler(0, 30, 0), Quaternion::Euler(25, 30, 15), 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_NEAR(Veloq_CalculateAngle::CalculateAngle(c.a, c.b), c.expected, 1e-3f);
    }
    // A turn of 270 from any heading reads as -90.
    const Quaternion start = Quaternion::Euler(0, 123, 0);
    // Multiplying on the left turns about the world's up axis after the start rotation: 123 + 270
    // = 393, a heading of 33, and 33 - 123 = -90.
    EXPECT_NEAR(Veloq_CalculateAngle::CalculateAngle(start, Quaternion::AngleAxis(270, Vector3::up()) * start), -90.f,
                1e-3f);
}

TEST_F(GeometryTest, ChaseAngleTellsTheSideOfTheTarget) {
    const Vector3 fwd = Vector3::forward(), up = Vector3::up();
    // Straight ahead and straight behind both give 0, so a caller cannot tell them apart by this
    // value.
    EXPECT_EQ(Veloq_CalculateAngle::ChaseAngle(fwd, {0, 0, 5}, up), 0.f);
    EXPECT_EQ(Veloq_CalculateAngle::ChaseAngle(fwd, {0, 0, -5}, up), 0.f);
    // The result is a sign, not an angle: 1 for a target to the right, -1 for one to the left. It
    // matches the sign of (forward x target) . up, here 3, which is why flipping up flips the
    // answer.
    EXPECT_EQ(Veloq_CalculateAngle::ChaseAngle(fwd, {3, 0, 5}, up), 1.f);
    EXPECT_EQ(Veloq_CalculateAngle::ChaseAngle(fwd, {-3, 0, 5}, up), -1.f);
    // Seen from below the sides swap.
    EXPECT_EQ(Veloq_CalculateAngle::ChaseAngle(fwd, {3, 0, 5}, Vector3::down()), -1.f);
}

}  // namespace

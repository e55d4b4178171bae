// Rigid bodies: falling and resting, the drag convention, axis locks, the
// angular-velocity limit, kinematic pushing, teleports and interpolation.
#include <cmath>

#include "PhysicsTestSupport.h"

using namespace phystest;
using eng::Quaternion;
using eng::Rigidbody;
using eng::RigidbodyConstraints;
using eng::Vector3;

namespace {

// Moves its kinematic body along +x at a steady speed with MovePosition.
class Pusher : public eng::Behaviour {
public:
    float speed = 2.0f;
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        // The target is worked out from the body's present position, so the moves add up: at speed
        // 2 a step of 0.02 s goes 0.04 m, and 100 steps go 4 m.
        rb->MovePosition(rb->position() + Vector3(speed * eng::Time::deltaTime(), 0, 0));
    }
};

}  // namespace

TEST_F(PhysicsTest, FallingBoxLandsOnTheGroundAndRests) {
    Ground();
    eng::GameObject* box = Box("Crate", Vector3(0, 5, 0), Vector3(1, 1, 1), 2.0f);
    auto* rb = box->GetComponent<Rigidbody>();

    // Free fall for 0.5 s drops the box about 1.2 m to a speed near 4.9 m/s, so the two bounds
    // leave plenty of room.
    Seconds(0.5f);
    EXPECT_LT(box->transform()->position().y, 4.0f) << "the box falls";
    EXPECT_LT(rb->velocity().y, -3.0f);

    Seconds(3.0f);
    // At rest the centre is half the box's height above the ground.
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(box->transform()->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(box->transform()->position().z, 0.0f, 1e-3f);

    // Left alone it falls asleep; a push wakes it.
    Seconds(3.0f);
    EXPECT_TRUE(rb->IsSleeping());
    // The push must wake the body at once, which is checked before any step has run.
    rb->AddForce(Vector3(0, 5, 0), eng::ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    // Five steps at about 5 m/s, less gravity, lift the centre by some 0.44 m, from 0.5 to about
    // 0.94.
    Steps(5);
    EXPECT_GT(box->transform()->position().y, 0.7f);
}

struct DragCase {
    float drag, angularDrag;
    float expectedSpeed, expectedSpin;  // after one 0.02 s step from 10 m/s and 2 rad/s
};

class DragTest : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

// Each step multiplies the speed by 1 - drag * 0.02, held at zero. Drag 0.5 gives 0.99, so 10
// becomes 9.9; an exponential (1 - d)^dt would give about 9.86. Drag 100 makes the factor 1 - 2 =
// -1, which must stop the body and not send it backwards.
TEST_P(DragTest, OneStepScalesVelocityByOneMinusDragTimesStep) {
    const DragCase& p = GetParam();
    eng::GameObject* box = Box("Floating", Vector3(0, 10, 0), Vector3(1, 1, 1), 1.0f);
    auto* rb = box->GetComponent<Rigidbody>();
    // With gravity off and nothing to touch, drag alone changes the two velocities.
    rb->SetUseGravity(false);
    rb->SetDrag(p.drag);
    rb->SetAngularDrag(p.angularDrag);
    rb->SetVelocity(Vector3(10, 0, 0));
    rb->SetAngularVelocity(Vector3(0, 2, 0));
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, p.expectedSpeed, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().y, p.expectedSpin, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Convention, DragTest,
                         ::testing::Values(DragCase{0.0f, 0.0f, 10.0f, 2.0f},
                                           DragCase{0.5f, 1.0f, 9.9f, 1.96f},  // not (1 - d)^dt
                                           DragCase{10.0f, 5.0f, 8.0f, 1.8f},
                                           DragCase{100.0f, 200.0f, 0.0f, 0.0f}));  // never reverses

TEST_F(PhysicsTest, FrozenRotationAxisStaysLockedWhenTheBodyIsYawed) {
    // A yawed body with only its roll (world z) locked, tumbling onto the
    // ground on an edge: the contact impulses must not turn it about z.
    Ground();
    eng::GameObject* bike = Box("Bike", Vector3(0, 4, 0), Vector3(0.3f, 0.6f, 2.5f), 100.0f);
    // The yaw takes the body's own axes away from the world's, so a lock applied along the body's
    // z would let it turn about the world's z, and this test would show it.
    bike->transform()->SetRotation(Quaternion::Euler(20, 45, 0));
    auto* rb = bike->GetComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    rb->SetAngularVelocity(Vector3(6, 2, 0));

    float worstTurn = 0.0f;
    Quaternion last = bike->transform()->rotation();
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        // An exact comparison: the locked component must be zero after every step, including those
        // in which the ground pushes back.
        ASSERT_EQ(rb->angularVelocity().z, 0.0f) << "step " << i;
        const Quaternion now = bike->transform()->rotation();
        float angle = 0.0f;
        Vector3 axis;
        (now * Quaternion::Inverse(last)).ToAngleAxis(angle, axis);
        // A small turn can come back as nearly a full circle: 359.9 degrees stands for -0.1.
        // Without this the worst turn would be wildly overstated.
        if (angle > 180.0f) angle -= 360.0f;
        // The turn is taken as now times the inverse of last, which puts its axis in world space.
        // The axis's z part scales the angle down to the share about the locked axis.
        worstTurn = std::max(worstTurn, std::fabs(angle * axis.z));
        last = now;
    }
    EXPECT_LT(worstTurn, 1e-3f) << "degrees turned about the locked axis in one step";
    // The wide margin allows for whichever side the box ends up on: its half sizes are 0.15, 0.3
    // and 1.25.
    EXPECT_NEAR(bike->transform()->position().y, 0.4f, 0.3f) << "it came down";
}

TEST_F(PhysicsTest, FrozenPositionAxisKeepsItsCoordinate) {
    Ground();
    eng::GameObject* box = Box("Slider", Vector3(0, 3, 0), Vector3(1, 1, 1), 1.0f);
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY);
    // The lock has to hold against both the upward speed of 5 and gravity, while x stays free and
    // covers 1 m in the second that follows.
    rb->SetVelocity(Vector3(1, 5, 0));
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(box->transform()->position().y, 3.0f);
    EXPECT_NEAR(box->transform()->position().x, 1.0f, 0.02f);
}

// A negative limit means the setter is not called, so that row checks the body's default of 7
// rad/s.
struct SpinCase {
    float limit;  // < 0: keep the default
    float expected;
};

class SpinLimitTest : public PhysicsTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinLimitTest, AngularVelocityIsClampedEveryStep) {
    eng::GameObject* box = Box("Spinner", Vector3(0, 10, 0), Vector3(1, 1, 1), 1.0f);
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // Drag would lower the spin too and blur what the limit does.
    rb->SetAngularDrag(0.0f);
    if (GetParam().limit >= 0.0f) rb->SetMaxAngularVelocity(GetParam().limit);
    // Scaled from 50 down to 7 the spin becomes (4.2, 5.6, 0), and x over the length is still 0.6.
    // Clamping each component by itself would give (7, 7, 0) and change the direction. A limit of
    // 100 leaves all 50.
    rb->SetAngularVelocity(Vector3(30, 40, 0));  // 50 rad/s
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), GetParam().expected, 1e-3f);
    // The direction is kept.
    EXPECT_NEAR(rb->angularVelocity().normalized().x, 0.6f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Limits, SpinLimitTest,
                         ::testing::Values(SpinCase{-1.0f, 7.0f}, SpinCase{6.0f, 6.0f}, SpinCase{100.0f, 50.0f}));

TEST_F(PhysicsTest, KinematicBodyPushesDynamicBodyAndFollowsItsPath) {
    Ground();
    eng::GameObject* pusher = Box("Pusher", Vector3(0, 0.6f, 0), Vector3(1, 1.2f, 1), 1.0f);
    auto* kin = pusher->GetComponent<Rigidbody>();
    kin->SetIsKinematic(true);
    pusher->AddComponent<Pusher>();
    // The faces start 0.6 m apart, at x = 0.5 and 1.1, so the pusher reaches the crate after about
    // 0.3 s and drives it for the rest of the time.
    eng::GameObject* crate = Box("Crate", Vector3(1.6f, 0.5f, 0), Vector3(1, 1, 1), 5.0f);

    Seconds(2.0f);
    EXPECT_NEAR(pusher->transform()->position().x, 4.0f, 0.05f) << "kinematic motion is exact";
    EXPECT_NEAR(pusher->transform()->position().y, 0.6f, 1e-4f) << "no gravity on kinematic bodies";
    // Both boxes are 1 m wide, so touching centres are 1 m apart; 0.9 leaves room for a little
    // overlap.
    EXPECT_GT(crate->transform()->position().x, pusher->transform()->position().x + 0.9f)
        << "the crate was pushed ahead";

    // Back to dynamic: it falls under gravity again (onto the ground).
    pusher->GetComponent<Pusher>()->SetEnabled(false);
    // The Pusher is switched off first, so it no longer calls MovePosition on a body that is now
    // dynamic. The velocity is set after the switch, once the body moves by its velocity.
    kin->SetIsKinematic(false);
    kin->SetVelocity(Vector3(0, 3, 0));
    // After 0.2 s of rising at 3 m/s against gravity the box is near y = 1. The later check finds
    // it back on its half height of 0.6.
    Seconds(0.2f);
    EXPECT_GT(pusher->transform()->position().y, 0.7f);
    Seconds(2.0f);
    EXPECT_NEAR(pusher->transform()->position().y, 0.6f, 0.03f);
}

TEST_F(PhysicsTest, ShiftingTheWorldBackKeepsVelocityWithoutJumpingBack) {
    // The floating-origin move: everything under one parent that goes back
    // by 1000 along z, then is detached again.
    eng::GameObject* ground = Box("Road", Vector3(0, -0.5f, 990), Vector3(20, 1, 60));
    eng::GameObject* car = Box("Car", Vector3(0, 0.5f, 995), Vector3(1, 1, 2), 50.0f);
    auto* rb = car->GetComponent<Rigidbody>();
    rb->SetVelocity(Vector3(0, 0, 10));
    rb->SetDrag(0.0f);
    eng::PhysicMaterial ice;
    ice.dynamicFriction = 0.0f;
    // Taking the smaller of the two frictions makes the pair frictionless whatever the road has,
    // so the car keeps its 10 m/s and its position can be predicted.
    ice.frictionCombine = eng::PhysicMaterialCombine::Minimum;
    car->GetComponent<eng::BoxCollider>()->SetSharedMaterial(std::make_shared<eng::PhysicMaterial>(ice));
    Seconds(0.5f);
    const float zBefore = car->transform()->position().z;
    ASSERT_NEAR(rb->velocity().z, 10.0f, 0.05f);

    eng::GameObject* parent = eng::GameObject::Create("Parent");
    // Attaching and detaching with true keeps the world pose, so the parent's move is the one
    // thing that shifts the objects, and the shift remains after they are let go.
    ground->transform()->SetParent(parent->transform(), true);
    car->transform()->SetParent(parent->transform(), true);
    parent->transform()->SetPosition(Vector3(0, 0, -1000));
    ground->transform()->SetParent(nullptr, true);
    car->transform()->SetParent(nullptr, true);
    eng::Destroy(parent);

    Steps(1);
    const float zAfter = car->transform()->position().z;
    // One step after the shift the car must be 1000 back plus 10 * 0.02 = 0.2 on. A body that held
    // on to its old pose would put the car back about 1000 ahead.
    EXPECT_NEAR(zAfter, zBefore - 1000.0f + 10.0f * 0.02f, 0.01f);
    EXPECT_NEAR(rb->velocity().z, 10.0f, 0.05f) << "velocity survives the shift";
    Seconds(1.0f);
    // The time since the shift is one step and one second, hence 1.02. The road now spans z from
    // -40 to 20 and the car is near 10, so it is still carried.
    EXPECT_NEAR(car->transform()->position().z, zBefore - 1000.0f + 10.0f * 1.02f, 0.05f);
    EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.02f) << "still on the shifted road";

    // Setting the transform directly is the same teleport.
    const float zTeleport = car->transform()->position().z - 20.0f;
    car->transform()->SetPosition(Vector3(0, 0.5f, zTeleport));
    Steps(1);
    EXPECT_NEAR(car->transform()->position().z, zTeleport + 10.0f * 0.02f, 0.01f);
    EXPECT_NEAR(rb->velocity().z, 10.0f, 0.05f);
}

TEST_F(PhysicsTest, CenterOfMassMovesThePivotNotTheObject) {
    eng::GameObject* box = Box("Lever", Vector3(0, 10, 0), Vector3(1, 1, 1), 1.0f);
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Steps(1);
    EXPECT_NEAR(rb->centerOfMass().magnitude(), 0.0f, 1e-5f) << "centre of the collider by default";

    rb->SetCenterOfMass(Vector3(0, -0.5f, 0));
    // The transform stays at y = 10 while the centre of mass goes to 10 - 0.5 = 9.5.
    EXPECT_NEAR(box->transform()->position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 9.5f, 1e-4f);

    // A push through the new centre of mass does not turn the body; the
    // same push through the old one does.
    rb->AddForceAtPosition(Vector3(10, 0, 0), Vector3(0, 9.5f, 0), eng::ForceMode::Impulse);
    // Read without a step in between: an impulse changes the velocities as soon as it is applied.
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 0.0f, 1e-5f);
    // The same push now acts 0.5 m above the centre of mass, which turns the body about z. The
    // spin is negative, so its absolute value is checked.
    rb->AddForceAtPosition(Vector3(10, 0, 0), Vector3(0, 10, 0), eng::ForceMode::Impulse);
    EXPECT_GT(std::fabs(rb->angularVelocity().z), 0.1f);
    Steps(1);
    // Where a push acts changes the spin but not the straight-line speed: two impulses of 10 on 1
    // kg add up to 20 m/s.
    EXPECT_NEAR(rb->velocity().x, 20.0f, 1e-3f);
}

TEST_F(PhysicsTest, InterpolatedBodyMovesSmoothlyBetweenSteps) {
    // Frames are now shorter than the 0.02 s step, so Steps counts frames here. Sixty frames make
    // one second but only about 50 steps, which leaves around ten frames without one.
    driver.SetFrameSeconds(1.0f / 60.0f);
    eng::GameObject* smooth = Box("Smooth", Vector3(0, 10, 0), Vector3(1, 1, 1), 1.0f);
    eng::GameObject* plain = Box("Plain", Vector3(0, 20, 0), Vector3(1, 1, 1), 1.0f);
    for (eng::GameObject* go : {smooth, plain}) {
        auto* rb = go->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetVelocity(Vector3(3, 0, 0));
    }
    auto* smoothBody = smooth->GetComponent<Rigidbody>();
    ASSERT_NE(smoothBody, nullptr);
    smoothBody->SetInterpolation(eng::RigidbodyInterpolation::Interpolate);

    float lastSmooth = 0.0f;
    int plainStillFrames = 0;
    float lastPlain = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Steps(1);
        const float physics = smoothBody->position().x;
        const float shown = smooth->transform()->position().x;
        // The shown place is blended between step poses, so it may trail the body by up to one
        // step, 3 * 0.02 = 0.06 m, but must not run ahead of it.
        EXPECT_LE(shown, physics + 1e-5f) << "frame " << frame;
        EXPECT_GE(shown, physics - 3.0f * 0.02f - 1e-5f) << "at most one step behind";
        // The first frames are left out: 1/60 s is less than one step, so there need not be any
        // motion to show yet.
        if (frame > 1) {
            EXPECT_GT(shown, lastSmooth) << "moves every frame, frame " << frame;
        }
        lastSmooth = shown;
        const float p = plain->transform()->position().x;
        // Exact equality is meant here: in a frame without a step nothing writes to the plain
        // transform, so the value is the very same.
        if (frame > 1 && p == lastPlain) ++plainStillFrames;
        lastPlain = p;
    }
    EXPECT_GT(plainStillFrames, 5) << "without interpolation frames without a step stand still";
}

TEST_F(PhysicsTest, WorldComesAndGoesWithItsComponents) {
    EXPECT_FALSE(eng::PhysicsWorld::Get().exists());
    eng::GameObject* box = Box("Crate", Vector3(0, 5, 0), Vector3(1, 1, 1), 1.0f);
    // The world is there as soon as the components are, before any step.
    EXPECT_TRUE(eng::PhysicsWorld::Get().exists());
    Steps(3);
    EXPECT_EQ(eng::PhysicsWorld::Get().stepCount(), 3u);
    eng::Destroy(box);
    // A frame is run after the destroy before the world is expected to be gone.
    Steps(1);
    EXPECT_FALSE(eng::PhysicsWorld::Get().exists());

    // After a reset (which drops the runtime's modules) a new body gets a new
    // world that steps again.
    eng::Runtime::Get().Reset();
    eng::GameObject* again = Box("Again", Vector3(0, 5, 0), Vector3(1, 1, 1), 1.0f);
    Steps(5);
    // The count starts again from zero with the new world: 5, not 3 + 5.
    EXPECT_EQ(eng::PhysicsWorld::Get().stepCount(), 5u);
    EXPECT_LT(again->transform()->position().y, 5.0f);
}

// Game code turning (or moving) the transform and then setting the other half
// of the pose on the body in the same frame: both halves must survive.
TEST_F(PhysicsTest, SettingHalfThePoseKeepsTheOtherHalfJustSetOnTheTransform) {
    eng::GameObject* box = Box("Car", Vector3(0, 5, 0), Vector3(1, 1, 1), 1.0f);
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // This step gives the body a settled pose first. Its unturned rotation is then the outdated
    // half that the next calls must not write back over the transform.
    Steps(1);
    const Quaternion facing = Quaternion::Euler(0, 90, 0);

    box->transform()->SetRotation(facing);
    // The position setter has to pick up the turn just made on the transform; filling in the
    // body's old rotation would undo it.
    rb->SetPosition(Vector3(3, 5, 7));
    EXPECT_LT(Quaternion::Angle(rb->rotation(), facing), 0.01f);
    EXPECT_LT(Quaternion::Angle(box->transform()->rotation(), facing), 0.01f);

    box->transform()->SetPosition(Vector3(-4, 6, 1));
    // The same the other way round: the move is pending on the transform while the body sets its
    // rotation.
    rb->SetRotation(Quaternion::identity());
    EXPECT_LT(Vector3::Distance(rb->position(), Vector3(-4, 6, 1)), 1e-4f);

    // The step must not bring an older pose back either. Gravity is off and no velocity was given,
    // so the body should stay exactly where it was put.
    Steps(1);
    EXPECT_LT(Vector3::Distance(box->transform()->position(), Vector3(-4, 6, 1)), 1e-4f);
    EXPECT_LT(Quaternion::Angle(box->transform()->rotation(), Quaternion::identity()), 0.01f);

    // Without a pending change the body's own pose is the other half.
    rb->SetPosition(Vector3(0, 2, 0));
    EXPECT_LT(Quaternion::Angle(box->transform()->rotation(), Quaternion::identity()), 0.01f);
}

TEST_F(PhysicsTest, KinematicChildRidesWithItsMovingParent) {
    // A rider's bones: kinematic bodies under a body the step moves. They go
    // where their parent takes them, in the same step, not a step behind.
    eng::GameObject* vehicle = Box("Vehicle", Vector3(0, 5, 0), Vector3(1, 1, 2), 200.0f);
    auto* body = vehicle->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    // At 40 m/s a step covers 0.8 m, so a bone left one step behind would miss the 1e-3 tolerance
    // by far.
    body->SetVelocity(Vector3(0, 0, 40));
    eng::GameObject* bone = Box("Bone", Vector3::zero(), Vector3(0.2f, 0.2f, 0.2f), 2.0f);
    bone->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // The bone sits on its vehicle; without a collider it cannot push against it and disturb the
    // motion.
    bone->GetComponent<eng::BoxCollider>()->SetEnabled(false);
    bone->transform()->SetParent(vehicle->transform(), false);
    const Vector3 seat(0, 0.9f, 0.3f);
    bone->transform()->SetLocalPosition(seat);

    for (int i = 0; i < 10; ++i) {
        Steps(1);
        EXPECT_LT(Vector3::Distance(bone->transform()->position(), vehicle->transform()->TransformPoint(seat)), 1e-3f)
            << "step " << i;
        // The local position is checked as well, so following the parent must not slowly change
        // the bone's seat.
        EXPECT_LT(Vector3::Distance(bone->transform()->localPosition(), seat), 1e-3f) << "step " << i;
    }
    // Ten steps of 0.8 m make 8 m, which shows that the vehicle really moved while the bone kept
    // up.
    EXPECT_GT(vehicle->transform()->position().z, 7.f);
}

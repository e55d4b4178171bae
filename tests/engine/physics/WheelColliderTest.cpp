// The wheel collider: the friction curve, a chassis at rest (no jitter, no
// creep, resting at the spring's target whatever its stiffness), driving,
// braking and steering.
#include <cmath>

#include "PhysicsTestSupport.h"

using namespace phystest;
using eng::Rigidbody;
using eng::Vector3;
using eng::WheelCollider;
using eng::WheelFrictionCurve;

namespace {

// One sample of a friction curve. Evaluate must return expected at slip to within 1e-5, stiffness
// included.
struct CurveCase {
    WheelFrictionCurve curve;
    float slip;
    float expected;
};

class FrictionCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(FrictionCurveTest, Evaluate) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.slip), c.expected, 1e-5f) << "slip " << c.slip;
}

const WheelFrictionCurve kForward = WheelFrictionCurve::DefaultForward();  // (0.4, 1) -> (0.8, 0.5)
// Same points as kForward with a stiffness of 2, so results double: 0.625 at slip 0.2 becomes
// 1.25, and the flat 0.5 at slip 3 becomes 1.0.
const WheelFrictionCurve kStiff{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
// Here the curve climbs after the extremum. Slip 0.35 is half way from 0.2 to 0.5, so the smooth
// step gives the mean of 1.0 and 1.5, which is 1.25. This guards against code that assumes the
// curve falls.
const WheelFrictionCurve kRising{0.2f, 1.0f, 0.5f, 1.5f, 1.0f};  // asymptote above the extremum

INSTANTIATE_TEST_SUITE_P(
    Slips, FrictionCurveTest,
    ::testing::Values(CurveCase{kForward, 0.0f, 0.0f},
                      CurveCase{kForward, 0.2f, 0.625f},   // below the extremum: a + a^2 - a^3, a = 0.5
                      CurveCase{kForward, -0.2f, 0.625f},  // the sign of the slip does not matter
                      CurveCase{kForward, 0.4f, 1.0f},     // the extremum
                      CurveCase{kForward, 0.6f, 0.75f},    // half way down the smooth step
                      CurveCase{kForward, 0.8f, 0.5f},     // the asymptote
                      CurveCase{kForward, 5.0f, 0.5f},     // flat beyond it
                      CurveCase{kStiff, 0.2f, 1.25f},      // stiffness scales the whole curve
                      CurveCase{kStiff, 3.0f, 1.0f},
                      CurveCase{kRising, 0.35f, 1.25f}));

// A four-wheel car or a two-wheel bike standing on flat ground.
struct Chassis {
    // Names the body's GameObject and, through the name generator below, the drive test's
    // instances, so it must stay unique and use only letters, digits or underscores.
    const char* kind;
    float mass;
    Vector3 bodySize;
    float radius, wheelMass, travel, damper;
    // Order matters: front wheels come first and rear wheels last, because Front() and Rear() pick
    // them by index. Build takes the rest height from the first entry alone, so all entries of a
    // chassis need the same y.
    std::vector<Vector3> wheels;  // full-compression centres, body-local
    // Both wheels lie on the centre line and cannot hold the body upright, so Build freezes its
    // roll about z.
    bool twoWheels;
    float freeWheelLag;  // how far a free wheel may trail the ground while accelerating
};

// The initialisers are positional and must follow the field order of Chassis. At target 0.5 the
// car's centre rests at 0.35 + 0.5 * 0.3 + 0.25 = 0.75.
const Chassis kCar{"car", 1000.0f, Vector3(1.8f, 0.5f, 4.0f), 0.35f, 20.0f, 0.3f, 4500.0f,
                   {Vector3(-0.8f, -0.25f, 1.4f), Vector3(0.8f, -0.25f, 1.4f), Vector3(-0.8f, -0.25f, -1.4f),
                    Vector3(0.8f, -0.25f, -1.4f)},
                   false, 0.03f};
// The wheels sit at unequal distances from the body's origin, 0.75 ahead and 0.65 behind, so they
// need not carry equal loads.
const Chassis kBike{"bike", 250.0f, Vector3(0.4f, 0.6f, 1.8f), 0.3f, 1000.0f, 0.2f, 4000.0f,
                    {Vector3(0, -0.3f, 0.75f), Vector3(0, -0.3f, -0.65f)},
                    true, 0.25f};  // a heavy wheel lags until the curve carries its inertia

class VehicleTest : public PhysicsTest {
protected:
    // slopeDegrees tilts ground and vehicle nose-down about x.
    void Build(const Chassis& c, float spring, float target, float dropHeight = 0.02f, float slopeDegrees = 0.0f) {
        // Ground and body are both placed along the tilted up axis, which turns the whole scene
        // about the origin. The rest height computed for flat ground therefore holds on a slope
        // too.
        const eng::Quaternion tilt = eng::Quaternion::Euler(slopeDegrees, 0, 0);
        eng::GameObject* ground = Ground();
        ground->transform()->SetPositionAndRotation(tilt * Vector3(0, -0.5f, 0), tilt);
        body = eng::GameObject::Create(c.kind);
        // Height of the body's origin when the tyres just touch at the target: the radius, plus
        // how far the wheel hangs below its full-compression centre, plus that centre's depth
        // below the origin. The bike at target 0.5 gives 0.3 + 0.1 + 0.3 = 0.7.
        const float restHeight = c.radius + (1.0f - target) * c.travel - c.wheels[0].y;
        body->transform()->SetPositionAndRotation(tilt * Vector3(0, restHeight + dropHeight, 0), tilt);
        body->AddComponent<eng::BoxCollider>()->SetSize(c.bodySize);
        rb = body->AddComponent<Rigidbody>();
        rb->SetMass(c.mass);
        if (c.twoWheels) rb->SetConstraints(eng::RigidbodyConstraints::FreezeRotationZ);
        wheels.clear();
        for (size_t i = 0; i < c.wheels.size(); ++i) {
            eng::GameObject* w = eng::GameObject::Create("Wheel" + std::to_string(i));
            // The wheel is parented first so that the local position set next is measured from the
            // body.
            w->transform()->SetParent(body->transform(), false);
            w->transform()->SetLocalPosition(c.wheels[i]);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->SetRadius(c.radius);
            wc->SetMass(c.wheelMass);
            wc->SetSuspensionDistance(c.travel);
            wc->SetSuspensionSpring(eng::JointSpring{spring, c.damper, target});
            wheels.push_back(wc);
        }
        // Wheel rays look through triggers.
        eng::GameObject* zone = Box("Zone", Vector3(0, 0.5f, 0), Vector3(10, 3, 10));
        // The box spans y from -1 to 2 around the start, so the wheels begin inside it. A ray that
        // counted triggers would report ground there even for a car in the air.
        zone->GetComponent<eng::BoxCollider>()->SetIsTrigger(true);
    }
    Vector3 Horizontal(const Vector3& v) const { return Vector3(v.x, 0, v.z); }
    // Drive and brake the rear wheels (the last two, or the last one).
    std::vector<WheelCollider*> Rear() const {
        // A four-wheel chassis has its rear pair at indices 2 and 3; otherwise index 1 is the only
        // rear wheel.
        return wheels.size() == 4 ? std::vector<WheelCollider*>{wheels[2], wheels[3]}
                                  : std::vector<WheelCollider*>{wheels[1]};
    }
    std::vector<WheelCollider*> Front() const {
        return wheels.size() == 4 ? std::vector<WheelCollider*>{wheels[0], wheels[1]}
                                  : std::vector<WheelCollider*>{wheels[0]};
    }

    eng::GameObject* body = nullptr;
    Rigidbody* rb = nullptr;
    // Filled by Build in the order of Chassis::wheels. These are plain pointers to components on
    // children of body, so they must not be used once those objects are gone.
    std::vector<WheelCollider*> wheels;
};

struct RestCase {
    const Chassis* chassis;
    float spring;
    float target;
};

// VehicleTest already brings in the gtest base class, so only the parameter interface is added.
// TestWithParam would add a second Test base.
class VehicleRestTest : public VehicleTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(VehicleRestTest, SettlesAtTheTargetAndStaysPut) {
    const RestCase& p = GetParam();
    Build(*p.chassis, p.spring, p.target);
    // Gives the small drop of 0.02 time to damp out before anything is measured.
    Seconds(2.0f);
    for (WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded()) << w->name();
    EXPECT_LT(std::fabs(rb->velocity().y), 0.01f);

    const Vector3 start = body->transform()->position();
    float worstVertical = 0.0f;
    // Stepping one at a time records the peak vertical speed. A body that bounces about its rest
    // height could pass a check made only at the end.
    for (int i = 0; i < 500; ++i) {
        Steps(1);
        worstVertical = std::max(worstVertical, std::fabs(rb->velocity().y));
    }
    EXPECT_LT(worstVertical, 0.01f) << "no jitter";
    EXPECT_LT(Horizontal(body->transform()->position() - start).magnitude(), 0.01f) << "no creep";
    EXPECT_LT(rb->velocity().magnitude(), 0.01f);

    float load = 0.0f, sprung = 0.0f;
    for (WheelCollider* w : wheels) {
        Vector3 pos;
        eng::Quaternion rot;
        w->GetWorldPose(pos, rot);
        const Vector3 top = w->transform()->TransformPoint(w->center());
        // Despite its name, this is how far the wheel centre hangs below its full-compression
        // point, measured along the body's up axis. It is zero when fully compressed and equals
        // travel at full extension.
        const float compression = Vector3::Dot(top - pos, body->transform()->up());
        // A car wheel carries about 250 * 9.81 = 2452 N. A plain spring of 20000 would sag 0.12
        // past the target and one of 90000 about 0.03, both far outside 0.004, so the weight must
        // already be balanced at the target.
        EXPECT_NEAR(compression, (1.0f - p.target) * p.chassis->travel, 0.004f) << w->name();
        eng::WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NE(hit.collider, nullptr);
        load += hit.force;
        sprung += w->sprungMass();
    }
    // Sprung masses must share out the chassis mass alone. The bike shows this well: its wheels
    // are set to 1000 each, yet the sum must stay near 250.
    EXPECT_NEAR(sprung, p.chassis->mass, 1e-2f * p.chassis->mass);
    // At rest the contact forces together carry the weight: 9810 N for the car, within about 196
    // N.
    EXPECT_NEAR(load, p.chassis->mass * 9.81f, 0.02f * p.chassis->mass * 9.81f);
}

INSTANTIATE_TEST_SUITE_P(Springs, VehicleRestTest,
                         ::testing::Values(RestCase{&kCar, 20000.0f, 0.5f}, RestCase{&kCar, 35000.0f, 0.5f},
                                           RestCase{&kCar, 90000.0f, 0.5f}, RestCase{&kCar, 35000.0f, 0.2f},
                                           RestCase{&kBike, 35000.0f, 0.5f}, RestCase{&kBike, 70000.0f, 0.5f}));

TEST_F(VehicleTest, BrakedVehicleHoldsOnASlope) {
    Build(kCar, 35000.0f, 0.5f, 0.02f, 8.0f);
    for (WheelCollider* w : wheels) w->SetBrakeTorque(3000.0f);
    Seconds(3.0f);
    const Vector3 parked = body->transform()->position();
    Seconds(5.0f);
    // The full displacement is used here, not the horizontal part, since creep on a slope also
    // changes the height.
    EXPECT_LT((body->transform()->position() - parked).magnitude(), 0.01f) << "no creep downhill";
    for (WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded());

    // Brakes off: it rolls away downhill (+z, the nose points down).
    for (WheelCollider* w : wheels) w->SetBrakeTorque(0.0f);
    Seconds(2.0f);
    // Free rolling at 8 degrees accelerates at about 9.81 * sin 8 = 1.37, or some 2.7 units in two
    // seconds. The bound of 0.5 leaves room for wheel inertia.
    EXPECT_GT(body->transform()->position().z - parked.z, 0.5f);
}

class VehicleDriveTest : public VehicleTest, public ::testing::WithParamInterface<const Chassis*> {};

TEST_P(VehicleDriveTest, MotorTorqueDrivesForwardAndBrakesStopIt) {
    Build(*GetParam(), 35000.0f, 0.5f);
    Seconds(1.0f);
    for (WheelCollider* w : Rear()) w->SetMotorTorque(400.0f);
    Seconds(0.5f);
    eng::WheelHit hit;
    // ASSERT ends the test here if there is no contact, so the fields of hit are not read
    // unfilled.
    ASSERT_TRUE(Rear()[0]->GetGroundHit(hit));
    EXPECT_LT(hit.forwardSlip, 0.0f) << "a driving tyre spins faster than the ground";
    EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.sidewaysDir.x, 1.0f, 1e-3f);
    Seconds(2.5f);

    const Vector3 v = rb->velocity();
    EXPECT_GT(v.z, 2.0f) << GetParam()->kind;
    EXPECT_LT(std::fabs(v.x), 0.05f);
    EXPECT_GT(body->transform()->position().z, 2.0f);
    // Turns rpm into the tyre's surface speed, comparable with the body's speed: 100 rpm at radius
    // 0.35 is 10.47 rad/s, or about 3.67 units per second.
    auto rolling = [&](WheelCollider* w) { return w->rpm() * 2.0f * eng::Mathf::PI / 60.0f * GetParam()->radius; };
    EXPECT_NEAR(rolling(Front()[0]), v.z, GetParam()->freeWheelLag * v.z) << "a free wheel rolls with the ground";
    EXPECT_GT(rolling(Rear()[0]), v.z) << "the driven wheel slips ahead";
    EXPECT_LT(rolling(Rear()[0]), 1.5f * v.z);

    for (WheelCollider* w : wheels) {
        // Torques persist until they are set again, so the motor must be cleared or it would work
        // against the brakes.
        w->SetMotorTorque(0.0f);
        w->SetBrakeTorque(3000.0f);
    }
    Seconds(4.0f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    // Exact zero is intended: a braked wheel must lock and not keep a tiny spin that would let the
    // vehicle creep.
    for (WheelCollider* w : wheels) EXPECT_EQ(w->rpm(), 0.0f) << "locked";
    const Vector3 stopped = body->transform()->position();
    Seconds(3.0f);
    EXPECT_LT(Horizontal(body->transform()->position() - stopped).magnitude(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Chassis, VehicleDriveTest, ::testing::Values(&kCar, &kBike),
                         [](const ::testing::TestParamInfo<const Chassis*>& param) {
                             return std::string(param.param->kind);
                         });

class VehicleSteerTest : public VehicleTest, public ::testing::WithParamInterface<float> {};

TEST_P(VehicleSteerTest, PositiveSteerTurnsRight) {
    const float steer = GetParam();
    Build(kCar, 35000.0f, 0.5f);
    Seconds(0.5f);
    for (WheelCollider* w : Rear()) w->SetMotorTorque(300.0f);
    for (WheelCollider* w : Front()) w->SetSteerAngle(steer);
    Seconds(3.0f);
    const float x = body->transform()->position().x;
    // DeltaAngle makes the heading signed, so an Euler angle of 350 reads as -10 and a left turn
    // can be compared with -5.
    const float yaw = eng::Mathf::DeltaAngle(0.0f, body->transform()->eulerAngles().y);
    if (steer > 0) {
        EXPECT_GT(x, 0.3f);
        EXPECT_GT(yaw, 5.0f);
    } else {
        EXPECT_LT(x, -0.3f);
        EXPECT_LT(yaw, -5.0f);
    }
    eng::WheelHit hit;
    ASSERT_TRUE(Front()[0]->GetGroundHit(hit));
    // The product is positive only when the direction's x and the steer angle share a sign, so one
    // check serves both sides.
    EXPECT_GT(hit.forwardDir.x * steer, 0.0f) << "the steered wheel points to the side it turns to";
}

INSTANTIATE_TEST_SUITE_P(Sides, VehicleSteerTest, ::testing::Values(20.0f, -20.0f));

TEST_F(VehicleTest, WheelsInTheAirReportNoGroundAndLandAgain) {
    // Resting tyres would touch with 0.15 of travel left, so a drop of 1.5 leaves fully extended
    // wheels about 1.35 above the ground, still airborne after one step.
    Build(kCar, 35000.0f, 0.5f, 1.5f);
    Steps(1);
    eng::WheelHit hit;
    for (WheelCollider* w : wheels) {
        EXPECT_FALSE(w->isGrounded());
        EXPECT_FALSE(w->GetGroundHit(hit));
        Vector3 pos;
        eng::Quaternion rot;
        w->GetWorldPose(pos, rot);
        const float drop = Vector3::Dot(w->transform()->TransformPoint(w->center()) - pos, Vector3::up());
        EXPECT_NEAR(drop, kCar.travel, 1e-4f) << "hanging at full extension";
    }
    Seconds(3.0f);
    for (WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded());
    EXPECT_LT(rb->velocity().magnitude(), 0.02f);

    // A disabled wheel lets go of the ground.
    wheels[0]->SetEnabled(false);
    // Checked before any step runs: disabling must clear the contact at once, not at the next
    // simulation step.
    EXPECT_FALSE(wheels[0]->isGrounded());
    EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
    Steps(1);
    EXPECT_TRUE(wheels[1]->isGrounded());
}

// One road box two kilometres long: Bullet's own ray test against a shape
// that size misses in most places, so this catches a wheel ray that falls
// back to it.
TEST_F(VehicleTest, StaysGroundedAlongOneLongRoadBox) {
    constexpr float kLength = 2000.0f;
    Build(kCar, 35000.0f, 0.5f);
    // The usual ground is switched off so that only the road can hold the wheels up.
    eng::GameObject::Find("Ground")->SetActive(false);
    // The road runs from z = -20 to 1980 with its top at y = 0. The loop stops at 1940, short of
    // the edge.
    Box("Road", Vector3(0, -0.5f, kLength * 0.5f - 20.0f), Vector3(12, 1, kLength));
    Seconds(0.5f);
    rb->SetVelocity(Vector3(0, 0, 45.0f));
    int airborneSteps = 0;
    float firstMiss = -1.0f;
    // The speed condition ends the loop if the car gets stuck; the distance check below then fails
    // instead of the test hanging.
    while (body->transform()->position().z < kLength - 60.0f && rb->velocity().z > 1.0f) {
        Steps(1);
        for (WheelCollider* w : wheels) {
            if (w->isGrounded()) continue;
            // Counts wheels per step, so one step with all four wheels off the road adds four.
            ++airborneSteps;
            if (firstMiss < 0.0f) firstMiss = body->transform()->position().z;
        }
    }
    EXPECT_GT(body->transform()->position().z, kLength - 60.0f) << "the car rolled to the far end";
    EXPECT_EQ(airborneSteps, 0) << "first lost the road at z = " << firstMiss;
    EXPECT_NEAR(body->transform()->position().y, kCar.radius + 0.5f * kCar.travel - kCar.wheels[0].y, 0.02f);
}

}  // namespace

// The bike on the flat test road: the gearbox, the rev and speed limiters,
// coasting, steering that narrows with speed, NOS and staying upright.
#include <algorithm>
#include <cmath>
#include <vector>

#include "BikeTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/Drivo_CarControllerV3.h"

using namespace bike_test;
using eng::Vector3;

// One run of two minutes at full throttle covers every check: the loop records each gear change,
// the highest revs and the speed band once the limiter holds, and the expectations are read from
// those records afterwards.
TEST_F(BikeTest, FullThrottleShiftsThroughTheGearsAndHoldsTheForwardLimiter) {
    BikeControl* bike = StartRace();
    ASSERT_NE(bike, nullptr);
    Drivo_MobileButtons::mobileInputs.throttleInput = 1.0f;

    struct Shift {
        float time;
        int gear;
    };
    ASSERT_EQ(bike->currentGear, 1);
    std::vector<Shift> shifts;
    // The gearbox allows the next upshift one second after the last, so taking that second off
    // gives the moment first gear went in. The gap to the first recorded shift is measured from
    // here.
    float lastShift = bike->nextShiftTime() - 1.0f;
    int gear = bike->currentGear;
    float maxRPM = 0.0f;
    // Minus one marks "not reached yet", so only the first crossing of 219 is kept.
    float reachedAt = -1.0f;
    float minAfter = 1e9f, maxAfter = 0.0f;
    const int frames = static_cast<int>(120.0f / kStep);
    for (int i = 0; i < frames; ++i) {
        Frames(1);
        const float t = eng::Time::timeSinceLevelLoad();
        if (bike->currentGear != gear) {
            gear = bike->currentGear;
            shifts.push_back({t, gear});
        }
        maxRPM = std::max(maxRPM, bike->motorRPM);
        if (reachedAt < 0.0f && bike->speed >= 219.0f) reachedAt = t;
        // The two seconds of grace keep the climb and any first overshoot out of the band. As the
        // limiter has to be reached within 25 s, a run of 120 s leaves plenty of samples for both
        // extremes.
        if (reachedAt >= 0.0f && t > reachedAt + 2.0f) {
            minAfter = std::min(minAfter, bike->speed);
            maxAfter = std::max(maxAfter, bike->speed);
        }
    }

    // First gear went in before the start (the bike rolls on the trickle);
    // the rest come one by one.
    ASSERT_EQ(shifts.size(), 4u) << "expected exactly the shifts 2 to 5";
    for (size_t i = 0; i < shifts.size(); ++i) {
        EXPECT_EQ(shifts[i].gear, static_cast<int>(i) + 2);
        const float previous = i > 0 ? shifts[i - 1].time : lastShift;
        // The small tolerance absorbs float rounding in the difference of two clock readings.
        EXPECT_GE(shifts[i].time - previous, 1.0f - 1e-3f) << "two shifts within 1 s";
    }
    EXPECT_LE(maxRPM, BikeControl::kMaxRPM);
    ASSERT_GE(reachedAt, 0.0f) << "never reached the forward limiter";
    EXPECT_LT(reachedAt, 25.0f) << "took too long to reach the forward limiter";
    EXPECT_GE(minAfter, 214.0f);
    EXPECT_LE(maxAfter, 221.0f);

    // Pulling hard in top gear: the high-rev loop is the one heard.
    EXPECT_GT(Must(bike->bikeSounds.HighEngine).volume(), 0.4f);  // near the engine's full share of the mix
    EXPECT_LT(Must(bike->bikeSounds.LowEngine).volume(), 0.1f);
    EXPECT_FLOAT_EQ(Must(bike->bikeSounds.HighEngine).pitch, bike->enginePitch());
    // Brake lights are off while the bike drives on.
    EXPECT_LT(Must(bike->bikeLights.brakeLights.at(0)).intensity, 0.1f);
    // Each wheel made its ground effect, quiet on a plain street.
    for (int slot : {0, 1}) {
        eng::GameObject* fx = bike->wheelParticle(slot);
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->name(), "WheelParticle");
        EXPECT_EQ(fx->transform()->parent(), bike->transform());
        EXPECT_FALSE(Must(fx->GetComponent<eng::ParticleSystem>()).emission.enabled);
    }
}

TEST_F(BikeTest, ReleasedThrottleCoastsOnDragWithoutEngineBraking) {
    BikeControl* bike = StartRace();
    ASSERT_NE(bike, nullptr);
    ASSERT_TRUE(AccelerateTo(*bike, 100.0f, 8.0f));
    Drivo_MobileButtons::mobileInputs.throttleInput = 0.0f;
    // Two frames let the released throttle reach the controller and its settings reach the body
    // and wheels before they are read.
    Frames(2);
    eng::Rigidbody& rb = Must(bike->rigidBody());
    EXPECT_FLOAT_EQ(bike->accel(), 0.015f) << "a trickle, not 0";
    EXPECT_FLOAT_EQ(rb.drag(), 0.15f);
    for (int slot : {0, 1}) EXPECT_FLOAT_EQ(WheelOf(*bike, slot).brakeTorque(), 0.0f) << "no engine brake";

    // Without this wait the rear wheel, still spinning faster than the road, would push the bike
    // and make the measured loss of speed too small.
    ASSERT_TRUE(SettleToCoasting(*bike));
    EXPECT_FLOAT_EQ(WheelOf(*bike, 1).motorTorque(), 0.0f);
    // Rolling freely, the drag slows the body and, through the tyres, both
    // wheels, whose inertia counts as half their mass each.
    const float before = rb.velocity().magnitude();
    Seconds(1.0f);
    const float kept = rb.velocity().magnitude() / before;
    const float mass = rb.mass();
    // A solid disc has an inertia of half its mass times the radius squared, which at the rim
    // counts as half its mass. Two wheels thus add 2 x 0.5 x Weight, the weight of one wheel.
    const float wheelInertia = 2.0f * 0.5f * bike->bikeWheels.setting.Weight;
    // Each step keeps 1 - 0.15 x 0.02 = 0.997 of the speed, and 50 steps make a second, so about
    // 0.86 would remain without wheels. Drag acts on the body alone while the wheels share the
    // momentum, hence the exponent shrinks by mass / (mass + wheelInertia).
    const float expected = std::pow(1.0f - 0.15f * kStep, (1.0f / kStep) * mass / (mass + wheelInertia));
    EXPECT_NEAR(kept, expected, 0.01f);
}

TEST_F(BikeTest, TheLegacyBrakeButtonOnlyLeavesTheEngineBrakeOn) {
    BikeControl* bike = StartRace();
    ASSERT_NE(bike, nullptr);
    ASSERT_TRUE(AccelerateTo(*bike, 100.0f, 8.0f));
    Drivo_MobileButtons::mobileInputs.throttleInput = 0.0f;
    // Both wheels must turn alike first, or the push of the spinning rear wheel would blur what
    // the engine brake takes off.
    ASSERT_TRUE(SettleToCoasting(*bike));
    eng::InputModule::Get().scripted().PressKey(eng::KeyCode::Space);  // "Jump"
    Frames(2);
    eng::Rigidbody& rb = Must(bike->rigidBody());
    EXPECT_FLOAT_EQ(bike->accel(), 0.0f);
    EXPECT_FLOAT_EQ(rb.drag(), 0.0f);
    EXPECT_FALSE(bike->brake) << "the button never reaches the wheels";
    for (int slot : {0, 1}) EXPECT_FLOAT_EQ(WheelOf(*bike, slot).brakeTorque(), 3000.0f);
    EXPECT_GT(bike->slipBrakeFactor(), 0.99f) << "the rear grip only ever relaxes to full";
    const float before = rb.velocity().magnitude();
    Seconds(1.0f);
    // Drag is 0 here, so the loss comes through the wheels. The bound of 0.8 is lower than the
    // roughly 0.86 that a second of plain drag leaves.
    EXPECT_LT(rb.velocity().magnitude() / before, 0.8f);
}

// The brake control of the shared record brakes hard, then backs the bike
// up once it stands; throttle and brake together cancel out.
TEST_F(BikeTest, TheBrakeControlBrakesThenReverses) {
    BikeControl* bike = StartRace();
    ASSERT_NE(bike, nullptr);
    ASSERT_TRUE(AccelerateTo(*bike, 100.0f, 8.0f));
    eng::Rigidbody& rb = Must(bike->rigidBody());
    Drivo_MobileButtons::mobileInputs.throttleInput = 0.0f;
    Drivo_MobileButtons::mobileInputs.brakeInput = 1.0f;
    Frames(2);
    EXPECT_LT(bike->accel(), 0.0f);
    EXPECT_FLOAT_EQ(WheelOf(*bike, 1).brakeTorque(), bike->bikeSetting.brakePower);
    const float before = rb.velocity().magnitude();
    Seconds(1.0f);
    EXPECT_LT(rb.velocity().magnitude() / before, 0.6f) << "far harder than coasting on drag";

    // The brake stays held throughout, since the same input first stops the bike and then drives
    // it backwards.
    Seconds(8.0f);
    EXPECT_EQ(bike->currentGear, 0) << "standing, the brake puts reverse in";
    // The magnitude of the velocity has no sign, so the direction of travel is taken from its
    // projection on the bike's forward axis.
    EXPECT_LT(eng::Vector3::Dot(rb.velocity(), bike->transform()->forward()), -0.5f) << "and backs up";

    Drivo_MobileButtons::mobileInputs.throttleInput = 1.0f;
    Frames(2);
    EXPECT_FLOAT_EQ(bike->accel(), 0.0f) << "throttle and brake together cancel out";
    Drivo_MobileButtons::mobileInputs.brakeInput = 0.0f;
}

TEST_F(BikeTest, SteeringNarrowsWithTheSpeedFigure) {
    BikeControl* bike = StartRace();
    ASSERT_NE(bike, nullptr);
    Frames(10);
    Drivo_MobileButtons::mobileInputs.steerInput = 1.0f;
    struct Case {
        float figure, frontAngle;
    };
    // Full lock (30) up to 30, then 30 x 30 / speed, never below 1.
    const Case cases[] = {{0.0f, 30.0f}, {30.0f, 30.0f}, {60.0f, 15.0f}, {120.0f, 7.5f}, {900.0f, 1.0f}, {1800.0f, 1.0f}};
    eng::Rigidbody* rb = bike->rigidBody();
    for (const Case& c : cases) {
        // Setting the velocity directly reaches each figure without a run-up; dividing by
        // kSpeedFactor undoes the conversion from velocity to figure. The spin is cleared as well,
        // so that the turn from one case does not carry into the next.
        rb->SetVelocity(Vector3(0.0f, 0.0f, c.figure / BikeControl::kSpeedFactor));
        rb->SetAngularVelocity(Vector3::zero());
        Frames(1);
        // The step itself may change the speed a little, so the tolerance grows with the figure:
        // 0.001 at 0, about 0.9 at 900.
        EXPECT_NEAR(bike->speed, c.figure, 1e-3f * (1.0f + c.figure));
        // At 60 the formula gives 900 / 60 = 15. At 1800 it would give 0.5, which the lower bound
        // raises to 1.
        EXPECT_NEAR(WheelOf(*bike, 0).steerAngle(), c.frontAngle, 1e-3f) << "speed " << c.figure;
        EXPECT_FLOAT_EQ(WheelOf(*bike, 1).steerAngle(), 0.0f) << "the rear wheel never steers";
    }
}

TEST_F(BikeTest, WeavingLeansTheBodyButNeverRollsTheBike) {
    BikeControl* bike = StartRace();
    ASSERT_NE(bike, nullptr);
    ASSERT_TRUE(AccelerateTo(*bike, 80.0f, 6.0f));
    float maxLean = 0.0f;
    for (int i = 0; i < static_cast<int>(20.0f / kStep); ++i) {
        // Hard left and right, two seconds each.
        Drivo_MobileButtons::mobileInputs.steerInput = (i / 100) % 2 == 0 ? 1.0f : -1.0f;
        Frames(1);
        const float roll = bike->transform()->eulerAngles().z;
        // Angles read back from 0 to 360, so a lean of -1 shows as 359 and the minimum folds it to
        // 1. A reading of 180 also passes, because half a turn on all three Euler axes can
        // describe the same upright pose.
        ASSERT_TRUE(std::min(roll, 360.0f - roll) < 0.01f || std::abs(roll - 180.0f) < 0.01f) << "roll " << roll;
        const float bodyRoll = Must(bike->bikeSetting.MainBody).localEulerAngles().z;
        maxLean = std::max(maxLean, std::min(bodyRoll, 360.0f - bodyRoll));
    }
    EXPECT_GT(maxLean, 10.0f) << "the body shows the lean";
    EXPECT_LT(std::abs(bike->transform()->position().x), 6.5f) << "still on the road";
}

TEST_F(BikeTest, NitroDoublesTheFigureCutsTheDriveAtTheLimiterAndLiftsTheFront) {
    BikeControl* bike = StartRace();
    ASSERT_NE(bike, nullptr);
    // The run-up ends at 115 because doubling that gives about 230, enough to pass the forward
    // limit and trigger the cut checked below.
    ASSERT_TRUE(AccelerateTo(*bike, 115.0f, 8.0f));
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    Drivo_CarControllerV3* car = bike->carController();
    ASSERT_NE(car, nullptr);

    car->NewUseNos = true;
    // More than one second of charge must remain, since the boost fades during the last one.
    race->nosTimeLeft = 3.0f;
    race->shiftOn = true;
    Frames(1);
    // The plain figure is worked out from the body's velocity, because bike->speed already
    // contains the boost.
    const float physical = Must(bike->rigidBody()).velocity().magnitude() * BikeControl::kSpeedFactor;
    EXPECT_NEAR(bike->speed, 2.0f * physical, 2.0f);
    EXPECT_GT(bike->speed, bike->bikeSetting.LimitForwardSpeed);
    EXPECT_FLOAT_EQ(WheelOf(*bike, 1).motorTorque(), 0.0f);
    EXPECT_FLOAT_EQ(WheelOf(*bike, 1).brakeTorque(), 2000.0f);
    EXPECT_FLOAT_EQ(Must(bike->bikeParticles.shiftParticle1).emission.rateOverTime, 50.0f);
    // The boost selects shiftPower even in a frame where the limiter keeps motor torque from the
    // wheel; after the boost the value returns to bikePower.
    EXPECT_FLOAT_EQ(bike->curTorque, bike->bikeSetting.shiftPower);
    EXPECT_TRUE(Must(bike->bikeSounds.nitro).isPlaying());

    // The last second of a charge scales the figure down towards the plain one.
    race->nosTimeLeft = 0.5f;
    Frames(1);
    // Half a second left gives a factor of 1 + 0.5 = 1.5, and the exhaust rate checked next halves
    // likewise, from 50 to 25.
    EXPECT_NEAR(bike->speed, 1.5f * Must(bike->rigidBody()).velocity().magnitude() * BikeControl::kSpeedFactor, 0.5f);
    EXPECT_FLOAT_EQ(Must(bike->bikeParticles.shiftParticle2).emission.rateOverTime, 25.0f);

    // The front rises over several frames, so the angle is checked only after a while.
    Seconds(0.5f);
    EXPECT_GT(bike->wheelieAngle(), 0.0f);
    EXPECT_LE(bike->wheelieAngle(), bike->bikeSetting.maxWheelie);

    // Off again: the exhaust closes, the hiss fades out and the front comes down.
    car->NewUseNos = false;
    race->shiftOn = false;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Must(bike->bikeParticles.shiftParticle1).emission.rateOverTime, 0.0f);
    EXPECT_FALSE(Must(bike->bikeSounds.nitro).isPlaying());
    EXPECT_FLOAT_EQ(bike->wheelieAngle(), 0.0f);
    EXPECT_FLOAT_EQ(bike->curTorque, bike->bikeSetting.bikePower);
}

TEST_F(BikeTest, ControlTakenAwayMidRaceIgnoresTheRiderAndRollsOut) {
    BikeControl* bike = StartRace();
    ASSERT_NE(bike, nullptr);
    ASSERT_TRUE(AccelerateTo(*bike, 100.0f, 8.0f));
    // The race ends with the throttle still held and the bars turned.
    bike->activeControl = false;
    // AccelerateTo leaves the throttle at 1, so with this line both inputs are held while the bike
    // has to ignore them.
    Drivo_MobileButtons::mobileInputs.steerInput = 1.0f;
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(bike->accel(), 0.0f);
    EXPECT_FLOAT_EQ(bike->steer, 0.0f);
    EXPECT_FLOAT_EQ(Must(bike->rigidBody()).drag(), 0.15f);
    // This second sample shows that the speed goes on falling, which a single reading below 100
    // could not.
    const float later = bike->speed;
    EXPECT_LT(later, 100.0f);
    Seconds(8.0f);
    EXPECT_LT(bike->speed, later) << "still rolling out, never driven again";
}

/*
 * Puts pooled traffic cars on lanes and checks how they are built, keep their distance, change
 * lanes, crash and light their lamps. The pool has to be made first, since placing a car and
 * finding a lane both read it. Ready then starts a car and silences its timed lane changes, after
 * which a test writes the car's public fields, such as distanceAhead or changingLines, steps the
 * driver and reads what the car made of them. One car is often placed again for the next case, so
 * a case relies on placement to clear what the last one left.
 */
#include <cmath>
#include <string>

#include "TrafficTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace traffic_test {
namespace {

using eng::Vector3;
using Lines = Veloq_TrafficCar::ChangingLines;
using Signals = Veloq_TrafficCar::SignalsOn;

// Needs a pool: both helpers read the one the test has made, so MakePool comes before either.
class TrafficCarTest : public TrafficTest {
protected:
    // A car of the pool placed on a lane, started, with its timed lane
    // changes stopped so that only the test asks for changes.
    Veloq_TrafficCar* Ready(size_t index, int lane, float z) {
        Veloq_TrafficCar* car = Car(index);
        Place(car, pool, lane, z);
        driver.StepFrames(1);  // Start: the timed calls begin
        // Has to follow the step: before Start there would be no timed call to cancel, and a
        // random lane change could later upset the test.
        car->CancelInvoke("ChangeLines");
        return car;
    }
    // The checked at() throws for a lane that does not exist instead of reading past the end.
    float LaneX(int lane) const { return Must(pool->lines.at(static_cast<size_t>(lane)))->position().x; }
};

TEST_F(TrafficCarTest, CreationBuildsTheLookAheadZoneLayersBodyAndEngineSound) {
    MakePool();
    const int trafficLayer = GameLayers::kTrafficCar;
    const int volumeLayer = eng::LayerMask::NameToLayer("TrafficCarVolume");
    // A negative number would mean that no layer has this name, and the layer checks below would
    // compare against nothing real.
    ASSERT_GE(volumeLayer, 0);
    ASSERT_NE(volumeLayer, trafficLayer);

    for (size_t index : {0u, 5u, 10u, 15u}) {  // one copy of each template
        Veloq_TrafficCar* car = Car(index);
        SCOPED_TRACE(car->name());
        eng::BoxCollider* body = car->bodyCollider.get();
        eng::BoxCollider* zone = car->triggerVolume.get();
        ASSERT_NE(body, nullptr);
        ASSERT_NE(zone, nullptr);

        // From the rear of the body to three lengths beyond its front, half as wide again.
        EXPECT_EQ(zone->gameObject()->name(), "TriggerVolume");
        EXPECT_EQ(zone->transform()->parent(), car->transform());
        EXPECT_TRUE(zone->isTrigger());
        // For a body of 2 x 1 x 4 the zone is 3 x 1 x 16, centred 6 ahead. It runs from -2, the
        // rear of the body, to 14, which is 12 or three lengths beyond the front at 2.
        const Vector3 s = body->size();
        EXPECT_TRUE(zone->size() == Vector3(1.5f * s.x, s.y, 4.f * s.z));
        EXPECT_TRUE(zone->center() == Vector3(0.f, 0.f, 1.5f * s.z));
        EXPECT_TRUE(zone->transform()->position() == body->transform()->position());
        EXPECT_EQ(zone->gameObject()->layer(), volumeLayer);
        // The zone is the one child allowed off the traffic layer; the loop looks at direct
        // children only.
        for (int i = 0; i < car->transform()->childCount(); ++i) {
            eng::GameObject* child = car->transform()->GetChild(i)->gameObject();
            if (child != zone->gameObject()) {
                EXPECT_EQ(child->layer(), trafficLayer) << child->name();
            }
        }

        eng::Rigidbody* rb = car->carBody.get();
        ASSERT_NE(rb, nullptr);
        EXPECT_FLOAT_EQ(rb->drag(), 1.f);
        EXPECT_FLOAT_EQ(rb->angularDrag(), 4.f);
        EXPECT_FLOAT_EQ(rb->maxAngularVelocity(), 2.5f);
        // What stays free is movement along x and z and turning about y, which is all that driving
        // and changing lanes need; the car cannot bob, pitch or roll.
        EXPECT_EQ(rb->constraints(), eng::RigidbodyConstraints::FreezePositionY |
                                         eng::RigidbodyConstraints::FreezeRotationX |
                                         eng::RigidbodyConstraints::FreezeRotationZ);

        // Passing true takes in lamps that are inactive as well. A culling mask of 0 selects no
        // layer, so the lamps light no objects.
        for (eng::Light* light : car->GetComponentsInChildren<eng::Light>(true)) {
            EXPECT_EQ(light->renderMode, eng::LightRenderMode::ForceVertex);
            EXPECT_EQ(light->cullingMask, 0);
        }
        EXPECT_EQ(car->headLights.size(), 2u);
        EXPECT_EQ(car->brakeLights.size(), 2u);
        EXPECT_EQ(car->signalLights.size(), 4u);
        EXPECT_GE(car->wheelModels.size(), 4u);

        eng::AudioSource* engine = car->engineSource.get();
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->gameObject()->name(), "Engine Sound");
        EXPECT_FLOAT_EQ(engine->pitch, 1.5f);
        EXPECT_FLOAT_EQ(engine->minDistance, 2.f);
        EXPECT_FLOAT_EQ(engine->maxDistance, 5.f);
        EXPECT_TRUE(engine->loop);
        ASSERT_NE(engine->clip, nullptr);
        EXPECT_EQ(engine->clip->name(), TrafficContent::EngineClipName);
        // Holds before the first placement; after it maximumSpeed is rolled anew and may lie above
        // the base, as checked at the end.
        EXPECT_FLOAT_EQ(car->baseMaximumSpeed, car->maximumSpeed);
    }
    // Sizes and speeds differ: a car, a van, a truck and a bus.
    EXPECT_LT(Must(Car(0)->bodyCollider)->size().z, Must(Car(5)->bodyCollider)->size().z);
    EXPECT_LT(Must(Car(5)->bodyCollider)->size().z, Must(Car(10)->bodyCollider)->size().z);
    EXPECT_LT(Must(Car(10)->bodyCollider)->size().z, Must(Car(15)->bodyCollider)->size().z);
    EXPECT_GT(Car(0)->baseMaximumSpeed, Car(10)->baseMaximumSpeed);

    Veloq_TrafficCar* car = Ready(0, 1, 100.f);
    EXPECT_TRUE(Must(car->engineSource)->isPlaying());
    // Each placement rolls a cruising speed between the base and 1.5 times it.
    EXPECT_GE(car->maximumSpeed, car->baseMaximumSpeed);
    EXPECT_LE(car->maximumSpeed, 1.5f * car->baseMaximumSpeed);
}

TEST_F(TrafficCarTest, SpeedFollowsTheDistanceToTrafficAhead) {
    MakePool();
    Veloq_TrafficCar* car = Ready(0, 1, 100.f);
    car->maximumSpeed = 20.f;
    // The expected speeds lie on a line from 0 at distance 10 to the maximum at 60. With a maximum
    // of 20, distance 35 gives 20 * 25 / 50 = 10 and distance 50 gives 20 * 40 / 50 = 16. Beyond
    // either end the speed stays at 20 or 0. Braking shows at 35 and below, but not at 50.
    struct Case {
        float distanceAhead, speed;
        bool braking;
    } cases[] = {{50.f, 16.f, false}, {60.f, 20.f, false}, {120.f, 20.f, false},
                 {35.f, 10.f, true},  {10.f, 0.f, true},   {3.f, 0.f, true}};
    for (const Case& c : cases) {
        car->distanceAhead = c.distanceAhead;
        // One frame is enough, since currentSpeed is the commanded speed and takes its new value
        // at once; the body catches up later.
        driver.StepFrames(1);
        EXPECT_NEAR(car->currentSpeed, c.speed, 1e-4f) << "distance " << c.distanceAhead;
        EXPECT_EQ(car->braking, c.braking) << "distance " << c.distanceAhead;
    }

    // Cruising with nothing ahead: the body settles on a steady forward
    // speed under the command (the body's drag holds it back a little).
    car->distanceAhead = 50.f;
    // 150 frames are three seconds, time for the body to reach its steady speed; ten more must
    // then change it by no more than 0.05.
    driver.StepFrames(150);
    const float settled = Must(car->carBody)->velocity().z;
    driver.StepFrames(10);
    EXPECT_NEAR(Must(car->carBody)->velocity().z, settled, 0.05f);
    EXPECT_GT(settled, 0.7f * 16.f);
    EXPECT_LE(settled, 16.f);
    EXPECT_NEAR(Must(car->carBody)->velocity().x, 0.f, 1e-3f);
    // SpeedUp forgets what was seen ahead.
    car->distanceAhead = 12.f;
    car->SpeedUp();
    EXPECT_FLOAT_EQ(car->distanceAhead, Veloq_TrafficCar::NothingAhead);
}

TEST_F(TrafficCarTest, AFasterCarBehindASlowerOneSlowsDownAndKeepsItsDistance) {
    MakePool();
    Veloq_TrafficCar* leader = Ready(0, 1, 140.f);
    Veloq_TrafficCar* follower = Ready(1, 1, 100.f);
    leader->maximumSpeed = 4.f;     // cruises at 3.2
    follower->maximumSpeed = 20.f;  // cruises at 16 until it sees the leader

    // Starts far above any real gap, so the first frame replaces it.
    float minGap = 1e9f;
    bool braked = false;
    for (int frame = 0; frame < 1500; ++frame) {  // 30 s, past several SpeedUp resets
        driver.StepFrames(1);
        // Measured between the origins of the two cars, not between bumpers, so the limit of 10
        // below has to leave room for the bodies too.
        minGap = std::fmin(minGap, leader->transform()->position().z - follower->transform()->position().z);
        // Remembered over the whole run, because the last frame alone could fall just after a
        // SpeedUp reset, when the follower is not braking.
        braked = braked || follower->braking;
    }
    EXPECT_FALSE(leader->crashed);
    EXPECT_FALSE(follower->crashed);
    EXPECT_TRUE(braked);
    // It closed in (it started 40 behind) but stayed clear of the leader's body.
    EXPECT_LT(minGap, 30.f);
    EXPECT_GT(minGap, 10.f);
    // Near the leader's 3.2 and far below its own 16: the follower has settled in behind.
    EXPECT_LT(Must(follower->carBody)->velocity().z, 5.f);
    EXPECT_NEAR(follower->transform()->position().x, LaneX(1), 1e-3f);
}

TEST_F(TrafficCarTest, LaneChangesDriftAcrossWithSignalsAndStopAtTheOuterLanes) {
    MakePool();
    // The first two cases cross to a neighbouring lane. The last two ask for a lane beyond the
    // outermost, so the car must end where it began.
    struct Case {
        int lane;
        Lines direction;
        int endLane;
    } cases[] = {{1, Lines::Right, 2}, {2, Lines::Left, 1}, {0, Lines::Left, 0}, {3, Lines::Right, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("lane " + std::to_string(c.lane));
        Veloq_TrafficCar* car = Ready(0, c.lane, 100.f);
        car->changingLines = c.direction;
        const Signals expected = c.direction == Lines::Left ? Signals::Left : Signals::Right;
        bool signalled = false, turnedAway = false, otherSideLit = false, litOn = false, litOff = false;
        // The limit of 500 frames, ten seconds, keeps a change that never ends from hanging the
        // test; the check for Straight after the loop then fails.
        for (int frame = 0; frame < 500 && car->changingLines != Lines::Straight; ++frame) {
            // A second request while a change is under way changes nothing.
            car->gameObject()->SendMessage("ChangeLines");
            // From Straight the message picks a side at random, so without the guard against a
            // second request the direction would sooner or later flip here.
            ASSERT_EQ(car->changingLines, c.direction);
            driver.StepFrames(1);
            if (car->signalsOn == expected) signalled = true;
            const float yaw = car->transform()->eulerAngles().y;
            // Yaw is read as 0 to 360, so a turn of 5 degrees to the left appears as 355. That is
            // why the left side is tested between 350 and 359; both ranges also limit the turn to
            // under 10 degrees.
            if (c.direction == Lines::Right ? (yaw > 1.f && yaw < 10.f) : (yaw > 350.f && yaw < 359.f)) turnedAway = true;
            for (eng::Light* light : All(car->signalLights)) {
                const bool leftLamp = light->transform()->localPosition().x < 0.f;
                // True for lamps on the side the car is moving to: left lamps on a change to the
                // left, right lamps on one to the right.
                const bool onSide = leftLamp == (c.direction == Lines::Left);
                if (!onSide && light->intensity > 0.f) otherSideLit = true;
                // The conditional chooses which flag to set, so over the frames both become true
                // only if the lamp was seen lit and dark while signalling.
                if (onSide && car->signalsOn == expected) (light->intensity > 0.f ? litOn : litOff) = true;
            }
        }
        EXPECT_EQ(car->changingLines, Lines::Straight);
        EXPECT_EQ(car->currentLine, c.endLane);
        EXPECT_EQ(car->signalsOn, Signals::Off);
        // The change ends within half a metre of the lane's centre rather than exactly on it; the
        // extra 1e-3 allows for rounding.
        EXPECT_LE(std::fabs(car->transform()->position().x - LaneX(c.endLane)), 0.5f + 1e-3f);
        EXPECT_FALSE(otherSideLit);
        const bool moves = c.endLane != c.lane;
        // A refused change must leave no trace, so neither signal nor turn may be seen in the
        // outer lane cases.
        EXPECT_EQ(signalled, moves);
        EXPECT_EQ(turnedAway, moves);
        if (moves) {
            EXPECT_TRUE(litOn && litOff);  // it blinked
        }
    }
}

TEST_F(TrafficCarTest, ChangeLinesByNamePicksASide) {
    MakePool();
    Veloq_TrafficCar* car = Ready(0, 1, 100.f);
    bool left = false, right = false;
    // With even odds, forty draws would all fall on one side about once in 5 * 10^11 runs. No
    // frame is stepped, so the car stays on lane 1, which has a neighbour on both sides.
    for (int i = 0; i < 40; ++i) {
        // Set back each time, since a request made during a change is ignored and the first side
        // would otherwise stay.
        car->changingLines = Lines::Straight;
        car->gameObject()->SendMessage("ChangeLines");
        left = left || car->changingLines == Lines::Left;
        right = right || car->changingLines == Lines::Right;
        ASSERT_NE(car->changingLines, Lines::Straight);
    }
    EXPECT_TRUE(left && right);
}

TEST_F(TrafficCarTest, WithFewerThanFourLanesAChangeTowardsAMissingLaneIsCancelled) {
    MakePool({-3.5f, 0.f, 3.5f});
    // With three lanes, index 2 is the last, so a change to the right would lead to lane 3, which
    // does not exist.
    Veloq_TrafficCar* car = Ready(0, 2, 100.f);
    car->changingLines = Lines::Right;
    driver.StepFrames(5);
    EXPECT_EQ(car->changingLines, Lines::Straight);
    EXPECT_EQ(car->currentLine, 2);
    EXPECT_NEAR(car->transform()->position().x, 3.5f, 1e-3f);
}

TEST_F(TrafficCarTest, ACollisionCrashesTheCarOnlyAfterHalfASecondOnItsLane) {
    MakePool();
    // One case on each side of the half second, counted by the car itself in timeSinceReAligned.
    struct Case {
        float after;
        bool crashes;
    } cases[] = {{0.3f, false}, {0.6f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("after " + std::to_string(c.after));
        Veloq_TrafficCar* car = Ready(0, 1, 100.f);
        while (car->timeSinceReAligned < c.after) driver.StepFrames(1);
        // Something solid right where the car is.
        auto* wall = eng::GameObject::Create("Wall");
        // Placed on the body itself, so the two overlap from the next physics step without the car
        // having to drive into anything.
        wall->transform()->SetPosition(Must(car->bodyCollider)->transform()->position());
        wall->AddComponent<eng::BoxCollider>()->SetSize({1.f, 1.f, 1.f});
        driver.StepFrames(2);
        EXPECT_EQ(car->crashed, c.crashes);
        // Removed at once and before the continue, or the wall would still stand in the lane when
        // the next case places the car.
        eng::DestroyImmediate(wall);
        if (!c.crashes) continue;

        // A crashed car shows its hazard lights and rolls to a stop.
        EXPECT_EQ(car->signalsOn, Signals::All);
        // Kept as the measure for the roll-out. It must be above 1, or the later drop to a
        // hundredth of it would prove little.
        const float speedAtCrash = car->currentSpeed;
        EXPECT_GT(speedAtCrash, 1.f);
        // The timer is set by hand to the start of a period, so the lamps are known to be in their
        // lit phase.
        car->signalTimer = 0.f;
        driver.StepFrames(1);
        for (eng::Light* light : All(car->signalLights)) EXPECT_FLOAT_EQ(light->intensity, 1.f);
        // At the end of a blink period every lamp of the car goes out together.
        car->signalTimer = 0.99f;
        driver.StepFrames(1);
        for (eng::Light* light : All(car->signalLights)) EXPECT_FLOAT_EQ(light->intensity, 0.f);
        EXPECT_FLOAT_EQ(car->signalTimer, 0.f);
        // Six seconds of rolling, after which the car must still count as crashed: coming to rest
        // does not clear it.
        driver.StepFrames(300);
        EXPECT_LT(car->currentSpeed, 0.01f * speedAtCrash);
        EXPECT_TRUE(car->crashed);
        // The next placement clears the crash.
        Place(car, pool, 2, 300.f);
        EXPECT_FALSE(car->crashed);
        EXPECT_EQ(car->signalsOn, Signals::Off);
    }
}

// Runs the same test by day and by night, with the helpers of the car fixture.
class TrafficCarLightsTest : public TrafficCarTest, public ::testing::WithParamInterface<DayOrNight> {};

TEST_P(TrafficCarLightsTest, HeadAndBrakeLightsFollowTheTimeOfDayAndBraking) {
    const bool night = GetParam() == DayOrNight::Night;
    // Set before the pool is made, so the cars find the right time of day from the start.
    session->dayOrNight = GetParam();
    MakePool();
    Veloq_TrafficCar* car = Ready(0, 1, 100.f);
    EXPECT_EQ(car->headlightsOn, night);

    driver.StepFrames(1);
    for (eng::Light* light : All(car->headLights)) EXPECT_FLOAT_EQ(light->intensity, night ? 1.f : 0.f);
    // By night the brake lamps double as tail lights at 0.6 and rise to 1 under braking; by day
    // they are dark until then.
    for (eng::Light* light : All(car->brakeLights)) EXPECT_FLOAT_EQ(light->intensity, night ? 0.6f : 0.f);
    for (eng::Light* light : All(car->signalLights)) EXPECT_FLOAT_EQ(light->intensity, 0.f);

    // A distance of 30 is within the range where the car brakes, which the speed test shows at 35.
    car->distanceAhead = 30.f;
    driver.StepFrames(1);
    // Counted so that the glow check cannot pass merely because no lamp carries a lens.
    int lenses = 0;
    for (eng::Light* light : All(car->brakeLights)) {
        EXPECT_FLOAT_EQ(light->intensity, 1.f);
        // The pair's lens (on one of the two lamps) glows with the lamps.
        if (auto* lens = light->GetComponent<eng::MeshRenderer>()) {
            ++lenses;
            EXPECT_TRUE(lens->material()->emissionColor == light->color.WithAlpha(1.f));
        }
    }
    EXPECT_EQ(lenses, 1);
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, TrafficCarLightsTest, ::testing::Values(DayOrNight::Day, DayOrNight::Night),
                         [](const ::testing::TestParamInfo<DayOrNight>& param) {
                             // Gives the two runs readable names in place of the index that would
                             // otherwise be used.
                             return std::string(param.param == DayOrNight::Night ? "Night" : "Day");
                         });

}  // namespace
}  // namespace traffic_test

/*
 * Checks how a car answers collisions, engine commands, creation and behavior changes, and which
 * events it raises. Collisions are not simulated: Hit() builds one and the test passes it straight
 * to OnCollisionEnter, then reads the outcome from the crash audio sources, the sparkle pool and
 * the damage model. Time-dependent behavior is advanced through the fixture's driver, so checks
 * made before it steps see the state within the same frame. Settings and RegisterCar set-ups that
 * creation depends on have to be in place before MakeCar, while changes made afterwards test a
 * living car.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "VehicleTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collision.h"
#include "vehicle/Drivo_Damage.h"
#include "vehicle/Drivo.h"
#include "vehicle/Drivo_SceneManager.h"

namespace {

using vehicle_test::VehicleTest;

// Builds a collision with a single contact at a fixed point. Speed and impulse lie along the
// contact normal's axis and are independent of each other, so a test can vary one and hold the
// other: Hit(12, 8000, wall) has a relative velocity of (0, 0, -12), whose length is 12, and an
// impulse of length 8000. A null other leaves the transform null too.
eng::Collision Hit(float relativeSpeed, float impulse, eng::GameObject* other) {
    eng::Collision c;
    c.gameObject = other;
    c.transform = other ? other->transform() : nullptr;
    eng::ContactPoint p;
    p.point = {1, 0.5f, 2};
    p.normal = {0, 0, 1};
    c.contacts.push_back(p);
    c.relativeVelocity = {0, 0, -relativeSpeed};
    c.impulse = {0, 0, impulse};
    return c;
}

// Matches the game object's name exactly. An empty result is how the tests show that no sound was
// made.
std::vector<eng::AudioSource*> SourcesNamed(Drivo_CarControllerV3* car, const std::string& name) {
    std::vector<eng::AudioSource*> out;
    for (auto* s : car->GetComponentsInChildren<eng::AudioSource>(true))
        if (s->gameObject()->name() == name) out.push_back(s);
    return out;
}

// Null references are skipped and an unfilled pool gives 0, so this may be called before the first
// hit.
int PlayingSparkles(const Drivo_CarControllerV3* car) {
    int n = 0;
    for (const auto& ref : car->contactSparkles()) {
        const eng::ParticleSystem* s = ref.get();
        if (s && s->isPlaying()) ++n;
    }
    return n;
}

// The car's damage model; every car gets one at creation.
Drivo_Damage& DamageOf(Drivo_CarControllerV3* car) {
    // Throwing turns a missing model into a failure of the one test, where dereferencing null
    // would take down the whole binary.
    Drivo_Damage* d = car->damage.get();
    if (!d) throw std::runtime_error("the car has no damage model");
    return *d;
}

class CarControllerTest : public VehicleTest {};

TEST_F(CarControllerTest, ContactsBelowFiveMetresPerSecondAreIgnored) {
    struct Case {
        float speed;
        bool crash;
    };
    // The limit is inclusive: 4.9 is ignored and 5.0 counts. Each case makes its own car, so every
    // counter starts at zero and expected can be compared as an exact count.
    for (const Case c : {Case{4.9f, false}, Case{5.0f, true}, Case{12.0f, true}}) {
        SCOPED_TRACE(c.speed);
        auto* car = MakeCar();
        auto* wall = eng::GameObject::Create("Wall");
        car->OnCollisionEnter(Hit(c.speed, 8000, wall));
        const int expected = c.crash ? 1 : 0;
        EXPECT_EQ(SourcesNamed(car, "Crash Sound AudioSource").size(), static_cast<size_t>(expected));
        EXPECT_EQ(PlayingSparkles(car), expected);
        EXPECT_EQ(DamageOf(car).hitCount(), expected);
        EXPECT_EQ(car->collisionCount(), expected);
    }
}

TEST_F(CarControllerTest, ContactWithoutPointsIsIgnored) {
    auto* car = MakeCar();
    // Speed and impulse are those of a real crash, so only the emptied contact list can explain
    // the lack of a reaction.
    eng::Collision c = Hit(30, 8000, eng::GameObject::Create("Wall"));
    c.contacts.clear();
    car->OnCollisionEnter(c);
    EXPECT_EQ(DamageOf(car).hitCount(), 0);
    EXPECT_TRUE(SourcesNamed(car, "Crash Sound AudioSource").empty());
}

TEST_F(CarControllerTest, CrashVolumeFollowsTheImpulse) {
    settings().maxCrashSoundVolume = 0.8f;
    struct Case {
        float impulse;
        float volume;
    };
    // The expected volumes fit impulse / 10000 times maxCrashSoundVolume: 5000 gives 0.5 * 0.8 =
    // 0.4, while 40000 would give 3.2 and ends at 1.
    for (const Case c : {Case{10000, 0.8f}, Case{5000, 0.4f}, Case{40000, 1.0f}}) {
        SCOPED_TRACE(c.impulse);
        auto* car = MakeCar();
        car->OnCollisionEnter(Hit(10, c.impulse, eng::GameObject::Create("Wall")));
        auto sources = SourcesNamed(car, "Crash Sound AudioSource");
        // Has to be an ASSERT, since the lines below index the first source.
        ASSERT_EQ(sources.size(), 1u);
        EXPECT_NEAR(sources[0]->volume(), c.volume, 1e-5f);  // the source caps at 1
        EXPECT_TRUE(sources[0]->isPlaying());
        EXPECT_FLOAT_EQ(sources[0]->minDistance, 5);
        EXPECT_FLOAT_EQ(sources[0]->maxDistance, 20);
        EXPECT_NE(sources[0]->clip, nullptr);
    }
}

TEST_F(CarControllerTest, SparklePoolIsFilledOnceAndReusesIdleSparkles) {
    auto* car = MakeCar();
    auto* wall = eng::GameObject::Create("Wall");
    car->OnCollisionEnter(Hit(10, 1000, wall));
    // The first hit fills the pool with all five sparkles but plays just one of them.
    ASSERT_EQ(car->contactSparkles().size(), 5u);
    for (const auto& ref : car->contactSparkles()) {
        const eng::ParticleSystem* s = ref.get();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->transform()->parent(), car->allContactParticles());
    }
    EXPECT_EQ(car->allContactParticles()->gameObject()->name(), "All Contact Particles");
    EXPECT_EQ(PlayingSparkles(car), 1);

    // Six hits in a row: five sparkles play, the sixth finds none idle.
    for (int i = 0; i < 5; ++i) car->OnCollisionEnter(Hit(10, 1000, wall));
    EXPECT_EQ(car->contactSparkles().size(), 5u);
    EXPECT_EQ(PlayingSparkles(car), 5);
    // The sixth hit gets no sparkle yet still counts as damage, so a busy pool must not end the
    // collision handling early.
    EXPECT_EQ(DamageOf(car).hitCount(), 6);
}

TEST_F(CarControllerTest, DamageFilterSkipsOtherLayersButPlayerCollisionIsStillRaised) {
    ASSERT_TRUE(eng::LayerMask::SetLayerName(9, "Scenery"));
    auto* car = MakeCar();
    // Every layer bit is set except bit 9, the layer the tree is put on below.
    DamageOf(car).damageFilter = eng::LayerMask(~(1 << 9));
    Drivo_SceneManager::Instance()->RegisterPlayer(car);
    int raised = 0;
    auto sub = Drivo_CarControllerV3::OnDrivoPlayerCollision.Subscribe(
        [&](Drivo_CarControllerV3* v, const eng::Collision&) { raised += v == car; });

    auto* scenery = eng::GameObject::Create("Tree");
    scenery->SetLayer(9);
    car->OnCollisionEnter(Hit(20, 9000, scenery));
    // The event arrives although the filter rejects the object, so it must be raised before the
    // filter can end the handling.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(DamageOf(car).hitCount(), 0);
    // The damage model is set up by the first hit that passes the filter, not at creation; the
    // truck below triggers it.
    EXPECT_FALSE(DamageOf(car).initialized());
    EXPECT_TRUE(SourcesNamed(car, "Crash Sound AudioSource").empty());

    car->OnCollisionEnter(Hit(20, 9000, eng::GameObject::Create("Truck")));
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(DamageOf(car).initialized());
    EXPECT_EQ(DamageOf(car).carController(), car);
    // The total equals the relative speed of 20, not the impulse of 9000, and the filtered tree
    // added nothing.
    EXPECT_FLOAT_EQ(DamageOf(car).totalDamage(), 20.0f);
}

TEST_F(CarControllerTest, OnlyThePlayerVehicleRaisesPlayerCollision) {
    auto* player = MakeCar();
    auto* other = MakeCar();
    Drivo_SceneManager::Instance()->RegisterPlayer(player);
    int raised = 0;
    auto sub = Drivo_CarControllerV3::OnDrivoPlayerCollision.Subscribe(
        [&](Drivo_CarControllerV3*, const eng::Collision&) { ++raised; });
    other->OnCollisionEnter(Hit(20, 9000, eng::GameObject::Create("Wall")));
    EXPECT_EQ(raised, 0);
    // Shows that the collision was handled in full, so the missing event is not just an ignored
    // contact.
    EXPECT_EQ(DamageOf(other).hitCount(), 1);
}

TEST_F(CarControllerTest, SwitchedOffEffectsStayQuiet) {
    // DamageOf() below still needs a damage model, so useDamage switches off its use, not its
    // presence.
    RegisterCar("Quiet", [](Drivo_CarControllerV3& c) {
        c.useDamage = false;
        c.useCollisionAudio = false;
        c.useCollisionParticles = false;
    });
    auto* car = MakeCar("Quiet");
    car->OnCollisionEnter(Hit(20, 9000, eng::GameObject::Create("Wall")));
    EXPECT_EQ(DamageOf(car).hitCount(), 0);
    EXPECT_TRUE(SourcesNamed(car, "Crash Sound AudioSource").empty());
    // With particles off the pool is not even filled, unlike the five idle or playing entries of a
    // normal car.
    EXPECT_TRUE(car->contactSparkles().empty());
}

TEST_F(CarControllerTest, SetEngineOnARunningEngineDoesNothing) {
    auto* car = MakeCar();  // the shipped settings run engines at start
    ASSERT_TRUE(car->engineRunning);
    car->SetEngine(true);
    // A start under way would show as engineStarting or as a start sound; neither may appear when
    // the engine already runs.
    EXPECT_FALSE(car->engineStarting());
    EXPECT_TRUE(SourcesNamed(car, "Engine Start AudioSource").empty());
    EXPECT_TRUE(car->engineRunning);
    EXPECT_FLOAT_EQ(car->fuelInput, 1.0f);
}

TEST_F(CarControllerTest, SetEngineOnAStoppedEngineRunsItOneSecondLater) {
    auto* car = MakeCar();
    car->KillEngine();
    EXPECT_FALSE(car->engineRunning);
    EXPECT_FLOAT_EQ(car->fuelInput, 0.0f);

    car->SetEngine(true);
    car->SetEngine(true);  // a second request while starting is the same start
    EXPECT_EQ(SourcesNamed(car, "Engine Start AudioSource").size(), 1u);
    EXPECT_TRUE(car->engineStarting());
    // The two runs bracket the one-second delay: still off after 0.9 s, running after 1.1 s. Fuel
    // input has to switch together with the engine.
    driver.RunSeconds(0.9f);
    EXPECT_FALSE(car->engineRunning);
    EXPECT_FLOAT_EQ(car->fuelInput, 0.0f);
    driver.RunSeconds(0.2f);
    EXPECT_TRUE(car->engineRunning);
    EXPECT_FLOAT_EQ(car->fuelInput, 1.0f);
    EXPECT_FALSE(car->engineStarting());
}

TEST_F(CarControllerTest, KillEngineCancelsAStartUnderWay) {
    auto* car = MakeCar();
    car->KillEngine();
    car->StartEngine();
    driver.RunSeconds(0.5f);
    car->KillEngine();
    // This ends 1.5 s after the start request, well past the one-second delay, so a start that
    // survived KillEngine would have shown by now.
    driver.RunSeconds(1.0f);
    EXPECT_FALSE(car->engineRunning);
    EXPECT_FLOAT_EQ(car->fuelInput, 0.0f);

    car->StartEngine(true);  // instant start needs no wait
    EXPECT_TRUE(car->engineRunning);
    EXPECT_FLOAT_EQ(car->fuelInput, 1.0f);
}

TEST_F(CarControllerTest, PlayerVehiclesAnnounceThemselvesAtTheEndOfTheFrame) {
    // With this off, a running engine can come only from externalController, which sets the two
    // cars apart below.
    settings().runEngineAtStart = false;
    RegisterCar("Ai", [](Drivo_CarControllerV3& c) { c.externalController = true; });
    std::vector<Drivo_CarControllerV3*> spawned;
    auto sub = Drivo_CarControllerV3::OnDrivoPlayerSpawned.Subscribe(
        [&](Drivo_CarControllerV3* v) { spawned.push_back(v); });

    auto* ai = MakeCar("Ai");
    auto* player = MakeCar();
    EXPECT_TRUE(ai->engineRunning);  // external vehicles start running
    EXPECT_FLOAT_EQ(ai->fuelInput, 1.0f);
    EXPECT_FALSE(player->engineRunning);
    // The subscriber was there before both cars were made, so an empty list means that the
    // announcement is held back until the frame is stepped.
    EXPECT_TRUE(spawned.empty());

    driver.StepFrames(1);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], player);

    // Re-enabling announces again; the external one never does.
    ai->gameObject()->SetActive(false);
    ai->gameObject()->SetActive(true);
    player->gameObject()->SetActive(false);
    player->gameObject()->SetActive(true);
    driver.StepFrames(2);
    // Two in total: one from creation and one from re-enabling the player. Stepping two frames
    // would also reveal a repeated announcement.
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[1], player);
}

TEST_F(CarControllerTest, CreationKeepsTuningInRangeAndAppliesTheSelectedPreset) {
    // Each value is meant to lie outside its permitted range, so an unchanged value fails the
    // test. Engine inertia of 0.5 comes out as 0.15 and a shifting threshold of 2 as 1, whichever
    // preset is selected.
    RegisterCar("Tuned", [](Drivo_CarControllerV3& c) {
        c.engineInertia = 0.5f;
        c.gearShiftingThreshold = 2.0f;
        c.steerHelperAngularVelStrength = 5.0f;
        c.steerHelperLinearVelStrength = 0.0f;
        c.antiRollFrontHorizontal = 10.0f;
        c.gearShiftingDelay = 3.0f;
        c.counterSteerInput = 0.7f;
    });
    settings().behaviorSelectedIndex = 1;
    const Drivo_Settings::BehaviorType& preset = settings().behaviorTypes.at(1);

    auto* car = MakeCar("Tuned");
    EXPECT_FLOAT_EQ(car->engineInertia, 0.15f);
    EXPECT_FLOAT_EQ(car->gearShiftingThreshold, 1.0f);
    EXPECT_FLOAT_EQ(car->rigid()->maxAngularVelocity(), settings().maxAngularVelocity);

    // The limits are read from the preset, so its numbers may be retuned as long as the starting
    // values above stay outside its range: 5 must exceed the maximum and 0 must lie below the
    // minimum.
    EXPECT_FLOAT_EQ(car->steerHelperAngularVelStrength, preset.steerHelperAngularVelStrengthMaximum);
    EXPECT_FLOAT_EQ(car->steerHelperLinearVelStrength, preset.steerHelperLinearVelStrengthMinimum);
    EXPECT_FLOAT_EQ(car->antiRollFrontHorizontal, preset.antiRollFrontHorizontalMinimum);
    EXPECT_FLOAT_EQ(car->gearShiftingDelay, preset.gearShiftingDelayMaximum);
    EXPECT_FLOAT_EQ(car->counterSteerInput, 0.0f);
    EXPECT_EQ(car->steeringType, preset.steeringType);
    EXPECT_EQ(car->ABS, preset.ABS);
    EXPECT_EQ(car->useSteeringLimiter, preset.limitSteering);
    EXPECT_FLOAT_EQ(car->rigid()->angularDrag(), preset.angularDrag);
}

TEST_F(CarControllerTest, BehaviorChangesReachEveryVehicleUnlessItOverrides) {
    RegisterCar("Own", [](Drivo_CarControllerV3& c) { c.overrideBehavior = true; });
    auto* car = MakeCar();
    auto* own = MakeCar("Own");
    // Set by hand to differ from what the preset would impose, so that a preset wrongly applied to
    // this car shows up.
    own->steeringHelper = true;
    car->steerHelperAngularVelStrength = 0.9f;

    const int simulator = 2;
    Drivo::SetBehavior(simulator);
    const auto& preset = settings().behaviorTypes.at(simulator);
    EXPECT_FLOAT_EQ(car->steerHelperAngularVelStrength, preset.steerHelperAngularVelStrengthMaximum);
    EXPECT_FLOAT_EQ(car->rigid()->angularDrag(), preset.angularDrag);
    EXPECT_FALSE(car->steeringHelper);  // the simulator preset has no steering helper
    EXPECT_TRUE(own->steeringHelper);
    // The test never sets this on the overriding car, so 0.1 is the value it had from creation.
    EXPECT_FLOAT_EQ(own->steerHelperAngularVelStrength, 0.1f);
}

}  // namespace

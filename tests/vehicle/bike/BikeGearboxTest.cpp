// Gear changes: the manual gearbox's reverse, neutral and forward gears with
// the shift delays, the keys that drive it, and the torque table's bands.
#include <cmath>
#include <limits>

#include "BikeTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"

using namespace bike_test;

namespace {

int PlayCount(const eng::AudioSource& source) {
    const eng::NullAudioBackend* backend = eng::AudioSystem::Get().nullBackend();
    const auto* voice = backend ? backend->voice(source.voiceId()) : nullptr;
    return voice ? voice->playCount : 0;
}

}  // namespace

TEST_F(BikeTest, ManualGearboxRunsReverseNeutralAndForwardWithItsDelays) {
    BikeControl* bike = Load(kRaceScene);
    ASSERT_NE(bike, nullptr);
    bike->bikeSetting.automaticGear = false;
    bike->currentGear = 0;
    bike->NeutralGear = false;  // reverse
    Seconds(1.1f);

    struct Step {
        enum Op { Up, Down, Wait, Key } op;
        float wait;
        int gear;
        bool neutral;
    };
    const Step steps[] = {
        {Step::Up, 0, 0, true},      // reverse -> neutral
        {Step::Up, 0, 0, true},      // refused: 1 s since the last upshift
        {Step::Wait, 1.0f, 0, true},
        {Step::Up, 0, 1, false},     // neutral -> first
        {Step::Wait, 1.0f, 1, false},
        {Step::Key, 0, 2, false},    // page up
        {Step::Down, 0, 2, false},   // refused: the upshift's delay holds downshifts too
        {Step::Wait, 1.0f, 2, false},
        {Step::Down, 0, 1, false},
        {Step::Down, 0, 1, false},   // refused: 0.1 s between downshifts
        {Step::Wait, 0.12f, 1, false},
        {Step::Down, 0, 0, true},    // first -> neutral
        {Step::Wait, 0.12f, 0, true},
        {Step::Down, 0, 0, false},   // neutral -> reverse
        {Step::Wait, 0.12f, 0, false},
        {Step::Down, 0, 0, false},   // nothing below reverse
    };
    int clicks = 0;
    for (const Step& s : steps) {
        const int gearBefore = bike->currentGear;
        const bool neutralBefore = bike->NeutralGear;
        switch (s.op) {
            case Step::Up: bike->ShiftUp(); break;
            case Step::Down: bike->ShiftDown(); break;
            case Step::Wait: Seconds(s.wait); break;
            case Step::Key:
                eng::InputModule::Get().scripted().TapKey(eng::KeyCode::PageUp);
                Frames(1);
                break;
        }
        if (bike->currentGear != gearBefore || bike->NeutralGear != neutralBefore) ++clicks;
        EXPECT_EQ(bike->currentGear, s.gear) << "step " << (&s - steps);
        EXPECT_EQ(bike->NeutralGear, s.neutral) << "step " << (&s - steps);
    }
    EXPECT_EQ(clicks, 6);

    // The top gear is the last: nothing above it.
    bike->currentGear = static_cast<int>(bike->bikeSetting.gears.size()) - 1;
    Seconds(1.1f);
    bike->ShiftUp();
    EXPECT_EQ(bike->currentGear, static_cast<int>(bike->bikeSetting.gears.size()) - 1);
}

TEST_F(BikeTest, BeforeTheStartTheBikeRollsOnATrickleInFirstGear) {
    BikeControl* bike = Load(kRaceScene);
    ASSERT_NE(bike, nullptr);
    // The rider's input does not count yet.
    Drivo_MobileButtons::mobileInputs.throttleInput = 1.0f;
    Drivo_MobileButtons::mobileInputs.steerInput = 1.0f;
    // It spawns in gear 0; the trickle below a figure of 5 puts it in first
    // within the same step, and the next upshift waits a second.
    Frames(1);
    EXPECT_EQ(bike->currentGear, 1);
    EXPECT_FALSE(bike->NeutralGear);
    EXPECT_NEAR(bike->nextShiftTime(), eng::Time::timeSinceLevelLoad() + 1.0f, 2.0f * kStep);
    EXPECT_EQ(PlayCount(Must(bike->bikeSounds.switchGear)), 1);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(bike->accel(), 0.015f);
    EXPECT_FLOAT_EQ(bike->steer, 0.0f);
    EXPECT_FLOAT_EQ(WheelOf(*bike, 0).steerAngle(), 0.0f);
    EXPECT_FLOAT_EQ(Must(bike->rigidBody()).drag(), 0.0f);
    // The trickle's wheel-rpm cap (82.5 rpm) holds it to a crawl.
    EXPECT_GT(bike->speed, 0.5f);
    EXPECT_LT(bike->speed, 8.0f);
}

TEST(BikeTorqueCurve, BandsOf250RpmClampedToTheTable) {
    struct Case {
        float rpm, factor;
    };
    const Case cases[] = {{0.0f, 0.6f},     {249.9f, 0.6f},  {250.0f, 0.65f}, {1999.0f, 1.0f},
                          {2250.0f, 0.95f}, {5249.0f, 0.1f}, {5250.0f, 0.05f}, {9000.0f, 0.05f},
                          {-40.0f, 0.6f},   {std::numeric_limits<float>::infinity(), 0.6f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.6f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(BikeControl::TorqueFactor(c.rpm), c.factor) << "rpm " << c.rpm;
}

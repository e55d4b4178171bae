// The autopilot's ride as the gearbox sees it: a whole headless race, watched
// frame by frame, must keep the engine off the rev limiter below top gear
// and still win.
#include <algorithm>
#include <cstdio>

#include "RaceTestSupport.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"
#include "vehicle/bike/BikeControl.h"

using namespace race_test;

namespace {

// What a race looked like to the gearbox while the rider had control.
struct GearboxWatch {
    int riddenFrames = 0;
    int limiterFramesBelowTop = 0;
    int topGear = 0;
    float topSpeed = 0.f;
    int longestLimiterRun = 0;
    int currentRun = 0;

    void Frame() {
        Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
        Veloq_PlayerHandler* player = race ? race->player.get() : nullptr;
        const BikeControl* bike = player ? player->GetComponent<BikeControl>() : nullptr;
        if (!bike || !race->gameStarted || player->gameOver || bike->crash) return;
        ++riddenFrames;
        topSpeed = std::max(topSpeed, bike->speed);
        const int top = static_cast<int>(bike->bikeSetting.gears.size()) - 1;
        topGear = std::max(topGear, bike->currentGear);
        // The limiter drops anything above kMaxRPM back to kRevLimiterRPM, so
        // an engine held against it lives between the two.
        const bool onLimiter = bike->motorRPM >= BikeControl::kRevLimiterRPM;
        if (onLimiter && bike->currentGear < top) {
            ++limiterFramesBelowTop;
            longestLimiterRun = std::max(longestLimiterRun, ++currentRun);
        } else {
            currentRun = 0;
        }
    }
};

class AutopilotGearboxTest : public RaceTest {};

}  // namespace

TEST_F(AutopilotGearboxTest, TheAutopilotRidesOffTheRevLimiterAndStillWins) {
    race_content::HeadlessRaceOptions o;
    o.scene = 2;
    o.mode = Mode::OneWay;
    o.level = 6;  // 3,000 m: long enough for top gear through the traffic
    o.seed = 7;
    o.timeLimitSeconds = 90.f;
    GearboxWatch watch;
    o.afterFrame = [&] { watch.Frame(); };
    const race_content::HeadlessRaceSummary s = race_content::RunHeadlessRace(o);

    EXPECT_EQ(s.result, "win");
    ASSERT_GT(watch.riddenFrames, 600);
    EXPECT_EQ(watch.topGear, 5) << "the race is long enough to reach top gear";
    EXPECT_GT(watch.topSpeed, 120.f);
    const float share = static_cast<float>(watch.limiterFramesBelowTop) / static_cast<float>(watch.riddenFrames);
    std::printf("limiter below top gear: %d of %d ridden frames, longest run %d, top speed %.1f\n",
                watch.limiterFramesBelowTop, watch.riddenFrames, watch.longestLimiterRun, watch.topSpeed);
    EXPECT_LT(share, 0.05f) << watch.limiterFramesBelowTop << " of " << watch.riddenFrames
                            << " ridden frames on the limiter below top gear";
    // The 1 s between upshifts is the longest the gearbox may leave it there.
    EXPECT_LE(watch.longestLimiterRun, 60) << "frames in a row on the limiter (60 frames = 1 s)";
}

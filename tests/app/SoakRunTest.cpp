// The soak's watch, in process: what it must notice in a long run.
//  - An object whose position goes NaN is counted and named with its race,
//    a far one sets the largest coordinate, and such a soak fails.
//  - A race the game refuses counts as a crash, and a soak whose races all
//    fail stops instead of spinning for ever.
// The clean soak of the real executable is a ctest of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "AppTestSupport.h"
#include "app/SoakRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

class SoakRunTest : public apptest::GameWorldTest {};

TEST_F(SoakRunTest, ANonFiniteOrFarObjectIsFoundAndNamed) {
    app::SoakOptions options;
    options.raceSeconds = 6.f;
    options.hours = 1.5 * 6.0 / 3600.0;  // two races
    options.seed = 3;
    int frames = 0;
    options.afterFrame = [&] {
        // Planted in the first race only; its scene takes them away.
        if (++frames != 100) return;
        eng::GameObject::Create("Broken Probe")
            ->transform()
            ->SetPosition({std::numeric_limits<float>::quiet_NaN(), 0.f, 0.f});
        eng::GameObject::Create("Far Probe")->transform()->SetPosition({0.f, -2.f, 5.0e6f});
    };
    const app::SoakSummary s = app::RunSoak(options, nullptr);

    EXPECT_EQ(s.races, 2);
    EXPECT_EQ(s.crashes, 0) << s.firstCrash;
    EXPECT_GT(s.nonFinite, 0);
    EXPECT_NE(s.firstNonFinite.find("race 0 "), std::string::npos) << s.firstNonFinite;
    EXPECT_NE(s.firstNonFinite.find("Broken Probe"), std::string::npos) << s.firstNonFinite;
    EXPECT_GT(s.largestCoordinate, 4.9e6);  // the floating origin may have moved it a little
    EXPECT_NE(s.largestCoordinateWhere.find("Far Probe"), std::string::npos) << s.largestCoordinateWhere;
    EXPECT_GT(s.residentEnd, 0);
    EXPECT_FALSE(app::SoakPassed(s));
    EXPECT_NE(app::SoakSummaryText(s).find("verdict: FAILED"), std::string::npos);
}

TEST_F(SoakRunTest, RefusedRacesAreCrashesAndStopTheSoak) {
    app::SoakOptions options;
    options.hours = 1.0;
    options.frameSeconds = 0.f;  // every race is refused
    const app::SoakSummary s = app::RunSoak(options, nullptr);

    EXPECT_TRUE(s.stoppedEarly);
    EXPECT_EQ(s.crashes, s.races);
    EXPECT_GT(s.races, 0);
    EXPECT_EQ(s.results.at("error"), s.races);
    EXPECT_NE(s.firstCrash.find("frame time"), std::string::npos) << s.firstCrash;
    EXPECT_FALSE(app::SoakPassed(s));
}

}  // namespace

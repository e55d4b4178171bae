// How hard the catalog bikes pull on the flat test road: full throttle from
// the start signal, the times to a speed figure of 50, 100, 150 and 200 with
// the gear each was reached in (printed as a table, the figures a tuning
// change is judged by), bounds on the stock bike, and the catalog's order.
#include <cstdio>
#include <string>
#include <vector>

#include "BikeTestSupport.h"
#include "profile/PrefKeys.h"

using namespace bike_test;

namespace {

constexpr float kMarks[] = {50.0f, 100.0f, 150.0f, 200.0f};
constexpr int kMarkCount = 4;

struct Sprint {
    std::string bike;
    float limit = 0.0f;
    float at[kMarkCount] = {-1.0f, -1.0f, -1.0f, -1.0f};  // seconds after the start, -1: not reached
    int gear[kMarkCount] = {0, 0, 0, 0};
    float limiterAt = -1.0f;  // within a figure of 1 of the forward limiter
};

}  // namespace

class BikeAccelerationTest : public BikeTest {
protected:
    // The catalog bike at `index` as a race starts it: spawned at rest, four
    // seconds on the trickle before the signal, then full throttle.
    Sprint Ride(int index, float seconds) {
        Sprint run;
        eng::Prefs::SetInt(PrefKeys::SelectedPlayerCarIndex, index);
        BikeControl* bike = Load(kRaceScene);
        if (!bike) return run;
        run.bike = bike->name();
        run.limit = bike->bikeSetting.LimitForwardSpeed;
        Seconds(4.0f);
        Must(Veloq_GamePlayHandler::Instance(), "race controller").gameStarted = true;
        Drivo_MobileButtons::mobileInputs.throttleInput = 1.0f;
        for (int i = 1; i <= static_cast<int>(seconds / kStep); ++i) {
            Frames(1);
            const float t = static_cast<float>(i) * kStep;
            for (int m = 0; m < kMarkCount; ++m) {
                if (run.at[m] < 0.0f && bike->speed >= kMarks[m]) {
                    run.at[m] = t;
                    run.gear[m] = bike->currentGear;
                }
            }
            if (run.limiterAt < 0.0f && bike->speed >= run.limit - 1.0f) {
                run.limiterAt = t;
                break;
            }
        }
        return run;
    }

    static void Print(const std::vector<Sprint>& runs) {
        std::printf("%-14s %5s %12s %12s %12s %12s %9s\n", "bike", "limit", "50", "100", "150", "200", "limiter");
        for (const Sprint& r : runs) {
            std::printf("%-14s %5.0f", r.bike.c_str(), r.limit);
            for (int m = 0; m < kMarkCount; ++m) {
                if (r.at[m] < 0.0f) {
                    std::printf(" %12s", "-");
                } else {
                    std::printf("   %5.2f s (%d)", r.at[m], r.gear[m]);
                }
            }
            std::printf(" %7.2f s\n", r.limiterAt);
        }
    }
};

TEST_F(BikeAccelerationTest, TheStockBikePullsHardAndTheCatalogGetsQuickerWithPrice) {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    ASSERT_NE(catalog, nullptr);
    std::vector<Sprint> runs;
    for (int i = 0; i < static_cast<int>(catalog->cars.size()); ++i) {
        runs.push_back(Ride(i, 40.0f));
        // Each ride loads the scene afresh.
        Drivo_MobileButtons::mobileInputs = {};
    }
    Print(runs);
    ASSERT_FALSE(runs.empty());

    // The stock bike (the catalog's first): 0-100 within 6 s, 200 within 20 s
    // and its 220 limiter within 25 s.
    const Sprint& stock = runs.front();
    ASSERT_GT(stock.at[1], 0.0f) << "never reached 100";
    EXPECT_LT(stock.at[1], 6.0f);
    ASSERT_GT(stock.at[3], 0.0f) << "never reached 200";
    EXPECT_LT(stock.at[3], 20.0f);
    ASSERT_GT(stock.limiterAt, 0.0f) << "never reached the forward limiter";
    EXPECT_LT(stock.limiterAt, 25.0f);
    // Pulling through the gears, not spinning through them: 100 comes
    // before top gear.
    EXPECT_LT(stock.gear[1], 5);

    for (size_t i = 0; i < runs.size(); ++i) {
        const Sprint& r = runs[i];
        SCOPED_TRACE(r.bike);
        ASSERT_GT(r.limiterAt, 0.0f) << "never reached the forward limiter";
        EXPECT_LT(r.at[1], 6.0f);
        if (i == 0) continue;
        // A bike with a higher limiter gets to 100 and to 200 no later than
        // the one before it in the catalog (a frame of slack).
        const Sprint& prev = runs[i - 1];
        ASSERT_GE(r.limit, prev.limit) << "the catalog is ordered by top speed";
        EXPECT_LE(r.at[1], prev.at[1] + kStep);
        EXPECT_LE(r.at[3], prev.at[3] + kStep);
    }
}

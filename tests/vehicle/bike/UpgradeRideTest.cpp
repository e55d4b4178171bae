// What the garage's upgrades do to the ride: the stock bike and the first
// bought one at level 0 and at the catalog's caps (the brake at the top of
// its five steps), figures printed as a table. Each upgrade must move its
// own figure the right way.
#include "UpgradeRide.h"

using namespace bike_test;

namespace {

std::map<std::string, int> Caps(const Cars& car) {
    return {{"EngineLevel", car.MaxUpEngine},
            {"SpeedLevel", car.MaxUpMaxSpeed},
            {"HandlingLevel", car.MaxUpMaxHandling},
            {"BrakeLevel", 5}};
}

}  // namespace

class UpgradeRideTest : public UpgradeRide {};

TEST_F(UpgradeRideTest, EveryUpgradeMovesItsFigureAtTheCap) {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    ASSERT_NE(catalog, nullptr);
    for (int index : {0, 1}) {
        const Cars& car = Must(catalog->Car(index), "catalog bike");
        SCOPED_TRACE(car.vehicleName);
        const RideFigures stock = Measure(index, {{"EngineLevel", 0}, {"SpeedLevel", 0}, {"HandlingLevel", 0}, {"BrakeLevel", 0}});
        const RideFigures capped = Measure(index, Caps(car));
        Print(car.vehicleName + " level 0", stock);
        Print(car.vehicleName + " at the caps", capped);
        ASSERT_GT(stock.zeroTo100, 0.f);
        ASSERT_GT(capped.zeroTo100, 0.f);
        EXPECT_LT(capped.zeroTo100, stock.zeroTo100);
        EXPECT_GT(capped.topSpeed, stock.topSpeed + 5.f);
        EXPECT_LT(capped.brakeFrom100, stock.brakeFrom100);
        ASSERT_GT(capped.laneChange, 0.f);
        EXPECT_LT(capped.laneChange, stock.laneChange);
    }
}

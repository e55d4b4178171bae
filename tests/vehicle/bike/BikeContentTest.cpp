// The bike templates: every catalog bike is built with its own tuning, and
// a missing or broken tuning file falls back to the stock bike.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "BikeTestSupport.h"
#include "engine/platform/Log.h"
#include "vehicle/Drivo_CarControllerV3.h"

using namespace bike_test;

TEST_F(BikeTest, EveryCatalogBikeIsATemplateWithItsOwnTuning) {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    ASSERT_NE(catalog, nullptr);
    ASSERT_FALSE(catalog->cars.empty());
    float slowest = 1e9f, fastest = 0.0f;
    for (const Cars& car : catalog->cars) {
        SCOPED_TRACE(car.playerCar.name);
        ASSERT_TRUE(eng::Templates::Has(car.playerCar.name));
        eng::GameObject* go = eng::Instantiate(car.playerCar);
        ASSERT_NE(go, nullptr);
        BikeControl* bike = go->GetComponent<BikeControl>();
        ASSERT_NE(bike, nullptr);
        // The catalog's top speed is the bike's forward limiter.
        EXPECT_FLOAT_EQ(bike->bikeSetting.LimitForwardSpeed, car.maxSpeed);
        for (const WheelComponent& w : bike->wheels()) EXPECT_TRUE(w.collider);
        EXPECT_NE(go->GetComponent<Drivo_CarControllerV3>(), nullptr);
        slowest = std::min(slowest, bike->bikeSetting.LimitForwardSpeed);
        fastest = std::max(fastest, bike->bikeSetting.LimitForwardSpeed);
        eng::DestroyImmediate(go);
    }
    EXPECT_LT(slowest, fastest);
}

TEST_F(BikeTest, MissingOrBrokenTuningFallsBackToTheStockBike) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("veloq_bike_tuning_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "vehicles");
    std::ofstream(root / "vehicles" / "Bike_Broken.json") << R"({"type": "BikeTuning", "gears": "fast"})";
    std::ofstream(root / "vehicles" / "Bike_Tuned.json")
        << R"({"type": "BikeTuning", "LimitForwardSpeed": 199, "gears": [-8, 7, 5], "shiftCentre": [0, -0.4, 0.1]})";
    eng::Resources::SetAssetRoot(root.string());
    BikeTuning::ResetCache();

    eng::LogCapture log;
    const BikeTuning& missing = BikeTuning::For("Bike_Missing");
    const BikeTuning& broken = BikeTuning::For("Bike_Broken");
    const BikeSetting stock;
    for (const BikeTuning* t : {&missing, &broken}) {
        EXPECT_FLOAT_EQ(t->setting.LimitForwardSpeed, stock.LimitForwardSpeed);
        EXPECT_EQ(t->setting.gears, stock.gears);
        ASSERT_FALSE(t->grounds.empty());
        EXPECT_EQ(t->grounds[0].tag, "street");
    }
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Warning, "Bike_Missing"));
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Warning, "Bike_Broken"));

    const BikeTuning& tuned = BikeTuning::For("Bike_Tuned");
    EXPECT_FLOAT_EQ(tuned.setting.LimitForwardSpeed, 199.0f);
    EXPECT_EQ(tuned.setting.gears, (std::vector<float>{-8.0f, 7.0f, 5.0f}));
    EXPECT_EQ(tuned.setting.shiftCentre, eng::Vector3(0.0f, -0.4f, 0.1f));
    EXPECT_EQ(&tuned, &BikeTuning::For("Bike_Tuned")) << "loaded once";

    std::filesystem::remove_all(root);
}

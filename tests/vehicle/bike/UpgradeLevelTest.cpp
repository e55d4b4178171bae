// The level components on the real bike template in the showroom: stored
// levels above a range are ignored, the apply rule reaches what the bike
// reads, an upper value below the bike's own figure changes nothing (and is
// logged), the NOS state rules, and the manager at the top of a range.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "BikeTestSupport.h"
#include "engine/platform/Log.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/bike/Veloq_VehicleUpgrade.h"
#include "vehicle/bike/Veloq_VehicleUpgrade_UpgradeManager.h"

using namespace bike_test;

class UpgradeLevelTest : public BikeTest {
protected:
    BikeControl* Showroom() { return Load(kShowroomScene); }
    static Veloq_VehicleUpgrade_UpgradeManager& Manager(BikeControl& bike) {
        return Must(bike.GetComponentInChildren<Veloq_VehicleUpgrade_UpgradeManager>(), "upgrade manager");
    }
    static std::string Key(const char* suffix) { return std::string(BikeTemplates::StockBike) + suffix; }
};

TEST_F(UpgradeLevelTest, StoredLevelsAboveTheRangeAreIgnored) {
    const struct {
        const char* suffix;
        int stored;
        int expected;
    } cases[] = {{"BrakeLevel", 6, 0}, {"BrakeLevel", 5, 5}, {"EngineLevel", 7, 0}, {"EngineLevel", 6, 6},
                 {"SpeedLevel", -2, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.suffix) + " " + std::to_string(c.stored));
        eng::Prefs::DeleteAll();
        eng::Prefs::SetInt(Key(c.suffix), c.stored);
        BikeControl& bike = Must(Showroom(), "bike");
        Veloq_VehicleUpgrade_UpgradeManager& m = Manager(bike);
        const int level = std::string(c.suffix) == "BrakeLevel"    ? Must(m.brake).level()
                          : std::string(c.suffix) == "EngineLevel" ? Must(m.engine).level()
                                                                   : Must(m.speed).level();
        EXPECT_EQ(level, c.expected);
    }
    // A negative level clamps to the template value.
    EXPECT_FLOAT_EQ(Must(eng::FindObjectOfType<BikeControl>(), "bike").bikeSetting.LimitForwardSpeed,
                    BikeTuning::For(BikeTemplates::StockBike).setting.LimitForwardSpeed);
}

TEST_F(UpgradeLevelTest, LevelsReachWhatTheBikeReads) {
    const BikeTuning& tune = BikeTuning::For(BikeTemplates::StockBike);
    eng::Prefs::SetInt(Key("EngineLevel"), 3);
    eng::Prefs::SetInt(Key("SpeedLevel"), 6);
    eng::Prefs::SetInt(Key("BrakeLevel"), 5);
    eng::Prefs::SetInt(Key("HandlingLevel"), 6);
    BikeControl& bike = Must(Showroom(), "bike");
    const float d = tune.setting.bikePower;
    EXPECT_FLOAT_EQ(bike.powerGain, (d + 0.5f * (tune.upgrades.maxEngine - d)) / d);
    EXPECT_FLOAT_EQ(bike.bikeSetting.LimitForwardSpeed, tune.upgrades.maxSpeed);
    EXPECT_FLOAT_EQ(bike.brakeGain, tune.upgrades.maxBrake / tune.setting.brakePower);
    const Drivo_CarControllerV3& car = Must(bike.carController(), "car controller");
    EXPECT_FLOAT_EQ(car.steerHelperAngularVelStrength, tune.upgrades.maxHandling);
    EXPECT_FLOAT_EQ(car.steerHelperLinearVelStrength, tune.upgrades.maxHandling);
    EXPECT_FLOAT_EQ(car.brakeTorque, tune.upgrades.maxBrake);

    // The manager at the top of a range keeps the level and stores it again.
    Veloq_VehicleUpgrade_UpgradeManager& m = Manager(bike);
    eng::Prefs::DeleteKey(Key("SpeedLevel"));
    m.UpgradeSpeed();
    EXPECT_EQ(Must(m.speed).level(), 6);
    EXPECT_EQ(eng::Prefs::GetInt(Key("SpeedLevel"), -1), 6);
    m.UpgradeEngine();
    Frames(1);
    EXPECT_EQ(m.engineLevel, 4);
    EXPECT_EQ(eng::Prefs::GetInt(Key("EngineLevel")), 4);
}

TEST_F(UpgradeLevelTest, AnUpperValueBelowTheBikesOwnChangesNothingAndIsLogged) {
    // A tuning file of the stock bike whose speed and engine caps sit below
    // its own figures.
    const auto root = std::filesystem::temp_directory_path() / ("veloq_caps_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "vehicles");
    std::filesystem::copy(std::filesystem::path(VELOQ_ASSET_DIR), root,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::ofstream(root / "vehicles" / (std::string(BikeTemplates::StockBike) + ".json"))
        << R"({"type": "BikeTuning", "bikePower": 120, "LimitForwardSpeed": 220, "maxSpeed": 200, "maxEngine": 90})";
    eng::Resources::SetAssetRoot(root.string());
    BikeTemplates::Register();
    eng::LogCapture log;
    eng::Prefs::SetInt(Key("SpeedLevel"), 6);
    eng::Prefs::SetInt(Key("EngineLevel"), 6);
    BikeControl& bike = Must(Showroom(), "bike");
    Frames(3);
    EXPECT_FLOAT_EQ(bike.bikeSetting.LimitForwardSpeed, 220.f);
    EXPECT_FLOAT_EQ(bike.powerGain, 1.f);
    // Once each, not every frame.
    for (const char* suffix : {"SpeedLevel", "EngineLevel"}) {
        int logged = 0;
        for (const eng::LogEntry& e : log.Entries()) {
            logged += e.text.find(suffix) != std::string::npos && e.text.find("is below the bike's own") != std::string::npos;
        }
        EXPECT_EQ(logged, 1) << suffix;
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

TEST_F(UpgradeLevelTest, NosStateIsSetExactlyAtLevelZero) {
    BikeControl& bike = Must(Showroom(), "bike");
    Veloq_VehicleUpgrade_UpgradeManager& m = Manager(bike);
    Veloq_VehicleUpgrade_NOS& nos = Must(m.nos, "NOS");
    const Drivo_CarControllerV3& car = Must(bike.carController(), "car controller");
    EXPECT_TRUE(nos.nosState);
    EXPECT_TRUE(car.useNOS);
    EXPECT_EQ(car.NosLevel, 0);
    m.UpgradeNOS();
    EXPECT_EQ(nos.nosLevel(), 1);
    EXPECT_FALSE(nos.nosState);
    EXPECT_FALSE(car.useNOS);
    EXPECT_EQ(car.NosLevel, 1);
    EXPECT_EQ(eng::Prefs::GetInt(Key("NOSLevel")), 1);

    // A stored 0 sets the state and marks the bike's "NOS" key.
    nos.SetNosLevel(0);
    nos.UpdateStats();
    EXPECT_TRUE(nos.nosState);
    EXPECT_EQ(eng::Prefs::GetInt(Key("NOS")), 1);
    // Above the range the stored value is kept out of the level.
    nos.SetNosLevel(7);
    EXPECT_EQ(nos.nosLevel(), 0);
}

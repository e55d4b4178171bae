/*
 * Checks how the settings are loaded from JSON, how bad input is handled and how a behaviour
 * preset is selected. Most tests write their own asset into a temporary root and then call
 * Instance(), which loads it; the log capture is created before that call because loading is when
 * errors are reported. Two grades of failure are told apart: some faults discard the whole file,
 * while an out-of-range number costs only its own field.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "CleanRuntime.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"
#include "vehicle/Drivo_Settings.h"

namespace {

class SettingsTest : public RuntimeTest {
protected:
    // The process id in the name keeps test processes running at the same time out of each other's
    // files. The subfolder is created here because an ofstream does not create missing
    // directories.
    void SetUp() override {
        RuntimeTest::SetUp();
        root = std::filesystem::temp_directory_path() / ("veloq_vehicle_settings_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Drivo Assets");
    }
    // The error_code overload reports a failed removal instead of throwing, so the base TearDown
    // still runs.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        RuntimeTest::TearDown();
    }
    // The stream is a temporary, so the file is flushed and closed at the end of that statement,
    // before the root is set. Tests must call this before Instance(), and a later call makes the
    // next Instance() load afresh, which the loop over broken assets depends on.
    void Write(const std::string& json) {
        std::ofstream(root / "Drivo Assets" / "Drivo_Settings.json") << json;
        eng::Resources::SetAssetRoot(root.string());
    }
    std::filesystem::path root;
};

TEST_F(SettingsTest, ShippedAssetHasTheTableDefaultsAndSeveralPresets) {
    eng::Resources::SetAssetRoot(VELOQ_ASSET_DIR);
    eng::LogCapture log;
    const Drivo_Settings* s = Drivo_Settings::Instance();
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);  // every field is known
    const Drivo_Settings defaults;
    EXPECT_EQ(s->behaviorSelectedIndex, 0);
    EXPECT_TRUE(s->overrideBehavior);
    EXPECT_FLOAT_EQ(s->fixedTimeStep, 0.02f);
    EXPECT_EQ(s->maxFPS, 60);
    EXPECT_FLOAT_EQ(s->maxAngularVelocity, 6.0f);
    EXPECT_TRUE(s->runEngineAtStart);
    EXPECT_EQ(s->units, Drivo_Settings::Units::KMH);
    EXPECT_EQ(s->mobileController, Drivo_Settings::MobileController::TouchScreen);
    EXPECT_FALSE(s->mobileControllerEnabled);
    EXPECT_FLOAT_EQ(s->UIButtonSensitivity, 10.0f);
    EXPECT_FLOAT_EQ(s->UIButtonGravity, 10.0f);
    EXPECT_FLOAT_EQ(s->gyroSensitivity, 2.0f);
    EXPECT_FLOAT_EQ(s->maxCrashSoundVolume, 1.0f);
    EXPECT_EQ(s->DrivoTag, defaults.DrivoTag);
    EXPECT_EQ(s->WheelColliderLayer, "Drivo_WheelCollider");
    EXPECT_FALSE(s->crashClips.empty());
    EXPECT_TRUE(s->contactParticles);

    ASSERT_GE(s->behaviorTypes.size(), 3u);
    // Compares addresses: the selection points into behaviorTypes and is not a copy.
    EXPECT_EQ(s->SelectedBehavior(), &s->behaviorTypes[0]);
    // The default handling figure (0.1) starts inside every preset's range, so
    // the handling upgrade starts from the authored value.
    for (const auto& preset : s->behaviorTypes) {
        SCOPED_TRACE(preset.behaviorName);
        EXPECT_LE(preset.steerHelperAngularVelStrengthMinimum, 0.1f);
        EXPECT_GE(preset.steerHelperAngularVelStrengthMaximum, 0.1f);
        EXPECT_LE(preset.steerHelperAngularVelStrengthMinimum, preset.steerHelperAngularVelStrengthMaximum);
    }
}

TEST_F(SettingsTest, MissingOrBrokenAssetFallsBackToDefaults) {
    // A missing file, an unknown enum name and a string where maxFPS needs a number all have the
    // same outcome: the whole asset is dropped for the defaults. The caller still gets a usable
    // object, not null.
    for (const char* json : {"", "{\"type\": \"Drivo_Settings\", \"mobileController\": \"Tilt\"}",
                             "{\"type\": \"Drivo_Settings\", \"maxFPS\": \"fast\"}"}) {
        SCOPED_TRACE(json);
        if (*json) Write(json);
        else eng::Resources::SetAssetRoot(root.string());  // no file at all
        eng::LogCapture log;
        const Drivo_Settings* s = Drivo_Settings::Instance();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "runs on its defaults"));
        EXPECT_EQ(s->mobileController, Drivo_Settings::MobileController::TouchScreen);
        EXPECT_EQ(s->maxFPS, 60);
        EXPECT_EQ(s->SelectedBehavior(), nullptr);  // no presets
        EXPECT_EQ(Drivo_Settings::Instance(), s);   // not retried
    }
}

TEST_F(SettingsTest, NumbersOutOfRangeAreNamedAndKeepTheirDefaults) {
    // Both 1e30 and 1e38 fit in a float, so they are turned down by a range check and not by
    // overflow. The nested value shows that the check also reaches into presets, and
    // gyroSensitivity and angularDrag show that their valid neighbours are kept.
    Write(R"({"type": "Drivo_Settings", "fixedTimeStep": 1e30, "maxAngularVelocity": 1e38, "gyroSensitivity": 3,
             "behaviorTypes": [{"behaviorName": "Odd", "forwardExtremumValue": -1e20, "angularDrag": 0.5}]})");
    eng::LogCapture log;
    const Drivo_Settings* s = Drivo_Settings::Instance();
    const Drivo_Settings defaults;
    const Drivo_Settings::BehaviorType preset;
    EXPECT_FLOAT_EQ(s->fixedTimeStep, defaults.fixedTimeStep);
    EXPECT_FLOAT_EQ(s->maxAngularVelocity, defaults.maxAngularVelocity);
    EXPECT_FLOAT_EQ(s->gyroSensitivity, 3.f) << "the rest of the file still applies";
    ASSERT_EQ(s->behaviorTypes.size(), 1u);
    EXPECT_FLOAT_EQ(s->behaviorTypes[0].forwardExtremumValue, preset.forwardExtremumValue);
    EXPECT_FLOAT_EQ(s->behaviorTypes[0].angularDrag, 0.5f);
    // The message names the full path of the field, including the preset's index, so the faulty
    // entry can be found in a long list.
    for (const char* field : {"'fixedTimeStep'", "'maxAngularVelocity'", "'behaviorTypes[0].forwardExtremumValue'"}) {
        EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, std::string("Drivo_Settings.json: field ") + field))
            << field;
    }
    EXPECT_FALSE(log.ContainsPart(eng::LogLevel::Error, "runs on its defaults"));
}

TEST_F(SettingsTest, EnumsAreReadByNameAndTheSelectionNeedsTheOverride) {
    Write(R"({"type": "Drivo_Settings", "mobileController": "SteeringWheel", "units": "MPH",
              "behaviorSelectedIndex": 1, "overrideBehavior": false,
              "behaviorTypes": [{"behaviorName": "A"}, {"behaviorName": "B", "steeringType": "Constant",
                                 "steeringCurve": [{"time": 100, "value": 10}, {"time": 0, "value": 30}]}]})");
    Drivo_Settings* s = Drivo_Settings::Instance();
    EXPECT_EQ(s->mobileController, Drivo_Settings::MobileController::SteeringWheel);
    EXPECT_EQ(s->units, Drivo_Settings::Units::MPH);
    // Index 1 is valid here, but with the override off no preset is selected.
    EXPECT_EQ(s->SelectedBehavior(), nullptr);
    // The selection is worked out on each call from the current fields, so changing them on the
    // instance takes effect at once.
    s->overrideBehavior = true;
    ASSERT_NE(s->SelectedBehavior(), nullptr);
    EXPECT_EQ(s->SelectedBehavior()->behaviorName, "B");
    EXPECT_EQ(s->SelectedBehavior()->steeringType, Drivo_Settings::SteeringType::Constant);
    // With two presets, index 5 is out of range and gives null, so callers must check the result
    // even when the override is on.
    s->behaviorSelectedIndex = 5;
    EXPECT_EQ(s->SelectedBehavior(), nullptr);

    // Keys are sorted on load; between them the curve is linear, outside it holds.
    const Drivo_Curve& curve = s->behaviorTypes[1].steeringCurve;
    EXPECT_FLOAT_EQ(curve.Evaluate(-5), 30);
    // The file lists time 100 before time 0. Halfway between the sorted keys the value is 30 + (10
    // - 30) * 0.5 = 20. An empty curve evaluates to 0.
    EXPECT_FLOAT_EQ(curve.Evaluate(50), 20);
    EXPECT_FLOAT_EQ(curve.Evaluate(500), 10);
    EXPECT_FLOAT_EQ(Drivo_Curve{}.Evaluate(3), 0);
}

}  // namespace

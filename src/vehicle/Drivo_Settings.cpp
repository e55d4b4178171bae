/*
 * Turns the settings asset into one cached object and answers lookups on it. Instance() and
 * Reload() both pass LoadOrDefaults to the cache, so the shared object is either a loaded asset or
 * a default-built one. FromJson starts from the header's defaults and overwrites them field by
 * field, and ReadBehavior does the same for each preset. The name tables serve both parsing and
 * ToString. ReadCurve leaves its keys sorted, which Evaluate depends on.
 */
#include "vehicle/Drivo_Settings.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/assets/AssetReader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

namespace {

// A function-local static is built on first use, so the cache exists even when another static's
// constructor asks for it during start-up.
eng::LoadedAsset<Drivo_Settings>& TheCache() {
    static eng::LoadedAsset<Drivo_Settings> cache;
    return cache;
}

const eng::ResetRegistration kReset{"vehicle settings", [] { TheCache().Clear(); }};

std::unique_ptr<Drivo_Settings> LoadOrDefaults() {
    auto settings = eng::Resources::Load<Drivo_Settings>(Drivo_Settings::ResourceName);
    if (!settings) {
        eng::Debug::LogError("Drivo_Settings could not be loaded; the vehicle package runs on its defaults");
        settings = std::make_unique<Drivo_Settings>();
    }
    return settings;
}

// Position is the link to the enum: entry i names the enumerator with value i, here and in the two
// tables below. Reordering an enum without its table makes ReadEnum store the wrong value and
// ToString give the wrong name.
constexpr std::array<std::string_view, 4> kControllerNames = {"TouchScreen", "Gyro", "SteeringWheel",
                                                              "Joystick"};
constexpr std::array<std::string_view, 2> kUnitNames = {"KMH", "MPH"};
constexpr std::array<std::string_view, 3> kSteeringNames = {"Curve", "Simple", "Constant"};

// Enumerations are written by name in the asset (what a designer reads).
template <typename E, size_t N>
void ReadEnum(eng::AssetReader& r, std::string_view field, const std::array<std::string_view, N>& names,
              E& out) {
    if (!r.Has(field)) return;
    // The text starts as the current value's name, so if the read leaves it alone, the search
    // finds the same value again. The name is indexed unchecked, so out must come in holding a
    // listed enumerator.
    std::string text(names[static_cast<size_t>(out)]);
    r.String(field, text);
    // The match is exact: "MPH" is found at index 1 and becomes Units::MPH, while "mph" is
    // reported and out keeps its value.
    const auto it = std::find(names.begin(), names.end(), text);
    if (it == names.end()) {
        r.Fail(field, "\"" + text + "\" is not one of its names");
        return;
    }
    out = static_cast<E>(it - names.begin());
}

// Without the field the curve keeps the keys it came with. With it, they are cleared first, so the
// asset's keys replace the defaults and never mix with them.
void ReadCurve(eng::AssetReader& r, std::string_view field, Drivo_Curve& curve) {
    if (!r.Has(field)) return;
    curve.keys.clear();
    r.Records(field, [&](eng::AssetReader& key) {
        Drivo_CurveKey k;
        key.Float("time", k.time);
        key.Float("value", k.value);
        key.ReportUnknownFields();
        curve.keys.push_back(k);
    });
    // Evaluate needs ascending times, while the asset may list keys in any order. Stability keeps
    // keys of equal time in file order, which shapes a jump: with 100:15 before 100:5 and a later
    // key after them, 100 gives 15 and times just above start from 5.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Drivo_CurveKey& a, const Drivo_CurveKey& b) { return a.time < b.time; });
}

// The preset starts from the header's defaults, so a record needs to name only the fields it
// changes.
Drivo_Settings::BehaviorType ReadBehavior(eng::AssetReader& r) {
    Drivo_Settings::BehaviorType b;
    r.String("behaviorName", b.behaviorName);
    r.Bool("steeringHelper", b.steeringHelper);
    r.Bool("tractionHelper", b.tractionHelper);
    r.Bool("angularDragHelper", b.angularDragHelper);
    r.Bool("counterSteering", b.counterSteering);
    r.Bool("limitSteering", b.limitSteering);
    r.Bool("steeringSensitivity", b.steeringSensitivity);
    r.Bool("ABS", b.ABS);
    r.Bool("ESP", b.ESP);
    r.Bool("TCS", b.TCS);
    r.Bool("applyExternalWheelFrictions", b.applyExternalWheelFrictions);
    r.Bool("applyRelativeTorque", b.applyRelativeTorque);
    ReadEnum(r, "steeringType", kSteeringNames, b.steeringType);
    ReadCurve(r, "steeringCurve", b.steeringCurve);
    r.FloatInRange("highSpeedSteerAngleMinimum", b.highSpeedSteerAngleMinimum, 0.0f, 90.0f);
    r.FloatInRange("highSpeedSteerAngleMaximum", b.highSpeedSteerAngleMaximum, 0.0f, 90.0f);
    r.FloatInRange("highSpeedSteerAngleAtspeedMinimum", b.highSpeedSteerAngleAtspeedMinimum, 0.0f, 1000.0f);
    r.FloatInRange("highSpeedSteerAngleAtspeedMaximum", b.highSpeedSteerAngleAtspeedMaximum, 0.0f, 1000.0f);
    r.FloatInRange("counterSteeringMinimum", b.counterSteeringMinimum, 0.0f, 10.0f);
    r.FloatInRange("counterSteeringMaximum", b.counterSteeringMaximum, 0.0f, 10.0f);
    r.FloatInRange("steeringSensitivityMinimum", b.steeringSensitivityMinimum, 0.0f, 10.0f);
    r.FloatInRange("steeringSensitivityMaximum", b.steeringSensitivityMaximum, 0.0f, 10.0f);
    r.FloatInRange("steerHelperAngularVelStrengthMinimum", b.steerHelperAngularVelStrengthMinimum, 0.0f, 10.0f);
    r.FloatInRange("steerHelperAngularVelStrengthMaximum", b.steerHelperAngularVelStrengthMaximum, 0.0f, 10.0f);
    r.FloatInRange("steerHelperLinearVelStrengthMinimum", b.steerHelperLinearVelStrengthMinimum, 0.0f, 10.0f);
    r.FloatInRange("steerHelperLinearVelStrengthMaximum", b.steerHelperLinearVelStrengthMaximum, 0.0f, 10.0f);
    r.FloatInRange("tractionHelperStrengthMinimum", b.tractionHelperStrengthMinimum, 0.0f, 10.0f);
    r.FloatInRange("tractionHelperStrengthMaximum", b.tractionHelperStrengthMaximum, 0.0f, 10.0f);
    r.FloatInRange("angularDragHelperMinimum", b.angularDragHelperMinimum, 0.0f, 10.0f);
    r.FloatInRange("angularDragHelperMaximum", b.angularDragHelperMaximum, 0.0f, 10.0f);
    r.FloatInRange("antiRollFrontHorizontalMinimum", b.antiRollFrontHorizontalMinimum, 0.0f, 1.0e6f);
    r.FloatInRange("antiRollRearHorizontalMinimum", b.antiRollRearHorizontalMinimum, 0.0f, 1.0e6f);
    r.FloatInRange("gearShiftingDelayMaximum", b.gearShiftingDelayMaximum, 0.0f, 5.0f);
    r.FloatInRange("angularDrag", b.angularDrag, 0.0f, 100.0f);
    // Slips have a lower limit of 0.001, unlike the values, which may be 0, so a zero slip in the
    // asset is refused.
    r.FloatInRange("forwardExtremumSlip", b.forwardExtremumSlip, 0.001f, 10.0f);
    r.FloatInRange("forwardExtremumValue", b.forwardExtremumValue, 0.0f, 10.0f);
    r.FloatInRange("forwardAsymptoteSlip", b.forwardAsymptoteSlip, 0.001f, 10.0f);
    r.FloatInRange("forwardAsymptoteValue", b.forwardAsymptoteValue, 0.0f, 10.0f);
    r.FloatInRange("sidewaysExtremumSlip", b.sidewaysExtremumSlip, 0.001f, 10.0f);
    r.FloatInRange("sidewaysExtremumValue", b.sidewaysExtremumValue, 0.0f, 10.0f);
    r.FloatInRange("sidewaysAsymptoteSlip", b.sidewaysAsymptoteSlip, 0.001f, 10.0f);
    r.FloatInRange("sidewaysAsymptoteValue", b.sidewaysAsymptoteValue, 0.0f, 10.0f);
    r.ReportUnknownFields();
    return b;
}

}  // namespace

// Finds the first key at or after the time and interpolates from the one before it. With the
// default steering curve, 150 lies halfway between 100:15 and 200:5, giving 15 + (5 - 15) * 0.5 =
// 10.
float Drivo_Curve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Drivo_CurveKey& b = keys[i];
        if (time <= b.time) {
            // The front key and each key passed so far lie below the requested time, so a.time <
            // time <= b.time and the fraction is at most 1.
            const Drivo_CurveKey& a = keys[i - 1];
            const float span = b.time - a.time;
            if (span <= 0.0f) return b.value;
            return a.value + (b.value - a.value) * ((time - a.time) / span);
        }
    }
    // A NaN time fails every comparison above and ends here.
    return keys.back().value;
}

const Drivo_Settings::BehaviorType* Drivo_Settings::SelectedBehavior() const {
    if (!overrideBehavior) return nullptr;
    // FromJson reads the index without a range check, so it is tested on each call: with 3
    // presets, 0 to 2 work, while -1 and 3 give nullptr.
    if (behaviorSelectedIndex < 0 || behaviorSelectedIndex >= static_cast<int>(behaviorTypes.size()))
        return nullptr;
    // This points into behaviorTypes, so adding or removing presets can invalidate it.
    return &behaviorTypes[static_cast<size_t>(behaviorSelectedIndex)];
}

Drivo_Settings* Drivo_Settings::Instance() { return TheCache().Get(LoadOrDefaults); }

Drivo_Settings* Drivo_Settings::Reload() { return TheCache().Reload(LoadOrDefaults); }

std::unique_ptr<Drivo_Settings> Drivo_Settings::FromJson(eng::AssetReader& r) {
    auto s = std::make_unique<Drivo_Settings>();
    r.Int("behaviorSelectedIndex", s->behaviorSelectedIndex);
    r.Bool("overrideBehavior", s->overrideBehavior);
    // Presets are appended in file order, so behaviorSelectedIndex is a position in the asset's
    // list and moving a record can change the selected preset.
    r.Records("behaviorTypes", [&](eng::AssetReader& item) { s->behaviorTypes.push_back(ReadBehavior(item)); });
    r.Bool("overrideFixedTimeStep", s->overrideFixedTimeStep);
    r.FloatInRange("fixedTimeStep", s->fixedTimeStep, 0.0001f, 0.1f);
    r.Bool("overrideFPS", s->overrideFPS);
    r.Int("maxFPS", s->maxFPS);
    r.FloatInRange("maxAngularVelocity", s->maxAngularVelocity, 0.0f, 1000.0f);
    r.Bool("runEngineAtStart", s->runEngineAtStart);
    r.Bool("useAutomaticGear", s->useAutomaticGear);
    r.Bool("useAutomaticClutch", s->useAutomaticClutch);
    r.Bool("autoReverse", s->autoReverse);
    r.Bool("autoReset", s->autoReset);
    ReadEnum(r, "units", kUnitNames, s->units);
    ReadEnum(r, "mobileController", kControllerNames, s->mobileController);
    r.Bool("mobileControllerEnabled", s->mobileControllerEnabled);
    r.FloatInRange("UIButtonSensitivity", s->UIButtonSensitivity, 0.0f, 1000.0f);
    r.FloatInRange("UIButtonGravity", s->UIButtonGravity, 0.0f, 1000.0f);
    r.FloatInRange("gyroSensitivity", s->gyroSensitivity, 0.0f, 100.0f);
    r.Bool("useFixedWheelColliders", s->useFixedWheelColliders);
    r.Bool("dontUseAnyParticleEffects", s->dontUseAnyParticleEffects);
    r.Template("contactParticles", s->contactParticles);
    r.Strings("crashClips", s->crashClips);
    r.FloatInRange("maxCrashSoundVolume", s->maxCrashSoundVolume, 0.0f, 1.0f);
    r.String("audioMixer", s->audioMixer);
    r.String("DrivoTag", s->DrivoTag);
    r.String("DrivoLayer", s->DrivoLayer);
    r.String("WheelColliderLayer", s->WheelColliderLayer);
    r.String("DetachablePartLayer", s->DetachablePartLayer);

    // Int takes no range, so the check is made here: -1 and 30 pass, 0 and -2 are reported.
    if (s->maxFPS < -1 || s->maxFPS == 0) r.Fail("maxFPS", "must be -1 (no limit) or positive");
    return s;
}

// The unsigned cast makes a negative value huge, so one comparison catches both ends: -1 and 7
// both give "Unknown". The view refers to a string literal and stays valid for the whole run.
std::string_view ToString(Drivo_Settings::MobileController value) {
    const auto i = static_cast<size_t>(value);
    return i < kControllerNames.size() ? kControllerNames[i] : std::string_view("Unknown");
}
std::string_view ToString(Drivo_Settings::Units value) {
    const auto i = static_cast<size_t>(value);
    return i < kUnitNames.size() ? kUnitNames[i] : std::string_view("Unknown");
}
std::string_view ToString(Drivo_Settings::SteeringType value) {
    const auto i = static_cast<size_t>(value);
    return i < kSteeringNames.size() ? kSteeringNames[i] : std::string_view("Unknown");
}

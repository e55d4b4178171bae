// The vehicle package's shared settings: behaviour presets, physics and frame
// rate overrides, touch-control options, crash sounds and sparks, tag and
// layer names.
//
// Authored in "assets/Drivo Assets/Drivo_Settings.json" and loaded once, on
// the first call of Instance(). A missing or broken file is logged and the
// package runs on the defaults below, so Instance() never returns null.
// Every number of the physics, the presets and the touch controls has a
// sane range; a value outside it is logged with the file and the field and
// keeps its default, while the rest of the file still applies.
// The object is shared and writable: the options screen changes
// mobileController through Drivo::SetMobileController, and a new preset is
// chosen through Drivo::SetBehavior.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TemplateRef.h"

namespace eng {
class AssetReader;
}

// A piecewise-linear curve through (time, value) keys, sorted by time; used
// for the speed-dependent steering angle. Outside the keys it holds the end
// values; an empty curve evaluates to 0.
struct Drivo_CurveKey {
    float time = 0.0f;
    float value = 0.0f;
};
struct Drivo_Curve {
    std::vector<Drivo_CurveKey> keys;
    float Evaluate(float time) const;
    bool operator==(const Drivo_Curve&) const = default;
};

class Drivo_Settings {
public:
    static constexpr std::string_view ResourceType = "Drivo_Settings";
    static constexpr std::string_view ResourceName = "Drivo Assets/Drivo_Settings";

    enum class Units { KMH, MPH };
    // The touch controller type; the stored "ControllerType" preference holds
    // these numbers, so never renumber.
    enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };
    enum class SteeringType { Curve, Simple, Constant };

    // A driving-behaviour preset: helper switches, the ranges the handling
    // figures are kept in, and the tyre friction points.
    struct BehaviorType {
        std::string behaviorName = "New Behavior";

        bool steeringHelper = true;
        bool tractionHelper = true;
        bool angularDragHelper = false;
        bool counterSteering = true;
        bool limitSteering = true;
        bool steeringSensitivity = true;
        bool ABS = false;
        bool ESP = false;
        bool TCS = false;
        bool applyExternalWheelFrictions = false;
        bool applyRelativeTorque = false;

        SteeringType steeringType = SteeringType::Curve;
        Drivo_Curve steeringCurve{{{0.0f, 40.0f}, {100.0f, 15.0f}, {200.0f, 5.0f}}};

        float highSpeedSteerAngleMinimum = 20.0f;
        float highSpeedSteerAngleMaximum = 40.0f;
        float highSpeedSteerAngleAtspeedMinimum = 100.0f;
        float highSpeedSteerAngleAtspeedMaximum = 200.0f;
        float counterSteeringMinimum = 0.1f;
        float counterSteeringMaximum = 1.0f;
        float steeringSensitivityMinimum = 0.5f;
        float steeringSensitivityMaximum = 1.0f;
        float steerHelperAngularVelStrengthMinimum = 0.1f;
        float steerHelperAngularVelStrengthMaximum = 1.0f;
        float steerHelperLinearVelStrengthMinimum = 0.1f;
        float steerHelperLinearVelStrengthMaximum = 1.0f;
        float tractionHelperStrengthMinimum = 0.1f;
        float tractionHelperStrengthMaximum = 1.0f;
        float angularDragHelperMinimum = 0.1f;
        float angularDragHelperMaximum = 1.0f;

        float antiRollFrontHorizontalMinimum = 1000.0f;
        float antiRollRearHorizontalMinimum = 1000.0f;
        float gearShiftingDelayMaximum = 0.15f;
        float angularDrag = 0.1f;

        float forwardExtremumSlip = 0.4f;
        float forwardExtremumValue = 1.0f;
        float forwardAsymptoteSlip = 0.8f;
        float forwardAsymptoteValue = 0.5f;
        float sidewaysExtremumSlip = 0.2f;
        float sidewaysExtremumValue = 1.0f;
        float sidewaysAsymptoteSlip = 0.5f;
        float sidewaysAsymptoteValue = 0.75f;
    };

    // --- behaviour ---------------------------------------------------------
    int behaviorSelectedIndex = 0;
    bool overrideBehavior = true;
    std::vector<BehaviorType> behaviorTypes;

    // --- physics and frame rate (applied by the registry at creation) --------
    bool overrideFixedTimeStep = true;
    float fixedTimeStep = 0.02f;
    bool overrideFPS = true;
    int maxFPS = 60;
    float maxAngularVelocity = 6.0f;

    // --- driving options -----------------------------------------------------
    bool runEngineAtStart = true;
    bool useAutomaticGear = true;
    bool useAutomaticClutch = true;
    bool autoReverse = true;
    bool autoReset = true;
    Units units = Units::KMH;

    // --- touch controls -------------------------------------------------------
    MobileController mobileController = MobileController::TouchScreen;
    bool mobileControllerEnabled = false;
    float UIButtonSensitivity = 10.0f;
    float UIButtonGravity = 10.0f;
    float gyroSensitivity = 2.0f;

    // --- wheels -----------------------------------------------------------
    bool useFixedWheelColliders = true;
    bool dontUseAnyParticleEffects = false;

    // --- collisions ----------------------------------------------------------
    eng::TemplateRef contactParticles;   // template of one collision sparkle
    std::vector<std::string> crashClips;  // clip names in the sound bank
    float maxCrashSoundVolume = 1.0f;
    // Name of the output group every package sound belongs to. The audio
    // layer has no mixer groups yet, so the name is kept for when it has.
    std::string audioMixer = "Drivo_AudioMixer";

    // --- tag and layer names -----------------------------------------------------
    std::string DrivoTag = "Player";
    std::string DrivoLayer = "Drivo";
    std::string WheelColliderLayer = "Drivo_WheelCollider";
    std::string DetachablePartLayer = "Drivo_DetachablePart";

    // The preset at behaviorSelectedIndex when overrideBehavior is set;
    // nullptr otherwise or when the index is outside the list.
    const BehaviorType* SelectedBehavior() const;

    // The shared settings, loaded on the first call and again when the asset
    // root changes; the defaults (logged) when the asset is missing or broken.
    static Drivo_Settings* Instance();
    // Loads the settings again from the resource store; changes made to the
    // old instance are dropped.
    static Drivo_Settings* Reload();

    static std::unique_ptr<Drivo_Settings> FromJson(eng::AssetReader& reader);
};

// "TouchScreen", "Gyro", "SteeringWheel", "Joystick".
std::string_view ToString(Drivo_Settings::MobileController value);
std::string_view ToString(Drivo_Settings::Units value);
std::string_view ToString(Drivo_Settings::SteeringType value);

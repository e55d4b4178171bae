// The vehicle package's car controller: the identity of every vehicle (the
// facade spawns and the registry lists vehicles by it) and the record of its
// state and tuning that the race, the HUD, the upgrades and the garage read
// and write. It runs no driving model of its own (the motorbike's controller
// moves the body), so the driving figures keep their authored values; it
// does switch the engine, apply behaviour presets, handle its own collisions
// (damage, crash sound, sparks) and announce itself to the registry.
//
// Creation (Awake): angular velocity limit from the settings, tuning held in
// range, wheel models handed to the package wheels, the contact-particle
// holder and the engine sound sources made, the behaviour preset applied and
// the engine started when the settings or externalController say so.
// Sub-stepping is set in Start, after every sibling's Awake, so that wheels
// another controller makes at its own creation are found.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "vehicle/Drivo_Core.h"
#include "vehicle/Drivo_Settings.h"

namespace eng {
class AudioClip;
class AudioSource;
class ParticleSystem;
class Rigidbody;
class Transform;
class WheelCollider;
struct Collision;
}  // namespace eng

class Drivo_Damage;
class Drivo_WheelCollider;

class Drivo_CarControllerV3 : public Drivo_Core {
public:
    // Drivetrain kinds; stored as numbers in authored data.
    enum class WheelType { FWD = 0, RWD = 1, AWD = 2, BIASED = 3 };

    // Sub-stepping of the vehicle's wheels (see eng::WheelCollider).
    struct ConfigureVehicleSubsteps {
        float speedThreshold = 10.0f;
        int stepsBelowThreshold = 5;
        int stepsAboveThreshold = 5;
    };

    // --- state switches read and written by the game ------------------------------
    bool canControl = true;
    bool engineRunning = false;
    float fuelInput = 0.0f;
    bool externalController = false;
    eng::Ref<eng::Transform> COM;
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    bool useNOS = true;
    int NosLevel = 0;
    bool NewUseNos = false;

    // --- statistics shown and upgraded by the garage ----------------------------
    float maxEngineTorque = 300.0f;
    float brakeTorque = 2000.0f;
    float steerHelperAngularVelStrength = 0.1f;
    float steerHelperLinearVelStrength = 0.1f;
    float maxspeed = 240.0f;
    float speed = 0.0f;  // kept at its initial value: no driving model runs

    // --- authored tuning (no driving model reads it in this game) ----------------
    // When set, the settings' preset is not applied to this vehicle.
    bool overrideBehavior = false;
    bool overrideAllWheels = false;
    WheelType wheelTypeChoise = WheelType::RWD;
    float steerAngle = 40.0f;
    float highspeedsteerAngle = 5.0f;
    float highspeedsteerAngleAtspeed = 120.0f;
    float antiRollFrontHorizontal = 1000.0f;
    float antiRollRearHorizontal = 1000.0f;
    float downForce = 25.0f;
    float maxEngineTorqueAtRPM = 5500.0f;
    float minEngineRPM = 1000.0f;
    float maxEngineRPM = 7000.0f;
    float engineInertia = 0.15f;
    float finalRatio = 3.23f;
    float gearShiftingDelay = 0.35f;
    float gearShiftingThreshold = 0.75f;
    float clutchInertia = 0.25f;
    float gearShiftUpRPM = 6500.0f;
    float gearShiftDownRPM = 3500.0f;
    int totalGears = 6;
    float counterSteeringFactor = 0.5f;
    float steeringSensitivityFactor = 1.0f;
    float fuelTankCapacity = 62.0f;
    float fuelTank = 62.0f;
    float fuelConsumptionRate = 0.1f;
    float engineHeat = 15.0f;
    float engineCoolingWaterThreshold = 90.0f;
    float engineHeatRate = 1.0f;
    float engineCoolRate = 1.0f;
    float ABSThreshold = 0.35f;
    float TCSStrength = 0.5f;
    float ESPThreshold = 0.5f;
    float ESPStrength = 0.25f;
    float tractionHelperStrength = 0.1f;
    float angularDragHelperStrength = 0.1f;
    float NoS = 100.0f;
    float steeringWheelAngleMultiplier = 11.0f;
    int maximumContactSparkle = 5;
    ConfigureVehicleSubsteps configureVehicleSubsteps;
    Drivo_Settings::SteeringType steeringType = Drivo_Settings::SteeringType::Curve;
    Drivo_Curve steerAngleCurve{{{0.0f, 40.0f}, {100.0f, 15.0f}, {200.0f, 5.0f}}};

    bool useRevLimiter = true;
    bool useExhaustFlame = true;
    bool useSteeringLimiter = true;
    bool useCounterSteering = true;
    bool useSteeringSensitivity = true;
    bool ABS = true;
    bool TCS = true;
    bool ESP = true;
    bool steeringHelper = true;
    bool tractionHelper = true;
    bool angularDragHelper = true;
    bool autoGenerateEngineRPMCurve = true;
    bool autoCreateEngineOffSounds = true;
    bool useDamage = true;
    bool useCollisionParticles = true;
    bool useCollisionAudio = true;

    // --- driving-model state (stays at rest here) ----------------------------------
    float engineRPM = 0.0f;
    int currentGear = 0;
    bool changingGear = false;
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    float counterSteerInput = 0.0f;
    float handbrakeInput = 0.0f;
    bool ABSAct = false;
    bool TCSAct = false;
    bool ESPAct = false;
    bool underSteering = false;
    bool overSteering = false;
    float frontSlip = 0.0f;
    float rearSlip = 0.0f;

    // --- references ---------------------------------------------------------------
    eng::Ref<eng::Transform> FrontLeftWheelTransform;
    eng::Ref<eng::Transform> FrontRightWheelTransform;
    eng::Ref<eng::Transform> RearLeftWheelTransform;
    eng::Ref<eng::Transform> RearRightWheelTransform;
    std::vector<eng::Ref<eng::Transform>> ExtraRearWheelsTransform;
    eng::Ref<Drivo_WheelCollider> FrontLeftWheelCollider;
    eng::Ref<Drivo_WheelCollider> FrontRightWheelCollider;
    eng::Ref<Drivo_WheelCollider> RearLeftWheelCollider;
    eng::Ref<Drivo_WheelCollider> RearRightWheelCollider;
    std::vector<eng::Ref<Drivo_WheelCollider>> ExtraRearWheelsCollider;
    // Found on the vehicle at creation; one with the default filter is added
    // when the vehicle has none.
    eng::Ref<Drivo_Damage> damage;

    // Engine sounds. Only the start clip is heard in this game (the motorbike
    // plays its own engine); the others get silent sources for a driving model.
    eng::Vector3 engineSoundPosition;  // local to the vehicle
    std::shared_ptr<eng::AudioClip> engineStartClip;
    std::shared_ptr<eng::AudioClip> engineClipOn;
    std::shared_ptr<eng::AudioClip> engineClipOff;
    std::shared_ptr<eng::AudioClip> engineClipIdle;

    // --- events (raised on the main thread, synchronously) ------------------------
    static inline eng::Event<Drivo_CarControllerV3*> OnDrivoPlayerSpawned;
    static inline eng::Event<Drivo_CarControllerV3*> OnDrivoPlayerDestroyed;
    static inline eng::Event<Drivo_CarControllerV3*, const eng::Collision&> OnDrivoPlayerCollision;

    // --- operations -----------------------------------------------------------------
    // The delayed start: plays the start sound and runs the engine 1 s later.
    // Does nothing while the engine runs or is already starting.
    void StartEngine();
    // With instantStart the engine runs at once, otherwise the delayed start.
    void StartEngine(bool instantStart);
    // Stops the engine and cancels a pending delayed start.
    void KillEngine();
    // The delayed start when true, else KillEngine.
    void SetEngine(bool state);
    // True while a delayed start is under way.
    bool engineStarting() const;

    // Applies the settings' selected preset unless overrideBehavior is set.
    void CheckBehavior();
    // Copies the preset's switches and keeps the handling figures inside
    // its ranges.
    void SetBehavior(const Drivo_Settings::BehaviorType& preset);

    // The package wheels found under the vehicle (inactive ones included).
    std::vector<Drivo_WheelCollider*> allWheelColliders() const;
    eng::Rigidbody* rigid() const;

    // Hits counted by this controller's collision handling that went past
    // the speed threshold (for HUDs and tests).
    int collisionCount() const { return collisionCount_; }
    // The sparkle pool under "All Contact Particles" (empty until first used).
    const std::vector<eng::Ref<eng::ParticleSystem>>& contactSparkles() const { return contactSparkles_; }
    eng::Transform* allContactParticles() const;

    // The collision handling, called for each new contact.
    void OnCollisionEnter(const eng::Collision& collision) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Coroutine DelayedStart();
    eng::Coroutine AnnounceAtEndOfFrame();
    void CreateEngineSounds();
    void PlayCrashSound(const eng::Collision& collision);
    void EmitSparkle(const eng::Collision& collision);

    eng::Ref<eng::Transform> allContactParticles_;
    std::vector<eng::Ref<eng::ParticleSystem>> contactSparkles_;
    eng::CoroutineHandle startHandle_{};
    eng::Subscription behaviorChanged_;
    int collisionCount_ = 0;
    bool engineStarting_ = false;
    bool sparklesFilled_ = false;
};

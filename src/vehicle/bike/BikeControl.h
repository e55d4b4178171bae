// The player's motorbike controller. It sits on the bike template next to
// the car controller (Drivo_CarControllerV3, which only records state) and
// moves the rigid body: it makes the two wheel colliders at creation, reads
// the rider's input every physics step, runs a five-speed automatic gearbox
// with reverse, an engine-speed model over a torque table with a rev
// limiter, a forward and a backward speed limiter, brakes with a rear-wheel
// slip, steering that narrows with speed and a nitro boost; each frame it
// shows the handlebar, the body's lean and wheelie and keeps the physical
// bike upright. It also drives the engine, nitro and skid sounds, the brake
// lights and the wheel effects.
//
// `speed` is the speed figure everything else reads (scoring, HUD, cameras,
// rider): |velocity| x 2.7, doubled (or scaled up by nosTimeLeft + 1 while
// the charge runs out) while NOS burns. It is only refreshed while a race
// controller exists; in the showroom it keeps its value.
//
// Physics step order (FixedUpdate): speed figure and nitro exhaust; body
// constraints and centre of mass; input; brake lights; automatic gearbox;
// reverse latch; wheel-rpm cap; per wheel (front, rear): engine feedback,
// crash colliders, brakes, rear grip, nitro, spin display, ground contact;
// engine speed with the rev limiter; drive torque; per wheel: motor torque
// with the limiters and steering; engine sound.
//
// Input: in race scenes (build index 2 and up), while `activeControl` and
// the race's gameStarted, from Drivo_MobileButtons::mobileInputs (throttle
// minus brake, steer), the legacy button "Jump" (brake) and the race's
// shiftOn (nitro). A brake demand makes accel negative: the wheels brake
// and, once the bike stands, reverse goes in. With neither throttle nor
// brake the bike still gets a trickle (accel 0.015) and the body a drag of
// 0.15, so it coasts instead of engine-braking. Before the start
// the bike rolls on the same trickle without steering; once the race has
// started, a bike whose activeControl was taken away (the player handler
// does so at a fall and at the end of the race) ignores the input and rolls
// out on the coasting drag with no drive; in the menu scenes it stands
// braked.
//
// Gearbox: in reverse (gear 0) forward throttle puts first gear in from a
// standstill (a speed figure below 5) and also whenever the bike already
// rolls forwards, as it does after the launch at the start of a race.
//
// `crash` is set and cleared by the rider (BikeAnimation): while it is set
// the wheel colliders are off, the wheel meshes collide, the body turns
// freely about every axis and the upright correction stops.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "vehicle/bike/BikeTypes.h"

namespace eng {
class GameObject;
class Rigidbody;
struct WheelHit;
}  // namespace eng

class BikeAnimation;
class Drivo_CarControllerV3;

// What the bike reads of the race at each physics step. The race sits above
// the bike and answers through the query it hands to SetRaceQuery(); with no
// query, or no race to answer, the bike rides as in the garage showroom
// (no speed figure, trickle throttle).
struct BikeRaceState {
    bool gameStarted = false;
    bool shiftOn = false;
    float nosTimeLeft = 0.0f;
};

class BikeControl : public eng::Behaviour {
public:
    // Fills the state and returns true while a race is running.
    using RaceQuery = bool (*)(BikeRaceState& state);
    static void SetRaceQuery(RaceQuery query) { raceQuery_ = query; }

    static constexpr int kTorqueCurveSize = 22;
    static constexpr float kCurveStepRPM = 250.0f;
    // Engine speeds above this after an update drop back to kRevLimiterRPM.
    static constexpr float kMaxRPM = 5500.0f;
    static constexpr float kRevLimiterRPM = 5200.0f;
    // Speed figure per m/s.
    static constexpr float kSpeedFactor = 2.7f;
    // The torque factor per engine-speed band of kCurveStepRPM.
    static const std::array<float, kTorqueCurveSize>& TorqueCurve();
    // The factor for an engine speed (the band it falls in, clamped to the table).
    static float TorqueFactor(float rpm);

    // --- authored -----------------------------------------------------------------
    ::ControlMode ControlMode = ::ControlMode::simple;  // Mobile once created
    bool activeControl = false;
    BikeWheels bikeWheels;
    BikeLights bikeLights;
    eng::Ref<BikeAnimation> bikeAnimation;
    BikeSounds bikeSounds;
    BikeParticles bikeParticles;
    BikeSetting bikeSetting;

    // --- state read and written by other components ---------------------------------
    bool grounded = true;
    bool crash = false;
    float steer = 0.0f;
    bool brake = false;
    bool Backward = false;
    float steer2 = 0.0f;
    float curTorque = 100.0f;
    float powerShift = 100.0f;
    // Set by the garage's upgrades (Veloq_VehicleUpgrade.h). powerGain scales
    // bikePower and shiftPower; handlingGain scales how far the front wheel
    // steers once speed narrows the lock (never past maxSteerAngle) and how
    // firmly the tyres hold sideways; brakeGain scales how hard the tyres
    // hold along the wheel while braking. 1 rides as tuned.
    float powerGain = 1.0f;
    float handlingGain = 1.0f;
    float brakeGain = 1.0f;
    bool shift = false;
    float speed = 0.0f;
    int currentGear = 0;
    bool NeutralGear = true;
    float motorRPM = 0.0f;
    // Demands of on-screen bike buttons, read in the touch mode only.
    float accelFwd = 0.0f;
    float accelBack = 0.0f;
    float steerAmount = 0.0f;

    // --- operations -------------------------------------------------------------------
    // Makes the wheel collider object "<wheel name>WheelCollider" under the
    // bike at the wheel's position with the bike's rotation and returns the
    // filled record (pos_y becomes the new object's local height). A missing
    // wheel gives an empty record (logged).
    WheelComponent SetWheelComponent(eng::Transform* wheel, eng::Transform* axle, bool drive,
                                     float maxSteer, float pos_y);
    // Gear changes; at most one upshift per second and one downshift per 0.1 s.
    void ShiftUp();
    void ShiftDown();

    // --- read-outs of private state (HUD, cameras, tools, tests) ------------------------
    float accel() const { return accel_; }
    float wheelRPMCap() const { return wheelRPMCap_; }
    float slipBrakeFactor() const { return slipBrakeFactor_; }
    float nextShiftTime() const { return nextShiftTime_; }
    float enginePitch() const { return enginePitch_; }
    float shiftBlend() const { return shiftBlend_; }
    bool nitroOn() const { return nitroOn_; }
    float leanAngle() const { return leanAngle_; }
    float wheelieAngle() const { return wheelieAngle_; }
    float flipAngle() const { return flipAngle_; }
    // Front (0) and rear (1).
    const std::array<WheelComponent, 2>& wheels() const { return wheels_; }
    eng::Rigidbody* rigidBody() const;
    Drivo_CarControllerV3* carController() const;
    // The skid effect object of a wheel slot, once a grounded wheel made it.
    eng::GameObject* wheelParticle(int slot) const;

    void OnCollisionEnter(const eng::Collision& collision) override;

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    static inline RaceQuery raceQuery_ = nullptr;
    void ReadInput(int sceneIndex, const BikeRaceState* race);
    void UpdateBrakeLights();
    void AutomaticGearbox();
    void UpdateWheel(int index, float& rpmSum, int& rpmCount);
    void BrakeWheel(WheelComponent& w, bool rear);
    void UpdateNitro(float dt);
    void UpdateGround(int index, WheelComponent& w);
    // The wheel's skid trail, if it has one, lays marks only while grounded.
    void SetSkidmark(WheelComponent& w, bool on);
    void GroundEffects(int index, WheelComponent& w, const eng::WheelHit& hit);
    void DriveWheel(WheelComponent& w, float driveTorque);
    void EngineSound();
    void ConfigureWheelCollider(eng::WheelCollider& collider) const;
    void SetCenterOfMass(const eng::Vector3& local);
    float SceneTime() const;
    bool RollingForwards() const;
    float SideGrip() const;
    float BrakeGrip() const;

    std::array<WheelComponent, 2> wheels_{};
    eng::Ref<eng::Rigidbody> rigidBody_;
    eng::Ref<Drivo_CarControllerV3> carController_;
    float accel_ = 0.0f;
    float wheelRPMCap_ = 0.0f;
    float slipBrakeFactor_ = 0.0f;
    float nextShiftTime_ = 0.0f;
    float enginePitch_ = 0.0f;
    float lastEnginePitch_ = 0.0f;
    float shiftBlend_ = 0.0f;
    bool nitroOn_ = false;
    float leanAngle_ = 0.0f;
    float wheelieAngle_ = 0.0f;
    float flipAngle_ = 0.0f;
    eng::Quaternion steerRestRotation_;
    eng::Quaternion bodyRotation_;
    eng::Quaternion uprightCorrection_;
    float heldWheelSpin_ = 0.0f;
    std::array<eng::Ref<eng::GameObject>, 4> wheelParticles_{};
};

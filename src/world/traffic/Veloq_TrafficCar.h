// One pooled traffic vehicle. It holds its lane at a randomised cruising
// speed, slows down behind other traffic seen in its look-ahead zone, changes
// lanes now and then with blinking turn signals, shows head and brake lights,
// spins its wheel models, plays a looping engine sound, and stops with hazard
// lights after a collision. It moves by physics: every physics step it sets
// the velocity of its own rigid body.
//
// The traffic pool places the car and calls OnReAligned after every placement
// to reset it; the pool also relays the player's nitro events (the car does
// not subscribe itself). The player handler recognises traffic by the traffic
// layer this component puts on the car's parts, and sends "ChangeLines" to a
// car it flashes with its high beam.
//
// Layout the component expects on its object (what the templates build):
//  - a Rigidbody on the car's own object;
//  - a solid BoxCollider (bodyCollider, or the first one found) on a direct
//    child, floating just clear of the road: any contact counts as a crash;
//  - lights and wheel models anywhere below the car. A signal light counts as
//    left when its local x is below 0 and as right when above 0. A light's
//    object may carry a MeshRenderer: its material then glows with the light.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

namespace eng {
class AudioClip;
class AudioSource;
class BoxCollider;
class Light;
class MeshRenderer;
class Rigidbody;
class Transform;
}  // namespace eng
class Veloq_GamePlayHandler;
class Veloq_TrafficPooling;

class Veloq_TrafficCar : public eng::Behaviour {
public:
    enum class ChangingLines { Straight, Right, Left };
    enum class SignalsOn { Off, Right, Left, All };

    // distanceAhead when nothing is seen ahead.
    static constexpr float NothingAhead = 50.f;
    // Lanes the lane-change rules know: indices 0..MaxLane.
    static constexpr int MaxLane = 3;
    // Collisions this soon after a placement are the placement's own
    // settling, not a crash.
    static constexpr float CrashGraceSeconds = 0.5f;

    // --- authored --------------------------------------------------------
    int NormalMass = 0;  // rigid-body mass while the player is not using nitro
    int NosMass = 0;     // rigid-body mass while the player is using nitro
    eng::Ref<eng::BoxCollider> bodyCollider;  // unset: the first box collider found
    ChangingLines changingLines = ChangingLines::Straight;
    // Cruising speed (units per second). The authored value becomes the base
    // speed; each placement rolls a new one between base and 1.5 x base.
    float maximumSpeed = 10.f;
    std::vector<eng::Ref<eng::Transform>> wheelModels;  // spun about local x
    std::vector<eng::Ref<eng::Light>> headLights;
    std::vector<eng::Ref<eng::Light>> brakeLights;
    std::vector<eng::Ref<eng::Light>> signalLights;
    std::shared_ptr<eng::AudioClip> engineSound;

    // --- run-time state ----------------------------------------------------
    eng::Ref<eng::Rigidbody> carBody;
    eng::Ref<eng::BoxCollider> triggerVolume;  // the look-ahead zone
    bool crashed = false;
    int currentLine = 0;  // lane index, set by the pool at placement
    float baseMaximumSpeed = 10.f;
    float currentSpeed = 0.f;
    float distanceAhead = NothingAhead;
    eng::Quaternion targetRotation = eng::Quaternion::identity();
    float wheelAngle = 0.f;  // degrees, shared by every wheel model
    bool headlightsOn = false;
    bool braking = false;
    SignalsOn signalsOn = SignalsOn::Off;
    float signalTimer = 0.f;
    float timeSinceReAligned = 0.f;
    eng::Ref<eng::AudioSource> engineSource;

    // Called by the pool after each placement: clears the crash, the motion,
    // the signals and the lane change, and rolls a new cruising speed.
    void OnReAligned();
    void Veloq_PlayerHandler_OnStartNOs();  // mass = NosMass
    void Veloq_PlayerHandler_OnStopNOs();   // mass = NormalMass
    // Forgets the traffic seen ahead (repeating timed call "SpeedUp").
    void SpeedUp();
    // Starts a lane change to a random side unless one is under way (call by
    // name "ChangeLines", also a repeating timed call).
    void ChangeLines();
    // Per-frame visuals.
    void Wheels();
    void Lights();

    // The scene's race controller and traffic pool, looked up when first
    // needed and again whenever the remembered one is gone.
    Veloq_GamePlayHandler* GamePlayHandler();
    Veloq_TrafficPooling* TrafficPooling();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnCollisionEnter(const eng::Collision& collision) override;

private:
    void SetUpBody();
    void BuildTriggerVolume();
    void MoveToTrafficLayers();
    void UpdateSpeed(float dt);
    void UpdateHeadingAndVelocity(float dt);
    void UpdateLaneChange();
    void SetMass(int mass);
    bool IsOwnCollider(const eng::Collider& collider) const;
    static void SetLight(eng::Light* light, float intensity);

    eng::Ref<Veloq_GamePlayHandler> gamePlayHandler_;
    eng::Ref<Veloq_TrafficPooling> trafficPooling_;
    int trafficLayer_ = -1;  // the layer other traffic is recognised by
    bool warnedNoLanes_ = false;
};

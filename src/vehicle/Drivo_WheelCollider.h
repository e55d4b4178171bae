// The package's per-wheel component, next to an eng::WheelCollider on a
// vehicle's physics wheel. Each physics step it sets the wheel's grip and
// damping from the ground it stands on (Drivo_GroundMaterials), keeps the
// wheel's slip figures, lays skid marks, throws the ground's dust and plays
// its skid sound while the wheel slides, flattens on spiky ground, and brakes
// single wheels for the stability helper (ESP). Each frame it places the
// visual model at the wheel's pose (unless alignWheel is off: the motorbike
// places its own wheels under its leaning body).
//
// Grip: the physics wheel's curves carry a stiffness that the vehicle's own
// drivetrain may set (the bike controller does, every step for its rear
// wheel). This component scales whatever the drivetrain last asked for by the
// ground's factor, so a drivetrain on top keeps working and the ground still
// counts: a stiffness it finds changed since its own last write is taken as
// the drivetrain's new base.
//
// It also offers the torque, brake and steering operations a car's driving
// model would call; nothing in this game calls them.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/WheelTypes.h"
#include "vehicle/Drivo_Core.h"

namespace eng {
class AudioClip;
class AudioSource;
class GameObject;
class ParticleSystem;
class TrailRenderer;
class Transform;
class WheelCollider;
}  // namespace eng

class Drivo_CarControllerV3;

class Drivo_WheelCollider : public Drivo_Core {
public:
    eng::Ref<eng::Transform> wheelModel;
    bool alignWheel = true;
    bool drawSkid = true;
    bool canPower = false;
    float powerMultiplier = 1.0f;
    bool canSteer = false;
    float steeringMultiplier = 1.0f;
    bool canBrake = true;
    float brakingMultiplier = 1.0f;
    bool canHandbrake = false;
    float handbrakeMultiplier = 1.0f;
    float wheelWidth = 0.275f;
    float wheelOffset = 0.0f;
    float camber = 0.0f;
    float caster = 0.0f;
    float toe = 0.0f;
    float deflateRadiusMultiplier = 0.8f;
    float deflatedStiffnessMultiplier = 0.5f;
    float tractionHelpedSidewaysStiffness = 1.0f;
    // Leaves the physics wheel's mass alone even when the settings ask for
    // light wheels (a drivetrain on top that tunes its wheels itself).
    bool keepColliderMass = false;
    // Sounds of a tyre going flat, being pumped up, and rolling flat (none:
    // silent).
    std::shared_ptr<eng::AudioClip> wheelDeflateClip;
    std::shared_ptr<eng::AudioClip> wheelInflateClip;
    std::shared_ptr<eng::AudioClip> wheelFlatClip;

    // --- state ---------------------------------------------------------------
    float wheelSlipAmountForward = 0.0f;
    float wheelSlipAmountSideways = 0.0f;
    float totalSlip = 0.0f;
    bool deflated = false;
    float bumpForce = 0.0f;
    float oldForce = 0.0f;
    float RotationValue = 0.0f;
    // Speed of the tyre's rim, km/h.
    float wheelRPM2Speed() const { return wheelSpeedKmh_; }

    eng::WheelCollider* wheelCollider() const;
    Drivo_CarControllerV3* carController() const;
    bool isGrounded() const;
    // The last ground hit; false in the air.
    bool wheelHit(eng::WheelHit& hit) const;
    // The frictions index found at the last physics step.
    int groundIndex() const { return groundIndex_; }

    // The curve with its four points replaced (stiffness kept).
    static eng::WheelFrictionCurve SetFrictionCurves(eng::WheelFrictionCurve curve, float extremumSlip,
                                                     float extremumValue, float asymptoteSlip,
                                                     float asymptoteValue);
    // Applies the selected preset's friction points to the physics wheel and
    // keeps them as this wheel's base curves.
    void CheckBehavior();
    const eng::WheelFrictionCurve& baseForwardFriction() const { return forwardBase_; }
    const eng::WheelFrictionCurve& baseSidewaysFriction() const { return sidewaysBase_; }

    // The frictions index of the surface under the wheel: 0 in the air, for a
    // hit at the origin or without a collider, and for a surface the table
    // does not list.
    int GetGroundMaterialIndex() const;
    // Moves totalSlip towards the mean of the hit's two slips.
    void TotalSlip();
    // Any wheel of the vehicle slides past this wheel's ground threshold.
    bool IsSkidding() const;

    void ApplyMotorTorque(float torque);
    void ApplyBrakeTorque(float torque);
    void ApplySteering(float steerInput, float angle);

    void Deflate();
    void Inflate();

    // The skid trail being laid now, if any (for tests and effects).
    eng::TrailRenderer* activeSkidmark() const;
    // The ground particle copy of frictions entry i, if made.
    eng::ParticleSystem* groundParticles(int i) const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void UpdateFrictions();
    void UpdateEffects();
    void UpdateESP();
    bool CheckOvertorque() const;
    eng::TrailRenderer* SkidmarkFor(int index);
    void StopSkidmarks();

    eng::Ref<eng::WheelCollider> wheelCollider_;
    eng::Ref<Drivo_CarControllerV3> carController_;
    eng::WheelFrictionCurve forwardBase_ = eng::WheelFrictionCurve::DefaultForward();
    eng::WheelFrictionCurve sidewaysBase_ = eng::WheelFrictionCurve::DefaultSideways();
    // The stiffness the drivetrain asked for, and what this component wrote.
    float driveForwardStiffness_ = 1.0f;
    float driveSidewaysStiffness_ = 1.0f;
    float writtenForward_ = -1.0f;
    float writtenSideways_ = -1.0f;
    float initialRadius_ = -1.0f;  // unset until the first deflation
    float wheelSpeedKmh_ = 0.0f;
    int groundIndex_ = 0;
    eng::Subscription behaviorChanged_;
    bool missingModelLogged_ = false;
    eng::Ref<eng::AudioSource> skidSound_;
    eng::Ref<eng::AudioSource> flatSound_;
    std::vector<eng::Ref<eng::ParticleSystem>> groundParticles_;
    std::vector<eng::Ref<eng::GameObject>> skidmarks_;  // the trail being laid, per ground
    // A few trails per ground, made on the first skids and then taken in
    // turn (the oldest one, long faded, is cleared and laid again): skidding
    // makes and destroys nothing once the race is under way.
    static constexpr size_t kSkidTrailsPerGround = 3;
    static constexpr size_t kSkidTrailPoints = 512;
    std::vector<std::array<eng::Ref<eng::GameObject>, kSkidTrailsPerGround>> skidTrails_;
    std::vector<size_t> nextSkidTrail_;
    int skidmarkIndex_ = -1;
    std::vector<eng::Ref<Drivo_WheelCollider>> allWheels_;
};

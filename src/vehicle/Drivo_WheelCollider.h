// The package's per-wheel component, next to an eng::WheelCollider on a
// vehicle's physics wheel. It ties the physics wheel to its visual model
// (placed at the wheel's pose every frame), applies the tyre friction points
// of the selected behaviour preset, and carries the wheel's driving-model
// switches. The motorbike drives its wheels itself, so in this game nothing
// calls a driving model through these.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/WheelTypes.h"
#include "vehicle/Drivo_Core.h"

namespace eng {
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

    eng::WheelCollider* wheelCollider() const;
    Drivo_CarControllerV3* carController() const;

    // The curve with its four points replaced (stiffness kept).
    static eng::WheelFrictionCurve SetFrictionCurves(eng::WheelFrictionCurve curve, float extremumSlip,
                                                     float extremumValue, float asymptoteSlip,
                                                     float asymptoteValue);
    // Applies the selected preset's friction points to the physics wheel and
    // keeps them as this wheel's base curves.
    void CheckBehavior();
    const eng::WheelFrictionCurve& baseForwardFriction() const { return forwardBase_; }
    const eng::WheelFrictionCurve& baseSidewaysFriction() const { return sidewaysBase_; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    eng::Ref<eng::WheelCollider> wheelCollider_;
    eng::Ref<Drivo_CarControllerV3> carController_;
    eng::WheelFrictionCurve forwardBase_ = eng::WheelFrictionCurve::DefaultForward();
    eng::WheelFrictionCurve sidewaysBase_ = eng::WheelFrictionCurve::DefaultSideways();
    eng::Subscription behaviorChanged_;
    float rotationValue_ = 0.0f;
    bool missingModelLogged_ = false;
};

#include "vehicle/Drivo_WheelCollider.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Log.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_SceneManager.h"
#include "vehicle/Drivo_Settings.h"

namespace {
// The visual wheel sits this far outside the physics wheel's plane.
constexpr float kModelOutset = 0.075f;
}  // namespace

eng::WheelCollider* Drivo_WheelCollider::wheelCollider() const {
    if (auto* w = wheelCollider_.get()) return w;
    return GetComponent<eng::WheelCollider>();
}

Drivo_CarControllerV3* Drivo_WheelCollider::carController() const {
    if (auto* c = carController_.get()) return c;
    return GetComponentInParent<Drivo_CarControllerV3>(true);
}

eng::WheelFrictionCurve Drivo_WheelCollider::SetFrictionCurves(eng::WheelFrictionCurve curve, float extremumSlip,
                                                               float extremumValue, float asymptoteSlip,
                                                               float asymptoteValue) {
    curve.extremumSlip = extremumSlip;
    curve.extremumValue = extremumValue;
    curve.asymptoteSlip = asymptoteSlip;
    curve.asymptoteValue = asymptoteValue;
    return curve;
}

void Drivo_WheelCollider::Awake() {
    wheelCollider_ = GetComponent<eng::WheelCollider>();
    carController_ = GetComponentInParent<Drivo_CarControllerV3>(true);
}

void Drivo_WheelCollider::Start() { CheckBehavior(); }

void Drivo_WheelCollider::OnEnable() {
    behaviorChanged_ = Drivo_SceneManager::OnBehaviorChanged.Subscribe([this] { CheckBehavior(); });
}

void Drivo_WheelCollider::OnDisable() { behaviorChanged_.Reset(); }

void Drivo_WheelCollider::CheckBehavior() {
    eng::WheelCollider* wheel = wheelCollider();
    if (!wheel) return;
    eng::WheelFrictionCurve forward = wheel->forwardFriction();
    eng::WheelFrictionCurve sideways = wheel->sidewaysFriction();
    if (const auto* preset = Drivo_Settings::Instance()->SelectedBehavior()) {
        forward = SetFrictionCurves(forward, preset->forwardExtremumSlip, preset->forwardExtremumValue,
                                    preset->forwardAsymptoteSlip, preset->forwardAsymptoteValue);
        sideways = SetFrictionCurves(sideways, preset->sidewaysExtremumSlip, preset->sidewaysExtremumValue,
                                     preset->sidewaysAsymptoteSlip, preset->sidewaysAsymptoteValue);
    }
    wheel->SetForwardFriction(forward);
    wheel->SetSidewaysFriction(sideways);
    forwardBase_ = forward;
    sidewaysBase_ = sideways;
}

void Drivo_WheelCollider::LateUpdate() {
    Drivo_CarControllerV3* car = carController();
    if (!alignWheel || !car || !car->isActiveAndEnabled()) return;
    eng::Transform* model = wheelModel.get();
    if (!model) {
        if (!missingModelLogged_) {
            eng::Debug::LogWarning(name() + " wheel of the " + car->name() +
                                   " is missing wheel model. This wheel is disabled");
            missingModelLogged_ = true;
        }
        SetEnabled(false);
        return;
    }
    eng::WheelCollider* wheel = wheelCollider();
    if (!wheel) return;

    eng::Vector3 position;
    eng::Quaternion pose;
    wheel->GetWorldPose(position, pose);
    eng::Transform* body = car->transform();
    const bool rightSide = body->InverseTransformPoint(wheel->transform()->position()).x > 0.0f;
    const float side = rightSide ? 1.0f : -1.0f;
    const eng::Vector3 right = body->right();

    rotationValue_ = eng::Mathf::Repeat(rotationValue_ + wheel->rpm() * 6.0f * eng::Time::deltaTime(), 360.0f);
    model->SetPosition(position + right * (side * kModelOutset) + right * (side * wheelOffset));
    eng::Quaternion rotation = body->rotation() * eng::Quaternion::Euler(rotationValue_, wheel->steerAngle(), 0.0f);
    // Camber leans the top inwards, caster tilts about the axle, toe turns the nose in.
    rotation = eng::Quaternion::AngleAxis(-side * camber, body->forward()) *
               eng::Quaternion::AngleAxis(caster, right) * eng::Quaternion::AngleAxis(side * toe, body->up()) *
               rotation;
    model->SetRotation(rotation);
}

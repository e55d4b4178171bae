/*
 * Turns a grab-and-turn gesture into a steering value. The pointer handlers record the press, the
 * position and the angle at the grab. LateUpdate then adds the pointer's change of angle since the
 * last frame or, after release, runs the wheel back to 0, and finally turns the picture and
 * derives input.
 */
#include "vehicle/Drivo_UISteeringWheelController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "vehicle/Drivo_Settings.h"

void Drivo_UISteeringWheelController::Awake() {
    if (!steeringWheelRect) steeringWheelRect = GetComponent<eng::RectTransform>();
    if (!steeringWheelTexture) steeringWheelTexture = GetComponent<eng::Image>();
    if (!steeringWheelCanvasGroup) steeringWheelCanvasGroup = GetComponent<eng::CanvasGroup>();
}

void Drivo_UISteeringWheelController::Start() { CaptureCenter(); }

void Drivo_UISteeringWheelController::CaptureCenter() {
    if (eng::RectTransform* rect = steeringWheelRect.get()) steeringWheelCenter = rect->position();
    else steeringWheelCenter = {transform()->position().x, transform()->position().y};
}

float Drivo_UISteeringWheelController::PointerAngle(eng::Vector2 pointer) const {
    const eng::Vector2 d = pointer - steeringWheelCenter;
    const float length = d.magnitude();
    // At the centre itself there is no direction, and dividing by a zero length would give NaN.
    if (length <= 1e-5f) return 0.0f;
    const float cosine = eng::Mathf::Clamp(d.y / length, -1.0f, 1.0f);  // up is (0, 1)
    return std::acos(cosine) * eng::Mathf::Rad2Deg;
}

float Drivo_UISteeringWheelController::GetSteeringWheelInput() const {
    if (steeringWheelMaximumsteerAngle == 0.0f) return 0.0f;
    // Round half to even at two decimals (the default rounding mode of nearbyint).
    const double ratio = static_cast<double>(steeringWheelAngle) / steeringWheelMaximumsteerAngle;
    // For example, 100 of 270 degrees is 0.37037, which becomes 37.037, then 37, then 0.37.
    return static_cast<float>(std::nearbyint(ratio * 100.0) / 100.0);
}

void Drivo_UISteeringWheelController::OnPointerDown(eng::PointerEventData& eventData) {
    // The layout may have moved the wheel since start (a resize), so the
    // centre is taken again at each grab.
    CaptureCenter();
    steeringWheelPressed = true;
    steeringWheelTouchPos = eventData.position;
    // Measuring from the grab angle keeps the wheel from jumping to the pointer when it is first
    // touched.
    steeringWheelOldAngle = PointerAngle(eventData.position);
}

void Drivo_UISteeringWheelController::OnDrag(eng::PointerEventData& eventData) {
    steeringWheelTouchPos = eventData.position;
}

void Drivo_UISteeringWheelController::OnPointerUp(eng::PointerEventData& eventData) {
    steeringWheelTouchPos = eventData.position;
    steeringWheelPressed = false;
}

void Drivo_UISteeringWheelController::LateUpdate() {
    if (Drivo_Settings::Instance()->mobileController != Drivo_Settings::MobileController::SteeringWheel) return;
    if (eng::Image* image = steeringWheelTexture.get()) {
        if (!image->gameObject()->activeSelf()) image->gameObject()->SetActive(true);
    }

    if (steeringWheelPressed) {
        const float newAngle = PointerAngle(steeringWheelTouchPos);
        if (eng::Vector2::Distance(steeringWheelTouchPos, steeringWheelCenter) > steeringWheelCenterDeadZoneRadius) {
            const float change = newAngle - steeringWheelOldAngle;
            // PointerAngle grows from 0 at the top to 180 at the bottom on both sides. On the
            // right, a clockwise move from 80 to 90 adds 10; on the left, clockwise runs from 90
            // to 80, so the change is negated.
            steeringWheelAngle += steeringWheelTouchPos.x > steeringWheelCenter.x ? change : -change;
        }
        steeringWheelAngle = eng::Mathf::Clamp(steeringWheelAngle, -steeringWheelMaximumsteerAngle,
                                               steeringWheelMaximumsteerAngle);
        // Stored inside the dead zone too, so the angle swept there is not added at once on
        // leaving it.
        steeringWheelOldAngle = newAngle;
    } else if (!eng::Mathf::Approximately(steeringWheelAngle, 0.0f)) {
        const float step = steeringWheelResetPosSpeed * eng::Time::deltaTime() * 100.0f;
        // The speed doubles as a threshold in degrees. At speed 20 and a frame of 0.02 s the step
        // is 40, so 90 goes to 50, then 10, then straight to 0. The Min keeps a step from passing
        // 0.
        if (eng::Mathf::Abs(steeringWheelAngle) < steeringWheelResetPosSpeed) steeringWheelAngle = 0.0f;
        else steeringWheelAngle -= eng::Mathf::Sign(steeringWheelAngle) * eng::Mathf::Min(step, eng::Mathf::Abs(steeringWheelAngle));
    }

    // Screen z points at the player, so a turn to the right is negative about it.
    eng::Transform* turned = steeringWheelRect ? steeringWheelRect->transform() : transform();
    turned->SetLocalEulerAngles({0.0f, 0.0f, -steeringWheelAngle});
    input = GetSteeringWheelInput();
}

void Drivo_UISteeringWheelController::OnDisable() {
    // The angle is kept, so a wheel enabled again springs back from there instead of following an
    // old touch position.
    steeringWheelPressed = false;
    input = 0.0f;
}

// The on-screen steering wheel: the player grabs it and turns it around its
// centre. The wheel's angle follows the pointer's angle about the centre
// (ignored inside a small dead zone), is held within ±270°, and springs back
// to 0 when released. `input` is the angle over the maximum, rounded to two
// decimals (halves to the even neighbour), so 135° reads 0.5 and 1° reads 0.
//
// It works only while the settings' controller type is SteeringWheel.
// Pointer input comes through the UI event system or straight calls of the
// handlers; the wheel turns after all per-frame updates.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"

namespace eng {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace eng

class Drivo_UISteeringWheelController : public eng::Behaviour,
                                        public eng::IPointerDownHandler,
                                        public eng::IPointerUpHandler,
                                        public eng::IDragHandler {
public:
    float input = 0.0f;               // -1..1, two decimals
    float steeringWheelAngle = 0.0f;  // degrees, positive to the right
    float steeringWheelMaximumsteerAngle = 270.0f;
    float steeringWheelResetPosSpeed = 20.0f;
    float steeringWheelCenterDeadZoneRadius = 5.0f;

    // The wheel's picture; its rectangle (this object's unless set) turns
    // with the wheel and gives the centre.
    eng::Ref<eng::Image> steeringWheelTexture;
    eng::Ref<eng::RectTransform> steeringWheelRect;
    eng::Ref<eng::CanvasGroup> steeringWheelCanvasGroup;

    eng::Vector2 steeringWheelCenter;  // screen pixels
    eng::Vector2 steeringWheelTouchPos;
    float steeringWheelOldAngle = 0.0f;
    bool steeringWheelPressed = false;

    float GetSteeringWheelInput() const;

    void OnPointerDown(eng::PointerEventData& eventData) override;
    void OnPointerUp(eng::PointerEventData& eventData) override;
    void OnDrag(eng::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void CaptureCenter();
    // Degrees between the screen's up direction and the pointer as seen
    // from the centre (0..180).
    float PointerAngle(eng::Vector2 pointer) const;
};

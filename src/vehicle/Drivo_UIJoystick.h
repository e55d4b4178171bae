// The on-screen joystick: dragging the handle away from the background's
// centre gives a vector of length up to 1 (full length once the pointer is
// past the background's edge); releasing centres it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"

namespace eng {
class RectTransform;
}

class Drivo_UIJoystick : public eng::Behaviour, public eng::IDragHandler, public eng::IPointerUpHandler {
public:
    eng::Ref<eng::RectTransform> backgroundSprite;
    eng::Ref<eng::RectTransform> handleSprite;

    eng::Vector2 inputVector;
    eng::Vector2 joystickCenter;  // screen pixels, captured at start

    float inputHorizontal() const { return inputVector.x; }
    float inputVertical() const { return inputVector.y; }

    void OnDrag(eng::PointerEventData& eventData) override;
    void OnPointerUp(eng::PointerEventData& eventData) override;

protected:
    void Start() override;
    void OnDisable() override;
};

/*
 * Turns a drag into a vector measured from a centre taken once in Start, and moves the handle to
 * match. Release and disabling zero the vector and the handle together, so the picture agrees with
 * the value.
 */
#include "vehicle/Drivo_UIJoystick.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void Drivo_UIJoystick::Start() {
    if (eng::RectTransform* background = backgroundSprite.get()) joystickCenter = background->position();
}

void Drivo_UIJoystick::OnDrag(eng::PointerEventData& eventData) {
    eng::RectTransform* background = backgroundSprite.get();
    if (!background) return;
    const eng::Vector2 d = eventData.position - joystickCenter;
    // The pointer is in pixels, the handle in the canvas's units.
    const float radiusPixels = background->screenRect().width * 0.5f;
    const float radiusUnits = background->rect().width * 0.5f;
    // A background without width on screen would make the division below divide by zero.
    if (radiusPixels <= 0.0f) return;
    const float length = d.magnitude();
    // Past the edge only the direction counts: with a radius of 100 pixels, 50 to the right gives
    // (0.5, 0) and 300 gives (1, 0).
    if (length > radiusPixels) inputVector = length > 0.00001f ? d / length : eng::Vector2::zero();
    else inputVector = d / radiusPixels;
    if (eng::RectTransform* handle = handleSprite.get()) handle->SetAnchoredPosition(inputVector * radiusUnits);
}

void Drivo_UIJoystick::OnPointerUp(eng::PointerEventData&) {
    inputVector = eng::Vector2::zero();
    if (eng::RectTransform* handle = handleSprite.get()) handle->SetAnchoredPosition(eng::Vector2::zero());
}

void Drivo_UIJoystick::OnDisable() {
    // A hidden joystick must not keep steering.
    inputVector = eng::Vector2::zero();
    if (eng::RectTransform* handle = handleSprite.get()) handle->SetAnchoredPosition(eng::Vector2::zero());
}

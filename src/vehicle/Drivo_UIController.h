// A pressable touch button with a value that rises while it is held and
// falls back when released (rates from the settings: 10 per second each, so
// it reaches 1 in 0.1 s and is back at 0 0.1 s after release). With a slider
// on the same object the value is the slider's instead, and the slider
// springs back to 0 on release (a gradual gas pedal). A button that is not
// interactable reads 0.
//
// Pointer input comes through the UI event system (or straight calls of
// OnPointerDown / OnPointerUp); the value is worked out after all per-frame
// updates.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace eng {
class Button;
class GameObject;
class Slider;
}  // namespace eng

class Drivo_UIController : public eng::Behaviour,
                           public eng::IPointerDownHandler,
                           public eng::IPointerUpHandler {
public:
    // Found on the same object at creation.
    eng::Ref<eng::Button> button;
    eng::Ref<eng::Slider> slider;
    // Hidden on the first press (and "Tutorials" stored as 1) when set.
    eng::Ref<eng::GameObject> TutorialsPanel;

    float input = 0.0f;  // 0..1
    bool pressing = false;

    float sensitivity() const;
    float gravity() const;

    void OnPress(bool isPressed) { pressing = isPressed; }
    void OnPointerDown(eng::PointerEventData& eventData) override;
    void OnPointerUp(eng::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
};

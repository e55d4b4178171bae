#include "vehicle/Drivo_UIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "vehicle/Drivo_Settings.h"

float Drivo_UIController::sensitivity() const { return Drivo_Settings::Instance()->UIButtonSensitivity; }

float Drivo_UIController::gravity() const { return Drivo_Settings::Instance()->UIButtonGravity; }

void Drivo_UIController::Awake() {
    if (!button) button = GetComponent<eng::Button>();
    if (!slider) slider = GetComponent<eng::Slider>();
}

void Drivo_UIController::OnPointerDown(eng::PointerEventData&) {
    pressing = true;
    if (eng::GameObject* panel = TutorialsPanel.get()) {
        panel->SetActive(false);
        eng::Prefs::SetInt("Tutorials", 1);
    }
}

void Drivo_UIController::OnPointerUp(eng::PointerEventData&) { pressing = false; }

void Drivo_UIController::LateUpdate() {
    const eng::Button* b = button.get();
    if (b && !b->IsInteractable()) {
        pressing = false;
        input = 0.0f;
        return;
    }
    if (eng::Slider* s = slider.get()) {
        if (!s->IsInteractable()) {
            pressing = false;
            input = 0.0f;
            s->SetValue(0.0f);
        } else if (pressing) {
            input = s->value();
        } else {
            input = 0.0f;
            s->SetValue(0.0f);
        }
    } else if (pressing) {
        input += eng::Time::deltaTime() * sensitivity();
    } else {
        input -= eng::Time::deltaTime() * gravity();
    }
    // Steps of dt x rate do not add up to exactly 1 in floats; a value a
    // rounding error away from an end is that end, so a released button
    // reads a true 0 (the motorbike treats any positive throttle as gas).
    input = eng::Mathf::Clamp01(input);
    if (input < 1e-5f) input = 0.0f;
    if (input > 1.0f - 1e-5f) input = 1.0f;
}

void Drivo_UIController::OnDisable() {
    input = 0.0f;
    pressing = false;
}

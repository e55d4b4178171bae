/*
 * Puts left clicks and Submit through the same interactable check before onClick is raised; other
 * buttons are ignored.
 */
#include "engine/ui/Button.h"

namespace eng {

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace eng

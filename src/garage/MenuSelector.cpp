/*
 * Turns moves along the selector's own axis into steps, Up or Left being -1; without a handler or
 * while not interactable, the base class gets the move.
 */
#include "garage/MenuSelector.h"

#include "engine/ui/PointerEventData.h"

void MenuSelector::OnMove(eng::AxisEventData& e) {
    using eng::MoveDirection;
    const bool less = vertical ? e.moveDir == MoveDirection::Up : e.moveDir == MoveDirection::Left;
    const bool more = vertical ? e.moveDir == MoveDirection::Down : e.moveDir == MoveDirection::Right;
    if ((less || more) && onStep && IsInteractable()) {
        onStep(less ? -1 : 1);
        e.Use();
        return;
    }
    Selectable::OnMove(e);
}

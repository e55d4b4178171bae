// A selector row of the menu driven by keys and gamepad: while it has the
// focus, Left/Right (or Up/Down for a vertical one) change its value through
// onStep(-1 / +1) instead of moving the focus; the other axis navigates as
// usual. It draws as its target graphic, tinted when focused.
#pragma once

#include <functional>

#include "engine/ui/Selectable.h"

class MenuSelector : public eng::Selectable {
public:
    std::function<void(int)> onStep;
    bool vertical = false;

    void OnMove(eng::AxisEventData& e) override;
};

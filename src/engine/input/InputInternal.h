// What the input module uses to rebuild the Input state; not for game code.
#pragma once

#include <vector>

#include "engine/input/InputEvent.h"

namespace eng::detail {

// One frame: clear the edges, apply the events in order, then derive touch
// phases, the mouse delta and the smoothed axes (dt = unscaled frame time).
void InputRunFrame(std::vector<RawInputEvent>& events, float unscaledDt);
void InputResetState();

}  // namespace eng::detail

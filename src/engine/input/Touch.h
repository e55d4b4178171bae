// One finger on the screen as the game sees it in a frame.
//
// Phases follow the finger through the frames: Began in the frame it lands,
// then Moved (its position changed since the last frame) or Stationary, and
// Ended or Canceled in the frame after it left, after which it is gone.
// A finger that lands and lifts between two frames is still reported: Began
// in one frame and Ended in the next, so a quick tap is never lost.
#pragma once

#include "engine/math/Vector2.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // Small, stable for the finger's whole contact and reused only after it
    // ended. The mouse acting as a finger uses Input::kMouseFingerId.
    int fingerId = 0;
    Vector2 position;       // pixels, origin at the bottom-left of the screen
    Vector2 deltaPosition;  // movement since the last frame (zero when Began)
    Vector2 rawPosition;    // where the finger first landed
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

}  // namespace eng

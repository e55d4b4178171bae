// Clips its subtree to its rectangle: a renderer scissors to it, and
// pointers outside it do not hit the graphics below (a scroll view's
// viewport carries one so hidden list items cannot be pressed).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace eng {

class RectMask2D final : public Behaviour {
public:
    // Whether the screen point passes every enabled mask at or above go.
    static bool PassesMasks(const GameObject* go, Vector2 screenPoint);
};

}  // namespace eng

// Box overlap test used by the traffic pool's placement check: does one box
// reach the point of another box that lies nearest to a given position?
#pragma once

#include "engine/math/Bounds.h"

namespace eng {
class Transform;
}

class Veloq_BoundsExtension {
public:
    // True when `bounds` contains the point of `target` closest to the
    // position of t (the position itself when it lies inside `target`).
    // A missing transform contains nothing.
    static bool ContainBounds(const eng::Transform* t, const eng::Bounds& bounds,
                              const eng::Bounds& target);
};

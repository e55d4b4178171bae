// The centre of what an object draws: the union of the world bounds of the
// renderers on it and its descendants. Trails are left out because their
// boxes follow where the object has been rather than where it is (particle
// systems draw themselves and are never renderers).
#pragma once

#include "engine/math/Vector3.h"

namespace eng {
class Transform;
}

class Veloq_GetBounds {
public:
    // (0, 0, 0) when obj is missing or nothing active under it draws.
    // Renderers on inactive parts are left out, as they are not shown.
    static eng::Vector3 GetBoundsCenter(const eng::Transform* obj);
};

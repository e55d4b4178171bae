// A collider's shape in plain numbers (internal): what the world turns into
// a Bullet shape and what bounds are computed from.
#pragma once

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace eng::detail {

struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size{1, 1, 1};  // box edges
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule, caps included
    int direction = 1;      // capsule axis
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
    bool convex = true;
};

// The world-space box around a shape placed by localToWorld (scale included).
Bounds ShapeBounds(const ShapeDesc& shape, const Matrix4x4& localToWorld);

}  // namespace eng::detail

/*
 * Computes the axis-aligned world box around a collider shape from its plain numbers and a matrix.
 * A box goes through the matrix with its half extents, spheres and capsules use the matrix's lossy
 * scale for their radius, and a mesh is transformed vertex by vertex. Bounds is built from a
 * centre and a full size, hence the doubling of radii and half extents.
 */
#include "engine/physics/ShapeDesc.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {

namespace {

// The world box of a local box (centre, half extents) under a matrix.
Bounds TransformBox(const Matrix4x4& m, const Vector3& center, const Vector3& half) {
    const Vector3 c = m.MultiplyPoint3x4(center);
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
        // Absolute values give the furthest corner's reach along this world axis: half extents of
        // 1 turned 45 degrees about y reach 0.707 + 0.707 = 1.414 along x.
        e[row] = std::fabs(m(row, 0)) * half.x + std::fabs(m(row, 1)) * half.y +
                 std::fabs(m(row, 2)) * half.z;
    }
    return Bounds(c, e * 2.0f);
}

}  // namespace

Bounds ShapeBounds(const ShapeDesc& shape, const Matrix4x4& m) {
    const Vector3 scale = m.lossyScale();
    const float maxScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    switch (shape.kind) {
        case ShapeDesc::Kind::Box: {
            const Vector3 half(std::fabs(shape.size.x) * 0.5f, std::fabs(shape.size.y) * 0.5f,
                               std::fabs(shape.size.z) * 0.5f);
            return TransformBox(m, shape.center, half);
        }
        case ShapeDesc::Kind::Sphere: {
            const float r = std::fabs(shape.radius) * maxScale;
            return Bounds(m.MultiplyPoint3x4(shape.center), Vector3(r, r, r) * 2.0f);
        }
        case ShapeDesc::Kind::Capsule: {
            const int axis = std::clamp(shape.direction, 0, 2);
            float cross = 0.0f;
            // The radius follows the larger scale of the two axes across the capsule; the scale
            // along it only affects the height.
            for (int i = 0; i < 3; ++i)
                if (i != axis) cross = std::max(cross, std::fabs(scale[i]));
            const float r = std::fabs(shape.radius) * cross;
            // Half the distance between the cap centres: height 2 and radius 0.5 give 1 - 0.5 =
            // 0.5. A capsule shorter than its two caps clamps to 0 and becomes a sphere.
            const float half = std::max(0.0f, std::fabs(shape.height) * std::fabs(scale[axis]) * 0.5f - r);
            Vector3 dir;
            dir[axis] = 1.0f;
            const Vector3 c = m.MultiplyPoint3x4(shape.center);
            // Normalizing drops the axis scale, which half already includes.
            const Vector3 worldDir = m.MultiplyVector(dir).normalized() * half;
            Bounds b(c + worldDir, Vector3(r, r, r) * 2.0f);
            b.Encapsulate(Bounds(c - worldDir, Vector3(r, r, r) * 2.0f));
            return b;
        }
        case ShapeDesc::Kind::Mesh: {
            if (!shape.vertices || shape.vertices->empty()) return Bounds(m.MultiplyPoint3x4(shape.center), Vector3());
            // Starting at the first vertex keeps the world origin out of the box.
            Bounds b(m.MultiplyPoint3x4(shape.center + (*shape.vertices)[0]), Vector3());
            for (const Vector3& v : *shape.vertices) b.Encapsulate(m.MultiplyPoint3x4(shape.center + v));
            return b;
        }
    }
    return Bounds();
}

}  // namespace eng::detail

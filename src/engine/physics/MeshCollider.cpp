/*
 * Holds the vertices and triangles of a mesh collider and hands them to the physics code as a
 * shape description. SetMesh and SetConvex update the members before calling ShapeChanged(), so a
 * description made afterwards sees the new data.
 */
#include "engine/physics/MeshCollider.h"

#include <string>

#include "engine/physics/ShapeDesc.h"
#include "engine/platform/Log.h"

namespace eng {

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    const int count = static_cast<int>(vertices.size());
    std::vector<int> kept;
    kept.reserve(triangles.size());
    size_t dropped = 0;
    // Stopping at i + 2 keeps an incomplete last triple from being read. With 4 vertices, {0,1,2,
    // 1,2,4} keeps the first triangle and drops the second, as index 4 is not below 4.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    if (triangles.size() % 3 != 0) ++dropped;
    if (dropped > 0) {
        Debug::LogWarning("MeshCollider on '" + name() + "': dropped " + std::to_string(dropped) +
                          " triangle(s) with indices outside the vertex list");
    }
    vertices_ = std::move(vertices);
    triangles_ = std::move(kept);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    if (convex_ == value) return;
    convex_ = value;
    ShapeChanged();
}

bool MeshCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::Mesh;
    out.center = center();
    // These point at the members, so they hold only while this collider lives and SetMesh is not
    // called.
    out.vertices = &vertices_;
    out.triangles = &triangles_;
    out.convex = convex_;
    return true;
}

}  // namespace eng

// A mesh collider from vertex positions (in the transform's local space) and,
// optionally, triangles (three vertex indices each).
//
// convex (the default) uses the convex hull of the vertices and works
// everywhere: on static objects, on rigid bodies and as a trigger. A
// non-convex collider uses the triangles themselves; Bullet only supports
// that for static colliders and kinematic bodies, so on a dynamic body, as a
// trigger or without triangles the hull is used instead (logged once).
// A mesh with fewer than four distinct vertices has no volume and takes no
// part in physics.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    ~MeshCollider() override;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    // Triangle indices outside the vertex list are logged and dropped with
    // their triangle.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles = {});

    bool convex() const { return convex_; }
    void SetConvex(bool value);

protected:
    bool DescribeShape(detail::ShapeDesc& out) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = true;
};

}  // namespace eng

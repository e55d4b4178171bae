// Triangle geometry shared between renderers: positions, normals, texture
// coordinates, vertex colours and triangle indices, with optional sub-meshes
// (one per material slot of a renderer).
//
// The arrays are plain public fields so procedural builders can fill them
// directly. After editing them call RecalculateBounds() (and
// RecalculateNormals() when the shape changed), or at least MarkModified():
// revision() is how a GPU backend knows it must upload the mesh again.
//
// Winding: a triangle (a, b, c) faces the side Cross(b - a, c - a) points
// to, i.e. front faces wind clockwise when seen from outside, following the
// engine's left-handed frame. The GL backend's z flip turns them into GL's
// default counter-clockwise front faces.
//
// Meshes are shared with std::shared_ptr<Mesh>; a MeshFilter holds one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

// A range of the triangle index list drawn with one material.
struct SubMesh {
    uint32_t indexStart = 0;  // first index (a multiple of 3)
    uint32_t indexCount = 0;  // number of indices (a multiple of 3)
};

class Mesh {
public:
    explicit Mesh(std::string meshName = "Mesh") : name(std::move(meshName)) {}

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // empty, or one per vertex
    std::vector<Vector2> uvs;      // empty, or one per vertex
    std::vector<Color> colors;     // empty, or one per vertex
    std::vector<uint32_t> triangles;  // three indices per triangle
    // Empty means one sub-mesh covering every triangle.
    std::vector<SubMesh> subMeshes;

    size_t vertexCount() const { return vertices.size(); }
    size_t triangleCount() const { return triangles.size() / 3; }
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    // The sub-mesh range; an out-of-range index gives an empty range.
    SubMesh GetSubMesh(int index) const;
    size_t SubMeshTriangleCount(int index) const { return GetSubMesh(index).indexCount / 3; }

    // Appends a triangle list as a new sub-mesh (the indices must refer to
    // existing vertices). Returns the sub-mesh index.
    int AddSubMesh(const std::vector<uint32_t>& indices);

    // Local-space box around the vertices (a zero box when there are none).
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& value) {
        bounds_ = value;
        MarkModified();
    }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the normalised sum of the
    // area-weighted face normals of the triangles using it. Vertices shared
    // by faces meeting at a hard edge should be split beforehand.
    void RecalculateNormals();

    // Structural check: index count a multiple of 3, every index in range,
    // optional arrays empty or one per vertex, sub-meshes inside the index
    // list. On failure `why` (when given) says what is wrong.
    bool IsValid(std::string* why = nullptr) const;

    // Drops all geometry.
    void Clear();

    // Bumped by every Recalculate*, SetBounds, Clear and MarkModified.
    uint64_t revision() const { return revision_; }
    void MarkModified() { ++revision_; }

private:
    Bounds bounds_;
    uint64_t revision_ = 1;
};

}  // namespace eng

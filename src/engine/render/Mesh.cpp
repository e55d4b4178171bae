/*
 * Edits and checks a triangle mesh held in parallel public arrays. Callers fill the arrays, then
 * the recalculating methods derive bounds and normals from them; IsValid reads the same arrays
 * without changing anything. Each method here that changes the mesh finishes with MarkModified, so
 * the revision moves once the new data is in place.
 */
#include "engine/render/Mesh.h"

#include <string>

namespace eng {

SubMesh Mesh::GetSubMesh(int index) const {
    if (subMeshes.empty()) {
        if (index != 0) return {};
        // A trailing incomplete triangle is left out: 14 indices give a range of 12.
        return {0, static_cast<uint32_t>(triangles.size() - triangles.size() % 3)};
    }
    if (index < 0 || index >= static_cast<int>(subMeshes.size())) return {};
    return subMeshes[static_cast<size_t>(index)];
}

int Mesh::AddSubMesh(const std::vector<uint32_t>& indices) {
    // Make the implicit single sub-mesh explicit before adding a second.
    if (subMeshes.empty() && !triangles.empty()) {
        subMeshes.push_back({0, static_cast<uint32_t>(triangles.size())});
    }
    // With 12 indices in an implicit sub-mesh, adding 6 leaves the ranges {0, 12} and {12, 6} and
    // returns 1. The start is read before the insert, which moves the end of the list.
    SubMesh sm{static_cast<uint32_t>(triangles.size()), static_cast<uint32_t>(indices.size())};
    triangles.insert(triangles.end(), indices.begin(), indices.end());
    subMeshes.push_back(sm);
    MarkModified();
    return static_cast<int>(subMeshes.size()) - 1;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
    } else {
        // Starting from a real vertex rather than zero keeps the origin out of the box when the
        // mesh lies away from it.
        Vector3 lo = vertices[0], hi = vertices[0];
        for (const Vector3& v : vertices) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        bounds_.SetMinMax(lo, hi);
    }
    MarkModified();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    const size_t n = vertices.size();
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        // Unnormalised: its length is twice the triangle's area, which
        // weights big faces more.
        Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& nrm : normals) {
        float m = nrm.magnitude();
        // A vertex no triangle uses, or whose faces cancel out, has a zero sum; it gets up instead
        // of a division by zero.
        nrm = m > 0.f ? nrm / m : Vector3::up();
    }
    MarkModified();
}

bool Mesh::IsValid(std::string* why) const {
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    const size_t n = vertices.size();
    if (triangles.size() % 3 != 0) return fail("index count is not a multiple of 3");
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] >= n) {
            return fail("index " + std::to_string(i) + " refers to vertex " +
                        std::to_string(triangles[i]) + " of " + std::to_string(n));
        }
    }
    if (!normals.empty() && normals.size() != n) return fail("normal count differs from vertex count");
    if (!uvs.empty() && uvs.size() != n) return fail("uv count differs from vertex count");
    if (!colors.empty() && colors.size() != n) return fail("colour count differs from vertex count");
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        const SubMesh& sm = subMeshes[s];
        if (sm.indexStart % 3 != 0 || sm.indexCount % 3 != 0)
            return fail("sub-mesh " + std::to_string(s) + " does not cover whole triangles");
        // Widened to size_t so that a large start plus count cannot wrap round in 32 bits and
        // pass.
        if (static_cast<size_t>(sm.indexStart) + sm.indexCount > triangles.size())
            return fail("sub-mesh " + std::to_string(s) + " runs past the index list");
    }
    return true;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    triangles.clear();
    subMeshes.clear();
    bounds_ = Bounds();
    MarkModified();
}

}  // namespace eng

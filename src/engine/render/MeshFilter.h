// Holds the mesh that a MeshRenderer on the same object draws.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> initial) : mesh_(std::move(initial)) {}

    // Meshes are shared: editing the returned mesh changes every filter
    // holding it. Empty when none was set.
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> value) { mesh_ = std::move(value); }
    void SetSharedMesh(std::shared_ptr<Mesh> value) { mesh_ = std::move(value); }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace eng

// Draws the mesh of the MeshFilter on the same object with the renderer's
// materials: sub-mesh i uses material slot i (see Renderer.h for slots,
// instancing and when it draws).
#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

    // The mesh bounds of the sibling MeshFilter moved into world space (the
    // box around the transformed local box); a zero box at the object's
    // position without a filter or mesh.
    Bounds bounds() const override;
    // The sibling filter's mesh, or nullptr.
    Mesh* mesh() const;
};

}  // namespace eng

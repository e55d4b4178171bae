// Draws the mesh of the MeshFilter on the same object with the renderer's
// materials: sub-mesh i uses material slot i (see Renderer.h for slots,
// instancing and when it draws).
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

class MeshFilter;

class MeshRenderer final : public Renderer {
public:
    MeshRenderer();
    explicit MeshRenderer(std::shared_ptr<Material> m);
    ~MeshRenderer() override;

    // The mesh bounds of the sibling MeshFilter moved into world space (the
    // box around the transformed local box); a zero box at the object's
    // position without a filter or mesh. Kept until the transform, the mesh
    // or its contents change, so a static renderer costs nothing per frame.
    Bounds bounds() const override;
    // The sibling filter's mesh, or nullptr.
    Mesh* mesh() const;

private:
    // The sibling filter, found once and kept while it lives.
    MeshFilter* filter() const;

    mutable Ref<MeshFilter> filter_;
    mutable std::weak_ptr<Mesh> boundsMesh_;
    mutable uint64_t boundsRevision_ = 0;
    mutable uint32_t boundsVersion_ = 0;
    mutable Bounds worldBounds_;
};

}  // namespace eng

/*
 * Keeps a renderer registered for its whole life and supplies the mesh and world bounds of the
 * filter beside it. Both the filter and the computed bounds are remembered between calls, so the
 * const getters write to mutable fields.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

MeshRenderer::MeshRenderer() { detail::MeshRenderers().Add(this); }

MeshRenderer::MeshRenderer(std::shared_ptr<Material> m) : MeshRenderer() { SetSharedMaterial(std::move(m)); }

MeshRenderer::~MeshRenderer() { detail::MeshRenderers().Remove(this); }

MeshFilter* MeshRenderer::filter() const {
    if (MeshFilter* kept = filter_.get()) return kept;
    MeshFilter* found = GetComponent<MeshFilter>();
    // A failed search leaves this empty, so a filter added later is still found.
    filter_ = found;
    return found;
}

Mesh* MeshRenderer::mesh() const {
    MeshFilter* f = filter();
    return f ? f->mesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    Transform* t = transform();
    if (!t) return Bounds();
    MeshFilter* f = filter();
    const std::shared_ptr<Mesh>* m = f ? &f->mesh() : nullptr;
    if (!m || !*m) return Bounds(t->position(), Vector3::zero());
    // The same mesh (by owner, so a new mesh at a freed one's address is not
    // taken for it), unchanged, under an unmoved transform.
    const bool sameMesh = !boundsMesh_.owner_before(*m) && !m->owner_before(boundsMesh_) && !boundsMesh_.expired();
    // Edits to the mesh's bounds show up only once its revision moves; SetBounds and
    // RecalculateBounds both do that.
    if (!sameMesh || (*m)->revision() != boundsRevision_ || t->changeVersion() != boundsVersion_) {
        worldBounds_ = TransformBounds((*m)->bounds(), t->localToWorldMatrix());
        boundsMesh_ = *m;
        boundsRevision_ = (*m)->revision();
        boundsVersion_ = t->changeVersion();
    }
    return worldBounds_;
}

}  // namespace eng

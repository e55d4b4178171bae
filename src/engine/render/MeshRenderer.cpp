#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace eng {

Mesh* MeshRenderer::mesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    Transform* t = transform();
    if (!t) return Bounds();
    Mesh* m = mesh();
    if (!m) return Bounds(t->position(), Vector3::zero());
    return TransformBounds(m->bounds(), t->localToWorldMatrix());
}

}  // namespace eng

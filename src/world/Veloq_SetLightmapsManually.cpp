/*
 * Hands lighting data over purely by list position: renderer i of the reference is written to
 * renderer i of the target, with no check of names or meshes, so a copy must keep its template's
 * renderer order.
 */
#include "world/Veloq_SetLightmapsManually.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"

void Veloq_SetLightmapsManually::AlignLightmaps(const eng::GameObject* reference, eng::GameObject* target) {
    if (!reference || !target) return;
    const auto from = reference->GetComponentsInChildren<eng::Renderer>(true);
    const auto to = target->GetComponentsInChildren<eng::Renderer>(true);
    if (from.size() != to.size()) {
        eng::Debug::LogWarning("AlignLightmaps: " + reference->name() + " has " +
                               std::to_string(from.size()) + " renderers but " + target->name() +
                               " has " + std::to_string(to.size()) + "; only the first ones are matched");
    }
    // With 5 renderers against 3, indices 0 to 2 are paired; any surplus target renderers keep
    // their values.
    const size_t n = std::min(from.size(), to.size());
    for (size_t i = 0; i < n; ++i) {
        to[i]->lightmapIndex = from[i]->lightmapIndex;
        to[i]->lightmapScaleOffset = from[i]->lightmapScaleOffset;
    }
}

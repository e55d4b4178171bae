/*
 * Counts the work a camera would cause without drawing anything. RenderCamera walks the shadow
 * casters, meshes, trails and particle systems it is handed and adds their draw calls and
 * triangles to the caller's stats, skipping whatever has none.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace eng {

namespace {
// Submits a mesh once per draw a real backend would make for it; returns
// the number of draws.
int CountMeshDraws(const VisibleMesh& vm, RenderStats& stats) {
    const int subMeshes = vm.mesh->subMeshCount();
    const int slots = vm.renderer ? vm.renderer->materialCount() : 0;
    // Slots beyond the last sub-mesh draw that sub-mesh again: one sub-mesh with three slots makes
    // three draws.
    const int draws = std::max(subMeshes, slots);
    int made = 0;
    for (int i = 0; i < draws; ++i) {
        size_t tris = vm.mesh->SubMeshTriangleCount(std::min(i, subMeshes - 1));
        if (tris == 0) continue;
        ++made;
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(tris);
    }
    return made;
}
}  // namespace

void NullRenderer::RenderCamera(const CameraRenderData& data, RenderStats& stats) {
    ++camerasRendered_;
    if (data.shadowsEnabled) {
        for (const VisibleMesh& vm : data.shadowCasters) {
            // Shadow draws are counted here and also in drawCalls and triangles, inside
            // CountMeshDraws.
            stats.shadowCasterDrawCalls += CountMeshDraws(vm, stats);
        }
    }
    for (const VisibleMesh& vm : data.meshes) CountMeshDraws(vm, stats);
    for (const TrailRenderer* trail : data.trails) {
        size_t tris = trail->triangleCount();
        if (tris == 0) continue;
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(tris);
    }
    for (const ParticleSystem* ps : data.particleSystems) {
        int n = ps->particleCount();
        if (n == 0) continue;
        ++stats.drawCalls;
        // A system is one draw, with two triangles per particle.
        stats.triangles += 2 * static_cast<int64_t>(n);
    }
}

}  // namespace eng

// The backend for tests, CI and headless runs: it draws nothing but counts
// what a real backend would submit.
//
// Per camera: one draw call per sub-mesh and material slot of each visible
// mesh renderer (a renderer with more slots than sub-meshes draws its last
// sub-mesh again for each extra slot; empty meshes are skipped), one per
// trail with at least two points (two triangles per segment), one per
// particle system with live particles (two triangles each), and, with
// shadows on, one per shadow-casting sub-mesh in the shadow pass.
#pragma once

#include <string>

#include "engine/render/RenderBackend.h"

namespace eng {

class NullRenderer final : public RenderBackend {
public:
    std::string name() const override { return "null"; }
    void RenderCamera(const CameraRenderData& data, RenderStats& stats) override;

    // Cameras rendered since construction (a frame with two cameras counts 2).
    int64_t camerasRendered() const { return camerasRendered_; }

private:
    int64_t camerasRendered_ = 0;
};

}  // namespace eng

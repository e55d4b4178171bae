// The drawing slot of the frame: a RuntimeModule whose Draw() advances
// particle systems and trails, then draws every enabled camera through the
// backend (the null backend by default) and keeps the frame's counters.
//
// Per camera, in depth order, a mesh renderer is drawn when:
//  - it is enabled, not destroyed, on an object active in the hierarchy,
//    and has a mesh with triangles;
//  - the camera's culling mask has the object's layer;
//  - its world bounds, bent by the scene's world-bending controller when
//    one is enabled, touch the camera's frustum: in particular nothing whose
//    nearest point lies beyond the camera's far clip plane is drawn.
// Trails and particle systems are culled the same way by their bounds.
//
// The output size is the input layer's Screen size (default 1280 x 720,
// set by the windowed driver from the drawable size); viewportWidth/Height
// read it and SetViewportSize sets it. Cameras use it for their pixel size
// and aspect.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/RuntimeModule.h"
#include "engine/math/Bounds.h"
#include "engine/render/RenderBackend.h"

namespace eng {

class RenderModule final : public RuntimeModule {
public:
    // A null backend when none is given.
    explicit RenderModule(std::unique_ptr<RenderBackend> backend = nullptr);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    void Draw() override;

    // Counters of the last frame drawn.
    const RenderStats& lastFrameStats() const { return stats_; }
    RenderBackend& backend() const { return *backend_; }

    // Draws the frame without the runtime (tools, tests): the same as the
    // runtime's draw slot, advancing particles and trails by dt.
    void DrawFrame(float dt, float unscaledDt);

    static void SetViewportSize(int width, int height);
    static int viewportWidth();
    static int viewportHeight();

private:
    // What could be drawn at all this frame; cameras then cull from these.
    struct MeshCandidate {
        MeshRenderer* renderer;
        Mesh* mesh;
        Bounds bounds;
        int layer;
    };

    void AdvanceEffects(float dt, float unscaledDt);
    void RenderCameras();

    std::unique_ptr<RenderBackend> backend_;
    RenderStats stats_;
    // Kept from frame to frame, so that a frame reuses their storage.
    std::vector<MeshCandidate> meshes_;
    std::vector<TrailRenderer*> trails_;
    std::vector<ParticleSystem*> systems_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    CameraRenderData data_;
};

}  // namespace eng

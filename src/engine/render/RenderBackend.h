// What the render module hands a drawing backend each frame, and the
// interface a backend (null, OpenGL) implements.
//
// The module does the work every backend shares: it advances particles and
// trails, picks the cameras, culls renderers per camera and gathers the
// lights; the backend only draws (or, for the null one, counts) what it is
// given. The lists hold raw pointers valid for the call only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace eng {

class Camera;
class Light;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

// Per-frame counters, summed over all cameras.
struct RenderStats {
    int frame = 0;                // Time::frameCount() of the frame drawn
    int cameras = 0;              // cameras drawn
    int drawCalls = 0;            // every draw submitted, shadow passes included
    int64_t triangles = 0;        // triangles in those draws
    int visibleRenderers = 0;     // mesh and trail renderers drawn (per camera)
    int culledRenderers = 0;      // candidates rejected by frustum or far clip
    int shadowCasterDrawCalls = 0;
    int particleSystems = 0;      // particle systems drawn (per camera)
    int particles = 0;            // particles drawn (per camera)
    int lights = 0;               // lights contributing this frame
};

struct VisibleMesh {
    MeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    Matrix4x4 localToWorld;
    float distance = 0.f;  // camera to bounds centre, for sorting
};

// Everything one camera draws this frame.
struct CameraRenderData {
    Camera* camera = nullptr;
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 position;
    int pixelX = 0, pixelY = 0, pixelWidth = 0, pixelHeight = 0;
    // World bend to apply in the vertex stage (zeros without a controller).
    float bendHorizontal = 0.f;
    float bendVertical = 0.f;
    float bendCurvature = 0.f;
    std::vector<VisibleMesh> meshes;           // opaque first, by queue, then sorting order
    std::vector<TrailRenderer*> trails;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<Light*> lights;                // lights that light some layer this camera draws
    // Shadow casters within the shadow distance, when shadows are drawn.
    std::vector<VisibleMesh> shadowCasters;
    bool shadowsEnabled = false;
    int antiAliasing = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string name() const = 0;
    virtual void BeginFrame(int viewportWidth, int viewportHeight) {
        (void)viewportWidth;
        (void)viewportHeight;
    }
    // Draws one camera's view, adding what it submitted to stats.
    virtual void RenderCamera(const CameraRenderData& data, RenderStats& stats) = 0;
    virtual void EndFrame() {}
};

}  // namespace eng

/*
 * Turns the scene's registered components into one draw list per camera and hands each to the
 * backend. A frame first advances particles and trails, then gathers enabled, active candidates
 * once, and then filters them for each camera by layer and frustum. The candidate lists, the
 * camera data and the statistics are members reused from frame to frame, so they are cleared
 * before being refilled. The backend sees BeginFrame, one RenderCamera per camera, then EndFrame.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldBendController.h"

namespace eng {

namespace {

// Does not look at the component's own enabled flag; callers test that separately.
bool OnActiveObject(const Component& c) {
    return !c.isDestroyed() && c.gameObject() && c.gameObject()->activeInHierarchy();
}

// The first material slot decides for the whole renderer, even if later slots use other queues. No
// slots or an empty first slot counts as Geometry.
int QueueOf(const Renderer& r) {
    const auto& slots = r.sharedMaterials();
    return !slots.empty() && slots[0] ? slots[0]->renderQueue : RenderQueue::Geometry;
}

}  // namespace

RenderModule::RenderModule(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullRenderer>()) {}

RenderModule::~RenderModule() = default;

// The screen size belongs to the input layer, which maps pointer positions
// with it; drawing uses the same one so a touch and a pixel always agree.
void RenderModule::SetViewportSize(int width, int height) { Screen::SetSize(width, height); }

int RenderModule::viewportWidth() { return Screen::width(); }
int RenderModule::viewportHeight() { return Screen::height(); }

void RenderModule::Draw() { DrawFrame(Time::deltaTime(), Time::unscaledDeltaTime()); }

void RenderModule::DrawFrame(float dt, float unscaledDt) {
    // Effects move first, so the frame shows particles and trails at their new positions.
    AdvanceEffects(dt, unscaledDt);
    RenderCameras();
}

void RenderModule::AdvanceEffects(float dt, float unscaledDt) {
    // By index, reading the size each time: a trail's autodestruct only
    // queues destruction, but the loops stay safe against any change to the
    // registries.
    const auto& systems = detail::ParticleSystems().items;
    for (size_t i = 0; i < systems.size(); ++i) {
        ParticleSystem* ps = systems[i];
        if (!OnActiveObject(*ps) || !ps->enabled()) continue;
        // Unscaled time lets an effect keep running while game time is slowed or stopped. Trails
        // below take the scaled time alone.
        ps->Advance(ps->main.useUnscaledTime ? unscaledDt : dt);
    }
    const auto& trails = detail::TrailRenderers().items;
    for (size_t i = 0; i < trails.size(); ++i) {
        TrailRenderer* trail = trails[i];
        if (!trail->enabled() || !OnActiveObject(*trail)) continue;
        trail->Advance(dt);
    }
}

void RenderModule::RenderCameras() {
    stats_ = RenderStats{};
    stats_.frame = Time::frameCount();
    backend_->BeginFrame(viewportWidth(), viewportHeight());

    // Cleared once per frame, not per camera, so the flag ends up true if at least one camera saw
    // the renderer.
    for (Renderer* r : detail::Renderers().items) r->visible_ = false;
    meshes_.clear();
    for (MeshRenderer* mr : detail::MeshRenderers().items) {
        if (!mr->enabled() || !OnActiveObject(*mr)) continue;
        Mesh* mesh = mr->mesh();
        if (!mesh || mesh->triangleCount() == 0) continue;
        // Bounds and layer are read once here and shared by all cameras and the shadow pass.
        meshes_.push_back({mr, mesh, mr->bounds(), mr->gameObject()->layer()});
    }
    trails_.clear();
    for (TrailRenderer* tr : detail::TrailRenderers().items) {
        if (!tr->enabled() || !OnActiveObject(*tr)) continue;
        // One point makes no segment, so there would be nothing to draw.
        if (tr->positionCount() >= 2) trails_.push_back(tr);
    }
    systems_.clear();
    for (ParticleSystem* ps : detail::ParticleSystems().items) {
        if (ps->enabled() && OnActiveObject(*ps) && ps->particleCount() > 0) systems_.push_back(ps);
    }
    lights_.clear();
    for (Light* l : detail::Lights().items) {
        if (l->isLit()) lights_.push_back(l);
    }
    stats_.lights = static_cast<int>(lights_.size());

    WorldBendController* bend = WorldBendController::Instance();
    // A disabled controller is treated as absent, both for the values sent to the backend and for
    // culling.
    if (bend && !bend->isActiveAndEnabled()) bend = nullptr;

    Camera::GetAllCameras(cameras_);
    for (Camera* cam : cameras_) {
        // One object serves all cameras, so its lists keep their storage. Whatever is not reset
        // here would leak from the previous camera into this one.
        CameraRenderData& data = data_;
        data.meshes.clear();
        data.trails.clear();
        data.particleSystems.clear();
        data.lights.clear();
        data.shadowCasters.clear();
        data.bendHorizontal = data.bendVertical = data.bendCurvature = 0.f;
        data.camera = cam;
        data.view = cam->worldToCameraMatrix();
        data.projection = cam->projectionMatrix();
        data.position = cam->transform()->position();
        Rect px = cam->pixelRect();
        data.pixelX = static_cast<int>(px.x);
        data.pixelY = static_cast<int>(px.y);
        data.pixelWidth = cam->pixelWidth();
        data.pixelHeight = cam->pixelHeight();
        if (bend) {
            data.bendHorizontal = bend->appliedHorizontalOffset();
            data.bendVertical = bend->appliedVerticalSize();
            data.bendCurvature = bend->curvature;
        }
        data.antiAliasing = QualitySettings::antiAliasing();
        const LayerMask mask(cam->cullingMask);
        const auto planes = cam->CalculateFrustumPlanes();
        auto inView = [&](const Bounds& b) {
            // The vertex stage bends the geometry, so the bent box is tested. The flat one could
            // reject objects that the bend brings into view, or keep ones it moves out.
            return Camera::TestPlanesAABB(planes, bend ? bend->BendBounds(b, data.position) : b);
        };

        for (const MeshCandidate& c : meshes_) {
            // Layer mismatches are not counted as culled; the counter covers frustum rejections.
            if (!mask.Contains(c.layer)) continue;
            // Skipped for the colour pass only: the renderer stays in meshes_, where the shadow
            // loop below can still pick it up.
            if (c.renderer->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
            if (!inView(c.bounds)) {
                ++stats_.culledRenderers;
                continue;
            }
            c.renderer->visible_ = true;
            data.meshes.push_back({c.renderer, c.mesh, c.renderer->transform()->localToWorldMatrix(),
                                   Vector3::Distance(c.bounds.center, data.position)});
        }
        // Opaque queues front to back (early depth rejection), transparent
        // ones back to front (correct blending).
        // A stable insertion sort: unlike std::stable_sort it needs no
        // scratch buffer, and a few hundred renderers sort in microseconds.
        const auto before = [](const VisibleMesh& a, const VisibleMesh& b) {
            // Queue comes first, then sortingOrder, and distance settles what is left. For two
            // renderers at 5 and 12 units, an opaque queue draws the 5 first and a transparent one
            // the 12.
            int qa = QueueOf(*a.renderer), qb = QueueOf(*b.renderer);
            if (qa != qb) return qa < qb;
            if (a.renderer->sortingOrder != b.renderer->sortingOrder)
                return a.renderer->sortingOrder < b.renderer->sortingOrder;
            bool transparent = qa >= RenderQueue::Transparent;
            return transparent ? a.distance > b.distance : a.distance < b.distance;
        };
        // Distances 3, 7, 5 in an opaque queue: at the third item 7 moves up one place and 5 goes
        // between. Equal items keep their gathered order because before is strict.
        for (size_t i = 1; i < data.meshes.size(); ++i) {
            if (!before(data.meshes[i], data.meshes[i - 1])) continue;
            // A copy, since shifting overwrites the item's own slot first.
            const VisibleMesh item = data.meshes[i];
            size_t j = i;
            for (; j > 0 && before(item, data.meshes[j - 1]); --j) data.meshes[j] = data.meshes[j - 1];
            data.meshes[j] = item;
        }

        for (TrailRenderer* t : trails_) {
            if (!mask.Contains(t->gameObject()->layer())) continue;
            if (!inView(t->bounds())) {
                ++stats_.culledRenderers;
                continue;
            }
            t->visible_ = true;
            data.trails.push_back(t);
        }
        for (ParticleSystem* ps : systems_) {
            if (!mask.Contains(ps->gameObject()->layer())) continue;
            // Particle systems out of view are left out of culledRenderers, which counts meshes
            // and trails.
            if (!inView(ps->bounds())) continue;
            data.particleSystems.push_back(ps);
            stats_.particles += ps->particleCount();
        }
        for (Light* l : lights_) {
            // The masks need just one layer in common: 0110 and 0100 share a bit, so the light is
            // kept.
            if ((l->cullingMask & cam->cullingMask) != 0) data.lights.push_back(l);
        }

        // Decided per camera from the lights kept for it, so a camera without a shadow-casting
        // light skips the caster search.
        data.shadowsEnabled =
            QualitySettings::shadows() &&
            std::any_of(data.lights.begin(), data.lights.end(),
                        [](const Light* l) { return l->shadows != LightShadows::None; });
        if (data.shadowsEnabled) {
            const float reach = QualitySettings::shadowDistance();
            // Searches all candidates, not the visible list, because an object outside the view
            // can still throw a shadow into it.
            for (const MeshCandidate& c : meshes_) {
                if (!c.renderer->castShadows()) continue;
                // Compares squares to avoid a root: a reach of 80 gives a limit of 6400.
                if (c.bounds.SqrDistance(data.position) > reach * reach) continue;
                data.shadowCasters.push_back({c.renderer, c.mesh,
                                              c.renderer->transform()->localToWorldMatrix(),
                                              Vector3::Distance(c.bounds.center, data.position)});
            }
        }

        // Added per camera, so a renderer seen by two cameras counts twice.
        stats_.visibleRenderers += static_cast<int>(data.meshes.size() + data.trails.size());
        stats_.particleSystems += static_cast<int>(data.particleSystems.size());
        ++stats_.cameras;
        // The lists are refilled for the next camera, so the backend has to finish with them
        // before it returns.
        backend_->RenderCamera(data, stats_);
    }
    backend_->EndFrame();
}

}  // namespace eng

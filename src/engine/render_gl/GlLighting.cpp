// The GL backend's per-camera lighting: the frame uniform block (camera,
// bend, ambient, fog, the sun and the chosen lights) and the sun's shadow
// map.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBendController.h"
#include "engine/render_gl/GlRendererState.h"

namespace eng::gl {

namespace {

// Automatic lights every level with a pixel light budget evaluates per
// pixel at least (the lowest level, budget 0, lights them all per vertex on
// the road's finely split surfaces).
constexpr int kLeastPixelLights = 2;
// How far ahead of the camera lights matter most: the stretch of road
// beyond the chase camera's subject, which fills most of the view.
constexpr float kFocusAhead = 20.f;
// The share of its importance by which a pixel light must beat the
// runner-up to shine fully.
constexpr float kFadeMargin = 0.5f;

// Whether an axis-aligned box reaches into the light's orthographic view
// volume: no corner lies past the same side of it.
bool InLightBox(const Matrix4x4& lightViewProj, const Bounds& b) {
    const Vector3 lo = b.min(), hi = b.max();
    bool below[3] = {true, true, true}, above[3] = {true, true, true};
    for (int k = 0; k < 8; ++k) {
        const Vector3 corner((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        const Vector3 p = lightViewProj.MultiplyPoint3x4(corner);
        const float c[3] = {p.x, p.y, p.z};
        for (int a = 0; a < 3; ++a) {
            below[a] = below[a] && c[a] < -1.f;
            above[a] = above[a] && c[a] > 1.f;
        }
    }
    for (int a = 0; a < 3; ++a) {
        if (below[a] || above[a]) return false;
    }
    return true;
}

float FocusDistance(const CameraRenderData& data) {
    const float far = data.camera ? data.camera->farClipPlane : kFocusAhead;
    return std::max(0.f, std::min(kFocusAhead, 0.5f * far));
}

}  // namespace

// --- lights and the frame block ----------------------------------------------------

void RendererState::SetUpFrameBlock(const CameraRenderData& data, bool sunShadows) {
    FrameBlock& b = block;
    std::memcpy(b.viewProj, (data.projection * data.view).m, sizeof b.viewProj);
    Put4(b.camera, data.position.x, data.position.y, data.position.z, 1.f);
    // The view's forward axis in the world: the view matrix's third row,
    // negated for its z flip.
    const Vector3 forward = (-data.view.GetRow(2).xyz()).normalized();
    Put4(b.cameraForward, forward.x, forward.y, forward.z, 0.f);
    Put4(b.bend, data.bendHorizontal, data.bendVertical, data.bendCurvature, data.position.z);
    const Color ambient = RenderSettings::ambientLight() * RenderSettings::ambientIntensity();
    PutColor(b.ambient, ambient, 1.f);
    float fogMode = 0.f;
    if (RenderSettings::fog()) {
        switch (RenderSettings::fogMode()) {
            case FogMode::Linear: fogMode = 1.f; break;
            case FogMode::Exponential: fogMode = 2.f; break;
            case FogMode::ExponentialSquared: fogMode = 3.f; break;
        }
    }
    PutColor(b.fogColor, RenderSettings::fogColor(), fogMode);
    // Linear fog as one multiply-add per pixel: f = depth * scale + offset,
    // clamped. Without a span (start at or past the end) it is a step at the
    // end, as steep as a float allows.
    const float fogStart = RenderSettings::fogStartDistance(), fogEnd = RenderSettings::fogEndDistance();
    const float span = fogEnd - fogStart;
    const float fogScale = span > 0.f ? -1.f / span : -1e6f;
    const float fogOffset = span > 0.f ? fogEnd / span : fogEnd * 1e6f;
    Put4(b.fogParams, RenderSettings::fogDensity(), fogScale, fogOffset, 0.f);

    // The sun: the scene's declared one when it lights this camera, else the
    // first directional light.
    Light* sun = nullptr;
    if (Light* declared = RenderSettings::sun()) {
        if (declared->type == LightType::Directional &&
            std::find(data.lights.begin(), data.lights.end(), declared) != data.lights.end())
            sun = declared;
    }
    if (!sun) {
        for (Light* l : data.lights) {
            if (l->type == LightType::Directional) {
                sun = l;
                break;
            }
        }
    }
    if (sun && sun->transform()) {
        const Vector3 towards = -sun->transform()->forward();
        Put4(b.sunDir, towards.x, towards.y, towards.z, 1.f);
        const float strength = sun->shadows != LightShadows::None && sunShadows
                                   ? Mathf::Clamp01(sun->shadowStrength)
                                   : 0.f;
        PutColor(b.sunColor, sun->finalColor(), strength);
        Put4(b.shadowParams, 0.f, 0.f, 0.f, sun->shadows == LightShadows::Soft ? 1.f : 0.f);
    } else {
        Put4(b.shadowParams, 0.f, 0.f, 0.f, 0.f);
        Put4(b.sunDir, 0.f, 1.f, 0.f, 0.f);
        Put4(b.sunColor, 0.f, 0.f, 0.f, 0.f);
    }

    // The other lights, most important first: the ones forced per pixel,
    // then by how much they can light of what this camera sees.
    const Vector3 focus = data.position + forward * FocusDistance(data);
    const float farPlane = data.camera ? data.camera->farClipPlane : 1e30f;
    struct Candidate {
        float score;       // order: forced per-pixel lights first
        float importance;  // what the light is worth to this view
        Light* light;
    };
    Candidate chosen[kMaxLights];
    int count = 0;
    float dropped = 0.f;  // the best automatic light that missed the list
    for (Light* l : data.lights) {
        if (l == sun || !l->transform()) continue;
        const Color c = l->finalColor();
        if (!(std::max({c.r, c.g, c.b}) > 0.f)) continue;
        float importance;
        if (l->type == LightType::Directional) {
            importance = 1e6f * l->intensity;
        } else {
            const Vector3 p = l->transform()->position();
            const float range = std::max(l->range, 1e-3f);
            // A reach wholly behind the camera or past the far plane lights
            // nothing this camera draws.
            const float depth = Vector3::Dot(p - data.position, forward);
            if (depth < -range || depth > farPlane + range) continue;
            // Smooth in the distance, so that lights trade places gradually
            // as the camera moves (see the fade below).
            const float u = Vector3::Distance(p, focus) / range;
            importance = l->intensity * range / (1.f + 4.f * u * u);
        }
        if (!std::isfinite(importance)) importance = 0.f;
        const float score = importance + (l->renderMode == LightRenderMode::ForcePixel ? 1e9f : 0.f);
        // Insertion into the fixed-size best list.
        int at = count;
        while (at > 0 && chosen[at - 1].score < score) --at;
        if (at >= kMaxLights) {
            if (l->renderMode == LightRenderMode::Auto) dropped = std::max(dropped, importance);
            continue;
        }
        if (count == kMaxLights && chosen[count - 1].light->renderMode == LightRenderMode::Auto)
            dropped = std::max(dropped, chosen[count - 1].importance);
        const int last = std::min(count, kMaxLights - 1);
        for (int k = last; k > at; --k) chosen[k] = chosen[k - 1];
        chosen[at] = {score, importance, l};
        if (count < kMaxLights) ++count;
    }
    // Pixel lights first, then vertex lights. A level with a pixel light
    // budget lights at least a few lamps per pixel (sharper pools, light on
    // coarse meshes); without one only the lights forced per pixel are.
    const int wanted = QualitySettings::pixelLightCount();
    const int budget = wanted > 0 ? std::max(kLeastPixelLights, wanted) : 0;
    Light* ordered[kMaxLights];
    float fade[kMaxLights];
    int pixel = 0;
    float runnerUp = 0.f;  // the best automatic light that missed the budget
    int automatic = 0;
    for (int i = 0; i < count; ++i) {
        Light* l = chosen[i].light;
        if (l->renderMode == LightRenderMode::ForcePixel) {
            fade[pixel] = 1.f;
            ordered[pixel++] = l;
        } else if (l->renderMode == LightRenderMode::Auto) {
            if (automatic++ < budget) {
                fade[pixel] = chosen[i].importance;
                ordered[pixel++] = l;
            } else if (runnerUp <= 0.f) {
                runnerUp = chosen[i].importance;
            }
        }
    }
    // An automatic pixel light about to lose its place to the runner-up
    // fades out first, and the runner-up fades in as it takes the place:
    // no lamp pool pops on or off as the camera drives past.
    for (int i = 0; i < pixel; ++i) {
        if (ordered[i]->renderMode != LightRenderMode::Auto) continue;
        const float own = fade[i];
        fade[i] = own > 0.f ? Mathf::Clamp01((own - runnerUp) / (kFadeMargin * own)) : 0.f;
    }
    // Vertex lights likewise fade against the best lamp that found no
    // place at all: at the lowest level they are the visible lamp pools.
    int filled = pixel;
    for (int i = 0; i < count; ++i) {
        Light* l = chosen[i].light;
        if (std::find(ordered, ordered + pixel, l) == ordered + pixel) {
            const float own = chosen[i].importance;
            fade[filled] = l->renderMode == LightRenderMode::Auto && dropped > 0.f
                               ? (own > 0.f ? Mathf::Clamp01((own - dropped) / (kFadeMargin * own)) : 0.f)
                               : 1.f;
            ordered[filled++] = l;
        }
    }
    for (int i = 0; i < count; ++i) {
        const Light* l = ordered[i];
        const Transform* t = l->transform();
        const Vector3 p = t->position(), f = t->forward();
        lightPosition[i] = p;
        lightRange[i] = std::max(l->range, 1e-3f);
        lightDirectional[i] = l->type == LightType::Directional;
        lightSpot[i] = l->type == LightType::Spot;
        // Lamps move with the bent world they light.
        const Vector3 bent = WorldBendController::BendPoint(p, data.position, data.bendHorizontal,
                                                            data.bendVertical, data.bendCurvature);
        // Packed for the shader's LightFrom: (position, spot ramp scale),
        // (colour, 1 / range^2), (spot direction, cosine of the cone edge).
        const Color c = l->finalColor() * fade[i];
        if (l->type == LightType::Directional) {
            const Vector3 far = data.position - f * 1e5f;
            Put4(b.lightPos[i], far.x, far.y, far.z, 1.f);
            Put4(b.lightColor[i], c.r, c.g, c.b, 0.f);
            Put4(b.lightSpot[i], f.x, f.y, f.z, -2.f);
        } else {
            const float range = lightRange[i];
            Put4(b.lightColor[i], c.r, c.g, c.b, 1.f / (range * range));
            if (l->type == LightType::Spot) {
                const float halfAngle = Mathf::Clamp(l->spotAngle, 1.f, 179.f) * 0.5f * Mathf::Deg2Rad;
                const float edge = std::cos(halfAngle);
                // Full light from a quarter of the way in from the edge.
                Put4(b.lightPos[i], bent.x, bent.y, bent.z, 1.f / std::max(1e-4f, 0.25f * (1.f - edge)));
                Put4(b.lightSpot[i], f.x, f.y, f.z, edge);
            } else {
                Put4(b.lightPos[i], bent.x, bent.y, bent.z, 1.f);
                Put4(b.lightSpot[i], f.x, f.y, f.z, -2.f);
            }
        }
    }
    Put4(b.lightCounts, static_cast<float>(pixel), static_cast<float>(count), 0.f, 0.f);
    framePixelLights = pixel;
}

void RendererState::UploadFrameBlock() {
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), &block, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo);
}

// --- shadow map ---------------------------------------------------------------------

void RendererState::RenderShadowMap(const CameraRenderData& data, RenderStats& stats) {
    // Direction the sunlight travels (straight down without a sun).
    Vector3 travel(-block.sunDir[0], -block.sunDir[1], -block.sunDir[2]);
    if (block.sunDir[3] < 0.5f || travel.sqrMagnitude() < 1e-8f) travel = Vector3::down();
    travel = travel.normalized();

    // A sphere around the part of the view that gets shadows.
    const Camera* cam = data.camera;
    const float reach = std::max(1.f, std::min(cam ? cam->farClipPlane : 100.f, QualitySettings::shadowDistance()));
    Vector3 forward = Vector3::forward();
    float tanV = std::tan(30.f * Mathf::Deg2Rad), aspect = 16.f / 9.f;
    if (cam) {
        if (cam->transform()) forward = cam->transform()->forward();
        aspect = cam->aspect();
        tanV = std::tan(Mathf::Clamp(cam->fieldOfView, 1.f, 179.f) * 0.5f * Mathf::Deg2Rad);
    }
    float halfDiagonal = reach * tanV * std::sqrt(aspect * aspect + 1.f);
    if (cam && cam->orthographic) halfDiagonal = std::fabs(cam->orthographicSize) * std::sqrt(aspect * aspect + 1.f);
    float along = std::min(reach, (reach * reach + halfDiagonal * halfDiagonal) / (2.f * reach));
    float radius = std::sqrt((reach - along) * (reach - along) + halfDiagonal * halfDiagonal);
    radius = std::max(radius, along);
    // The bend moves far geometry sideways and down; keep it inside.
    radius += (std::fabs(data.bendHorizontal) + std::fabs(data.bendVertical)) * std::fabs(data.bendCurvature) * reach * reach;
    const Vector3 centre = data.position + forward * along;

    const int size = shadowMap.size;
    const Vector3 up = std::fabs(travel.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const Matrix4x4 view = Matrix4x4::LookAt(Vector3::zero(), travel, up);
    Vector3 c = view.MultiplyPoint3x4(centre);
    // Whole texels: the map does not crawl as the camera moves.
    const float texel = 2.f * radius / static_cast<float>(size);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float casterMargin = 150.f;  // casters between the sun and the view
    const float nearPlane = -c.z - radius - casterMargin, farPlane = -c.z + radius;
    const Matrix4x4 proj = Matrix4x4::Ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, nearPlane, farPlane);
    const Matrix4x4 lightViewProj = proj * view;
    const Matrix4x4 bias = Matrix4x4::Translate(Vector3(0.5f, 0.5f, 0.5f)) * Matrix4x4::Scale(Vector3(0.5f, 0.5f, 0.5f));
    std::memcpy(block.lightViewProj, lightViewProj.m, sizeof block.lightViewProj);
    std::memcpy(block.shadowMatrix, (bias * lightViewProj).m, sizeof block.shadowMatrix);
    Put4(block.shadowParams, block.sunColor[3] > 0.f ? 1.f : 0.f, 1.f / static_cast<float>(size),
         texel / (farPlane - nearPlane), block.shadowParams[3]);
    block.lightCounts[2] = 1.5f * texel;
    UploadFrameBlock();

    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.fbo);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    state.DepthWrite(true);
    state.DepthTest(true);
    state.Blend(0);
    state.Cull(false);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.f, 4.f);
    state.UseProgram(shadowProgram);

    // The casters whose bounds reach into the map's box: the others cannot
    // cast into anything the view shows. Bounds grow by what the bend may
    // move them. Then one instanced draw per sub-mesh for all its casters.
    shadowItems.clear();
    drawData.clear();
    const float bendReach = std::fabs(data.bendCurvature);
    uint32_t order = 0;
    for (const VisibleMesh& vm : data.shadowCasters) {
        ++order;
        if (!vm.mesh) continue;
        Bounds bounds = vm.renderer ? vm.renderer->bounds() : Renderer::TransformBounds(vm.mesh->bounds(), vm.localToWorld);
        const float d = std::max(0.f, bounds.max().z - data.position.z);
        const float shift = bendReach * d * d;
        bounds.Expand(Vector3(2.f * std::fabs(data.bendHorizontal) * shift, 2.f * std::fabs(data.bendVertical) * shift, 0.f));
        if (!InLightBox(lightViewProj, bounds)) continue;
        const int uploadsBefore = meshes.uploads();
        const GpuMesh* gpu = meshes.Get(vm, frame);
        if (meshes.uploads() != uploadsBefore) state.vao = 0;  // the upload unbound ours
        if (!gpu) continue;
        const uint32_t drawIndex = static_cast<uint32_t>(drawData.size() / kInstanceFloats);
        drawData.insert(drawData.end(), vm.localToWorld.m, vm.localToWorld.m + 16);
        drawData.resize(drawData.size() + (kInstanceFloats - 16), 0.f);
        const int subMeshes = vm.mesh->subMeshCount();
        const int slots = vm.renderer ? vm.renderer->materialCount() : 0;
        const int draws = std::max(subMeshes, slots);
        for (int i = 0; i < draws; ++i) {
            const SubMesh sm = vm.mesh->GetSubMesh(std::min(i, subMeshes - 1));
            const size_t tris = sm.indexCount / 3;
            if (tris == 0) continue;
            stats.triangles += static_cast<int64_t>(tris);
            shadowItems.push_back({gpu, sm.indexStart, sm.indexCount, drawIndex, order});
        }
    }
    std::sort(shadowItems.begin(), shadowItems.end(), [](const ShadowItem& a, const ShadowItem& b) {
        if (a.gpu->vao != b.gpu->vao) return a.gpu->vao < b.gpu->vao;
        if (a.firstIndex != b.firstIndex) return a.firstIndex < b.firstIndex;
        if (a.indexCount != b.indexCount) return a.indexCount < b.indexCount;
        return a.order < b.order;
    });
    instanceData.clear();
    for (const ShadowItem& it : shadowItems) {
        const float* placement = drawData.data() + static_cast<size_t>(it.drawIndex) * kInstanceFloats;
        instanceData.insert(instanceData.end(), placement, placement + kInstanceFloats);
    }
    UploadInstances();
    for (size_t i = 0; i < shadowItems.size();) {
        const ShadowItem& head = shadowItems[i];
        size_t j = i + 1;
        // As in the visible pass, a renderer's own repeated sub-mesh (an
        // extra material slot) stays a draw of its own.
        while (j < shadowItems.size() && shadowItems[j].gpu->vao == head.gpu->vao && shadowItems[j].firstIndex == head.firstIndex &&
               shadowItems[j].indexCount == head.indexCount && shadowItems[j].order != shadowItems[j - 1].order)
            ++j;
        state.BindVertexArray(head.gpu->vao);
        PointInstances(i);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(head.indexCount), head.gpu->indexType,
                                reinterpret_cast<const void*>(static_cast<uintptr_t>(head.firstIndex) * head.gpu->indexSize),
                                static_cast<GLsizei>(j - i));
        ++stats.drawCalls;
        ++stats.shadowCasterDrawCalls;
        i = j;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace eng::gl

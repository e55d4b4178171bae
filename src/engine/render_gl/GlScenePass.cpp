// The GL backend's mesh passes: per-camera lighting set-up, the sun's shadow
// map and the lit mesh draws.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldBendController.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/platform/Log.h"
#include "engine/render_gl/GlRendererState.h"

namespace eng::gl {

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

void Put4(float* out, float a, float b, float c, float d) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}

void PutColor(float* out, const Color& c, float w) { Put4(out, c.r, c.g, c.b, w); }

const Material& DefaultMaterial() {
    static const Material material;
    return material;
}

// Model matrix, normal matrix and flags for one visible mesh (the first 32
// of its kDrawFloats; the light indices follow).
void FillDrawData(const VisibleMesh& vm, float* out, bool& mirrored) {
    const Matrix4x4& m = vm.localToWorld;
    std::memcpy(out, m.m, sizeof(float) * 16);
    // Normals transform by the cofactor matrix (the inverse transpose up to
    // scale); its columns are cross products of the model's axes. A mirror
    // flips it, which the sign undoes.
    const Vector3 a(m.m[0], m.m[1], m.m[2]), b(m.m[4], m.m[5], m.m[6]), c(m.m[8], m.m[9], m.m[10]);
    const float det = Vector3::Dot(a, Vector3::Cross(b, c));
    const float sign = det < 0.f ? -1.f : 1.f;
    const Vector3 n0 = Vector3::Cross(b, c) * sign, n1 = Vector3::Cross(c, a) * sign,
                  n2 = Vector3::Cross(a, b) * sign;
    Put4(out + 16, n0.x, n0.y, n0.z, 0.f);
    Put4(out + 20, n1.x, n1.y, n1.z, 0.f);
    Put4(out + 24, n2.x, n2.y, n2.z, 0.f);
    const bool receive = vm.renderer ? vm.renderer->receiveShadows : true;
    Put4(out + 28, receive ? 1.f : 0.f, 0.f, 0.f, 0.f);
    mirrored = det < 0.f;
}

}  // namespace

// --- state cache -------------------------------------------------------------------

void StateCache::Blend(int mode) {
    if (blend == mode) return;
    if (mode == 0) {
        glDisable(GL_BLEND);
    } else {
        if (blend <= 0) glEnable(GL_BLEND);
        // Destination alpha stays as it is (opaque): the frame is never
        // see-through for screenshots or a compositor, and no write mask is
        // needed (a partial mask costs a read of every pixel in software).
        if (mode == 2) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    }
    blend = mode;
}

void StateCache::DepthWrite(bool on) {
    if (depthWrite == static_cast<int>(on)) return;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    depthWrite = on;
}

void StateCache::DepthTest(bool on) {
    if (depthTest == static_cast<int>(on)) return;
    if (on) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    depthTest = on;
}

void StateCache::Cull(bool on) {
    if (cull == static_cast<int>(on)) return;
    if (on) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    cull = on;
}

void StateCache::FrontFaceCw(bool cw) {
    if (frontFaceCw == static_cast<int>(cw)) return;
    glFrontFace(cw ? GL_CW : GL_CCW);
    frontFaceCw = cw;
}

void StateCache::UseProgram(GLuint p) {
    if (program == p) return;
    glUseProgram(p);
    program = p;
}

void StateCache::BindVertexArray(GLuint v) {
    if (vao == v) return;
    glBindVertexArray(v);
    vao = v;
}

// --- materials --------------------------------------------------------------------

MaterialState ResolveMaterial(const Material* material) {
    const Material& m = material ? *material : DefaultMaterial();
    MaterialState s;
    PutColor(s.uniforms, m.color, m.color.a);
    const bool emissionOn = !m.HasProperty("_Boolean") || m.GetInt("_Boolean") != 0;
    const Color e = emissionOn ? m.emissionColor : Color::black();
    PutColor(s.uniforms + 4, e, 0.f);
    // Matte unless the material asks for a smoothness: the highlight is a
    // real cost per pixel on a software rasteriser.
    float smoothness = 0.f;
    if (m.HasProperty("_Glossiness")) smoothness = m.GetFloat("_Glossiness");
    else if (m.HasProperty("_Smoothness")) smoothness = m.GetFloat("_Smoothness");
    if (!std::isfinite(smoothness)) smoothness = 0.f;
    const int mode = m.GetInt("_Mode");
    const bool unlit = Contains(m.shaderName, "Unlit");
    float cutoff = -1.f;
    if (mode == 1) cutoff = m.HasProperty("_Cutoff") ? m.GetFloat("_Cutoff") : 0.5f;
    s.unlit = unlit;
    s.alphaTest = cutoff >= 0.f;
    if (Contains(m.shaderName, "Additive")) s.blend = 2;
    else if (m.renderQueue >= RenderQueue::Transparent || mode >= 2 || Contains(m.shaderName, "Transparent"))
        s.blend = 1;
    // w: the alpha an opaque surface writes at least (1), so the frame
    // stays opaque whatever the material's alpha.
    s.specular = smoothness > 0.01f;
    Put4(s.uniforms + 8, Mathf::Clamp01(smoothness), unlit ? 1.f : 0.f,
         cutoff, s.blend == 0 ? 1.f : 0.f);
    s.twoSided = m.HasProperty("_Cull") && m.GetInt("_Cull") == 0;
    return s;
}

// --- shader variants -------------------------------------------------------------

const LitProgram* RendererState::Lit(const LitVariant& variant) {
    const uint32_t key = variant.Key();
    auto it = litPrograms.find(key);
    if (it != litPrograms.end()) return &it->second;
    LitProgram p;
    std::string error;
    p.program = BuildLitProgram(variant, gles, error);
    if (p.program) {
        p.draw = glGetUniformLocation(p.program, "uDraw");
        p.material = glGetUniformLocation(p.program, "uMaterial");
        const GLint shadowMapUnit = glGetUniformLocation(p.program, "uShadowMap");
        glUseProgram(p.program);
        if (shadowMapUnit >= 0) glUniform1i(shadowMapUnit, 1);
        glUseProgram(state.program);
    } else {
        Debug::LogError("OpenGL renderer: the mesh shader (" + variant.Describe() + ") does not build: " + error);
    }
    return &litPrograms.emplace(key, p).first->second;
}

const EffectsProgram* RendererState::Effects(int fogMode) {
    EffectsProgram& p = effectsPrograms[std::clamp(fogMode, 0, 3)];
    if (!p.tried) {
        p.tried = true;
        std::string error;
        p.program = BuildEffectsProgram(fogMode, gles, error);
        if (p.program) p.params = glGetUniformLocation(p.program, "uEffect");
        else Debug::LogError("OpenGL renderer: the effects shader does not build: " + error);
    }
    return p.program ? &p : nullptr;
}

void RendererState::ReleasePrograms() {
    for (auto& [key, p] : litPrograms) {
        if (p.program) glDeleteProgram(p.program);
    }
    litPrograms.clear();
    for (EffectsProgram& p : effectsPrograms) {
        if (p.program) glDeleteProgram(p.program);
        p = EffectsProgram{};
    }
}

LitVariant RendererState::FrameVariant(bool sunShadows) const {
    LitVariant v;
    v.shadows = sunShadows;
    v.pixelLights = 0;  // per draw: the ones that reach it
    v.vertexLights = block.lightCounts[1] > block.lightCounts[0];
    v.fogMode = static_cast<int>(block.fogColor[3]);
    return v;
}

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
    Put4(b.fogParams, RenderSettings::fogDensity(), RenderSettings::fogStartDistance(),
         RenderSettings::fogEndDistance(), 0.f);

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
    // then by how strongly they can reach the camera's surroundings.
    struct Candidate {
        float score;
        Light* light;
    };
    Candidate chosen[kMaxLights];
    int count = 0;
    for (Light* l : data.lights) {
        if (l == sun || !l->transform()) continue;
        float score;
        if (l->type == LightType::Directional) {
            score = 1e6f * l->intensity;
        } else {
            const float d = Vector3::Distance(l->transform()->position(), data.position);
            const float range = std::max(l->range, 1e-3f);
            score = l->intensity * range / std::max(1.f, d - range + 1.f);
        }
        if (l->renderMode == LightRenderMode::ForcePixel) score += 1e9f;
        if (!std::isfinite(score)) score = 0.f;
        // Insertion into the fixed-size best list.
        int at = count;
        while (at > 0 && chosen[at - 1].score < score) --at;
        if (at >= kMaxLights) continue;
        const int last = std::min(count, kMaxLights - 1);
        for (int k = last; k > at; --k) chosen[k] = chosen[k - 1];
        chosen[at] = {score, l};
        if (count < kMaxLights) ++count;
    }
    // Pixel lights first, then vertex lights.
    const int budget = std::max(0, QualitySettings::pixelLightCount());
    Light* ordered[kMaxLights];
    int pixel = 0;
    for (int i = 0; i < count; ++i) {
        Light* l = chosen[i].light;
        const bool perPixel = l->renderMode == LightRenderMode::ForcePixel ||
                              (l->renderMode == LightRenderMode::Auto && pixel < budget);
        if (perPixel) ordered[pixel++] = l;
    }
    int filled = pixel;
    for (int i = 0; i < count; ++i) {
        Light* l = chosen[i].light;
        if (std::find(ordered, ordered + pixel, l) == ordered + pixel) ordered[filled++] = l;
    }
    for (int i = 0; i < count; ++i) {
        const Light* l = ordered[i];
        const Transform* t = l->transform();
        const Vector3 p = t->position(), f = t->forward();
        lightPosition[i] = p;
        lightRange[i] = std::max(l->range, 1e-3f);
        lightDirectional[i] = l->type == LightType::Directional;
        // Lamps move with the bent world they light.
        const Vector3 bent = WorldBendController::BendPoint(p, data.position, data.bendHorizontal,
                                                            data.bendVertical, data.bendCurvature);
        // Packed for the shader's LightFrom: (position, spot ramp scale),
        // (colour, 1 / range^2), (spot direction, cosine of the cone edge).
        const Color c = l->finalColor();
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

    for (const VisibleMesh& vm : data.shadowCasters) {
        if (!vm.mesh) continue;
        const GpuMesh* gpu = meshes.Get(vm, frame);
        if (!gpu) continue;
        state.vao = 0;  // an upload may have bound another
        state.BindVertexArray(gpu->vao);
        glUniform4fv(shadowDraw, 4, vm.localToWorld.m);
        const int subMeshes = vm.mesh->subMeshCount();
        const int slots = vm.renderer ? vm.renderer->materialCount() : 0;
        const int draws = std::max(subMeshes, slots);
        for (int i = 0; i < draws; ++i) {
            const SubMesh sm = vm.mesh->GetSubMesh(std::min(i, subMeshes - 1));
            const size_t tris = sm.indexCount / 3;
            if (tris == 0) continue;
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), gpu->indexType,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(sm.indexStart) * gpu->indexSize));
            ++stats.drawCalls;
            ++stats.shadowCasterDrawCalls;
            stats.triangles += static_cast<int64_t>(tris);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// --- visible meshes -------------------------------------------------------------------

void RendererState::PrepareMeshes(const CameraRenderData& data, const LitVariant& frameVariant,
                                  RenderStats& stats) {
    items.clear();
    drawData.clear();
    uint32_t order = 0;
    for (const VisibleMesh& vm : data.meshes) {
        ++order;
        if (!vm.mesh) continue;
        const GpuMesh* gpu = meshes.Get(vm, frame);
        if (!gpu) continue;
        const uint32_t drawIndex = static_cast<uint32_t>(drawData.size() / kDrawFloats);
        drawData.resize(drawData.size() + kDrawFloats);
        float* draw = drawData.data() + static_cast<size_t>(drawIndex) * kDrawFloats;
        bool mirrored = false;
        FillDrawData(vm, draw, mirrored);
        // Of the frame's pixel lights, the ones whose reach touches this
        // object; the rest cost it nothing per pixel.
        int reaching = 0;
        if (framePixelLights > 0) {
            const Bounds bounds = vm.renderer ? vm.renderer->bounds()
                                              : Renderer::TransformBounds(vm.mesh->bounds(), vm.localToWorld);
            for (int l = 0; l < framePixelLights && reaching < kMaxDrawLights; ++l) {
                if (!lightDirectional[l] && bounds.SqrDistance(lightPosition[l]) >= lightRange[l] * lightRange[l])
                    continue;
                float* out = draw + 32 + 12 * reaching++;
                std::memcpy(out, block.lightPos[l], sizeof(float) * 4);
                std::memcpy(out + 4, block.lightColor[l], sizeof(float) * 4);
                std::memcpy(out + 8, block.lightSpot[l], sizeof(float) * 4);
            }
        }
        // Coarse distance bands keep opaque draws roughly front to back
        // (cheap depth rejection) while grouping materials inside a band.
        const int bucket = static_cast<int>(std::floor(std::log2(1.f + std::max(0.f, vm.distance)) * 2.f));

        static const std::vector<std::shared_ptr<Material>> kNoSlots;
        const auto& slots = vm.renderer ? vm.renderer->sharedMaterials() : kNoSlots;
        const int subMeshes = vm.mesh->subMeshCount();
        const int slotCount = static_cast<int>(slots.size());
        const int draws = std::max(subMeshes, slotCount);
        for (int i = 0; i < draws; ++i) {
            const SubMesh sm = vm.mesh->GetSubMesh(std::min(i, subMeshes - 1));
            const size_t tris = sm.indexCount / 3;
            if (tris == 0) continue;
            ++stats.drawCalls;
            stats.triangles += static_cast<int64_t>(tris);
            // Sub-meshes past the last slot keep using the last material.
            const Material* material =
                slotCount > 0 ? slots[static_cast<size_t>(std::min(i, slotCount - 1))].get() : nullptr;
            DrawItem item;
            item.gpu = gpu;
            item.material = material;
            item.mat = ResolveMaterial(material);
            item.drawIndex = drawIndex;
            item.firstIndex = sm.indexStart;
            item.indexCount = sm.indexCount;
            item.queue = material ? material->renderQueue : RenderQueue::Geometry;
            item.sortingOrder = vm.renderer ? vm.renderer->sortingOrder : 0;
            item.distanceBucket = item.mat.blend ? 0 : bucket;
            item.order = order;
            item.sub = static_cast<uint32_t>(i);
            LitVariant variant = frameVariant;
            variant.pixelLights = item.mat.unlit ? 0 : reaching;
            variant.unlit = item.mat.unlit;
            variant.alphaTest = item.mat.alphaTest;
            variant.specular = item.mat.specular;
            item.programKey = variant.Key();
            item.program = Lit(variant);
            item.mirrored = mirrored;
            items.push_back(item);
        }
    }
    // An upload leaves no vertex array bound.
    state.vao = 0;
    glBindVertexArray(0);

    // Opaque draws by queue, order, distance band and material; blended
    // ones after them in the module's order (back to front).
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool ab = a.mat.blend != 0, bb = b.mat.blend != 0;
        if (ab != bb) return bb;
        if (!ab) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.distanceBucket != b.distanceBucket) return a.distanceBucket < b.distanceBucket;
            if (a.programKey != b.programKey) return a.programKey < b.programKey;
            if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        }
        if (a.order != b.order) return a.order < b.order;
        return a.sub < b.sub;
    });
    firstBlended = items.size();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].mat.blend != 0) {
            firstBlended = i;
            break;
        }
    }
}

void RendererState::DrawMeshItems(bool blended, bool sunShadows) {
    const size_t begin = blended ? firstBlended : 0;
    const size_t end = blended ? items.size() : firstBlended;
    if (begin >= end) return;
    if (sunShadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap.texture);
        glActiveTexture(GL_TEXTURE0);
    }
    state.DepthTest(true);
    const LitProgram* program = nullptr;
    const Material* lastMaterial = nullptr;
    uint32_t lastDraw = UINT32_MAX;
    for (size_t i = begin; i < end; ++i) {
        const DrawItem& it = items[i];
        if (!it.program || !it.program->program) continue;
        if (it.program != program) {
            // Uniforms belong to the program: set them again after a switch.
            program = it.program;
            state.UseProgram(program->program);
            lastDraw = UINT32_MAX;
            glUniform4fv(program->material, 3, it.mat.uniforms);
            lastMaterial = it.material;
        } else if (it.material != lastMaterial) {
            glUniform4fv(program->material, 3, it.mat.uniforms);
            lastMaterial = it.material;
        }
        state.Blend(it.mat.blend);
        state.DepthWrite(it.mat.blend == 0);
        state.Cull(!it.mat.twoSided);
        // Mesh front faces wind clockwise on screen (the view's z flip
        // changes depth, not where x and y land); a mirroring transform
        // turns them around.
        state.FrontFaceCw(!it.mirrored);
        if (it.drawIndex != lastDraw) {
            glUniform4fv(program->draw, 32, drawData.data() + static_cast<size_t>(it.drawIndex) * kDrawFloats);
            lastDraw = it.drawIndex;
        }
        state.BindVertexArray(it.gpu->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(it.indexCount), it.gpu->indexType,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(it.firstIndex) * it.gpu->indexSize));
    }
    state.FrontFaceCw(false);
}

}  // namespace eng::gl

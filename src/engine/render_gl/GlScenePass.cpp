// The GL backend's mesh pass: GL state caching, materials, shader variants
// and the lit mesh draws.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/platform/Log.h"
#include "engine/render_gl/GlRendererState.h"

namespace eng::gl {

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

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
        // object, spot lights first (the shader spares the point lights
        // their cone); the rest cost it nothing per pixel.
        int reaching = 0, spots = 0;
        if (framePixelLights > 0) {
            const Bounds bounds = vm.renderer ? vm.renderer->bounds()
                                              : Renderer::TransformBounds(vm.mesh->bounds(), vm.localToWorld);
            for (const bool spotPass : {true, false}) {
                for (int l = 0; l < framePixelLights && reaching < kMaxDrawLights; ++l) {
                    if (lightSpot[l] != spotPass) continue;
                    if (!lightDirectional[l] && bounds.SqrDistance(lightPosition[l]) >= lightRange[l] * lightRange[l])
                        continue;
                    float* out = draw + 32 + 12 * reaching++;
                    std::memcpy(out, block.lightPos[l], sizeof(float) * 4);
                    std::memcpy(out + 4, block.lightColor[l], sizeof(float) * 4);
                    std::memcpy(out + 8, block.lightSpot[l], sizeof(float) * 4);
                    if (spotPass) ++spots;
                }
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
            stats.triangles += static_cast<int64_t>(tris);
            // Sub-meshes past the last slot keep using the last material.
            const Material* material =
                slotCount > 0 ? slots[static_cast<size_t>(std::min(i, slotCount - 1))].get() : nullptr;
            DrawItem item;
            item.gpu = gpu;
            item.material = material;
            item.mat = ResolveMaterial(material);
            item.drawIndex = drawIndex;
            item.drawVectors = static_cast<GLsizei>(8 + 3 * reaching);
            item.firstIndex = sm.indexStart;
            item.indexCount = sm.indexCount;
            item.queue = material ? material->renderQueue : RenderQueue::Geometry;
            item.sortingOrder = vm.renderer ? vm.renderer->sortingOrder : 0;
            item.distanceBucket = item.mat.blend ? 0 : bucket;
            item.order = order;
            item.sub = static_cast<uint32_t>(i);
            LitVariant variant = frameVariant;
            variant.pixelLights = item.mat.unlit ? 0 : reaching;
            variant.pixelSpots = item.mat.unlit ? 0 : spots;
            variant.vertexSun = !item.mat.unlit && !item.mat.twoSided;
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

    // Blended draws go after the opaque ones in the module's order (back to
    // front), one by one. Opaque ones are first brought together by sub-mesh
    // and draw state, so that repeated parts (wheels, lenses, the same car
    // twice) land next to each other and draw as one instanced batch.
    auto sameState = [this](const DrawItem& a, const DrawItem& b) {
        if (a.program != b.program || a.gpu->vao != b.gpu->vao || a.firstIndex != b.firstIndex ||
            a.indexCount != b.indexCount || a.mirrored != b.mirrored || a.drawVectors != b.drawVectors ||
            a.mat.twoSided != b.mat.twoSided || a.mat.blend != b.mat.blend)
            return false;
        if (std::memcmp(a.mat.uniforms, b.mat.uniforms, sizeof a.mat.uniforms) != 0) return false;
        // Flags and lights: everything of the per-draw data past the
        // placement, which travels per instance.
        const float* da = drawData.data() + static_cast<size_t>(a.drawIndex) * kDrawFloats + 28;
        const float* db = drawData.data() + static_cast<size_t>(b.drawIndex) * kDrawFloats + 28;
        return std::memcmp(da, db, sizeof(float) * (4 * static_cast<size_t>(a.drawVectors) - 28)) == 0;
    };
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool ab = a.mat.blend != 0, bb = b.mat.blend != 0;
        if (ab != bb) return bb;
        if (!ab) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.programKey != b.programKey) return a.programKey < b.programKey;
            if (a.gpu->vao != b.gpu->vao) return a.gpu->vao < b.gpu->vao;
            if (a.firstIndex != b.firstIndex) return a.firstIndex < b.firstIndex;
            if (a.indexCount != b.indexCount) return a.indexCount < b.indexCount;
            const int byValues = std::memcmp(a.mat.uniforms, b.mat.uniforms, sizeof a.mat.uniforms);
            if (byValues != 0) return byValues < 0;
            if (a.distanceBucket != b.distanceBucket) return a.distanceBucket < b.distanceBucket;
        }
        if (a.order != b.order) return a.order < b.order;
        return a.sub < b.sub;
    });
    batches.clear();
    for (uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        if (!batches.empty() && it.mat.blend == 0) {
            DrawBatch& last = batches.back();
            const DrawItem& head = items[last.begin];
            // A renderer drawing one sub-mesh twice (more slots than
            // sub-meshes) keeps its draws apart: their order decides which
            // material shows.
            if (head.mat.blend == 0 && items[i - 1].order != it.order && sameState(head, it)) {
                last.end = i + 1;
                last.minBucket = std::min(last.minBucket, it.distanceBucket);
                continue;
            }
        }
        batches.push_back({i, i + 1, 0, it.distanceBucket});
    }
    // Opaque batches roughly front to back by their nearest member (cheap
    // depth rejection), materials grouped inside a distance band.
    std::stable_sort(batches.begin(), batches.end(), [this](const DrawBatch& x, const DrawBatch& y) {
        const DrawItem& a = items[x.begin];
        const DrawItem& b = items[y.begin];
        const bool ab = a.mat.blend != 0, bb = b.mat.blend != 0;
        if (ab != bb) return bb;
        if (ab) return false;  // already in the module's order
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (x.minBucket != y.minBucket) return x.minBucket < y.minBucket;
        if (a.programKey != b.programKey) return a.programKey < b.programKey;
        return std::less<const Material*>()(a.material, b.material);
    });
    firstBlended = batches.size();
    instanceData.clear();
    for (size_t k = 0; k < batches.size(); ++k) {
        DrawBatch& b = batches[k];
        if (firstBlended == batches.size() && items[b.begin].mat.blend != 0) firstBlended = k;
        b.firstInstance = static_cast<uint32_t>(instanceData.size() / kInstanceFloats);
        for (uint32_t i = b.begin; i < b.end; ++i) {
            const float* placement = drawData.data() + static_cast<size_t>(items[i].drawIndex) * kDrawFloats;
            instanceData.insert(instanceData.end(), placement, placement + kInstanceFloats);
        }
    }
    stats.drawCalls += static_cast<int>(batches.size());
    UploadInstances();
}

void RendererState::UploadInstances() {
    if (!instanceVbo) glGenBuffers(1, &instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t bytes = std::max<size_t>(1, instanceData.size()) * sizeof(float);
    if (bytes > instanceVboBytes) instanceVboBytes = bytes + bytes / 2;
    // Orphaned, like the effects buffer: no wait for the draws before.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceVboBytes), nullptr, GL_STREAM_DRAW);
    if (!instanceData.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                        instanceData.data());
}

void PointInstances(size_t first) {
    constexpr GLsizei stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    const size_t base = first * kInstanceFloats * sizeof(float);
    for (GLuint c = 0; c < 7; ++c) {
        const GLuint location = 4 + c;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, c < 4 ? 4 : 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + c * 4 * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    }
}

void RendererState::DrawMeshItems(bool blended, bool sunShadows) {
    const size_t begin = blended ? firstBlended : 0;
    const size_t end = blended ? batches.size() : firstBlended;
    if (begin >= end) return;
    if (sunShadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap.texture);
        glActiveTexture(GL_TEXTURE0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    state.DepthTest(true);
    const LitProgram* program = nullptr;
    const Material* lastMaterial = nullptr;
    uint32_t lastDraw = UINT32_MAX;
    for (size_t k = begin; k < end; ++k) {
        const DrawBatch& batch = batches[k];
        const DrawItem& it = items[batch.begin];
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
            // Only the lights this draw has: the shader reads no more.
            glUniform4fv(program->draw, it.drawVectors, drawData.data() + static_cast<size_t>(it.drawIndex) * kDrawFloats);
            lastDraw = it.drawIndex;
        }
        state.BindVertexArray(it.gpu->vao);
        PointInstances(batch.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(it.indexCount), it.gpu->indexType,
                                reinterpret_cast<const void*>(static_cast<uintptr_t>(it.firstIndex) * it.gpu->indexSize),
                                static_cast<GLsizei>(batch.end - batch.begin));
    }
    state.FrontFaceCw(false);
}

}  // namespace eng::gl

// The GL backend's sky, trail and particle passes.
#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render_gl/GlRendererState.h"

namespace eng::gl {

namespace {

// Clamps to 0..1 and rounds to 0..255, so 0.5 becomes 128. The negated test sends NaN to 0 before
// it can reach lround.
uint8_t Byte(float v) {
    if (!(v > 0.f)) return 0;
    if (v >= 1.f) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.f));
}

EffectVertex MakeVertex(const Vector3& p, float u, float v, const Color& c) {
    return {p.x, p.y, p.z, u, v, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// Flames, sparks and nitro are coloured light; smoke and dust are grey.
bool AddsLight(const Color& c) {
    // Saturation tells the two apart: a grey has equal channels and saturation 0, while an orange
    // of (1, 0.5, 0) has saturation 1.
    float h = 0.f, s = 0.f, v = 0.f;
    Color::RGBToHSV(c, h, s, v);
    return s >= 0.35f;
}

// Rises from 0 at a to 1 at b with a flat slope at both ends. The two must differ, as their
// distance is the divisor.
float SmoothStep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

}  // namespace

void RendererState::DrawSky(const CameraRenderData& data) {
    const Camera* cam = data.camera;
    const Color top = cam ? cam->backgroundColor : Color(0.2f, 0.3f, 0.45f);
    // Towards the horizon the sky pales into haze lit by the ambient light
    // (bright by day, a faint glow at night), or into the fog, so that
    // fogged geometry meets the sky without a seam.
    const Color ambient = RenderSettings::ambientLight() * RenderSettings::ambientIntensity();
    // A sky channel of 0.2 under ambient 0.4 gives 0.27 + 0.2 + 0.03 = 0.5.
    const auto haze = [](float sky, float amb) { return std::min(1.f, sky * 1.35f + amb * 0.5f + 0.03f); };
    Color horizon(haze(top.r, ambient.r), haze(top.g, ambient.g), haze(top.b, ambient.b));
    if (RenderSettings::fog()) horizon = RenderSettings::fogColor();
    const Color ground = horizon * 0.55f;

    state.UseProgram(skyProgram);
    const Matrix4x4 inv = (data.projection * data.view).inverse();
    glUniformMatrix4fv(skyInvViewProj, 1, GL_FALSE, inv.m);
    glUniform4f(skyTop, top.r, top.g, top.b, 1.f);
    glUniform4f(skyHorizon, horizon.r, horizon.g, horizon.b, 1.f);
    glUniform4f(skyGround, ground.r, ground.g, ground.b, 1.f);
    state.Blend(0);
    state.DepthTest(true);
    state.DepthWrite(false);
    state.Cull(false);
    // GL_LEQUAL also passes fragments whose depth equals the stored one, which GL_LESS rejects. It
    // is set directly on GL, not through the state object, so it is put back right after the draw.
    glDepthFunc(GL_LEQUAL);
    state.BindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 16 * 16 * 6);  // the sky grid, see GlShaders.cpp
    glDepthFunc(GL_LESS);
}

// Builds camera-facing geometry for trails, then particle systems, into one CPU array, with an
// EffectDraw recording each one's vertex range. Everything is then uploaded once and drawn in the
// order it was built.
void RendererState::DrawEffects(const CameraRenderData& data, RenderStats& stats) {
    effectVertices.clear();
    effectDraws.clear();
    // The camera's right and up axes in the world: rows of the view matrix.
    const Vector3 right = data.view.GetRow(0).xyz().normalized();
    const Vector3 up = data.view.GetRow(1).xyz().normalized();

    for (const TrailRenderer* trail : data.trails) {
        const size_t tris = trail->triangleCount();
        // Fewer than two points make no triangles; skipping them here also keeps the division by n
        // - 1 below away from zero.
        if (tris == 0) continue;
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(tris);
        const Material* material = trail->sharedMaterial().get();
        const MaterialState mat = ResolveMaterial(material);
        const Color tint = material ? material->color : Color::white();
        const int n = trail->positionCount();
        const float life = trail->time > 0.f ? trail->time : 1.f;
        EffectDraw draw;
        draw.mode = GL_TRIANGLE_STRIP;
        draw.first = static_cast<GLint>(effectVertices.size());
        // Each point gives a left and a right vertex. A strip of 2n vertices makes 2n - 2
        // triangles, matching triangleCount(): 3 points give 6 vertices and 4 triangles.
        draw.count = static_cast<GLsizei>(2 * n);
        draw.ribbon = true;
        draw.blend = mat.blend == 2 ? 2 : 1;
        for (int i = 0; i < n; ++i) {
            const Vector3 p = trail->GetPosition(i);
            // The direction at a point runs from its previous to its next neighbour; at the two
            // ends the clamped index makes the point itself stand in for the missing one.
            const Vector3 tangent = trail->GetPosition(std::min(i + 1, n - 1)) - trail->GetPosition(std::max(i - 1, 0));
            // Perpendicular to both the trail and the line of sight, so the ribbon turns its flat
            // side to the camera.
            Vector3 side = Vector3::Cross(tangent, data.position - p).normalized();
            // The cross product vanishes where the trail points straight at the camera or the
            // neighbours coincide; the camera's right axis then keeps the ribbon's width.
            if (side.sqrMagnitude() == 0.f) side = right;
            // A point aged 2 s on a 5 s trail gets t = 0.4. The clamp covers a time shortened
            // since the points were last aged.
            const float t = std::clamp(trail->GetAge(i) / life, 0.f, 1.f);
            const float half = 0.5f * std::max(0.f, trail->WidthAt(t));
            const Color c = trail->ColorAt(t) * tint;
            // Runs by index from 0 at the oldest point to 1 at the newest, the opposite way to t.
            const float u = static_cast<float>(i) / static_cast<float>(n - 1);
            effectVertices.push_back(MakeVertex(p - side * half, u, 0.f, c));
            effectVertices.push_back(MakeVertex(p + side * half, u, 1.f, c));
        }
        effectDraws.push_back(draw);
    }

    for (const ParticleSystem* ps : data.particleSystems) {
        const int n = ps->particleCount();
        if (n == 0) continue;
        ++stats.drawCalls;
        stats.triangles += 2 * static_cast<int64_t>(n);
        EffectDraw draw;
        draw.mode = GL_TRIANGLES;
        draw.first = static_cast<GLint>(effectVertices.size());
        draw.count = static_cast<GLsizei>(6 * n);
        draw.blend = AddsLight(ps->main.startColor) ? 2 : 1;
        for (const Particle& p : ps->particles()) {
            const Vector3 centre = ps->WorldPosition(p);
            const float half = 0.5f * std::fabs(p.size);
            const Vector3 r = right * half, u = up * half;
            Color c = p.color;
            // A particle without a positive lifetime counts as fully aged, so the fade below makes
            // it transparent.
            const float age = p.lifetime > 0.f ? p.age / p.lifetime : 1.f;
            // Alpha holds for the first 66% of the life, then eases to 0; at age 0.83 half of it
            // is left.
            c.a *= 1.f - SmoothStep(0.66f, 1.f, age);
            const EffectVertex v0 = MakeVertex(centre - r - u, 0.f, 0.f, c);
            const EffectVertex v1 = MakeVertex(centre + r - u, 1.f, 0.f, c);
            const EffectVertex v2 = MakeVertex(centre + r + u, 1.f, 1.f, c);
            const EffectVertex v3 = MakeVertex(centre - r + u, 0.f, 1.f, c);
            // Two triangles share the v0-v2 diagonal. Separate triangles, unlike a strip, let one
            // draw hold many unconnected quads.
            effectVertices.push_back(v0);
            effectVertices.push_back(v1);
            effectVertices.push_back(v2);
            effectVertices.push_back(v0);
            effectVertices.push_back(v2);
            effectVertices.push_back(v3);
        }
        effectDraws.push_back(draw);
    }
    if (effectDraws.empty()) return;

    // One upload for all of this camera's effects.
    const size_t bytes = effectVertices.size() * sizeof(EffectVertex);
    glBindBuffer(GL_ARRAY_BUFFER, effectsVbo);
    // The half extra leaves room for growth: needing 1000 bytes beyond the old size reserves 1500.
    // The size never shrinks.
    if (bytes > effectsVboBytes) effectsVboBytes = bytes + bytes / 2;
    // Orphaning: the driver hands out fresh storage instead of waiting for
    // the previous frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectsVboBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), effectVertices.data());

    // The fourth fog component carries the fog mode, 0 for none up to 3, written by
    // SetUpFrameBlock, which must have run for this camera first.
    const EffectsProgram* program = Effects(static_cast<int>(block.fogColor[3]));
    if (!program) return;
    state.UseProgram(program->program);
    state.BindVertexArray(effectsVao);
    state.DepthTest(true);
    // Effects are still hidden by nearer solid geometry, but do not block one another through the
    // depth buffer.
    state.DepthWrite(false);
    state.Cull(false);
    // Neither -1 matches a real value, so the first draw always sets the uniform; later draws set
    // it only on a change.
    int lastRibbon = -1, lastBlend = -1;
    for (const EffectDraw& d : effectDraws) {
        if (static_cast<int>(d.ribbon) != lastRibbon || d.blend != lastBlend) {
            glUniform4f(program->params, d.ribbon ? 1.f : 0.f, d.blend == 2 ? 1.f : 0.f, 0.f, 0.f);
            lastRibbon = d.ribbon;
            lastBlend = d.blend;
        }
        state.Blend(d.blend);
        glDrawArrays(d.mode, d.first, d.count);
    }
}

}  // namespace eng::gl

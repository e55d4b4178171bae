// The GL backend's frame: set-up, render targets, the per-camera pass order
// and the final resolve, overlays and read-back.
#include "engine/render_gl/GlRenderer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render_gl/GlRendererState.h"
#include "engine/render_gl/GlShaders.h"
#include "engine/overlay/Overlays.h"
#include "engine/overlay/PngWriter.h"
#include "engine/overlay/ScreenEffects.h"

namespace eng {

namespace {

// glGetString returns null on an error, and building a std::string from null is undefined, so that
// case becomes an empty string.
std::string GlString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? std::string(s) : std::string();
}

// Counts a camera the way the null backend does, for cameras this backend
// cannot draw (no shaders, an empty viewport).
void CountOnly(const CameraRenderData& data, RenderStats& stats) {
    NullRenderer counter;
    counter.RenderCamera(data, stats);
}

}  // namespace

GlRenderer::GlRenderer() : GlRenderer(Settings{}) {}

// Sets up in steps and leaves at the first failure with `ok` still unset. The frame calls test
// `ok` before touching GL, so a failed renderer can still be used: it counts cameras but draws
// nothing.
GlRenderer::GlRenderer(const Settings& settings) : s_(std::make_unique<gl::RendererState>()) {
    gl::RendererState& s = *s_;
    s.settings = settings;
    // Only positive sizes are clamped, so 100 becomes 256 and 8000 becomes 4096. Zero or less is
    // kept and means that RenderCamera picks the size.
    if (settings.shadowMapSize > 0) s.settings.shadowMapSize = std::clamp(settings.shadowMapSize, 256, 4096);

    const int version = epoxy_gl_version();
    if (version == 0) {
        Debug::LogError("OpenGL renderer: no current GL context; nothing will be drawn");
        return;
    }
    s.gles = !epoxy_is_desktop_gl();
    // Desktop GL starts out trusting a direct multisample resolve into the window, and EndFrame
    // may withdraw that after its probe. OpenGL ES starts with the extra buffer.
    s.resolveDirect = !s.gles;
    s.rendererName = GlString(GL_RENDERER);
    s.version = GlString(GL_VERSION) + " (" + s.rendererName + ")";
    // The version is ten times the major number plus the minor, so 33 is 3.3 and 30 is 3.0.
    if ((!s.gles && version < 33) || (s.gles && version < 30)) {
        Debug::LogError("OpenGL renderer: needs OpenGL 3.3 or OpenGL ES 3.0, the context has " + s.version);
        return;
    }

    using gl::ProgramKind;
    struct Build {
        ProgramKind kind;
        GLuint* out;
    };
    // Each program goes straight into its state field, so the destructor can delete those already
    // built if a later one fails.
    const Build builds[] = {{ProgramKind::ShadowDepth, &s.shadowProgram},
                            {ProgramKind::Sky, &s.skyProgram},
                            {ProgramKind::Overlay, &s.overlayProgram}};
    for (const Build& b : builds) {
        std::string error;
        *b.out = gl::BuildProgram(b.kind, s.gles, error);
        if (!*b.out) {
            Debug::LogError(std::string("OpenGL renderer: the ") + gl::ProgramName(b.kind) +
                            " shader does not build: " + error);
            return;
        }
    }
    // The plainest mesh shader now: if it builds, the variants will.
    if (!s.Lit(gl::LitVariant{})->program) return;
    s.shadowDraw = glGetUniformLocation(s.shadowProgram, "uDraw");
    s.skyInvViewProj = glGetUniformLocation(s.skyProgram, "uInvViewProj");
    s.skyTop = glGetUniformLocation(s.skyProgram, "uSkyTop");
    s.skyHorizon = glGetUniformLocation(s.skyProgram, "uSkyHorizon");
    s.skyGround = glGetUniformLocation(s.skyProgram, "uSkyGround");

    glGenBuffers(1, &s.frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, s.frameUbo);
    // Reserves room for one block without contents; RenderCamera has it filled through
    // UploadFrameBlock for each camera it draws.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(gl::FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glGenVertexArrays(1, &s.emptyVao);

    glGenVertexArrays(1, &s.effectsVao);
    glGenBuffers(1, &s.effectsVbo);
    glBindVertexArray(s.effectsVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.effectsVbo);
    // Position takes 12 bytes, uv 8 and colour 4, giving the offsets 0, 12 and 20. Locations 0, 2
    // and 3 have the same roles as in the mesh and overlay layouts, and 1, the mesh normal, stays
    // unused.
    constexpr GLsizei stride = sizeof(gl::EffectVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(20));
    glBindVertexArray(0);

    if (!s.overlays.Init(s.overlayProgram)) {
        Debug::LogError("OpenGL renderer: cannot set up the overlay buffers");
        return;
    }
    glGetIntegerv(GL_MAX_SAMPLES, &s.maxSamples);
    // Set only after everything above has succeeded, because the rest of the class takes it as
    // proof that all of these objects exist.
    s.ok = true;
    Debug::Log("OpenGL renderer on " + s.version);
}

// Also handles a constructor that stopped half way, since names that were never created are still
// zero and are skipped.
GlRenderer::~GlRenderer() {
    gl::RendererState& s = *s_;
    if (epoxy_gl_version() == 0) return;  // the context is gone with its objects
    s.meshes.Release();
    s.sceneTarget.Release();
    s.resolveTarget.Release();
    s.shadowMap.Release();
    s.overlays.Release();
    s.ReleasePrograms();
    for (GLuint* p : {&s.shadowProgram, &s.skyProgram, &s.overlayProgram}) {
        if (*p) glDeleteProgram(*p);
        *p = 0;
    }
    if (s.frameUbo) glDeleteBuffers(1, &s.frameUbo);
    if (s.effectsVbo) glDeleteBuffers(1, &s.effectsVbo);
    if (s.emptyVao) glDeleteVertexArrays(1, &s.emptyVao);
    if (s.effectsVao) glDeleteVertexArrays(1, &s.effectsVao);
}

bool GlRenderer::ok() const { return s_->ok; }
bool GlRenderer::gles() const { return s_->gles; }
std::string GlRenderer::versionString() const { return s_->version; }
std::string GlRenderer::rendererName() const { return s_->rendererName; }
// Takes effect at the next BeginFrame, which compares the output with the viewport to decide
// whether the frame needs its own target. Negative sizes become 0.
void GlRenderer::SetOutputSize(int width, int height) {
    s_->outputWidth = std::max(0, width);
    s_->outputHeight = std::max(0, height);
}
int GlRenderer::outputWidth() const { return s_->OutputWidth(); }
int GlRenderer::outputHeight() const { return s_->OutputHeight(); }
int GlRenderer::appliedSamples() const { return s_->samples; }
int GlRenderer::maxSamples() const { return s_->maxSamples; }
// From the first call on, EndFrame hands this value to the screen effects instead of the real
// clock, which makes their output repeatable.
void GlRenderer::SetOverlayTime(float seconds) {
    s_->overlayTimeSet = true;
    s_->overlayTime = seconds;
}
size_t GlRenderer::cachedMeshCount() const { return s_->meshes.size(); }
int GlRenderer::meshUploads() const { return s_->meshes.uploads(); }
int GlRenderer::overlayDrawCalls() const { return s_->overlays.drawCalls(); }

// Starts a frame: fixes the viewport, chooses sample count and target, and binds it. RenderCamera
// and EndFrame read these choices, so it must run before them. Sizes are raised to at least 1,
// which also keeps the overlay scaling from dividing by zero.
void GlRenderer::BeginFrame(int viewportWidth, int viewportHeight) {
    gl::RendererState& s = *s_;
    ++s.frame;
    s.viewportWidth = std::max(1, viewportWidth);
    s.viewportHeight = std::max(1, viewportHeight);
    if (!s.ok) return;
    // Other code (a UI pass, a screenshot) may have touched GL state.
    s.state.Invalidate();

    const int requested = std::max(0, QualitySettings::antiAliasing());
    int samples = std::min(requested, s.maxSamples);
    // A request for 8 samples where the driver offers 4 gives 4, and the warning is logged once,
    // not every frame.
    if (requested > s.maxSamples && !s.warnedSamples) {
        s.warnedSamples = true;
        Debug::LogWarning("OpenGL renderer: " + std::to_string(requested) + "x anti-aliasing asked for, the driver offers " +
                          std::to_string(s.maxSamples) + "x; using that");
    }
    const int vw = s.viewportWidth, vh = s.viewportHeight;
    const bool scaled = s.OutputWidth() != vw || s.OutputHeight() != vh;
    // With no anti-aliasing and equal sizes the cameras draw straight into the window, saving the
    // target and its blit.
    s.useTarget = samples > 0 || scaled;
    if (s.useTarget && !s.sceneTarget.Ensure(vw, vh, samples, true)) {
        Debug::LogWarning("OpenGL renderer: no " + std::to_string(samples) + "x framebuffer; drawing without anti-aliasing");
        samples = 0;
        // Second try without samples, needed only when the frame must be scaled. If that fails
        // too, drawing goes straight to the window.
        s.useTarget = scaled && s.sceneTarget.Ensure(vw, vh, 0, true);
    }
    s.samples = samples;

    glBindFramebuffer(GL_FRAMEBUFFER, s.useTarget ? s.sceneTarget.fbo : 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, vw, vh);
    // Cleared by the first camera when it covers the target; see ClearTarget.
    s.targetCleared = false;
    // The cache keeps entries for a number of frames anyway, so walking all of them every 120th
    // frame is enough.
    if (s.frame % 120 == 0) s.meshes.Sweep(s.frame);
}

// Draws one camera into the current target, shadow map first, then clear, opaque items, sky and
// the rest. The scissor test is on for its rectangle and is switched off again at the end.
void GlRenderer::RenderCamera(const CameraRenderData& data, RenderStats& stats) {
    gl::RendererState& s = *s_;
    if (!s.ok || data.pixelWidth <= 0 || data.pixelHeight <= 0 || !data.camera) {
        CountOnly(data, stats);
        return;
    }
    const Camera& cam = *data.camera;
    // Fills the CPU copy of the block only. The shadow step and the flag below still have a say in
    // it, so the upload waits until just before drawing.
    s.SetUpFrameBlock(data, data.shadowsEnabled);
    bool sampleShadows = false;
    if (data.shadowsEnabled) {
        // Automatic size: enough texels for the shadow distance asked for.
        int size = s.settings.shadowMapSize;
        // Picks 4096 for shadow distances above 100 and 2048 otherwise.
        if (size <= 0) size = QualitySettings::shadowDistance() > 100.f ? 4096 : 2048;
        if (s.shadowMap.Ensure(std::clamp(size, 256, 4096))) {
            s.RenderShadowMap(data, stats);
            // The pass can run and still leave the flag off, so the block decides whether shadows
            // are sampled, not the fact that a map exists.
            sampleShadows = s.block.shadowParams[0] > 0.5f;
        } else {
            Debug::LogWarning("OpenGL renderer: no shadow map framebuffer; drawing without shadows");
            // Later cameras try half the size, for example 4096, then 2048, down to 256. This also
            // turns an automatic size into a fixed one.
            s.settings.shadowMapSize = std::max(256, size / 2);
        }
    }

    // The shadow pass draws into a framebuffer of its own, so the colour target has to be bound
    // again.
    glBindFramebuffer(GL_FRAMEBUFFER, s.useTarget ? s.sceneTarget.fbo : 0);
    // A camera covering 400 of 800 columns fails this test. The rest of the target would then keep
    // old pixels, so the whole of it is cleared first.
    const bool wholeTarget = data.pixelX <= 0 && data.pixelY <= 0 && data.pixelX + data.pixelWidth >= s.viewportWidth &&
                             data.pixelY + data.pixelHeight >= s.viewportHeight;
    const bool clearsAll = cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor;
    // Skipped when the camera overwrites every pixel itself. Only the first camera of a frame can
    // get here with targetCleared false, so later ones never wipe earlier work.
    if (!s.targetCleared && !(wholeTarget && clearsAll)) s.ClearTarget();
    s.targetCleared = true;
    glViewport(data.pixelX, data.pixelY, data.pixelWidth, data.pixelHeight);
    // glClear ignores the viewport but respects the scissor rectangle, so this is what keeps the
    // clear inside the camera's own area.
    glScissor(data.pixelX, data.pixelY, data.pixelWidth, data.pixelHeight);
    glEnable(GL_SCISSOR_TEST);
    GLbitfield clear = 0;
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
            // The sky is drawn on every pixel the scene leaves empty, so
            // only depth needs clearing; one full-screen pass saved.
            clear = GL_DEPTH_BUFFER_BIT;
            break;
        case CameraClearFlags::SolidColor: {
            const Color& bg = cam.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1.f);
            clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        }
        case CameraClearFlags::Depth: clear = GL_DEPTH_BUFFER_BIT; break;
        case CameraClearFlags::Nothing: break;
    }
    if (clear) {
        // glClear respects the write masks. A colour or depth mask left off by an earlier draw
        // would make the clear skip that buffer.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        s.state.DepthWrite(true);
        glClear(clear);
    }

    // Keeps the uploaded block in step with the shader variant chosen below: without a usable map
    // neither of them may sample one.
    if (!sampleShadows) s.block.shadowParams[0] = 0.f;
    s.UploadFrameBlock();
    s.PrepareMeshes(data, s.FrameVariant(sampleShadows), stats);
    s.DrawMeshItems(false, sampleShadows);
    // Comes after the first mesh pass so that it fills only the pixels left empty, and before the
    // second so that those items can blend over it.
    if (cam.clearFlags == CameraClearFlags::Skybox) s.DrawSky(data);
    s.DrawMeshItems(true, sampleShadows);
    s.DrawEffects(data, stats);
    glDisable(GL_SCISSOR_TEST);
}

// Brings the finished scene to the window, draws overlays on top at output size and leaves GL
// state neutral for other code.
void GlRenderer::EndFrame() {
    gl::RendererState& s = *s_;
    if (!s.ok) return;
    const int vw = s.viewportWidth, vh = s.viewportHeight;
    const int ow = s.OutputWidth(), oh = s.OutputHeight();
    // Blits and clears are both cut by the scissor rectangle, so it has to be off before either.
    glDisable(GL_SCISSOR_TEST);
    if (!s.targetCleared) {
        // No camera drew: show black, not an old frame.
        glBindFramebuffer(GL_FRAMEBUFFER, s.useTarget ? s.sceneTarget.fbo : 0);
        s.ClearTarget();
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (s.useTarget) {
        GLuint source = s.sceneTarget.fbo;
        const bool scaled = ow != vw || oh != vh;
        // A multisampled image resolves only at its own size and, on some
        // drivers (OpenGL ES always), only into a buffer of exactly its
        // format, which the window's may not be: such frames resolve into
        // a buffer of our own first.
        if (s.samples > 0 && (scaled || !s.resolveDirect)) {
            if (s.resolveTarget.Ensure(vw, vh, 0, false)) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolveTarget.fbo);
                glBlitFramebuffer(0, 0, vw, vh, 0, 0, vw, vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                source = s.resolveTarget.fbo;
            }
        }
        // Whether the driver takes the direct resolve is checked once; error
        // queries can stall a threaded driver, so not every frame.
        const bool probe = source == s.sceneTarget.fbo && s.samples > 0 && !s.resolveProbed;
        if (probe) {
            // Empties the queue of earlier errors, so that the check after the blit reports on the
            // blit alone.
            while (glGetError() != GL_NO_ERROR) {
            }
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Linear filtering smooths a stretched image; at equal sizes nearest copies the pixels
        // exactly.
        glBlitFramebuffer(0, 0, vw, vh, 0, 0, ow, oh, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
        if (probe) {
            s.resolveProbed = true;
            if (glGetError() != GL_NO_ERROR) {
                // The setting lasts, so later multisampled frames take the extra buffer from the
                // start. The blits below redo the current frame, which the failed one left without
                // a picture.
                s.resolveDirect = false;
                Debug::Log("OpenGL renderer: resolving anti-aliasing through an extra buffer on this driver");
                if (s.resolveTarget.Ensure(vw, vh, 0, false)) {
                    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolveTarget.fbo);
                    glBlitFramebuffer(0, 0, vw, vh, 0, 0, vw, vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.resolveTarget.fbo);
                    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
                    glBlitFramebuffer(0, 0, vw, vh, 0, 0, ow, oh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                }
            }
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, ow, oh);

    // Overlays in Screen pixels (what the UI and pointers use), stretched
    // to the output.
    s.canvas.Reset(vw, vh);
    // Both fill the same canvas, and batches draw in order, so the overlays end up above the
    // screen effects.
    ScreenEffects::DrawAll(s.canvas, s.overlayTimeSet ? s.overlayTime : Time::realtimeSinceStartup());
    Overlays::DrawAll(s.canvas);
    s.overlays.Draw(s.canvas, ow, oh);
    // The overlay drawer switched depth writes off and blending on. Putting them back matters for
    // other GL users, and a depth clear would do nothing with the mask off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(0);
    glBindVertexArray(0);
    // The overlay drawer and the lines above call GL directly, so the cached state no longer
    // matches the real one.
    s.state.Invalidate();
    // Hand the frame to the rasteriser now. A window's buffer swap does this
    // too, but an offscreen surface's does not: without it the frames
    // would pile up unexecuted.
    glFlush();
}

namespace gl {
// Clears the whole target to opaque black, whatever scissor, viewport or masks were set. It works
// on the framebuffer bound at the time and leaves the viewport at full size, so callers bind first
// and set their own rectangle afterwards.
void RendererState::ClearTarget() {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, viewportWidth, viewportHeight);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    state.DepthWrite(true);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
}  // namespace gl

// Copies the window's framebuffer into tightly packed RGBA rows. Call it after EndFrame and before
// the buffer swap, since the back buffer's contents are undefined after one. On failure the vector
// is empty and both sizes are 0.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    const gl::RendererState& s = *s_;
    width = height = 0;
    rgba.clear();
    if (!s.ok) return false;
    const int w = s.OutputWidth(), h = s.OutputHeight();
    std::vector<uint8_t> raw(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Old errors are dropped first, or one from earlier drawing would be taken for a failed read.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows must lie exactly w * 4 bytes apart for the copy below; an alignment of 8 would pad rows
    // of odd width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) {
        Debug::LogError("OpenGL renderer: cannot read the frame back");
        return false;
    }
    // GL reads bottom row first; images are stored top row first.
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(w) * 4;
    // With three rows, output row 0 comes from raw row 2 and row 2 from raw row 0.
    for (int y = 0; y < h; ++y) {
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row, raw.data() + static_cast<size_t>(h - 1 - y) * row, row);
    }
    // Sets each alpha byte to opaque, so the saved image does not depend on what drawing left in
    // the window's alpha.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    width = w;
    height = h;
    return true;
}

// Renders one camera at any size into a temporary target by way of the normal RenderCamera path.
// No overlays are added, because those belong to EndFrame. A false return leaves rgba empty.
bool GlRenderer::RenderToImage(const CameraRenderData& camera, int width, int height, std::vector<uint8_t>& rgba) {
    gl::RendererState& s = *s_;
    rgba.clear();
    if (!s.ok || width <= 0 || height <= 0 || !camera.camera) return false;
    gl::FrameTarget target;
    // Made before any shared state is changed, so this failure can return with nothing to undo.
    if (!target.Ensure(width, height, 0, true)) {
        Debug::LogError("OpenGL renderer: no " + std::to_string(width) + " x " + std::to_string(height) +
                        " framebuffer for an offscreen image");
        return false;
    }
    // The image borrows the frame's target slot for the call; the frame's
    // own sizes and target come back afterwards.
    const int savedWidth = s.viewportWidth, savedHeight = s.viewportHeight;
    const bool savedUseTarget = s.useTarget, savedCleared = s.targetCleared;
    // After the swap `target` holds the frame's own buffers and the state holds the new ones.
    // RenderCamera then draws into the image without knowing about it.
    std::swap(s.sceneTarget, target);
    s.viewportWidth = width;
    s.viewportHeight = height;
    s.useTarget = true;
    // Makes the camera clear the new target, whose contents are undefined, even if the frame's own
    // target was cleared already.
    s.targetCleared = false;
    s.state.Invalidate();

    // A copy, so the caller's rectangle is untouched while this one covers the full image.
    CameraRenderData data = camera;
    data.pixelX = data.pixelY = 0;
    data.pixelWidth = width;
    data.pixelHeight = height;
    // Local counters keep the extra image out of the frame's statistics.
    RenderStats stats;
    RenderCamera(data, stats);

    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.sceneTarget.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // Only noted here. Returning now would leave the frame with the borrowed target and sizes, so
    // the error is reported after they are restored.
    const bool read = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Swaps the frame's buffers back, which leaves the temporary ones in `target` for Release to
    // free.
    std::swap(s.sceneTarget, target);
    target.Release();
    s.viewportWidth = savedWidth;
    s.viewportHeight = savedHeight;
    s.useTarget = savedUseTarget;
    s.targetCleared = savedCleared;
    // The camera pass and the direct binds changed GL state, so nothing cached from before may be
    // relied on.
    s.state.Invalidate();
    glViewport(0, 0, s.OutputWidth(), s.OutputHeight());
    if (!read) {
        Debug::LogError("OpenGL renderer: cannot read an offscreen image back");
        return false;
    }
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // Turned over as in ReadPixels, since GL delivers the bottom row first.
    for (int y = 0; y < height; ++y) {
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row, raw.data() + static_cast<size_t>(height - 1 - y) * row,
                    row);
    }
    return true;
}

// Has ReadPixels' timing rule, as it saves whatever the window holds. No file is written if the
// read fails.
bool GlRenderer::SaveScreenshot(const std::string& path) const {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) return false;
    return PngWriter::Write(path, rgba.data(), w, h);
}

}  // namespace eng

// The OpenGL drawing backend: draws what the render module hands it with
// OpenGL 3.3 core or OpenGL ES 3.0 (whichever context is current), then
// the screen overlays (see Overlays.h and ScreenEffects.h).
//
// What it draws, per camera:
//  - the clear by the camera's clear flags; for Skybox a sky gradient from
//    the camera's background colour overhead to a haze at the horizon lit
//    by the ambient light (the fog colour when fog is on), so a dark
//    background and ambient give the night look and a blue one the day;
//  - mesh renderers lit per pixel: ambient (RenderSettings), the sun
//    (RenderSettings::sun() when it lights this camera, else the first
//    directional light) and up to 8 further lights, the strongest near the
//    camera first. QualitySettings' pixel light budget decides how many of
//    those are evaluated per pixel (ForcePixel / ForceVertex override the
//    budget), the rest are evaluated per vertex; an object gets a pixel
//    light only when it lies within the light's range. Lamps light
//    diffusely; the sun also gives a highlight on materials with a
//    smoothness. Fog from RenderSettings, by depth along the view;
//  - the world bend in the vertex stage (see WorldBendController.h), for
//    meshes, the shadow map, trails and particles alike, and for the lamps'
//    positions, so bent geometry is lit where it is seen;
//  - a shadow map for the sun when the frame has shadows (QualitySettings
//    and a shadow-casting light): hard or soft by the sun's shadow type,
//    faded by its shadowStrength, received by renderers with
//    receiveShadows. The map covers the view out to the quality's shadow
//    distance;
//  - trails as camera-facing ribbons and particles as camera-facing soft
//    round quads, fading out over the last third of their life.
//
// Materials: `color` x vertex colour is the albedo; `emissionColor` is added
// unlit, so head, brake and signal lenses glow at night. Named properties
// read: ints "_Mode" (0 opaque, 1 cut-out at float "_Cutoff" (0.5),
// 2 fade and 3 transparent, both alpha blended), "_Cull" (0 draws both
// sides) and "_Boolean" (0 switches the emission off, 1 or unset keeps it;
// the rider's materials hold 1 while riding, 0 after a fall); floats
// "_Glossiness" or "_Smoothness" (0..1, the sun's highlight; unset means
// matte). Other properties are kept by the material but not read here.
// A shader name containing "Unlit" skips lighting, one containing
// "Additive" adds its colour instead of blending. Render queues from
// Transparent up are alpha blended back to front without depth writes.
//
// Particle systems carry no material: a system whose start colour is
// clearly coloured (HSV saturation of 0.35 or more: flames, sparks, nitro)
// adds light, a greyish one (smoke, dust) is alpha blended. Trails take
// their renderer's material colour x the trail's colour, blended as above.
//
// Anti-aliasing follows QualitySettings::antiAliasing(): with samples the
// scene is drawn into a multisampled framebuffer and resolved into the
// window's; the count is capped at what the driver offers (logged once).
// The frame is drawn at the viewport size (the Screen size) and scaled to
// the output size when SetOutputSize gave a different one. The frame's
// alpha stays opaque.
//
// Counting: RenderStats get what the null backend counts (see
// NullRenderer.h) for the same data; the sky, the resolve and the overlays
// are not counted. A mesh whose indices point outside its vertices is not
// drawn (warned once) and so not counted.
//
// A GL context must be current on the calling thread for the whole life of
// the renderer, including its destruction. ok() is false (logged) when the
// shaders could not be built; such a renderer draws nothing but keeps
// counting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace eng {

class OverlayCanvas;

namespace gl {
struct RendererState;
}

class GlRenderer final : public RenderBackend {
public:
    struct Settings {
        // Texels per side (256..4096); 0 picks by the quality's shadow
        // distance: 2048, or 4096 beyond 100 units.
        int shadowMapSize = 0;
    };

    GlRenderer();
    explicit GlRenderer(const Settings& settings);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    std::string name() const override { return "opengl"; }
    bool ok() const;
    // True on an OpenGL ES context.
    bool gles() const;
    // The driver's GL_VERSION and GL_RENDERER strings.
    std::string versionString() const;
    // GL_RENDERER alone ("" without a context).
    std::string rendererName() const;

    void BeginFrame(int viewportWidth, int viewportHeight) override;
    void RenderCamera(const CameraRenderData& data, RenderStats& stats) override;
    // Resolves the scene into the output and draws the screen effects and
    // the overlay hooks.
    void EndFrame() override;

    // The size of the default framebuffer (the window's drawable size);
    // 0 x 0 (the default) means the viewport size.
    void SetOutputSize(int width, int height);
    int outputWidth() const;
    int outputHeight() const;

    // The multisample count the last frame used (0 = none) and the most the
    // context offers.
    int appliedSamples() const;
    int maxSamples() const;

    // Overlay time (seconds) for animated effects; the driver passes the
    // real time so slow motion does not slow the speed lines. Defaults to
    // Time::realtimeSinceStartup().
    void SetOverlayTime(float seconds);

    // The default framebuffer as RGBA8, top row first, alpha forced opaque.
    // Call after EndFrame and before the buffers are swapped.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // ReadPixels written as a PNG file (folder must exist).
    bool SaveScreenshot(const std::string& path) const;

    // Draws one camera's view into an offscreen image of width x height and
    // reads it back as RGBA8, top row first (pictures for the UI, made
    // outside the frame). The view fills the image whatever the data's pixel
    // rectangle says; the projection is used as given, so its aspect should
    // be the image's. No anti-aliasing, screen effects or overlays, and the
    // window's frame is left as it was. Alpha is what was drawn (1 where the
    // camera cleared with a colour). False (logged) when the renderer is not
    // ok or the image cannot be made.
    bool RenderToImage(const CameraRenderData& data, int width, int height, std::vector<uint8_t>& rgba);

    // GPU copies held (meshes, overlay images), for tests and diagnostics.
    size_t cachedMeshCount() const;
    int meshUploads() const;
    // Draw calls the last frame's overlays (HUD, menus, screen effects)
    // made; they are not part of RenderStats.
    int overlayDrawCalls() const;

private:
    std::unique_ptr<gl::RendererState> s_;
};

}  // namespace eng

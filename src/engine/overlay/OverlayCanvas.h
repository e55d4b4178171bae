// The 2D drawing surface of the screen overlays (HUD, UI, the FPS read-out,
// the speed-line and broken-screen effects): coloured, textured and text
// quads in output pixels, origin at the bottom-left corner, y up, the same
// frame as Screen and pointer positions.
//
// The canvas only records geometry; a backend draws the recorded batches in
// order after the 3D scene. Consecutive primitives that share image, blend
// mode and clip rectangle go into one batch, so a HUD of hundreds of quads
// costs a handful of draws. Nothing here touches a graphics API, so layout
// code and tests can use it without a window.
//
// Colours are straight (not premultiplied) alpha; Alpha blending draws them
// over what is there, Additive adds colour x alpha (glows, light streaks).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/overlay/OverlayImage.h"

namespace eng {

class Font;

enum class OverlayBlend { Alpha, Additive };

struct OverlayVertex {
    float x = 0.f, y = 0.f;  // pixels
    float u = 0.f, v = 0.f;  // 0..1 across the image, v up
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// A run of triangles drawn with one state.
struct OverlayBatch {
    std::shared_ptr<const OverlayImage> image;  // nullptr = plain colour
    OverlayBlend blend = OverlayBlend::Alpha;
    bool clipped = false;
    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;  // pixels, when clipped
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Horizontal placement of a text run relative to the given x.
enum class TextAlign { Left, Center, Right };

class OverlayCanvas {
public:
    OverlayCanvas(int width = 1, int height = 1) { Reset(width, height); }

    // Empties the canvas for a new frame of the given output size, keeping
    // the allocated storage.
    void Reset(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // --- state ------------------------------------------------------------
    void SetBlend(OverlayBlend blend) { blend_ = blend; }
    OverlayBlend blend() const { return blend_; }
    // Clips what follows to r (intersected with the current clip) until the
    // matching PopClipRect.
    void PushClipRect(const Rect& r);
    void PopClipRect();

    // --- primitives -----------------------------------------------------------
    void FillRect(const Rect& r, const Color& c);
    // A frame of the given thickness inside r.
    void DrawRectOutline(const Rect& r, float thickness, const Color& c);
    // r filled with the image (its uv sub-rectangle), tinted.
    void DrawImage(const Rect& r, const std::shared_ptr<const OverlayImage>& image,
                   const Color& tint = Color::white(), const Rect& uv = Rect(0.f, 0.f, 1.f, 1.f));
    // Any quad; corners counter-clockwise from the bottom-left one.
    void DrawQuad(const Vector2 corners[4], const Color& c);
    void DrawQuad(const Vector2 corners[4], const Vector2 uvs[4],
                  const std::shared_ptr<const OverlayImage>& image, const Color& c);
    // Per-corner colours (gradients, fading streaks).
    void DrawQuadGradient(const Vector2 corners[4], const Color colors[4]);
    void DrawTriangle(Vector2 a, Vector2 b, Vector2 c, const Color& color);
    // A segment of the given width with square ends.
    void DrawLine(Vector2 from, Vector2 to, float lineWidth, const Color& c);
    // A segment whose width and colour change from one end to the other.
    void DrawTaperedLine(Vector2 from, Vector2 to, float widthFrom, float widthTo,
                         const Color& colorFrom, const Color& colorTo);

    // --- text -------------------------------------------------------------------
    // One or more lines ('\n' breaks) with the first baseline at
    // baseline.y and each line aligned on baseline.x; pixelSize is the
    // font's em height in pixels, lines lineSpacing line heights apart.
    // Returns the width of the widest line. Characters the font lacks are
    // drawn as boxes.
    float DrawText(Font& font, std::string_view utf8, Vector2 baseline, float pixelSize,
                   const Color& c, TextAlign align = TextAlign::Left, float lineSpacing = 1.f);

    // --- what a backend reads --------------------------------------------------------
    const std::vector<OverlayVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<OverlayBatch>& batches() const { return batches_; }
    bool empty() const { return indices_.empty(); }

private:
    struct Clip {
        int x, y, w, h;
    };

    // Opens a batch for the state when the last one differs; returns the
    // index of the first vertex that will be added.
    uint32_t Begin(const std::shared_ptr<const OverlayImage>& image, uint32_t indexCount);
    void PushVertex(Vector2 p, Vector2 uv, const Color& c);
    void PushQuadIndices(uint32_t base);

    int width_ = 1;
    int height_ = 1;
    OverlayBlend blend_ = OverlayBlend::Alpha;
    std::vector<Clip> clips_;
    std::vector<OverlayVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<OverlayBatch> batches_;
};

}  // namespace eng

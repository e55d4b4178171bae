/*
 * Records overlay primitives as vertices, indices and batches for a backend to draw later. Each
 * primitive calls Begin first, which extends the last batch or opens a new one for the current
 * image, blend mode and clip, and then appends its vertices and indices. Rectangles, images and
 * text end up in the textured DrawQuad, lines in DrawQuadGradient. Call order is draw order, so
 * switching back and forth between images or states costs extra batches.
 */
#include "engine/overlay/OverlayCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/overlay/Font.h"
#include "engine/platform/Utf8.h"

namespace eng {

namespace {

uint8_t ToByte(float v) {
    // Written as a negation so that NaN gives 0 as well. In between, values round to the nearest
    // step: 0.5 becomes 128.
    if (!(v > 0.f)) return 0;
    if (v >= 1.f) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.f));
}

}  // namespace

// Also drops clips left on the stack and returns to Alpha blending, so no state leaks into the
// next frame. The size is at least 1 x 1.
void OverlayCanvas::Reset(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    blend_ = OverlayBlend::Alpha;
    clips_.clear();
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void OverlayCanvas::PushClipRect(const Rect& r) {
    // Rounds outwards so that partly covered pixels stay inside: 10.3..20.2 becomes 10..21.
    int x0 = static_cast<int>(std::floor(r.xMin())), y0 = static_cast<int>(std::floor(r.yMin()));
    int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
    if (!clips_.empty()) {
        const Clip& c = clips_.back();
        x0 = std::max(x0, c.x);
        y0 = std::max(y0, c.y);
        x1 = std::min(x1, c.x + c.w);
        y1 = std::min(y1, c.y + c.h);
    }
    // A rectangle wholly outside the current clip is still pushed, with zero size, so that every
    // push has its own entry for PopClipRect to remove.
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

void OverlayCanvas::PopClipRect() {
    if (!clips_.empty()) clips_.pop_back();
}

// Must run before the primitive's vertices and indices are added, because firstIndex and the
// returned base are the current buffer sizes. indexCount must equal the number of indices the
// caller then appends, or the batch ranges no longer line up.
uint32_t OverlayCanvas::Begin(const std::shared_ptr<const OverlayImage>& image, uint32_t indexCount) {
    const bool clipped = !clips_.empty();
    const Clip clip = clipped ? clips_.back() : Clip{0, 0, 0, 0};
    bool same = false;
    if (!batches_.empty()) {
        const OverlayBatch& b = batches_.back();
        // Images are compared by pointer, with nullptr for plain colour. The clip rectangle
        // matters only when clipping is on.
        same = b.image == image && b.blend == blend_ && b.clipped == clipped &&
               (!clipped || (b.clipX == clip.x && b.clipY == clip.y && b.clipWidth == clip.w &&
                             b.clipHeight == clip.h));
    }
    if (!same) {
        OverlayBatch b;
        b.image = image;
        b.blend = blend_;
        b.clipped = clipped;
        b.clipX = clip.x;
        b.clipY = clip.y;
        b.clipWidth = clip.w;
        b.clipHeight = clip.h;
        b.firstIndex = static_cast<uint32_t>(indices_.size());
        batches_.push_back(std::move(b));
    }
    batches_.back().indexCount += indexCount;
    return static_cast<uint32_t>(vertices_.size());
}

void OverlayCanvas::PushVertex(Vector2 p, Vector2 uv, const Color& c) {
    OverlayVertex v;
    v.x = p.x;
    v.y = p.y;
    v.u = uv.x;
    v.v = uv.y;
    v.r = ToByte(c.r);
    v.g = ToByte(c.g);
    v.b = ToByte(c.b);
    v.a = ToByte(c.a);
    vertices_.push_back(v);
}

void OverlayCanvas::PushQuadIndices(uint32_t base) {
    // Two triangles sharing the diagonal from corner 0 to corner 2: base 4 gives 4, 5, 6 and 4, 6,
    // 7.
    const uint32_t idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), idx, idx + 6);
}

void OverlayCanvas::FillRect(const Rect& r, const Color& c) {
    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    DrawQuad(corners, c);
}

void OverlayCanvas::DrawRectOutline(const Rect& r, float thickness, const Color& c) {
    // Limited to half of each side so that opposite strips never overlap. A 100 x 40 rectangle
    // with thickness 50 gets t = 20 and is simply filled.
    const float t = std::min({thickness, std::fabs(r.width) * 0.5f, std::fabs(r.height) * 0.5f});
    if (!(t > 0.f)) return;
    const float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
    FillRect(Rect::MinMaxRect(x0, y0, x1, y0 + t), c);
    FillRect(Rect::MinMaxRect(x0, y1 - t, x1, y1), c);
    // The side strips stop short of the top and bottom ones. Otherwise the corners would be drawn
    // twice and look denser in a translucent colour.
    FillRect(Rect::MinMaxRect(x0, y0 + t, x0 + t, y1 - t), c);
    FillRect(Rect::MinMaxRect(x1 - t, y0 + t, x1, y1 - t), c);
}

void OverlayCanvas::DrawImage(const Rect& r, const std::shared_ptr<const OverlayImage>& image, const Color& tint,
                              const Rect& uv) {
    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    // Listed in the same order as the corners, so each corner samples its matching point of the uv
    // rectangle.
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height},
                            {uv.x, uv.y + uv.height}};
    DrawQuad(corners, uvs, image, tint);
}

void OverlayCanvas::DrawQuad(const Vector2 corners[4], const Color& c) {
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    DrawQuad(corners, uvs, nullptr, c);
}

void OverlayCanvas::DrawQuad(const Vector2 corners[4], const Vector2 uvs[4],
                             const std::shared_ptr<const OverlayImage>& image, const Color& c) {
    if (!(c.a > 0.f)) return;  // both blend modes weigh colour by alpha
    const uint32_t base = Begin(image, 6);
    for (int i = 0; i < 4; ++i) PushVertex(corners[i], uvs[i], c);
    PushQuadIndices(base);
}

void OverlayCanvas::DrawQuadGradient(const Vector2 corners[4], const Color colors[4]) {
    // Unlike DrawQuad there is no early exit for zero alpha, since each corner has its own.
    const uint32_t base = Begin(nullptr, 6);
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) PushVertex(corners[i], uvs[i], colors[i]);
    PushQuadIndices(base);
}

void OverlayCanvas::DrawTriangle(Vector2 a, Vector2 b, Vector2 c, const Color& color) {
    if (!(color.a > 0.f)) return;
    const uint32_t base = Begin(nullptr, 3);
    PushVertex(a, {0, 0}, color);
    PushVertex(b, {1, 0}, color);
    PushVertex(c, {0, 1}, color);
    indices_.push_back(base);
    indices_.push_back(base + 1);
    indices_.push_back(base + 2);
}

void OverlayCanvas::DrawLine(Vector2 from, Vector2 to, float lineWidth, const Color& c) {
    DrawTaperedLine(from, to, lineWidth, lineWidth, c, c);
}

void OverlayCanvas::DrawTaperedLine(Vector2 from, Vector2 to, float widthFrom, float widthTo,
                                    const Color& colorFrom, const Color& colorTo) {
    Vector2 d = to - from;
    const float len = d.magnitude();
    // Too short to have a direction; dividing by a zero length would put NaN into the vertices.
    // The negated test rejects a NaN length too.
    if (!(len > 1e-6f)) return;
    d = d / len;
    // The normal points to the left of the direction of travel. From (0, 0) to (10, 0) with widths
    // 4 and 2 the corners are (0, -2), (10, -1), (10, 1), (0, 2), which is the counter-clockwise
    // order of the other quads.
    const Vector2 n(-d.y, d.x);
    const Vector2 a = n * (std::max(0.f, widthFrom) * 0.5f);
    const Vector2 b = n * (std::max(0.f, widthTo) * 0.5f);
    const Vector2 corners[4] = {from - a, to - b, to + b, from + a};
    const Color colors[4] = {colorFrom, colorTo, colorTo, colorFrom};
    DrawQuadGradient(corners, colors);
}

float OverlayCanvas::DrawText(Font& font, std::string_view utf8, Vector2 baseline, float pixelSize,
                              const Color& c, TextAlign align, float lineSpacing) {
    if (!(pixelSize > 0.f) || !std::isfinite(pixelSize)) return 0.f;
    // Every glyph quad passes this same pointer, so a run of text under one state stays in one
    // batch.
    const std::shared_ptr<const OverlayImage> atlas = font.atlas();
    const float lineHeight = font.LineHeight(pixelSize) * (std::isfinite(lineSpacing) ? lineSpacing : 1.f);
    float widest = 0.f;
    float y = baseline.y;
    size_t start = 0;
    while (true) {
        const size_t end = utf8.find('\n', start);
        const std::string_view line =
            utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Needed for left-aligned text too, because the widest line is returned. It also puts the
        // line's glyphs in the cache before any of its quads are recorded.
        const float lineWidth = font.MeasureLine(line, pixelSize);
        widest = std::max(widest, lineWidth);
        float pen = baseline.x;
        if (align == TextAlign::Center) pen -= lineWidth * 0.5f;
        else if (align == TextAlign::Right) pen -= lineWidth;
        // Whole pixels keep small text crisp.
        pen = std::round(pen);
        const float lineY = std::round(y);

        GlyphInfo previous;
        bool hasPrevious = false;
        size_t pos = 0;
        char32_t cp = 0;
        while (utf8::NextOrReplacement(line, pos, cp)) {
            if (cp == '\t') cp = ' ';
            if (cp < 0x20) continue;
            // A copy, because the next Glyph() call may invalidate the reference and previous
            // still needs the values for kerning.
            const GlyphInfo g = font.Glyph(cp, pixelSize);
            if (hasPrevious) pen += font.Kerning(previous, g, pixelSize);
            if (g.visible) {
                // Only the quad is snapped to a whole pixel; pen keeps its fraction, so rounding
                // errors do not add up along the line.
                const float x0 = std::round(pen + g.x0), y0 = lineY + g.y0;
                const float x1 = x0 + (g.x1 - g.x0), y1 = y0 + (g.y1 - g.y0);
                const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
                const Vector2 uvs[4] = {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}};
                DrawQuad(corners, uvs, atlas, c);
            }
            pen += g.advance;
            previous = g;
            hasPrevious = true;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
        // y itself stays unrounded for the same reason. With a line height of 23.28, baselines
        // from 100 fall at 100, 77 and 53.
        y -= lineHeight;
    }
    return widest;
}

}  // namespace eng

// Image geometry: whole, nine-sliced, cut and radially filled pictures.
#include <algorithm>
#include <cmath>

#include "engine/math/Vector3.h"
#include "engine/overlay/OverlayCanvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui_draw/SpriteStore.h"
#include "engine/ui_draw/UiDrawParts.h"

namespace eng::uidraw {

namespace {

constexpr float kPi = 3.14159265358979f;
// Stands in for zero when testing direction parts, lengths and slice sizes in unit-square terms.
constexpr float kEps = 1e-6f;

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A sub-rectangle of the unit square.
struct Region {
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
    Vector2 Map(Vector2 p) const { return {u0 + (u1 - u0) * p.x, v0 + (v1 - v0) * p.y}; }
};

// Where a ray from c (inside or on the edge of the unit square) leaves it.
Vector2 Exit(Vector2 c, Vector2 d) {
    // Each axis the ray moves along gives a distance to the side it faces, and the nearest wins.
    // From (0.5, 0.5) at 45 degrees both give 0.5 / 0.707 = 0.707, which reaches the corner (1,
    // 1).
    float t = 1e9f;
    if (d.x > kEps) t = std::min(t, (1.f - c.x) / d.x);
    if (d.x < -kEps) t = std::min(t, -c.x / d.x);
    if (d.y > kEps) t = std::min(t, (1.f - c.y) / d.y);
    if (d.y < -kEps) t = std::min(t, -c.y / d.y);
    // With no usable direction nothing lowered t, so the result is c itself.
    if (t > 1e8f) t = 0.f;
    return {std::clamp(c.x + d.x * t, 0.f, 1.f), std::clamp(c.y + d.y * t, 0.f, 1.f)};
}

// r places the quad in the frame and uv picks the part of the picture; their corners are listed in
// the same order and must stay so. Without a sprite uv is unused.
void Quad(OverlayCanvas& out, const Frame& f, const Region& r, const Region& uv, const Color& color,
          const UiSprite* sprite) {
    const Vector2 corners[4] = {f.At(r.u0, r.v0), f.At(r.u1, r.v0), f.At(r.u1, r.v1), f.At(r.u0, r.v1)};
    if (!sprite) {
        out.DrawQuad(corners, color);
        return;
    }
    const Vector2 uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
    out.DrawQuad(corners, uvs, sprite->image, color);
}

void NineSlice(OverlayCanvas& out, const Frame& f, const Region& r, const Color& color, const UiSprite& sprite,
               float pixelsPerUnit) {
    const float w = f.width() * (r.u1 - r.u0), h = f.height() * (r.v1 - r.v0);
    if (w <= 0.f || h <= 0.f) return;
    const auto& img = *sprite.image;
    // Corners keep their size in canvas units, but never more than half the
    // rectangle, so a small button still shows two whole round ends.
    const float corner = std::min({sprite.border * pixelsPerUnit, w * 0.5f, h * 0.5f});
    // The corner as a share of the frame, while bu and bv are the border as a share of the
    // picture. A frame 100 wide and tall enough, with border 20 at scale 1, cuts at 0.2 and 0.8; a
    // picture 64 wide cuts at 0.3125 and 0.6875.
    const float cu = corner / w * (r.u1 - r.u0), cv = corner / h * (r.v1 - r.v0);
    const float bu = std::min(0.5f, sprite.border / static_cast<float>(img.width()));
    const float bv = std::min(0.5f, sprite.border / static_cast<float>(img.height()));
    const float us[4] = {r.u0, r.u0 + cu, r.u1 - cu, r.u1};
    const float vs[4] = {r.v0, r.v0 + cv, r.v1 - cv, r.v1};
    const float tu[4] = {0.f, bu, 1.f - bu, 1.f};
    const float tv[4] = {0.f, bv, 1.f - bv, 1.f};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // When the corners take half the size each, as with border 20 in a width of 30, the
            // middle strip is empty and is skipped.
            if (us[i + 1] - us[i] <= kEps || vs[j + 1] - vs[j] <= kEps) continue;
            Quad(out, f, Region{us[i], vs[j], us[i + 1], vs[j + 1]}, Region{tu[i], tv[j], tu[i + 1], tv[j + 1]}, color,
                 &sprite);
        }
    }
}

// fan[0] is the pivot and each neighbouring pair after it makes one triangle, so n points give n -
// 2.
void Fan(OverlayCanvas& out, const Frame& f, const Region& r, const std::vector<Vector2>& fan, const Color& color,
         const UiSprite* sprite) {
    if (fan.size() < 3) return;
    const Vector2 c = f.At(r.Map(fan[0]).x, r.Map(fan[0]).y);
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vector2 a = r.Map(fan[i]), b = r.Map(fan[i + 1]);
        const Vector2 pa = f.At(a.x, a.y), pb = f.At(b.x, b.y);
        if (!sprite) {
            out.DrawTriangle(c, pa, pb, color);
            continue;
        }
        // A textured triangle as a quad with two corners in one place.
        const Vector2 corners[4] = {c, pa, pb, pb};
        // Texture coordinates use the unmapped points, so the picture is uncovered in place while
        // r moves and scales only the shape.
        const Vector2 uvs[4] = {fan[0], fan[i], fan[i + 1], fan[i + 1]};
        out.DrawQuad(corners, uvs, sprite->image, color);
    }
}

}  // namespace

float Frame::width() const { return Length(s); }
float Frame::height() const { return Length(t); }

// Corner 0 is the origin and the edges run to its two neighbours, so rotation and scale stay in s
// and t; depth is dropped.
Frame FrameOf(RectTransform& rt) {
    Vector3 w[4];
    rt.GetWorldCorners(w);  // bottom-left, top-left, top-right, bottom-right
    Frame f;
    f.origin = {w[0].x, w[0].y};
    f.s = {w[3].x - w[0].x, w[3].y - w[0].y};
    f.t = {w[1].x - w[0].x, w[1].y - w[0].y};
    return f;
}

// Lists the pivot, the edge point where the sweep starts, the square's corners it passes and the
// edge point where it ends, in unit-square coordinates for Fan. A zero, negative or NaN amount
// gives an empty fan, which draws nothing.
std::vector<Vector2> RadialFillFan(Image::FillMethod method, int origin, bool clockwise, float amount) {
    std::vector<Vector2> fan;
    if (!(amount > 0.f)) return fan;
    amount = std::min(amount, 1.f);
    origin = std::clamp(origin, 0, Image::kFillOriginMax);

    // The pivot of the sweep and the range of directions (degrees) it
    // covers; a clockwise fill starts at the top of the range and turns
    // down through it, a counter-clockwise one the other way. A full circle
    // starts at the origin's side.
    Vector2 c{0.5f, 0.5f};
    float lo = 0.f, hi = 0.f, start = 0.f, sweep = 0.f;
    switch (method) {
        case Image::FillMethod::Radial90: {
            // The quarter turn from each pivot spans exactly the square: origin 1 is the top left
            // corner, facing from -90 (down) to 0 (right).
            static constexpr Vector2 kPivots[4] = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
            static constexpr float kLow[4] = {0.f, -90.f, 180.f, 90.f};
            c = kPivots[origin];
            lo = kLow[origin];
            hi = lo + 90.f;
            sweep = 90.f;
            break;
        }
        case Image::FillMethod::Radial180: {
            static constexpr Vector2 kPivots[4] = {{0.5f, 0.f}, {0.f, 0.5f}, {0.5f, 1.f}, {1.f, 0.5f}};
            static constexpr float kLow[4] = {0.f, -90.f, 180.f, 90.f};
            c = kPivots[origin];
            lo = kLow[origin];
            hi = lo + 180.f;
            sweep = 180.f;
            break;
        }
        default: {
            static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
            lo = hi = kStart[origin];
            sweep = 360.f;
            break;
        }
    }
    const float dir = clockwise ? -1.f : 1.f;
    if (sweep < 360.f) start = clockwise ? hi : lo;
    else start = lo;
    const float covered = sweep * amount;

    auto along = [&](float degrees) {
        const float a = degrees * kPi / 180.f;
        return Exit(c, {std::cos(a), std::sin(a)});
    };
    fan.push_back(c);
    fan.push_back(along(start));
    // The square's corners the sweep passes, in order.
    struct Passed {
        float progress;
        Vector2 p;
    };
    std::vector<Passed> corners;
    for (Vector2 k : {Vector2{0.f, 0.f}, Vector2{1.f, 0.f}, Vector2{1.f, 1.f}, Vector2{0.f, 1.f}}) {
        const Vector2 d{k.x - c.x, k.y - c.y};
        // A Radial90 pivot is itself a corner and has no direction from itself.
        if (Length(d) < kEps) continue;
        // Degrees travelled from the start, brought into 0..360. Clockwise from the bottom (-90),
        // the bottom left corner at -135 gives 45 and the top left at 135 gives -225, so 135; an
        // amount of 0.5 covers 180 and passes both.
        float progress = dir * (std::atan2(d.y, d.x) * 180.f / kPi - start);
        progress = std::fmod(progress, 360.f);
        if (progress < 0.f) progress += 360.f;
        // Corners at either end of the sweep are left out, as along() adds those points itself.
        if (progress > 1e-3f && progress < covered - 1e-3f) corners.push_back({progress, k});
    }
    // Fan joins neighbours, so corners out of sweep order would make crossing triangles.
    std::sort(corners.begin(), corners.end(), [](const Passed& a, const Passed& b) { return a.progress < b.progress; });
    for (const Passed& k : corners) fan.push_back(k.p);
    fan.push_back(along(start + dir * covered));
    return fan;
}

void DrawSprite(OverlayCanvas& out, const Rect& rect, const UiSprite& sprite, const Color& color,
                float pixelsPerUnit) {
    const Frame f{{rect.xMin(), rect.yMin()}, {std::fabs(rect.width), 0.f}, {0.f, std::fabs(rect.height)}};
    if (sprite.border > 0.f) NineSlice(out, f, Region{}, color, sprite, pixelsPerUnit);
    else Quad(out, f, Region{}, Region{}, color, &sprite);
}

void DrawImage(OverlayCanvas& out, const Image& image, RectTransform& rt, const Color& color,
               const UiSprite* sprite) {
    const Frame f = FrameOf(rt);
    const float w = f.width(), h = f.height();
    // The aspect and scale sums below divide by these sizes.
    if (w <= 0.f || h <= 0.f) return;
    const Rect local = rt.rect();
    // Scales borders to the drawn size: a rect 50 high drawn 100 high gives 2, so a border of 12
    // takes 24.
    const float pixelsPerUnit = local.height > 0.f ? h / local.height : 1.f;

    Region region;
    if (sprite && image.preserveAspect() && image.type() != Image::Type::Sliced) {
        const float aspect = static_cast<float>(sprite->image->width()) / static_cast<float>(sprite->image->height());
        // The picture is centred on the axis with room to spare. A square picture in a 200 x 100
        // frame gets part = 100 * 1 / 200 = 0.5, so u runs from 0.25 to 0.75.
        if (w / h > aspect) {
            const float part = h * aspect / w;
            region.u0 = 0.5f - part * 0.5f;
            region.u1 = 0.5f + part * 0.5f;
        } else {
            const float part = w / aspect / h;
            region.v0 = 0.5f - part * 0.5f;
            region.v1 = 0.5f + part * 0.5f;
        }
    }

    if (image.type() == Image::Type::Filled) {
        const Image::FillMethod m = image.fillMethod();
        if (m == Image::FillMethod::Horizontal || m == Image::FillMethod::Vertical) {
            const Rect part = image.FilledFraction();
            if (part.width <= 0.f || part.height <= 0.f) return;
            // The cut serves as texture area and, scaled into region, as position, so the picture
            // is revealed and not squeezed: cut u 0..0.5 in region u 0.25..0.75 lands on
            // 0.25..0.5.
            const Region cut{part.xMin(), part.yMin(), part.xMax(), part.yMax()};
            const Region placed{region.u0 + (region.u1 - region.u0) * cut.u0, region.v0 + (region.v1 - region.v0) * cut.v0,
                                region.u0 + (region.u1 - region.u0) * cut.u1, region.v0 + (region.v1 - region.v0) * cut.v1};
            Quad(out, f, placed, cut, color, sprite);
            return;
        }
        // A full radial fill needs no fan and falls through to the whole quad at the end.
        if (image.fillAmount() < 1.f) {
            Fan(out, f, region, RadialFillFan(m, image.fillOrigin(), image.fillClockwise(), image.fillAmount()), color,
                sprite);
            return;
        }
    }
    // A border is enough for slicing; the type need not be Sliced.
    if (sprite && sprite->border > 0.f && image.type() != Image::Type::Filled) {
        NineSlice(out, f, region, color, *sprite, pixelsPerUnit);
        return;
    }
    Quad(out, f, region, Region{}, color, sprite);
}

}  // namespace eng::uidraw

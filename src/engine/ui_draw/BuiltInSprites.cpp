#include "engine/ui_draw/BuiltInSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui_draw/SpriteStore.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A greyscale picture with coverage, drawn with signed distances: every
// shape is a function giving the distance in pixels from a point to its
// edge (negative inside), which gives one pixel of anti-aliasing for free.
// Row 0 is the bottom row, as overlay images store them.
class Raster {
public:
    using Distance = std::function<float(Vector2)>;

    Raster(int width, int height)
        : w_(width), h_(height), alpha_(static_cast<size_t>(width * height), 0.f),
          value_(static_cast<size_t>(width * height), 1.f) {}

    int width() const { return w_; }
    int height() const { return h_; }
    Vector2 centre() const { return {static_cast<float>(w_) * 0.5f, static_cast<float>(h_) * 0.5f}; }

    // Paints the shape over what is there with the given opacity and
    // brightness; `shade` (when set) gives the brightness per point. Only
    // the pixels within [x0, x1) x [y0, y1) are visited.
    void Paint(const Distance& d, float opacity, float value = 1.f,
               const std::function<float(Vector2)>& shade = nullptr, int x0 = 0, int y0 = 0, int x1 = -1,
               int y1 = -1) {
        if (x1 < 0) x1 = w_;
        if (y1 < 0) y1 = h_;
        x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(w_, x1), y1 = std::min(h_, y1);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float cover = Clamp01(0.5f - d(p)) * opacity;
                if (cover <= 0.f) continue;
                Over(x, y, cover, shade ? shade(p) : value);
            }
        }
    }
    // Cuts the shape out (its coverage removes that much opacity).
    void Erase(const Distance& d, float amount = 1.f) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float cover = Clamp01(0.5f - d(p)) * amount;
                alpha_[Index(x, y)] *= 1.f - cover;
            }
        }
    }
    // A segment with round ends, visiting only the pixels near it.
    void Line(Vector2 a, Vector2 b, float width, float opacity, float value = 1.f) {
        const float pad = width * 0.5f + 2.f;
        Paint([=](Vector2 p) { return SegmentDistance(p, a, b) - width * 0.5f; }, opacity, value, nullptr,
              static_cast<int>(std::floor(std::min(a.x, b.x) - pad)),
              static_cast<int>(std::floor(std::min(a.y, b.y) - pad)),
              static_cast<int>(std::ceil(std::max(a.x, b.x) + pad)),
              static_cast<int>(std::ceil(std::max(a.y, b.y) + pad)));
    }

    std::shared_ptr<OverlayImage> ToImage() const {
        auto image = std::make_shared<OverlayImage>(w_, h_, OverlayImageFormat::Rgba8);
        std::vector<uint8_t>& px = image->pixels();
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const size_t i = Index(x, y);
                const auto v = static_cast<uint8_t>(std::lround(Clamp01(value_[i]) * 255.f));
                px[i * 4 + 0] = v;
                px[i * 4 + 1] = v;
                px[i * 4 + 2] = v;
                px[i * 4 + 3] = static_cast<uint8_t>(std::lround(Clamp01(alpha_[i]) * 255.f));
            }
        }
        image->MarkModified();
        return image;
    }

    static float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
        const Vector2 ab{b.x - a.x, b.y - a.y};
        const Vector2 ap{p.x - a.x, p.y - a.y};
        const float len2 = ab.x * ab.x + ab.y * ab.y;
        const float t = len2 > 0.f ? Clamp01((ap.x * ab.x + ap.y * ab.y) / len2) : 0.f;
        return Length({ap.x - ab.x * t, ap.y - ab.y * t});
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x); }
    // Straight-alpha "over" of a grey source.
    void Over(int x, int y, float a, float v) {
        const size_t i = Index(x, y);
        const float da = alpha_[i];
        const float out = a + da * (1.f - a);
        if (out <= 0.f) return;
        value_[i] = (v * a + value_[i] * da * (1.f - a)) / out;
        alpha_[i] = out;
    }

    int w_, h_;
    std::vector<float> alpha_;
    std::vector<float> value_;
};

// --- distance functions ---------------------------------------------------

Raster::Distance Circle(Vector2 c, float r) {
    return [=](Vector2 p) { return Length({p.x - c.x, p.y - c.y}) - r; };
}
Raster::Distance Ring(Vector2 c, float outer, float inner) {
    const float mid = (outer + inner) * 0.5f, half = (outer - inner) * 0.5f;
    return [=](Vector2 p) { return std::fabs(Length({p.x - c.x, p.y - c.y}) - mid) - half; };
}
Raster::Distance RoundedBox(Vector2 c, Vector2 half, float radius) {
    return [=](Vector2 p) {
        const float qx = std::fabs(p.x - c.x) - half.x + radius;
        const float qy = std::fabs(p.y - c.y) - half.y + radius;
        const float outside = Length({std::max(qx, 0.f), std::max(qy, 0.f)});
        return outside + std::min(std::max(qx, qy), 0.f) - radius;
    };
}
// A convex polygon, corners counter-clockwise.
Raster::Distance Polygon(std::vector<Vector2> corners) {
    return [corners = std::move(corners)](Vector2 p) {
        float d = -1e9f;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vector2 a = corners[i], b = corners[(i + 1) % corners.size()];
            const Vector2 e{b.x - a.x, b.y - a.y};
            const float len = Length(e);
            if (len <= 0.f) continue;
            // Outward normal of a counter-clockwise edge.
            d = std::max(d, ((p.x - a.x) * e.y - (p.y - a.y) * e.x) / len);
        }
        return d;
    };
}
// Brightness falling from the top of the picture to the bottom.
std::function<float(Vector2)> TopLight(float height, float bottom) {
    return [=](Vector2 p) { return bottom + (1.f - bottom) * Clamp01(p.y / height); };
}

// A small repeatable random sequence (the crack pattern must be the same on
// every run).
struct Lcg {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

void Add(std::string_view name, const Raster& r, float border = 0.f) {
    SpriteStore::Register(std::string(name), UiSprite{r.ToImage(), border});
}

// --- the pictures -------------------------------------------------------------

Raster RoundedPanel(int size, float radius, float shadeBottom) {
    Raster r(size, size);
    const float h = static_cast<float>(size) * 0.5f - 1.f;
    r.Paint(RoundedBox(r.centre(), {h, h}, radius), 1.f, 1.f, TopLight(static_cast<float>(size), shadeBottom));
    return r;
}

Raster TouchPad() {
    Raster r(128, 128);
    const Vector2 c = r.centre();
    r.Paint(RoundedBox(c, {63.f, 63.f}, 34.f), 0.55f);
    r.Paint(
        [d = RoundedBox(c, {63.f, 63.f}, 34.f)](Vector2 p) { return std::fabs(d(p) + 2.5f) - 2.5f; }, 1.f);
    return r;
}

// A plain disc, lit from the top, for round buttons; its edge is
// anti-aliased by the distance function, so it stays smooth when scaled.
Raster Disc() {
    Raster r(256, 256);
    r.Paint(Circle(r.centre(), 126.f), 1.f, 1.f, TopLight(256.f, 0.8f));
    return r;
}

Raster RingSprite() {
    Raster r(256, 256);
    r.Paint(Ring(r.centre(), 126.f, 98.f), 1.f);
    return r;
}

// The round counterpart of the touch pad: a see-through face with a rim.
Raster RoundTouchPad() {
    Raster r(256, 256);
    const Vector2 c = r.centre();
    r.Paint(Circle(c, 126.f), 0.55f);
    r.Paint(Ring(c, 126.f, 116.f), 1.f);
    return r;
}

Raster SpeedLines() {
    Raster r(512, 512);
    const Vector2 c = r.centre();
    Lcg rng{7u};
    constexpr int kStreaks = 48;
    for (int i = 0; i < kStreaks; ++i) {
        const float angle = (static_cast<float>(i) + rng.Range(-0.3f, 0.3f)) * 2.f * kPi / kStreaks;
        const Vector2 dir{std::cos(angle), std::sin(angle)};
        const float from = rng.Range(150.f, 215.f), to = 360.f;  // past the corners
        const float width = rng.Range(2.f, 5.f);
        // Brighter towards the edge: three overlapping pieces.
        for (int k = 0; k < 3; ++k) {
            const float a = from + (to - from) * static_cast<float>(k) / 3.f;
            r.Line({c.x + dir.x * a, c.y + dir.y * a}, {c.x + dir.x * to, c.y + dir.y * to},
                   width * (0.6f + 0.25f * static_cast<float>(k)), 0.35f);
        }
    }
    return r;
}

Raster BrokenScreen() {
    Raster r(512, 512);
    const Vector2 impact{256.f, 282.f};
    Lcg rng{20240611u};
    constexpr int kCracks = 13;
    std::vector<std::vector<Vector2>> cracks;
    for (int i = 0; i < kCracks; ++i) {
        float angle = (static_cast<float>(i) + rng.Range(-0.35f, 0.35f)) * 2.f * kPi / kCracks;
        std::vector<Vector2> path{impact};
        Vector2 p = impact;
        float width = 4.f;
        while (p.x > -20.f && p.x < 532.f && p.y > -20.f && p.y < 532.f) {
            angle += rng.Range(-0.35f, 0.35f);
            const float step = rng.Range(22.f, 46.f);
            const Vector2 next{p.x + std::cos(angle) * step, p.y + std::sin(angle) * step};
            r.Line(p, next, width, 0.95f, 0.1f);
            r.Line(p, next, std::max(1.f, width * 0.35f), 0.6f, 1.f);  // the glint along the crack
            if (rng.Next() < 0.22f) {
                // A short branch.
                const float b = angle + rng.Range(0.5f, 1.0f) * (rng.Next() < 0.5f ? -1.f : 1.f);
                const float len = rng.Range(25.f, 70.f);
                r.Line(next, {next.x + std::cos(b) * len, next.y + std::sin(b) * len}, std::max(1.f, width * 0.6f),
                       0.9f, 0.1f);
            }
            width = std::max(1.5f, width * 0.9f);
            path.push_back(next);
            p = next;
        }
        cracks.push_back(std::move(path));
    }
    // Rings joining neighbouring cracks near the impact.
    for (size_t ring : {1u, 3u}) {
        for (size_t i = 0; i < cracks.size(); ++i) {
            const auto& a = cracks[i];
            const auto& b = cracks[(i + 1) % cracks.size()];
            if (a.size() > ring && b.size() > ring && rng.Next() < 0.8f) r.Line(a[ring], b[ring], 2.f, 0.85f, 0.1f);
        }
    }
    // A splintered spot at the impact.
    r.Paint(Circle(impact, 14.f), 0.9f, 0.85f);
    return r;
}

Raster SteeringWheel(int size) {
    Raster r(size, size);
    const Vector2 c = r.centre();
    const float s = static_cast<float>(size) / 256.f;
    r.Paint(Ring(c, 124.f * s, 100.f * s), 1.f, 1.f, TopLight(static_cast<float>(size), 0.8f));
    r.Paint(Circle(c, 28.f * s), 1.f, 0.9f);
    r.Line(c, {c.x - 110.f * s, c.y + 8.f * s}, 18.f * s, 1.f, 0.92f);
    r.Line(c, {c.x + 110.f * s, c.y + 8.f * s}, 18.f * s, 1.f, 0.92f);
    r.Line(c, {c.x, c.y - 110.f * s}, 18.f * s, 1.f, 0.92f);
    // The mark at the top shows how far the wheel is turned.
    r.Paint(RoundedBox({c.x, c.y + 112.f * s}, {6.f * s, 13.f * s}, 3.f * s), 1.f, 0.35f);
    return r;
}

Raster JoystickBack() {
    Raster r(256, 256);
    const Vector2 c = r.centre();
    r.Paint(Circle(c, 126.f), 0.45f);
    r.Paint(Ring(c, 126.f, 119.f), 1.f);
    // Arrow heads at the four sides.
    for (int k = 0; k < 4; ++k) {
        const float a = static_cast<float>(k) * kPi * 0.5f;
        const Vector2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        const Vector2 tip{c.x + d.x * 108.f, c.y + d.y * 108.f};
        const Vector2 base{c.x + d.x * 90.f, c.y + d.y * 90.f};
        r.Paint(Polygon({tip, {base.x + n.x * 14.f, base.y + n.y * 14.f}, {base.x - n.x * 14.f, base.y - n.y * 14.f}}),
                0.9f);
    }
    return r;
}

Raster JoystickHandle() {
    Raster r(128, 128);
    const Vector2 c = r.centre();
    r.Paint(Circle(c, 62.f), 1.f, 1.f, [c](Vector2 p) {
        const Vector2 d{p.x - (c.x - 14.f), p.y - (c.y + 14.f)};
        return 1.f - 0.3f * Clamp01(Length(d) / 90.f);
    });
    r.Paint(Ring(c, 62.f, 57.f), 1.f, 0.7f);
    return r;
}

Raster Arrow(bool right) {
    Raster r(128, 128);
    const float dir = right ? 1.f : -1.f;
    const Vector2 c = r.centre();
    std::vector<Vector2> tri{{c.x + dir * 40.f, c.y}, {c.x - dir * 30.f, c.y + 46.f}, {c.x - dir * 30.f, c.y - 46.f}};
    if (!right) std::reverse(tri.begin(), tri.end());
    r.Paint(Polygon(tri), 1.f);
    return r;
}

Raster Pedal(bool gas) {
    Raster r(128, 128);
    const Vector2 c = r.centre();
    const Vector2 half = gas ? Vector2{34.f, 58.f} : Vector2{50.f, 40.f};
    r.Paint(RoundedBox(c, half, 12.f), 1.f, 1.f, TopLight(128.f, 0.75f));
    // Grip ridges.
    const int ridges = gas ? 5 : 3;
    for (int i = 0; i < ridges; ++i) {
        const float y = c.y - half.y + 2.f * half.y * (static_cast<float>(i) + 1.f) / static_cast<float>(ridges + 1);
        r.Erase(RoundedBox({c.x, y}, {half.x - 12.f, 3.f}, 3.f), 0.8f);
    }
    return r;
}

// The option rows' backgrounds: 220 x 80 on screen, so 176 x 64 here.
Raster OptionPill() {
    Raster r(176, 64);
    r.Paint(RoundedBox(r.centre(), {87.f, 31.f}, 16.f), 0.55f);
    return r;
}

Raster QualityBars(int lit) {
    Raster r = OptionPill();
    for (int i = 0; i < 3; ++i) {
        const float x = 20.f + static_cast<float>(i) * 12.f;
        const float h = 8.f + static_cast<float>(i) * 8.f;
        r.Paint(RoundedBox({x, 18.f + h * 0.5f}, {4.f, h * 0.5f}, 2.f), i < lit ? 1.f : 0.25f);
    }
    return r;
}

// The icon sits at the pill's left end, like the quality bars, leaving the
// middle to the choice's name.
Raster ControlChoice(int choice) {
    Raster r = OptionPill();
    const Vector2 c{30.f, r.centre().y};
    if (choice == 0) {
        // Keys: a row of three over a space bar.
        for (int k = -1; k <= 1; ++k) r.Paint(RoundedBox({c.x + static_cast<float>(k) * 12.f, c.y + 7.f}, {5.f, 5.f}, 1.5f), 0.9f);
        r.Paint(RoundedBox({c.x, c.y - 8.f}, {17.f, 4.f}, 1.5f), 0.9f);
    } else if (choice == 1) {
        // Two arrow buttons.
        for (float side : {-1.f, 1.f}) {
            const Vector2 k{c.x + side * 11.f, c.y};
            r.Paint(RoundedBox(k, {9.f, 9.f}, 3.f), 0.9f);
            std::vector<Vector2> tri{{k.x + side * 4.f, k.y}, {k.x - side * 3.f, k.y + 5.f}, {k.x - side * 3.f, k.y - 5.f}};
            if (side < 0.f) std::reverse(tri.begin(), tri.end());
            r.Erase(Polygon(tri));
        }
    } else {
        r.Paint(Ring(c, 17.f, 13.f), 1.f);
        r.Paint(Circle(c, 4.f), 1.f);
        r.Line(c, {c.x - 14.f, c.y + 1.f}, 3.5f, 1.f);
        r.Line(c, {c.x + 14.f, c.y + 1.f}, 3.5f, 1.f);
        r.Line(c, {c.x, c.y - 14.f}, 3.5f, 1.f);
    }
    return r;
}

}  // namespace

// A player's head and shoulders on a round backdrop, in greys the image's
// colour tints: 0 a man with short hair, 1 a woman with long hair.
Raster Avatar(bool woman) {
    Raster r(256, 256);
    const Vector2 c = r.centre();
    r.Paint(Circle(c, 126.f), 1.f, 0.32f);
    auto inDisc = [d = Circle(c, 124.f)](const Raster::Distance& shape) {
        return [=](Vector2 p) { return std::max(shape(p), d(p)); };
    };
    if (woman) {
        // The hair behind the head, falling to the shoulders.
        r.Paint(inDisc(RoundedBox({128.f, 118.f}, {62.f, 70.f}, 40.f)), 1.f, 0.42f);
    }
    // Shoulders and neck.
    r.Paint(inDisc(RoundedBox({128.f, 10.f}, {92.f, 60.f}, 50.f)), 1.f, 0.72f, TopLight(90.f, 0.55f));
    r.Paint(RoundedBox({128.f, 76.f}, {20.f, 22.f}, 8.f), 1.f, 0.86f);
    // The face, lit from the top.
    r.Paint(RoundedBox({128.f, 140.f}, {42.f, 52.f}, 40.f), 1.f, 1.f, TopLight(256.f, 0.78f));
    // Hair on top: a short cap, or a fringe swept to one side.
    if (woman) {
        r.Paint([a = Circle({128.f, 168.f}, 50.f), cut = Circle({150.f, 128.f}, 46.f)](Vector2 p) {
            return std::max(a(p), -cut(p));
        }, 1.f, 0.42f);
    } else {
        r.Paint([a = Circle({128.f, 162.f}, 46.f), cut = RoundedBox({128.f, 130.f}, {50.f, 34.f}, 4.f)](Vector2 p) {
            return std::max(a(p), -cut(p));
        }, 1.f, 0.3f);
    }
    // Eyes and a smile.
    r.Paint(Circle({112.f, 140.f}, 5.5f), 1.f, 0.15f);
    r.Paint(Circle({144.f, 140.f}, 5.5f), 1.f, 0.15f);
    r.Line({114.f, 112.f}, {128.f, 106.f}, 4.f, 1.f, 0.3f);
    r.Line({128.f, 106.f}, {142.f, 112.f}, 4.f, 1.f, 0.3f);
    return r;
}

void RegisterBuiltInSprites() {
    Add(SpriteNames::RoundedFallback, RoundedPanel(64, 18.f, 1.f), 22.f);
    Add("ui_panel", RoundedPanel(128, 28.f, 0.85f), 32.f);
    Add("hud_badge", RoundedPanel(128, 40.f, 0.8f), 46.f);
    Add("touch_pad", TouchPad(), 40.f);
    Add(SpriteNames::Circle, Disc());
    Add(SpriteNames::Ring, RingSprite());
    Add("hud_nos_ring", RingSprite());
    Add("touch_round_pad", RoundTouchPad());
    Add(SpriteNames::SpeedLines, SpeedLines());
    Add(SpriteNames::BrokenScreen, BrokenScreen());
    Add("touch_steering_wheel", SteeringWheel(256));
    Add("touch_joystick_back", JoystickBack());
    Add("touch_joystick_handle", JoystickHandle());
    Add("touch_arrow_left", Arrow(false));
    Add("touch_arrow_right", Arrow(true));
    Add("touch_pedal_gas", Pedal(true));
    Add("touch_pedal_brake", Pedal(false));
    Add("ui_quality_low", QualityBars(1));
    Add("ui_quality_mid", QualityBars(2));
    Add("ui_quality_high", QualityBars(3));
    for (int i = 0; i < 3; ++i) Add("ui_controls_" + std::to_string(i), ControlChoice(i));
    Add("avatar_man", Avatar(false));
    Add("avatar_woman", Avatar(true));
}

}  // namespace eng

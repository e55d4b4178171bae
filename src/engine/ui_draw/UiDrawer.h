// Draws the UI canvases on the screen overlay: every active root canvas in
// render order (see Canvas.h), each of its graphics in draw order, after
// a layout pass (Canvas::ForceUpdateCanvases).
//
//  - Image: its sprite from the SpriteStore tinted by its effective colour
//    (colour x selectable tint x canvas-group alpha), or the colour alone
//    when it names no sprite. A sprite name with no picture draws as the
//    colour in a rounded rectangle (logged once per name). Rotated and
//    scaled rectangles are drawn as they are placed. Filled images show
//    fillAmount of the picture: horizontal and vertical cuts, and radial
//    fills (90, 180, 360 degrees) from their origin in their direction.
//    preserveAspect fits the picture inside the rectangle. Sprites with a
//    border are nine-sliced; Tiled draws as Simple.
//  - Text: UTF-8 with the font's glyphs (bold styles use the bold face),
//    at fontSize x the rectangle's scale (the canvas scale factor for an
//    unscaled label, and for one whose rectangle is empty), wrapped and
//    aligned as UiTextLayout.h says. Labels are drawn upright even inside
//    a rotated rectangle.
//  - RectMask2D: a graphic below enabled masks is clipped to the
//    intersection of their screen rectangles; one entirely outside is not
//    drawn.
//  - Graphics that come out fully transparent are skipped.
//
// The race HUD's full-screen speed-line and broken-screen images (sprites
// fx_speed_lines and fx_broken_screen) stand for the backend's built-in
// screen effects: with mapScreenEffects (the default) those images are not
// drawn as pictures; while one is showing the drawer switches the matching
// effect on (ScreenEffects), and off when it goes. The effects are drawn
// before the overlay hooks, so a change shows from the next frame.
// The drawer only switches what it switched itself, so code that drives
// the effects directly is left alone while no such image shows.
//
// The keyboard and gamepad focus: while the event system says the focus
// shows (EventSystem::focusVisible: the last UI input came from keys or a
// gamepad), the selected control, when it is usable, gets a ring drawn over
// everything else: a bright band just outside its screen rectangle with a
// dark edge around it, so it reads on light and dark buttons alike. A
// control selected by a click gets no ring (the press tint shows it).
//
// Install() adds the drawer as an overlay hook at kOverlayOrder (above the
// screen effects, beneath the ad overlay and the FPS read-out).
#pragma once

#include <set>
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace eng {

class Canvas;
class Graphic;
class Image;
class OverlayCanvas;
class Text;

class UiDrawer {
public:
    static constexpr int kOverlayOrder = 0;

    struct FrameStats {
        int canvases = 0;
        int images = 0;        // drawn
        int texts = 0;         // drawn
        int masked = 0;        // skipped: outside their masks
        int effectImages = 0;  // shown through the screen effects
        bool focusRing = false;  // drawn around the focused control
        Rect focusRect;          // the ring's outer edge, when drawn
    };

    // Band widths of the focus ring in reference pixels (scaled with the
    // canvas), and its colours.
    static constexpr float kFocusGap = 4.f;
    static constexpr float kFocusBand = 6.f;
    static constexpr float kFocusEdge = 2.f;
    static constexpr Color kFocusColor{0.3f, 0.95f, 1.f, 1.f};
    static constexpr Color kFocusEdgeColor{0.f, 0.f, 0.f, 0.75f};

    UiDrawer() = default;
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    bool mapScreenEffects = true;

    void Install();
    void Uninstall();
    bool installed() const { return static_cast<bool>(hook_); }

    // Draws every root canvas now (the hook calls this).
    FrameStats Draw(OverlayCanvas& canvas);
    const FrameStats& lastFrame() const { return last_; }

private:
    void DrawCanvas(OverlayCanvas& out, Canvas& canvas, FrameStats& stats, bool& speedLines, bool& broken);
    void SyncEffects(bool speedLines, bool broken);
    static void DrawFocusRing(OverlayCanvas& out, FrameStats& stats);

    Subscription hook_;
    FrameStats last_;
    bool speedLinesOn_ = false;  // what this drawer switched on
    bool brokenOn_ = false;
    std::set<std::string> warnedSprites_;
};

}  // namespace eng

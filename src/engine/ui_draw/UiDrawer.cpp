/*
 * Turns the images and labels of the root canvases into overlay draw calls, once per overlay
 * frame. Draw is the way in, called by the hook that Install adds: it runs the layout, has
 * DrawCanvas paint one canvas after another, puts the focus ring on top and then hands SyncEffects
 * two flags. DrawCanvas sets those flags when it meets a full-screen effect image, and fills in
 * the same stats that end up in last_.
 */
#include "engine/ui_draw/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/platform/Log.h"
#include "engine/overlay/Font.h"
#include "engine/overlay/OverlayCanvas.h"
#include "engine/overlay/Overlays.h"
#include "engine/overlay/ScreenEffects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui_draw/BuiltInSprites.h"
#include "engine/ui_draw/SpriteStore.h"
#include "engine/ui_draw/UiDrawParts.h"
#include "engine/ui_draw/UiTextLayout.h"

namespace eng {

namespace {

// Below this alpha a graphic is not drawn at all.
constexpr float kInvisible = 1.f / 512.f;

// The comparison is strict about touching edges: spans 0 to 10 and 10 to 20 give x0 = x1 = 10,
// which counts as no overlap.
std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// The clip of the enabled masks at and above go: nullopt without masks, an
// empty rectangle when they do not overlap.
std::optional<Rect> MaskClip(const GameObject* go, bool& fullyMasked) {
    // The walk starts at go itself, so a graphic is also clipped by a mask on its own object.
    fullyMasked = false;
    std::optional<Rect> clip;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        auto* mask = t->gameObject()->GetComponent<RectMask2D>();
        if (!mask || !mask->isActiveAndEnabled()) continue;
        auto* rt = t->gameObject()->GetComponent<RectTransform>();
        if (!rt) continue;
        const Rect r = rt->screenRect();
        if (!clip) {
            clip = r;
        } else if (auto both = Intersect(*clip, r)) {
            clip = both;
        } else {
            // The clip returned here is still the overlap of the masks before this one, so the
            // caller has to test fullyMasked before it uses the clip.
            fullyMasked = true;
            return clip;
        }
        // Needed for the first mask found, which becomes the clip without going through Intersect
        // and its check for an empty result.
        if (r.width <= 0.f || r.height <= 0.f) fullyMasked = true;
    }
    return clip;
}

}  // namespace

namespace uidraw {

bool DrawLabel(OverlayCanvas& out, const Text& text, RectTransform& rt, const Color& color) {
    if (text.text().empty()) return false;
    const Rect screen = rt.screenRect();
    const Rect local = rt.rect();
    // Height decides the scale and width is used only when a height is zero. A label 40 high that
    // covers 60 pixels gets 1.5, so font size 20 is drawn at 30 pixels.
    float scale = local.height > 0.f && screen.height > 0.f ? screen.height / local.height
                  : local.width > 0.f && screen.width > 0.f ? screen.width / local.width
                                                             : 0.f;
    // A label in an empty rectangle still shows its text, at the canvas scale.
    if (!(scale > 0.f)) {
        const Canvas* canvas = Canvas::RootCanvasOf(text.gameObject());
        scale = canvas ? canvas->scaleFactor() : 1.f;
    }
    const float pixelSize = static_cast<float>(text.fontSize()) * scale;
    // Written as a negation so that a NaN size is refused too; the second test stops an infinite
    // one.
    if (!(pixelSize >= 1.f) || !std::isfinite(pixelSize)) return false;
    // The font's name can ask for the bold face as well as the style; the match is case-sensitive.
    const bool bold = text.fontStyle() == FontStyle::Bold || text.fontStyle() == FontStyle::BoldAndItalic ||
                      text.font().find("Bold") != std::string::npos;
    const std::shared_ptr<Font> font = bold ? Font::DefaultBold() : Font::Default();
    if (!font) return false;
    const TextLayout layout = LayOutText(*font, text.text(), pixelSize, text.lineSpacing(), text.alignment(), screen);
    for (const TextLayoutLine& line : layout.lines) {
        // Blank lines can be skipped because each line carries its own baseline from the layout,
        // so the lines below them stay in place.
        if (!line.text.empty()) out.DrawText(*font, line.text, line.baseline, pixelSize, color, layout.align);
    }
    return true;
}

}  // namespace uidraw

UiDrawer::~UiDrawer() { Uninstall(); }

void UiDrawer::Install() {
    if (hook_) return;
    // Only the fallback's name is tested. If it is missing, the whole built-in set is registered,
    // replacing sprites already stored under those names.
    if (!SpriteStore::Has(SpriteNames::RoundedFallback)) RegisterBuiltInSprites();
    // The hook holds a plain pointer to this drawer, which is why the destructor uninstalls and
    // copying is disabled.
    hook_ = Overlays::Add([this](OverlayCanvas& canvas) { Draw(canvas); }, kOverlayOrder);
}

void UiDrawer::Uninstall() {
    hook_.Reset();
    // With the hook gone no later frame would switch off an effect this drawer left on, so it is
    // done here.
    SyncEffects(false, false);
}

UiDrawer::FrameStats UiDrawer::Draw(OverlayCanvas& out) {
    FrameStats stats;
    bool speedLines = false, broken = false;
    // Must come before any drawing, since masks, labels and the focus ring all read screen
    // rectangles.
    Canvas::ForceUpdateCanvases();
    for (Canvas* canvas : Canvas::RootCanvasesInRenderOrder()) {
        // One broken widget must not take the rest of the UI with it.
        try {
            DrawCanvas(out, *canvas, stats, speedLines, broken);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("UI drawing: a canvas failed to draw: ") + e.what());
        }
        // Counts a canvas that failed as well; whatever it added to the stats and flags before the
        // exception is kept.
        ++stats.canvases;
    }
    try {
        DrawFocusRing(out, stats);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("UI drawing: the focus ring failed to draw: ") + e.what());
    }
    // Called once after all canvases, so an effect image in any one of them keeps the effect on. A
    // call per canvas would let a later canvas switch it off again.
    SyncEffects(speedLines, broken);
    last_ = stats;
    return stats;
}

void UiDrawer::DrawCanvas(OverlayCanvas& out, Canvas& canvas, FrameStats& stats, bool& speedLines, bool& broken) {
    for (Graphic* g : canvas.GraphicsInDrawOrder()) {
        const Color color = g->EffectiveColor();
        auto* image = dynamic_cast<Image*>(g);
        auto* text = image ? nullptr : dynamic_cast<Text*>(g);
        if (!image && !text) continue;

        if (image && mapScreenEffects) {
            const std::string& name = image->sprite();
            const bool isSpeed = name == SpriteNames::SpeedLines, isBroken = name == SpriteNames::BrokenScreen;
            if (isSpeed || isBroken) {
                // Effect images leave the loop before the mask test, so masks do not affect them.
                // A transparent one leaves its flag alone and is still not drawn as a picture.
                if (color.a > kInvisible) {
                    (isSpeed ? speedLines : broken) = true;
                    ++stats.effectImages;
                }
                continue;
            }
        }
        // Tested before the masks, which saves the walk up the parents and keeps transparent
        // graphics out of the masked count.
        if (!(color.a > kInvisible)) continue;

        bool fullyMasked = false;
        const std::optional<Rect> clip = MaskClip(g->gameObject(), fullyMasked);
        if (fullyMasked) {
            ++stats.masked;
            continue;
        }
        if (clip) out.PushClipRect(*clip);
        RectTransform* rt = g->rectTransform();
        if (image) {
            const UiSprite* sprite = nullptr;
            if (!image->sprite().empty()) {
                // Looked up afresh for each draw, so a sprite that was replaced or cleared since
                // the last frame leaves no stale pointer.
                sprite = SpriteStore::Find(image->sprite());
                if (!sprite) {
                    // insert reports true only for a new name, which limits the message to once
                    // per name for the life of this drawer.
                    if (warnedSprites_.insert(image->sprite()).second) {
                        Debug::Log("UI drawing: no picture for sprite '" + image->sprite() +
                                   "'; drawing its colour in a rounded rectangle");
                    }
                    sprite = SpriteStore::Find(SpriteNames::RoundedFallback);
                }
            }
            uidraw::DrawImage(out, *image, *rt, color, sprite);
            ++stats.images;
        } else if (uidraw::DrawLabel(out, *text, *rt, color)) {
            ++stats.texts;
        }
        if (clip) out.PopClipRect();
    }
}

void UiDrawer::DrawFocusRing(OverlayCanvas& out, FrameStats& stats) {
    const EventSystem* es = EventSystem::current();
    if (!es || !es->focusVisible()) return;
    GameObject* go = es->currentSelectedGameObject();
    const auto* selectable = go ? go->GetComponent<Selectable>() : nullptr;
    if (!selectable || !selectable->IsInteractable()) return;
    const Rect r = selectable->rectTransform()->screenRect();
    if (!(r.width > 0.f) || !(r.height > 0.f)) return;
    const Canvas* canvas = Canvas::RootCanvasOf(go);
    // Without a root canvas or a positive factor, the reference widths are used as pixels.
    const float scale = canvas && canvas->scaleFactor() > 0.f ? canvas->scaleFactor() : 1.f;
    auto grown = [&r](float by) { return Rect::MinMaxRect(r.xMin() - by, r.yMin() - by, r.xMax() + by, r.yMax() + by); };
    // The minimums keep the ring visible on small canvases: at scale 0.25 the band would be 1.5
    // pixels and the edge 0.5, and they become 2 and 1. At scale 1 the outer rectangle lies 4 + 6
    // + 2 = 12 pixels beyond the control.
    const float gap = kFocusGap * scale, band = std::max(2.f, kFocusBand * scale), edge = std::max(1.f, kFocusEdge * scale);
    const Rect outer = grown(gap + band + edge);
    out.DrawRectOutline(outer, edge, kFocusEdgeColor);
    out.DrawRectOutline(grown(gap + band), band, kFocusColor);
    stats.focusRing = true;
    stats.focusRect = outer;
}

void UiDrawer::SyncEffects(bool speedLines, bool broken) {
    // Compares with what this drawer last set, not with the effect's actual state, so
    // ScreenEffects is called only when the flag changes.
    if (speedLines != speedLinesOn_) {
        ScreenEffects::SetSpeedLines(speedLines);
        speedLinesOn_ = speedLines;
    }
    if (broken != brokenOn_) {
        ScreenEffects::SetBrokenScreen(broken);
        brokenOn_ = broken;
    }
}

}  // namespace eng

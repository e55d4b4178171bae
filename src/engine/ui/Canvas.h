// The root of a screen UI: a component on the root object of a UI tree.
//
// A root canvas (one with no canvas above it) covers the screen: its
// rectangle is the screen size divided by the scale factor, centred on the
// screen, and its object is scaled by the scale factor, so everything below
// is laid out in canvas units. With ScaleWithScreenSize the factor blends
// the width and height ratios to the reference resolution in log space by
// matchWidthOrHeight (1, the default, matches the height: factor = screen
// height / reference height). Keep root canvases unparented and unrotated.
//
// Canvases draw and take hits in render order: ascending sortingOrder, and
// among equal orders the one enabled later on top. Within a canvas,
// graphics draw in hierarchy order (depth first; later siblings on top). A
// canvas below another canvas is laid out as an ordinary rectangle and
// drawn with its root canvas.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace eng {

class Graphic;
class RectTransform;

class Canvas final : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    // Default 1920 x 1080. Sizes below 1 are refused (logged).
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 size);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);  // clamped to 0..1
    // The factor used with ConstantPixelSize (default 1; must be > 0).
    float constantScaleFactor() const { return constantScale_; }
    void SetConstantScaleFactor(float factor);
    // Pixels per canvas unit now.
    float scaleFactor() const;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    bool isRootCanvas() const;
    RectTransform* rectTransform() const;

    // Enabled root canvases on active objects, bottom (drawn first) to top.
    static std::vector<Canvas*> RootCanvasesInRenderOrder();
    // The same into a caller's list (cleared first), for per-frame use.
    static void RootCanvasesInRenderOrder(std::vector<Canvas*>& out);
    // Whether a draws before b: by sorting order, then by enable order.
    static bool DrawsBefore(const Canvas& a, const Canvas& b);
    // The graphics this canvas draws, back to front: enabled graphics on
    // active objects below it, depth first.
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // The top-most canvas above go (or on it), or nullptr.
    static Canvas* RootCanvasOf(const GameObject* go);

    // Runs the layout components and refreshes every rectangle of every
    // root canvas. The UI module calls it at the start of each frame, after
    // input; a renderer calls it before drawing the UI.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{1920.0f, 1080.0f};
    float match_ = 1.0f;
    float constantScale_ = 1.0f;
    int sortingOrder_ = 0;
    unsigned long long enableSequence_ = 0;
};

}  // namespace eng

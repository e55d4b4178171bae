// The layout rectangle of a UI object: a component added next to the
// object's Transform (which stays the one transform of the object).
//
// Placement follows the usual anchor model, in the parent rectangle's units:
//   size            = parentSize x (anchorMax - anchorMin) + sizeDelta
//   anchor point    = parentRect.min + parentSize x lerp(anchorMin, anchorMax, pivot)
//   localPosition   = anchor point + anchoredPosition   (of the pivot)
// The RectTransform writes that local position into the Transform, so
// transform()->position() reads the pivot in screen pixels (origin
// bottom-left), and the Transform's rotation and scale turn and scale the
// rectangle about its pivot. A root Canvas drives its own rectangle to the
// screen (see Canvas.h); its scale factor is the canvas object's scale, so
// child sizes are in canvas units and screenRect() is in pixels.
//
// Moving the Transform directly (transform()->SetPosition(...)) is allowed:
// the next Refresh reads the moved local position back into
// anchoredPosition. A rect object without a parent is laid out against the
// whole screen in pixels; one under a non-rect parent against an empty rect.
//
// Values are computed on demand from the parents, so reads are always up to
// date; Canvas::ForceUpdateCanvases refreshes every rect once per frame.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

class Canvas;
class Transform;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);

    Vector2 anchoredPosition();
    void SetAnchoredPosition(Vector2 v);
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Sets sizeDelta so that the size along the axis becomes `size`.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // The corners' offsets from their anchors (lower-left, upper-right).
    Vector2 offsetMin();
    Vector2 offsetMax();
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Stretches to fill the parent with the given insets (left, bottom) and
    // (right, top).
    void Stretch(Vector2 insetMin = {}, Vector2 insetMax = {});

    // The rectangle in its own units, relative to the pivot.
    Rect rect();
    // The axis-aligned bounds of the rectangle on screen, in pixels.
    Rect screenRect();
    // Corners on screen: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]);
    // The pivot on screen, in pixels.
    Vector2 position();
    void SetPosition(Vector2 screenPoint);
    // Exact for rotated and scaled rectangles (the point is taken into the
    // rectangle's own frame).
    bool ContainsScreenPoint(Vector2 screenPoint);
    // A screen point in the rectangle's own units, relative to the pivot.
    Vector2 ScreenToLocalPoint(Vector2 screenPoint);

    RectTransform* parentRect() const;
    // The root canvas above (or on) this object, or nullptr.
    Canvas* canvas() const;

    // Recomputes the placement from the parents now.
    void Refresh();

private:
    void Place(const Rect& parentLocal);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Rect rect_;
    Vector2 written_;  // the local position last written into the Transform
    bool hasWritten_ = false;
};

// A new object with a RectTransform, under `parent` (keeping its local
// values), in the active scene.
GameObject* CreateRectObject(std::string name, Transform* parent = nullptr);

}  // namespace eng

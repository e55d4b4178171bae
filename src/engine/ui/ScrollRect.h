// A scroll view: drags (and the mouse wheel) move its content rectangle
// inside the viewport. A simple working version of the usual scroll rect:
//   - content should be a direct child of the viewport (the viewport
//     defaults to the scroll rect's own rectangle; give it a RectMask2D to
//     clip drawing and hits);
//   - Clamped keeps the content covering the view, Elastic lets a drag pull
//     past the ends with resistance and springs back (elasticity seconds),
//     Unrestricted does neither; content smaller than the view rests at the
//     top-left;
//   - inertia keeps the content moving after a release, slowing by
//     decelerationRate per second;
//   - a drag that starts on a button in the list scrolls and cancels the
//     button's press, so it is not clicked;
//   - normalized positions: horizontal 0 left .. 1 right, vertical 0 bottom
//     .. 1 top; onValueChanged carries both when the content moved.
// Motion uses the unscaled frame time, so lists scroll in a paused game.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace eng {


class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    UIEvent<Vector2> onValueChanged;

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* rt) { content_ = rt; }
    RectTransform* viewport() const;
    void SetViewport(RectTransform* rt) { viewport_ = rt; }

    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType m) { movementType_ = m; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float v) { elasticity_ = v; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float v) { decelerationRate_ = v; }
    // Canvas units per wheel step.
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float v) { scrollSensitivity_ = v; }

    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool dragging() const { return dragging_; }

    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    Vector2 normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetHorizontalNormalizedPosition(float n) { SetNormalized(0, n); }
    void SetVerticalNormalizedPosition(float n) { SetNormalized(1, n); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    Rect ViewBounds();
    Rect ContentBounds();
    Vector2 CalculateOffset(Vector2 delta);
    void SetContentPosition(Vector2 anchored);
    void SetNormalized(int axis, float n);
    void NotifyIfMoved();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 20.0f;

    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 prevPosition_;
    Vector2 velocity_;
    Vector2 lastNotified_;
    bool hasNotified_ = false;  // the first reading is the baseline, not a change
};

}  // namespace eng

/*
 * Turns presses, drags and arrow moves into a value and places the fill and handle to match.
 * UpdateDrag makes a fraction of the pointer position, SetNormalizedValue maps it onto the range,
 * and Set clamps, stores, draws and announces the result. Changes to the range or to rounding send
 * the current value through Set again, so it keeps to the new rules.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace eng {

float Slider::ClampValue(float v) const {
    v = std::clamp(v, min_, max_);
    if (wholeNumbers_) v = std::round(v);
    // Rounding can leave the range: with a maximum of 2.6, 2.6 rounds to 3 and is brought back to
    // 2.6.
    return std::clamp(v, min_, max_);
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    const float clamped = ClampValue(v);
    if (clamped == value_) {
        // The range may have changed under an equal value: 1 in 0..1 is full, but in 0..2 it is
        // half.
        UpdateVisuals();
        return;
    }
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    // With a range of 0..1, a new minimum of 5 gives 1..5.
    if (max_ < min_) std::swap(min_, max_);
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    if (max_ < min_) std::swap(min_, max_);
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (max_ - min_ <= 0.0f) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    if (std::isnan(n)) return;
    n = std::clamp(n, 0.0f, 1.0f);
    SetValue(min_ + (max_ - min_) * n);
}

void Slider::SetFillRect(RectTransform* rt) {
    fill_ = rt;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
    handle_ = rt;
    UpdateVisuals();
}

RectTransform* Slider::DragArea() const {
    for (RectTransform* part : {handle_.get(), fill_.get()}) {
        if (!part) continue;
        // A part placed directly under the slider adds no narrower area, so the next part is
        // tried.
        if (RectTransform* p = part->parentRect(); p && p != rectTransform()) return p;
    }
    return rectTransform();
}

bool Slider::MayDrag(const PointerEventData& e) const {
    return IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = DragArea();
    const Rect r = area->rect();
    const Vector2 local = area->ScreenToLocalPoint(e.position);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return;
    const float length = horizontal() ? r.width : r.height;
    if (length <= 0.0f) return;
    float n = horizontal() ? (local.x - r.xMin()) / length : (local.y - r.yMin()) / length;
    n = std::clamp(n, 0.0f, 1.0f);
    // A pointer 50 units into a 200 unit area gives 0.25, or 0.75 when reversed.
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!MayDrag(e)) return;
    Selectable::OnPointerDown(e);
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (MayDrag(e)) UpdateDrag(e);
}

void Slider::OnMove(AxisEventData& e) {
    if (!IsInteractable()) {
        Selectable::OnMove(e);
        return;
    }
    const bool alongX = e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right;
    if (alongX != horizontal() || e.moveDir == MoveDirection::None) {
        Selectable::OnMove(e);
        return;
    }
    const float step = wholeNumbers_ ? 1.0f : (max_ - min_) * 0.1f;
    float sign = (e.moveDir == MoveDirection::Right || e.moveDir == MoveDirection::Up) ? 1.0f : -1.0f;
    if (reversed()) sign = -sign;
    // Used even at the end of the range, so pushing on does not move the selection away.
    e.Use();
    SetValue(value_ + sign * step);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(value_, false);
}

// At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; both handle anchors meet at the
// value's point.
void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    if (RectTransform* fill = fill_.get()) {
        Vector2 min = Vector2::zero(), max = Vector2::one();
        if (reversed()) (axis == 0 ? min.x : min.y) = 1.0f - n;
        else (axis == 0 ? max.x : max.y) = n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handle_.get()) {
        Vector2 min = Vector2::zero(), max = Vector2::one();
        const float at = reversed() ? 1.0f - n : n;
        (axis == 0 ? min.x : min.y) = at;
        (axis == 0 ? max.x : max.y) = at;
        handle->SetAnchors(min, max);
    }
}

}  // namespace eng

/*
 * Moves a content rectangle behind a viewport by dragging, wheel or normalized position, and
 * reports the result through onValueChanged. Bounds are compared in the viewport's frame, and
 * CalculateOffset turns them into the correction that Elastic and Clamped movement apply.
 * OnBeginDrag records the start that OnDrag measures from; LateUpdate derives velocity_ during the
 * drag and, once it ends, uses it for gliding and springing back. NotifyIfMoved compares the
 * normalized position with the last one reported, so a drag is announced from LateUpdate.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// Resistance that grows with the pull but stays below viewSize: 100 units over a 200 view give (1
// - 1 / 1.275) * 200, about 43, with the sign of the input.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0.0f ? -1.0f : 1.0f);
}
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt : gameObject()->AddComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() { return viewport()->rect(); }

Rect ScrollRect::ContentBounds() {
    RectTransform* c = content_.get();
    if (!c) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    const Transform* view = viewport()->transform();
    Vector2 lo = view->InverseTransformPoint(corners[0]).xy(), hi = lo;
    for (int i = 1; i < 4; ++i) {
        const Vector2 p = view->InverseTransformPoint(corners[i]).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// How far the content, once moved by delta, must move back to cover the
// view (zero when it already does, or when movement is unrestricted).
Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted || !content_) return offset;
    const Rect v = ViewBounds();
    Rect c = ContentBounds();
    if (horizontal_) {
        c.x += delta.x;
        // Content that fits is pinned to the left here and to the top below. Otherwise only a gap
        // counts: view 0..200 and content 0..500 moved by 30 leave a gap on the left and give -30.
        if (c.width <= v.width) offset.x = v.xMin() - c.xMin();
        else if (c.xMin() > v.xMin()) offset.x = v.xMin() - c.xMin();
        else if (c.xMax() < v.xMax()) offset.x = v.xMax() - c.xMax();
    }
    if (vertical_) {
        c.y += delta.y;
        if (c.height <= v.height) offset.y = v.yMax() - c.yMax();
        else if (c.yMax() < v.yMax()) offset.y = v.yMax() - c.yMax();
        else if (c.yMin() > v.yMin()) offset.y = v.yMin() - c.yMin();
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 anchored) {
    RectTransform* c = content_.get();
    if (!c) return;
    const Vector2 now = c->anchoredPosition();
    if (!horizontal_) anchored.x = now.x;
    if (!vertical_) anchored.y = now.y;
    if (!(anchored == now)) c->SetAnchoredPosition(anchored);
}

float ScrollRect::horizontalNormalizedPosition() {
    const Rect v = ViewBounds(), c = ContentBounds();
    if (c.width <= v.width) return v.xMin() > c.xMin() ? 1.0f : 0.0f;
    // 0 lines up the left edges, 1 the right ones: a view 0..200 over content -75..425 gives 75 /
    // 300 = 0.25. Overstretched content reads below 0 or above 1.
    return (v.xMin() - c.xMin()) / (c.width - v.width);
}

float ScrollRect::verticalNormalizedPosition() {
    const Rect v = ViewBounds(), c = ContentBounds();
    if (c.height <= v.height) return v.yMin() > c.yMin() ? 1.0f : 0.0f;
    return (v.yMin() - c.yMin()) / (c.height - v.height);
}

void ScrollRect::SetNormalized(int axis, float n) {
    RectTransform* rt = content_.get();
    if (!rt || std::isnan(n)) return;
    if (movementType_ != MovementType::Unrestricted) n = std::clamp(n, 0.0f, 1.0f);
    const Rect v = ViewBounds(), c = ContentBounds();
    const float spare = axis == 0 ? c.width - v.width : c.height - v.height;
    const float contentMin = axis == 0 ? c.xMin() : c.yMin();
    const float viewMin = axis == 0 ? v.xMin() : v.yMin();
    // The inverse of the getters: 0.25 of a spare 300 puts the content's minimum 75 below the
    // view's. Content that fits has no spare, so its minimum edge lines up with the view's.
    const float wantedMin = viewMin - n * std::max(0.0f, spare);
    Vector2 pos = rt->anchoredPosition();
    At(pos, axis) += wantedMin - contentMin;
    rt->SetAnchoredPosition(pos);
    // Otherwise LateUpdate would carry on an earlier glide from the new position.
    velocity_ = Vector2::zero();
    NotifyIfMoved();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left) velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !content_) return;
    // From the press, not from where the drag threshold was passed, so the
    // content stays under the finger.
    pointerStart_ = viewport()->ScreenToLocalPoint(e.pressPosition);
    contentStart_ = content_->anchoredPosition();
    prevPosition_ = contentStart_;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content_.get();
    if (!dragging_ || !c || e.button != PointerEventData::InputButton::Left) return;
    const Vector2 local = viewport()->ScreenToLocalPoint(e.position);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return;
    // Measured from the start of the drag rather than summed per event, so a pull held back at the
    // edge is not lost when the pointer returns.
    Vector2 pos = contentStart_ + (local - pointerStart_);
    if (!horizontal_) pos.x = c->anchoredPosition().x;
    if (!vertical_) pos.y = c->anchoredPosition().y;
    const Vector2 offset = CalculateOffset(pos - c->anchoredPosition());
    // This puts the content on the edge; Elastic then gives part of the pull back. Pulled 100 too
    // far right in a 200 view, offset is -100 and the content rests about 43 past the edge.
    pos += offset;
    if (movementType_ == MovementType::Elastic) {
        const Rect v = ViewBounds();
        if (offset.x != 0.0f) pos.x -= RubberDelta(offset.x, v.width);
        if (offset.y != 0.0f) pos.y -= RubberDelta(offset.y, v.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content_.get();
    if (!c) return;
    Vector2 delta = e.scrollDelta;
    delta.y = -delta.y;  // wheel up shows what is above: the content moves down
    // A wheel on a list that scrolls one way only moves it that way.
    if (vertical_ && !horizontal_ && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    if (horizontal_ && !vertical_ && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    Vector2 pos = c->anchoredPosition() + delta * scrollSensitivity_;
    // Elastic content may overshoot here; LateUpdate springs it back.
    if (movementType_ == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
    SetContentPosition(pos);
    NotifyIfMoved();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    // Unscaled, so scrolling still settles while game time is stopped; a zero step would divide by
    // zero below.
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.0f) return;
    Vector2 offset = CalculateOffset(Vector2::zero());
    if (!dragging_ && (!(offset == Vector2::zero()) || !(velocity_ == Vector2::zero()))) {
        Vector2 pos = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = At(velocity_, axis);
            if (movementType_ == MovementType::Elastic && At(offset, axis) != 0.0f) {
                const float target = At(pos, axis) + At(offset, axis);
                At(pos, axis) = Mathf::SmoothDamp(At(pos, axis), target, v, elasticity_, Mathf::Infinity, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
            } else if (inertia_) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.25, half a second leaves 0.5. The cut-off below ends a decay that would
                // otherwise only approach zero.
                v *= std::pow(decelerationRate_, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                At(pos, axis) += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (movementType_ == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
        SetContentPosition(pos);
    }
    if (dragging_ && inertia_) {
        const Vector2 now = c->anchoredPosition();
        const Vector2 measured = (now - prevPosition_) / dt;
        // Blends towards the measured speed, a fifth of the way for a 0.02 s frame, so a single
        // uneven frame does not decide the speed at release.
        velocity_ = Vector2::Lerp(velocity_, measured, dt * 10.0f);
    }
    prevPosition_ = c->anchoredPosition();
    NotifyIfMoved();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::zero();
}

void ScrollRect::NotifyIfMoved() {
    if (!content_) return;
    const Vector2 n = normalizedPosition();
    if (hasNotified_ && n == lastNotified_) return;
    // The first call only records where the content starts and raises nothing.
    const bool first = !hasNotified_;
    hasNotified_ = true;
    lastNotified_ = n;
    if (!first) onValueChanged.Invoke(n);
}

}  // namespace eng

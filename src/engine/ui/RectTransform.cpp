/*
 * Turns anchors, pivot, anchoredPosition_ and sizeDelta_ into a rectangle and a Transform
 * position, and takes moves made on the Transform back in. Refresh does the work: it refreshes the
 * parent rectangles first, then Place computes rect_ and writes the local position, remembering it
 * in written_ to recognise a later outside move. Setters refresh before a change, so a pending
 * move is adopted under the old values, and again after it. A root canvas bypasses Place and takes
 * its values from the screen.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
// Setters ignore non-finite input without an error. A stored NaN would compare unequal to itself
// and make Place rewrite the Transform on each pass.
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void RectTransform::SetAnchorMin(Vector2 v) {
    if (!Finite(v)) return;
    Refresh();  // keep any outside move of the transform before the anchors change
    anchorMin_ = v;
    Refresh();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (!Finite(v)) return;
    Refresh();
    anchorMax_ = v;
    Refresh();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (!Finite(min) || !Finite(max)) return;
    Refresh();
    anchorMin_ = min;
    anchorMax_ = max;
    Refresh();
}
// anchoredPosition_ is left alone, so a new pivot shifts the visible rectangle: at size 100 with
// equal anchors, going from pivot 0.5 to 0 changes rect_ from -50..50 to 0..100 about the same
// point.
void RectTransform::SetPivot(Vector2 v) {
    if (!Finite(v)) return;
    Refresh();
    pivot_ = v;
    Refresh();
}

Vector2 RectTransform::anchoredPosition() {
    Refresh();
    return anchoredPosition_;
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (!Finite(v)) return;
    Refresh();
    anchoredPosition_ = v;
    Refresh();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (!Finite(v)) return;
    Refresh();
    sizeDelta_ = v;
    Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!std::isfinite(size)) return;
    Refresh();
    RectTransform* p = parentRect();
    Vector2 parentSize = p ? p->rect().size() : Vector2::zero();
    if (!p && !transform()->parent()) parentSize = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // Solves the size formula for sizeDelta_: for size 150 under a parent 400 wide with anchors at
    // 0.25 and 0.75, the anchors already give 200, so sizeDelta_.x becomes -50.
    if (axis == Axis::Horizontal) sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    Refresh();
}

Vector2 RectTransform::offsetMin() {
    Refresh();
    return anchoredPosition_ - Mul(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() {
    Refresh();
    return anchoredPosition_ + Mul(sizeDelta_, Vector2::one() - pivot_);
}
void RectTransform::SetOffsetMin(Vector2 v) {
    if (!Finite(v)) return;
    // Only the lower-left corner moves. With pivot 0.5, sizeDelta_ 100 and position 0, going from
    // -50 to -30 gives offset 20, size 80 and position 10, so offsetMax stays at 10 + 40 = 50.
    const Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Mul(offset, Vector2::one() - pivot_);
    Refresh();
}
void RectTransform::SetOffsetMax(Vector2 v) {
    if (!Finite(v)) return;
    const Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Mul(offset, pivot_);
    Refresh();
}
// Insets count inward, while offsetMax counts outward from the upper-right anchor, hence the minus
// sign. Insets (10, 20) and (30, 40) in a 400 x 300 parent give sizeDelta_ (-40, -60), a 360 x 240
// rectangle.
void RectTransform::Stretch(Vector2 insetMin, Vector2 insetMax) {
    SetAnchors(Vector2::zero(), Vector2::one());
    SetOffsetMin(insetMin);
    SetOffsetMax(-insetMax);
}

Rect RectTransform::rect() {
    Refresh();
    return rect_;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) {
    Refresh();
    const Transform* t = transform();
    corners[0] = t->TransformPoint({rect_.xMin(), rect_.yMin(), 0});
    corners[1] = t->TransformPoint({rect_.xMin(), rect_.yMax(), 0});
    corners[2] = t->TransformPoint({rect_.xMax(), rect_.yMax(), 0});
    corners[3] = t->TransformPoint({rect_.xMax(), rect_.yMin(), 0});
}

Rect RectTransform::screenRect() {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Vector2 RectTransform::position() {
    Refresh();
    return transform()->position().xy();
}

void RectTransform::SetPosition(Vector2 screenPoint) {
    if (!Finite(screenPoint)) return;
    // Place adopts an outside move only once hasWritten_ is set, so the rectangle must be placed
    // before the Transform moves; otherwise the last Refresh would overwrite the new position. On
    // a root canvas that Refresh recentres it anyway.
    Refresh();
    Vector3 p = transform()->position();
    transform()->SetPosition({screenPoint.x, screenPoint.y, p.z});
    Refresh();  // reads the move back into anchoredPosition
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screenPoint) {
    Refresh();
    return transform()->InverseTransformPoint({screenPoint.x, screenPoint.y, 0}).xy();
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) {
    const Vector2 local = ScreenToLocalPoint(screenPoint);
    return std::isfinite(local.x) && std::isfinite(local.y) && rect_.Contains(local);
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return Canvas::RootCanvasOf(gameObject()); }

void RectTransform::Refresh() {
    if (!gameObject()) return;
    if (Canvas* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) {
        // A root canvas covers the screen, scaled by its factor.
        const float s = c->scaleFactor();
        const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        // At 1920 x 1080 and factor 2 the canvas is 960 x 540 units; the scale below turns that
        // back into screen pixels.
        const Vector2 size = screen / s;
        Transform* t = transform();
        const Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
        if (!(t->position() == centre)) t->SetPosition(centre);
        const Vector3 scale{s, s, 1};
        if (!(t->localScale() == scale)) t->SetLocalScale(scale);
        anchorMin_ = anchorMax_ = pivot_ = {0.5f, 0.5f};
        anchoredPosition_ = Vector2::zero();
        sizeDelta_ = size;
        rect_ = Rect(-size * 0.5f, size);
        written_ = t->localPosition().xy();
        hasWritten_ = true;
        return;
    }
    Rect parentLocal;
    if (RectTransform* p = parentRect()) {
        p->Refresh();
        parentLocal = p->rect_;
    } else if (!transform()->parent()) {
        parentLocal = Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    }
    Place(parentLocal);
}

void RectTransform::Place(const Rect& parentLocal) {
    const Vector2 parentSize = parentLocal.size();
    const Vector2 anchorPoint = parentLocal.position() + Mul(parentSize, Lerp(anchorMin_, anchorMax_, pivot_));
    Transform* t = transform();
    const Vector3 local = t->localPosition();
    // Someone moved the transform itself since we placed it: adopt that.
    if (hasWritten_ && !(local.xy() == written_) && std::isfinite(local.x) && std::isfinite(local.y))
        anchoredPosition_ = local.xy() - anchorPoint;

    const Vector2 size = Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    rect_ = Rect(-Mul(pivot_, size), size);
    const Vector2 pos = anchorPoint + anchoredPosition_;
    if (!(local.xy() == pos)) t->SetLocalPosition({pos.x, pos.y, local.z});
    // written_ must match what the Transform now holds, or the next pass would take the difference
    // for an outside move. If other code moves it from 10 to 25 with the anchor point at 0,
    // anchoredPosition_ becomes 25.
    written_ = pos;
    hasWritten_ = true;
}

GameObject* CreateRectObject(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name));
    go->AddComponent<RectTransform>();
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

}  // namespace eng

/*
 * Sizes and places a column of children. The preferred sizes come from the children's current
 * rects; the horizontal pass sets x and width, the vertical pass y and height. Both re-anchor a
 * child first, since the sizes and offsets they write are meant relative to the top-left corner.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
constexpr Vector2 kTopLeft{0.0f, 1.0f};

// Relies on TextAnchor running row by row, three to a row: value 5 gives column 2, row 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

// Puts the child at the group's top-left corner without changing its size.
void AnchorTopLeft(RectTransform* child) {
    if (child->anchorMin() == kTopLeft && child->anchorMax() == kTopLeft) return;
    // Read before the anchors move: with both anchors on one point the size delta is the size
    // itself, so writing it back keeps the size.
    const Vector2 size = child->rect().size();
    child->SetAnchors(kTopLeft, kTopLeft);
    child->SetSizeDelta(size);
}
}  // namespace

std::vector<RectTransform*> VerticalLayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* go = t->GetChild(i)->gameObject();
        if (!go->activeSelf()) continue;
        if (auto* rt = go->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

float VerticalLayoutGroup::preferredWidth() {
    float widest = 0.0f;
    for (RectTransform* c : Children()) widest = std::max(widest, c->rect().width);
    return padding_.left + padding_.right + widest;
}

float VerticalLayoutGroup::preferredHeight() {
    const auto children = Children();
    float sum = 0.0f;
    for (RectTransform* c : children) sum += c->rect().height;
    // The guard matters for an empty list too, where the unsigned size() - 1 would wrap.
    if (children.size() > 1) sum += spacing_ * static_cast<float>(children.size() - 1);
    return padding_.top + padding_.bottom + sum;
}

void VerticalLayoutGroup::SetLayoutHorizontal() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const float inner = std::max(0.0f, self->rect().width - padding_.left - padding_.right);
    for (RectTransform* c : Children()) {
        AnchorTopLeft(c);
        float w = c->rect().width;
        if (controlWidth_) w = expandWidth_ ? inner : std::min(w, inner);
        // With left padding 10, inner 200 and w 80, x is 10 for left, 70 for centre and 130 for
        // right.
        const float x = padding_.left + (inner - w) * 0.5f * static_cast<float>(Column(alignment_));
        c->SetSizeDelta({w, c->sizeDelta().y});
        c->SetAnchoredPosition({x + c->pivot().x * w, c->anchoredPosition().y});
    }
}

void VerticalLayoutGroup::SetLayoutVertical() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const auto children = Children();
    if (children.empty()) return;
    const float height = self->rect().height;
    const float n = static_cast<float>(children.size());
    // Controlled, expanded heights share the inner height equally, so the
    // result does not depend on the sizes of an earlier pass.
    const bool share = controlHeight_ && expandHeight_;
    // Height 300, paddings of 10, spacing 5 and three children give (300 - 20 - 10) / 3 = 90 each.
    const float shared =
        std::max(0.0f, height - padding_.top - padding_.bottom - spacing_ * (n - 1.0f)) / n;
    float total = share ? padding_.top + padding_.bottom + shared * n + spacing_ * (n - 1.0f) : preferredHeight();
    float y = padding_.top + std::max(0.0f, height - total) * 0.5f * static_cast<float>(Row(alignment_));
    for (RectTransform* c : children) {
        AnchorTopLeft(c);
        const float h = share ? shared : c->rect().height;
        c->SetSizeDelta({c->sizeDelta().x, h});
        // y counts down from the top while anchored positions grow upward, hence the minus. With y
        // 10, h 40 and pivot 0.5 the child gets -30.
        c->SetAnchoredPosition({c->anchoredPosition().x, -(y + (1.0f - c->pivot().y) * h)});
        y += h + spacing_;
    }
}

}  // namespace eng

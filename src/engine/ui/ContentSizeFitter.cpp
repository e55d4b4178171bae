/*
 * Looks up a layout element on its own object and copies its preferred size into the rectangle,
 * one axis per call, so that vertical fitting can follow horizontal layout.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// Takes the first match in component order, skipping disabled behaviours; with no match the
// rectangle keeps its size.
ILayoutElement* ElementOf(const Component& c) {
    for (size_t i = 0; i < c.gameObject()->componentCount(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(c.gameObject()->GetComponentAt(i));
        if (!b || !b->isActiveAndEnabled()) continue;
        if (auto* e = dynamic_cast<ILayoutElement*>(b)) return e;
    }
    return nullptr;
}
}  // namespace

void ContentSizeFitter::SetLayoutHorizontal() {
    if (horizontal_ != FitMode::PreferredSize) return;
    auto* rt = GetComponent<RectTransform>();
    ILayoutElement* e = ElementOf(*this);
    if (rt && e) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, e->preferredWidth());
}

void ContentSizeFitter::SetLayoutVertical() {
    if (vertical_ != FitMode::PreferredSize) return;
    auto* rt = GetComponent<RectTransform>();
    ILayoutElement* e = ElementOf(*this);
    if (rt && e) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, e->preferredHeight());
}

}  // namespace eng

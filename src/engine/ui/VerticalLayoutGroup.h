// Stacks its active children top to bottom inside its rectangle, minus the
// padding, with `spacing` between them. A simple working version of the
// usual layout group:
//   - children are re-anchored to the group's top-left corner and keep
//     their own size, unless the group controls it: childControlWidth with
//     childForceExpandWidth stretches them to the inner width (without force
//     expand a child is only shrunk to fit); childControlHeight with
//     childForceExpandHeight shares the spare height among them;
//   - childAlignment places the column (left, centre, right) and the stack
//     (upper, middle, lower) when they are smaller than the inner area.
// Its preferred size (padding + children + spacing) is what a
// ContentSizeFitter on the same object applies.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Text.h"

namespace eng {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class VerticalLayoutGroup final : public Behaviour, public ILayoutGroup, public ILayoutElement {
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p; }
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    TextAnchor childAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a) { alignment_ = a; }
    bool childControlWidth() const { return controlWidth_; }
    void SetChildControlWidth(bool v) { controlWidth_ = v; }
    bool childControlHeight() const { return controlHeight_; }
    void SetChildControlHeight(bool v) { controlHeight_ = v; }
    bool childForceExpandWidth() const { return expandWidth_; }
    void SetChildForceExpandWidth(bool v) { expandWidth_ = v; }
    bool childForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpandHeight(bool v) { expandHeight_ = v; }

    float preferredWidth() override;
    float preferredHeight() override;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    std::vector<RectTransform*> Children() const;

    RectOffset padding_;
    float spacing_ = 0.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
    bool expandWidth_ = true;
    bool expandHeight_ = true;
};

}  // namespace eng

// The two kinds of layout components Canvas::ForceUpdateCanvases runs:
// groups place and size their children; self controllers size their own
// rectangle (a content size fitter).
//
// Order of a layout pass over a canvas: self controllers' horizontal step
// (deepest first, as a parent's preferred size depends on its children),
// groups' horizontal step (top down, as a child's width depends on its
// parent), then the same two for the vertical axis.
#pragma once

namespace eng {

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class ILayoutGroup : public ILayoutController {};
class ILayoutSelfController : public ILayoutController {};

// A layout group's wish for its own size (what a fitter applies).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float preferredWidth() = 0;
    virtual float preferredHeight() = 0;
};

}  // namespace eng

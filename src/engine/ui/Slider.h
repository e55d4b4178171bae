// A value between minValue and maxValue set by dragging along the slider.
//
// A press on the slider sets the value from the pointer at once and dragging
// follows the pointer (no drag threshold): the pointer's position along the
// drag area (the handle's parent rectangle if a handle is set, else the
// fill's parent, else the slider's own rectangle), as a fraction in the
// slider's direction, becomes the normalized value. Left/Right (or Up/Down
// for vertical sliders) step the value by a tenth of the range, or by 1 with
// wholeNumbers, while it is selected; the other axis navigates.
//
// The value is always clamped to the range and rounded with wholeNumbers;
// values that are not numbers are refused. onValueChanged is raised when
// the value actually changes (not by SetValueWithoutNotify). The fill and
// handle rectangles' anchors follow the value, for the renderer.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Slider final : public Selectable,
                     public IInitializePotentialDragHandler,
                     public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UIEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // A reversed range is put in order.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    RectTransform* fillRect() const { return fill_.get(); }
    void SetFillRect(RectTransform* rt);
    RectTransform* handleRect() const { return handle_.get(); }
    void SetHandleRect(RectTransform* rt);

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnMove(AxisEventData& e) override;
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    bool horizontal() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft; }
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    bool MayDrag(const PointerEventData& e) const;
    void UpdateDrag(const PointerEventData& e);
    void UpdateVisuals();
    RectTransform* DragArea() const;

    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
};

}  // namespace eng

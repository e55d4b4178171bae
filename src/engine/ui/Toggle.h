// An on/off switch. A click or Submit flips it (when interactable); setting
// isOn from code notifies too unless SetIsOnWithoutNotify is used. The
// checkmark graphic is enabled exactly while the toggle is on.
//
// In a ToggleGroup at most one toggle is on: turning one on turns the others
// off, and unless the group allows switching off, the one that is on cannot
// be turned off by clicking it again.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIEvent.h"

namespace eng {


class Toggle final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* checkmark);

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void InternalToggle();
    void ShowGraphic();

    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
    bool isOn_ = false;
};

}  // namespace eng

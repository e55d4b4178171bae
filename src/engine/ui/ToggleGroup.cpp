/*
 * Holds the members of a radio group and turns the others off when one goes on. Toggles enter and
 * leave through Register and Unregister, and the other methods walk the copy made by toggles().
 * States are written straight into isOn_, except in Start, which goes through Toggle::Set.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace eng {

void ToggleGroup::Register(Toggle* t) {
    for (auto& r : toggles_) {
        if (r.get() == t) return;
    }
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Entries whose toggle is already gone are swept out along with t.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [t](const Ref<Toggle>& r) { return !r || r.get() == t; }),
                   toggles_.end());
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_) {
        if (Toggle* t = r.get()) out.push_back(t);
    }
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles()) {
        if (t->isOn()) out.push_back(t);
    }
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // The loop runs over a copy, so a listener that changes the membership does not invalidate the
    // iteration.
    for (Toggle* t : toggles()) {
        if (t == toggle || !t->isOn()) continue;
        t->isOn_ = false;  // directly: the group-keeps-one rule must not refuse this
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* t : toggles()) {
        if (!t->isOn()) continue;
        t->isOn_ = false;
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::Start() {
    if (allowSwitchOff_ || AnyTogglesOn()) return;
    auto list = toggles();
    if (!list.empty()) list.front()->SetIsOn(true);
}

}  // namespace eng

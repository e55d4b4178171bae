// Keeps at most one of its toggles on (radio buttons). Toggles join with
// Toggle::SetGroup. At start, a group that does not allow switching off and
// has no toggle on turns its first toggle on.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {

class Toggle;

class ToggleGroup final : public Behaviour {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the toggles that are on
    std::vector<Toggle*> toggles() const;        // every live member
    void SetAllTogglesOff(bool notify = true);
    // Turns every other member off (with notification).
    void NotifyToggleOn(Toggle* toggle, bool notify = true);

    void Start() override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);

    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace eng

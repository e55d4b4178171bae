// Keyboard and gamepad focus for a panel (a menu, a dialog, an overlay with
// buttons): when the panel opens, its main control is selected, so arrows
// and Enter work at once; when it closes, the focus goes back to the panel
// that was open beneath it (to the control that had the focus there), or,
// with no panel left, the selection is cleared, so game keys never drive
// the buttons of a hidden panel.
//
// A panel is also a navigation island: automatic navigation from a control
// inside it only reaches controls whose nearest enclosing panel is the same
// one (see Selectable::FindSelectable), so arrows never wander into the
// HUD beneath a dialog or into a sub-panel.
//
// Open panels form a stack in the order they were enabled. While a panel is
// open its main control is also the event system's first selected object,
// so after a mouse click has cleared the selection an arrow brings the
// focus back.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {

class EventSystem;
class Selectable;

class PanelFocus final : public Behaviour {
public:
    // The control selected when the panel opens. When it is missing or
    // cannot be used, the first usable selectable inside the panel is.
    Ref<Selectable> firstSelected;

    // The nearest enabled panel focus at or above go (go's own included),
    // or nullptr.
    static PanelFocus* ScopeOf(const GameObject* go);
    // The open panels, the top one last.
    static const std::vector<PanelFocus*>& openPanels();

    // The control the panel would select now, or nullptr.
    Selectable* MainSelectable() const;
    // Selects the main control.
    void SelectMain();
    // Whether go is this panel's object or lies below it.
    bool Contains(const GameObject* go) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Gives the focus back to this panel: the control it had when another
    // panel opened over it, else the main one.
    void Resume(EventSystem& es);

    Ref<GameObject> resume_;
};

}  // namespace eng

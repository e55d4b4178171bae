// The base of the widgets a player presses or steers to (buttons, sliders,
// toggles, input fields): interactable state, navigation neighbours, and the
// selection state shown through a colour tint on its target graphic.
//
// A selectable is interactable when its own flag is set, it is enabled on an
// active object, and no canvas group above forbids interaction.
//
// Navigation (arrow keys, d-pad, stick; see EventSystem):
//   Automatic  the nearest interactable selectable in the pressed direction:
//              of the candidates whose centre lies on that side (positive
//              dot product with the direction), the one with the largest
//              dot / squared distance, so closer and better-aligned wins
//   Horizontal / Vertical   the same, on that axis only
//   Explicit   the neighbours set by hand; where the one set cannot be
//              used now, the automatic choice in that direction
//   None       no navigation; a press does not select it either
// Automatic, horizontal and vertical navigation only reach selectables in
// the same panel (the same nearest PanelFocus, or none for both).
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"

namespace eng {

class Graphic;
class RectTransform;

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    struct Navigation {
        enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
        Mode mode = Mode::Automatic;
        Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
    };

    struct ColorBlock {
        Color normalColor = Color::white();
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
    };

    enum class Transition { None, ColorTint };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool IsInteractable() const;

    const Navigation& navigation() const { return navigation_; }
    void SetNavigation(Navigation n) { navigation_ = std::move(n); }
    // Arrow neighbours set by hand (any may be null: no move that way).
    void SetExplicitNavigation(Selectable* up, Selectable* down, Selectable* left, Selectable* right);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    Transition transition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    // The graphic tinted by the state; the first Graphic on this object
    // unless set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    RectTransform* rectTransform() const;

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return hasSelection_; }

    // Makes this the event system's selected object.
    void Select();

    Selectable* FindSelectable(Vector2 direction) const;
    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;
    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;

    // Selectables that are enabled on active objects, in enable order.
    static const std::vector<Selectable*>& allSelectables();

    // --- handlers (derived widgets extend these and call the base) ----------
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnMove(AxisEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    Selectable() = default;
    // Applies the tint for the current state to the target graphic.
    void UpdateVisualState();

private:
    Selectable* ExplicitOr(Selectable* set, Vector2 direction) const;
    Navigation navigation_;
    ColorBlock colors_;
    Transition transition_ = Transition::ColorTint;
    Ref<Graphic> targetGraphic_;
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace eng

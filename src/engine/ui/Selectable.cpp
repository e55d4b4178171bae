/*
 * Decides how a control looks and where a navigation move leads from it. Pointer, select and
 * deselect events set three flags, which currentSelectionState reduces together with
 * IsInteractable to one state, and UpdateVisualState turns that state into a tint. Controls join a
 * shared list in OnEnable and leave it in OnDisable, and both searches by position walk that list.
 * A move enters at OnMove, goes to the finder for its direction, from there to FindSelectable or,
 * in Explicit mode, to ExplicitOr, and ends in Select on the control found.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <limits>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PanelFocus.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// Holds plain pointers and owns nothing, so a control must be out of the list before it is
// destroyed; OnDisable sees to that. The list is built on the first call, so it does not depend on
// the order in which statics are initialised.
std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> list;
    return list;
}

// Alpha is scaled as well, and nothing is clamped here: the default disabled alpha of 0.5 becomes
// 1.0 with a multiplier of 2.
Color Scaled(Color c, float m) { return {c.r * m, c.g * m, c.b * m, c.a * m}; }
}  // namespace

const std::vector<Selectable*>& Selectable::allSelectables() { return Registry(); }

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    if (!value) {
        // A press still held would otherwise show as Pressed again if the control were turned back
        // on before the release.
        pointerDown_ = false;
        EventSystem* es = EventSystem::current();
        if (es && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
    }
    UpdateVisualState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    UpdateVisualState();
}

// Adds the component when the object has none, so even a const call can change the object. The
// searches use the result without a null check.
RectTransform* Selectable::rectTransform() const {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt : gameObject()->AddComponent<RectTransform>();
}

// The order of the tests is the priority. A control that is selected, hovered and held shows
// Pressed; after the release it shows Selected, not Highlighted, while the pointer is still over
// it.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisualState() {
    // With Transition::None the graphic keeps whatever tint it had last.
    if (transition_ != Transition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    Color c = colors_.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal: c = colors_.normalColor; break;
        case SelectionState::Highlighted: c = colors_.highlightedColor; break;
        case SelectionState::Pressed: c = colors_.pressedColor; break;
        case SelectionState::Selected: c = colors_.selectedColor; break;
        case SelectionState::Disabled: c = colors_.disabledColor; break;
    }
    g->SetTint(Scaled(c, colors_.colorMultiplier));
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // A select or deselect handler that calls this during a selection change is ignored, so
    // changes do not nest.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::SetExplicitNavigation(Selectable* up, Selectable* down, Selectable* left, Selectable* right) {
    Navigation nav;
    nav.mode = Navigation::Mode::Explicit;
    nav.selectOnUp = up;
    nav.selectOnDown = down;
    nav.selectOnLeft = left;
    nav.selectOnRight = right;
    SetNavigation(std::move(nav));
}

// Moving right, a centre 100 units straight ahead scores 100 / 10000 = 0.01, while one at (60, 60)
// scores 60 / 7200 = 0.0083 and loses, although it is nearer. On equal scores the control enabled
// first stays the choice.
Selectable* Selectable::FindSelectable(Vector2 direction) const {
    const Vector2 dir = direction.normalized();
    if (dir == Vector2::zero()) return nullptr;
    const Vector2 from = rectTransform()->screenRect().center();
    // Navigation stays inside the panel the move starts in.
    const PanelFocus* scope = PanelFocus::ScopeOf(gameObject());
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (Selectable* s : Registry()) {
        if (s == this || !s->IsInteractable() || s->navigation_.mode == Navigation::Mode::None) continue;
        if (PanelFocus::ScopeOf(s->gameObject()) != scope) continue;
        const Vector2 to = s->rectTransform()->screenRect().center() - from;
        const float dot = Vector2::Dot(dir, to);
        // This also drops a centre that coincides with ours, for which the division below would be
        // by zero.
        if (dot <= 0.0f) continue;
        const float score = dot / to.sqrMagnitude();
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

namespace {
using Mode = Selectable::Navigation::Mode;
// Explicit and None give false on both axes; the finders handle Explicit before they ask.
bool Allows(Mode m, bool horizontal) {
    return m == Mode::Automatic || (horizontal ? m == Mode::Horizontal : m == Mode::Vertical);
}
}  // namespace

namespace {
// The neighbour a control names by hand in a direction, if it names one.
Selectable* ExplicitNeighbour(const Selectable& s, Vector2 direction) {
    const Selectable::Navigation& nav = s.navigation();
    if (nav.mode != Selectable::Navigation::Mode::Explicit) return nullptr;
    if (direction.x < 0.0f) return nav.selectOnLeft.get();
    if (direction.x > 0.0f) return nav.selectOnRight.get();
    if (direction.y > 0.0f) return nav.selectOnUp.get();
    return nav.selectOnDown.get();
}
}  // namespace

// A null neighbour comes back as null, so a direction left empty by hand is a dead end and starts
// no search.
Selectable* Selectable::ExplicitOr(Selectable* set, Vector2 direction) const {
    if (!set || set->IsInteractable()) return set;
    // A neighbour that is hidden or unusable now hands the move on along
    // its own hand-set neighbours the same way (a purchase button hidden
    // once the bike is bought passes Right on to the button beyond it).
    // A hidden control's rectangle says nothing about where it would be,
    // so this comes before any search by position.
    {
        // Starting with both controls in the list ends a chain that comes back on itself: two
        // hidden controls naming each other would otherwise loop forever.
        std::vector<const Selectable*> seen{this, set};
        for (Selectable* next = ExplicitNeighbour(*set, direction); next; next = ExplicitNeighbour(*next, direction)) {
            if (std::find(seen.begin(), seen.end(), next) != seen.end()) break;
            if (next->IsInteractable() && next->navigation_.mode != Navigation::Mode::None) return next;
            seen.push_back(next);
        }
    }
    // The neighbour set by hand cannot be used now (an arrow greyed out at
    // the end of its range): the usable control nearest to it in its own
    // row (for up and down) or column (for left and right), so a move
    // lands on the row it was meant for; with none there, the nearest
    // usable one that way.
    if (!set->gameObject()->activeInHierarchy()) return FindSelectable(direction);
    const Rect aim = set->rectTransform()->screenRect();
    const bool vertical = direction.y != 0.0f;
    const PanelFocus* scope = PanelFocus::ScopeOf(gameObject());
    Selectable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Selectable* s : Registry()) {
        if (s == this || s == set || !s->IsInteractable() || s->navigation_.mode == Navigation::Mode::None) continue;
        if (PanelFocus::ScopeOf(s->gameObject()) != scope) continue;
        const Vector2 c = s->rectTransform()->screenRect().center();
        // For up and down with a target spanning y 100 to 140, a centre at y 120 is in its row and
        // one at y 150 is not, whatever their x. Distance is then measured from the target's
        // centre, not from this control's.
        const bool inLine = vertical ? c.y >= aim.yMin() && c.y <= aim.yMax() : c.x >= aim.xMin() && c.x <= aim.xMax();
        if (!inLine) continue;
        const float d = (c - aim.center()).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best ? best : FindSelectable(direction);
}

// The four finders share one pattern: Explicit starts from the neighbour named by hand, and the
// other modes search by position only if they cover the axis.
Selectable* Selectable::FindSelectableOnLeft() const {
    if (navigation_.mode == Mode::Explicit) return ExplicitOr(navigation_.selectOnLeft.get(), Vector2::left());
    return Allows(navigation_.mode, true) ? FindSelectable(Vector2::left()) : nullptr;
}
Selectable* Selectable::FindSelectableOnRight() const {
    if (navigation_.mode == Mode::Explicit) return ExplicitOr(navigation_.selectOnRight.get(), Vector2::right());
    return Allows(navigation_.mode, true) ? FindSelectable(Vector2::right()) : nullptr;
}
Selectable* Selectable::FindSelectableOnUp() const {
    if (navigation_.mode == Mode::Explicit) return ExplicitOr(navigation_.selectOnUp.get(), Vector2::up());
    return Allows(navigation_.mode, false) ? FindSelectable(Vector2::up()) : nullptr;
}
Selectable* Selectable::FindSelectableOnDown() const {
    if (navigation_.mode == Mode::Explicit) return ExplicitOr(navigation_.selectOnDown.get(), Vector2::down());
    return Allows(navigation_.mode, false) ? FindSelectable(Vector2::down()) : nullptr;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable() && navigation_.mode != Mode::None) Select();
    pointerDown_ = true;
    UpdateVisualState();
}
void Selectable::OnPointerUp(PointerEventData& e) {
    // OnPointerDown has the same test, so releasing another button does not end a left press.
    if (e.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    UpdateVisualState();
}
void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateVisualState();
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateVisualState();
}
void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    UpdateVisualState();
}
void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    UpdateVisualState();
}

// The event is marked used only when there is a control to go to; otherwise it is left as it came
// and the selection stays here.
void Selectable::OnMove(AxisEventData& e) {
    Selectable* next = nullptr;
    switch (e.moveDir) {
        case MoveDirection::Left: next = FindSelectableOnLeft(); break;
        case MoveDirection::Right: next = FindSelectableOnRight(); break;
        case MoveDirection::Up: next = FindSelectableOnUp(); break;
        case MoveDirection::Down: next = FindSelectableOnDown(); break;
        case MoveDirection::None: break;
    }
    if (next && next->IsInteractable()) {
        e.Use();
        next->Select();
    }
}

// Called for its side effect, so the object has a rectangle from the start.
void Selectable::Awake() { rectTransform(); }

void Selectable::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    // Selected while still waking (a panel picks its main control as it
    // opens, before its children are enabled): the select event could not
    // reach it then.
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == gameObject()) hasSelection_ = true;
    UpdateVisualState();
}

void Selectable::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == gameObject() && !es->alreadySelecting())
        es->SetSelectedGameObject(nullptr);
    // The pointer-up, exit or deselect event may not reach a disabled control, and a flag left set
    // would show again at the next enable.
    pointerDown_ = pointerInside_ = hasSelection_ = false;
    UpdateVisualState();
}

// Picks up changes that do not refresh the tint themselves, such as SetColors or a canvas group
// above that stops allowing interaction.
void Selectable::LateUpdate() { UpdateVisualState(); }

}  // namespace eng

#include "engine/ui/PanelFocus.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace eng {

namespace {

std::vector<PanelFocus*>& Stack() {
    static std::vector<PanelFocus*> open;
    return open;
}

// Usable as a focus: switched on, navigable, and shown as soon as `panel`
// is. While a panel is being enabled its children are not active in the
// hierarchy yet (they wake after it), so their own flags are read up to
// the panel; without a panel the object itself must be active.
bool Usable(const Selectable* s, const GameObject* panel) {
    if (!s || !s->enabled() || !s->interactable()) return false;
    if (s->navigation().mode == Selectable::Navigation::Mode::None) return false;
    const GameObject* go = s->gameObject();
    if (!go || go->isDestroyed()) return false;
    if (!panel) return go->activeInHierarchy();
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const GameObject* at = t->gameObject();
        if (at == panel) return panel->activeInHierarchy();
        if (!at->activeSelf()) return false;
    }
    return false;  // not inside the panel
}

bool Shown(const GameObject* go) { return go && !go->isDestroyed() && go->activeInHierarchy(); }

}  // namespace

const std::vector<PanelFocus*>& PanelFocus::openPanels() { return Stack(); }

PanelFocus* PanelFocus::ScopeOf(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        auto* focus = t->gameObject()->GetComponent<PanelFocus>();
        if (focus && focus->isActiveAndEnabled()) return focus;
    }
    return nullptr;
}

bool PanelFocus::Contains(const GameObject* go) const {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == gameObject()) return true;
    }
    return false;
}

Selectable* PanelFocus::MainSelectable() const {
    if (Selectable* main = firstSelected.get(); Usable(main, gameObject())) return main;
    for (Selectable* s : GetComponentsInChildren<Selectable>(true)) {
        if (Usable(s, gameObject())) return s;
    }
    return nullptr;
}

void PanelFocus::SelectMain() {
    EventSystem* es = EventSystem::current();
    if (!es || es->alreadySelecting()) return;
    Selectable* main = MainSelectable();
    GameObject* go = main ? main->gameObject() : nullptr;
    es->SetFirstSelectedGameObject(go);
    es->SetSelectedGameObject(go);
}

void PanelFocus::Resume(EventSystem& es) {
    GameObject* back = resume_.get();
    resume_ = nullptr;
    const auto* s = back && Shown(back) ? back->GetComponent<Selectable>() : nullptr;
    Selectable* main = MainSelectable();
    es.SetFirstSelectedGameObject(main ? main->gameObject() : nullptr);
    if (Usable(s, nullptr)) {
        es.SetSelectedGameObject(back);
    } else {
        es.SetSelectedGameObject(main ? main->gameObject() : nullptr);
    }
}

void PanelFocus::OnEnable() {
    auto& open = Stack();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    EventSystem* es = EventSystem::current();
    if (!open.empty() && es) {
        // The panel beneath keeps what had the focus in it, for when this
        // one closes.
        GameObject* current = es->currentSelectedGameObject();
        if (open.back()->Contains(current)) open.back()->resume_ = current;
    }
    open.push_back(this);
    SelectMain();
}

void PanelFocus::OnDisable() {
    auto& open = Stack();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    resume_ = nullptr;
    EventSystem* es = EventSystem::current();
    if (!es || es->alreadySelecting()) return;

    if (GameObject* first = es->firstSelectedGameObject(); !first || Contains(first) || !Shown(first)) {
        Selectable* main = open.empty() ? nullptr : open.back()->MainSelectable();
        es->SetFirstSelectedGameObject(main ? main->gameObject() : nullptr);
    }
    GameObject* selected = es->currentSelectedGameObject();
    if (selected && !Contains(selected) && Shown(selected)) return;  // the focus lives elsewhere
    if (!open.empty()) {
        open.back()->Resume(*es);
    } else {
        es->SetSelectedGameObject(nullptr);
    }
}

}  // namespace eng

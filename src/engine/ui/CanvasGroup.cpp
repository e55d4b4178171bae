/*
 * Answers what the nested groups add up to for an object by walking from it towards the root on
 * each call. Nothing is cached, so a changed setting or parent counts at the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace eng {

void CanvasGroup::SetAlpha(float a) {
    // A NaN would pass through the clamp, so non-finite values leave the old alpha in place.
    if (std::isfinite(a)) alpha_ = std::clamp(a, 0.0f, 1.0f);
}

namespace {

// Visits the enabled groups at and above go, nearest first, until one
// ignores its parents or visit returns false.
template <typename F>
void ForEachGroup(const GameObject* go, F visit) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!visit(*g)) return;
            // Only noted here: the other groups on the same object still count before the walk
            // ends.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25.
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        ok = g.interactable();
        return ok;
    });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        ok = g.blocksRaycasts();
        return ok;
    });
    return ok;
}

}  // namespace eng

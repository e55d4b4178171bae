/*
 * Walks from an object up through its ancestors and rejects a screen point once an active mask's
 * rectangle excludes it; a null object or a chain without masks passes.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace eng {

bool RectMask2D::PassesMasks(const GameObject* go, Vector2 screenPoint) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* owner = t->gameObject();
        auto* mask = owner->GetComponent<RectMask2D>();
        if (!mask || !mask->isActiveAndEnabled()) continue;
        auto* rt = owner->GetComponent<RectTransform>();
        if (rt && !rt->ContainsScreenPoint(screenPoint)) return false;
    }
    return true;
}

}  // namespace eng

/*
 * Merges renderer boxes one by one into a single world box and returns its centre, falling back to
 * the origin.
 */
#include "world/Veloq_GetBounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

eng::Vector3 Veloq_GetBounds::GetBoundsCenter(const eng::Transform* obj) {
    if (!obj) return eng::Vector3::zero();
    eng::Bounds box;
    bool any = false;
    for (eng::Renderer* r : obj->gameObject()->GetComponentsInChildren<eng::Renderer>()) {
        if (dynamic_cast<eng::TrailRenderer*>(r)) continue;
        // Starting from the first accepted box keeps a default-constructed box, which belongs to
        // no renderer, out of the union.
        if (!any) {
            box = r->bounds();
            any = true;
        } else {
            box.Encapsulate(r->bounds());
        }
    }
    return any ? box.center : eng::Vector3::zero();
}

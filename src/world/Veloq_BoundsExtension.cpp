/*
 * Reduces a box-against-box question to a single point test, with the target represented by its
 * point nearest the transform.
 */
#include "world/Veloq_BoundsExtension.h"

#include "engine/core/Transform.h"

bool Veloq_BoundsExtension::ContainBounds(const eng::Transform* t, const eng::Bounds& bounds,
                                          const eng::Bounds& target) {
    if (!t) return false;
    return bounds.Contains(target.ClosestPoint(t->position()));
}

/*
 * Keeps a sphere collider's radius and describes it as a shape, signalling a change only when the
 * radius differs.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/physics/ShapeDesc.h"

namespace eng {

SphereCollider::~SphereCollider() = default;

void SphereCollider::SetRadius(float value) {
    // NaN or infinity yields the current radius, so the next test returns early.
    const float r = std::isfinite(value) ? std::fabs(value) : radius_;
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

bool SphereCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::Sphere;
    out.center = center();
    out.radius = radius_;
    return true;
}

}  // namespace eng

/*
 * Holds a capsule's size and axis and reports them to the physics backend through DescribeShape,
 * while setters that really change a value call ShapeChanged to flag a registered shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/physics/ShapeDesc.h"
#include "engine/platform/Log.h"

namespace eng {

CapsuleCollider::~CapsuleCollider() = default;

void CapsuleCollider::SetRadius(float value) {
    // The sign is dropped, so -0.5 becomes 0.5. NaN or infinity falls back to the current radius,
    // which the next line treats as no change.
    const float r = std::isfinite(value) ? std::fabs(value) : radius_;
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    const float h = std::isfinite(value) ? std::fabs(value) : height_;
    if (h == height_) return;
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Debug::LogError("CapsuleCollider.SetDirection: the axis must be 0 (x), 1 (y) or 2 (z)");
        return;
    }
    if (axis == direction_) return;
    direction_ = axis;
    ShapeChanged();
}

bool CapsuleCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::Capsule;
    out.center = center();
    out.radius = radius_;
    out.height = height_;
    out.direction = direction_;
    return true;
}

}  // namespace eng

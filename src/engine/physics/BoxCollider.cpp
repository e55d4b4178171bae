/*
 * Keeps the box's edge lengths and reports them, with the centre, as a ShapeDesc.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/ShapeDesc.h"

namespace eng {

BoxCollider::~BoxCollider() = default;

void BoxCollider::SetSize(const Vector3& value) {
    const Vector3 size(std::fabs(value.x), std::fabs(value.y), std::fabs(value.z));
    // Compared after signs are dropped, so changing 2 to -2 returns without calling ShapeChanged.
    if (size.x == size_.x && size.y == size_.y && size.z == size_.z) return;
    size_ = size;
    ShapeChanged();
}

bool BoxCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::Box;
    out.center = center();
    out.size = size_;
    return true;
}

}  // namespace eng

// A sphere collider of the given radius around center. Under a non-uniform
// scale the sphere takes the largest axis scale.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    ~SphereCollider() override;

    float radius() const { return radius_; }
    // Negative radii are taken as their absolute value.
    void SetRadius(float value);

protected:
    bool DescribeShape(detail::ShapeDesc& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace eng

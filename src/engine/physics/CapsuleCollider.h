// A capsule collider: a cylinder with half-sphere caps along one local axis.
// height is the whole length, caps included; a height below twice the
// radius gives a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
public:
    // The local axis the capsule runs along.
    enum Direction { XAxis = 0, YAxis = 1, ZAxis = 2 };

    CapsuleCollider() = default;
    ~CapsuleCollider() override;

    float radius() const { return radius_; }
    void SetRadius(float value);
    float height() const { return height_; }
    void SetHeight(float value);
    int direction() const { return direction_; }
    // 0, 1 or 2; anything else is logged and ignored.
    void SetDirection(int axis);

protected:
    bool DescribeShape(detail::ShapeDesc& out) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = YAxis;
};

}  // namespace eng

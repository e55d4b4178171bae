// A box collider: an oriented box of the given size (full edge lengths in
// the transform's local space) around center.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    ~BoxCollider() override;

    const Vector3& size() const { return size_; }
    // Negative edges are taken as their absolute value.
    void SetSize(const Vector3& value);

protected:
    bool DescribeShape(detail::ShapeDesc& out) const override;

private:
    Vector3 size_ = Vector3::one();
};

}  // namespace eng

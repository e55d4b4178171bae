// A joint that holds its body still relative to the connected body (or the
// world): neither may move nor turn against the other.
#pragma once

#include "engine/physics/Joint.h"

namespace eng {

class FixedJoint final : public Joint {
public:
    FixedJoint() = default;

protected:
    void DescribeLimits(detail::JointLimits& out) const override;
};

}  // namespace eng

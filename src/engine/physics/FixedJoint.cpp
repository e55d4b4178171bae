#include "engine/physics/FixedJoint.h"

namespace eng {

void FixedJoint::DescribeLimits(detail::JointLimits& out) const {
    out = detail::JointLimits{};  // everything locked
}

}  // namespace eng

/*
 * Keeps the swing axis and angle limits in degrees, and converts them to radians per axis in
 * DescribeLimits.
 */
#include "engine/physics/CharacterJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace eng {

namespace {

float ClampDegrees(float value, float lo, float hi, float fallback) {
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

}  // namespace

void CharacterJoint::SetSwingAxis(const Vector3& value) {
    // The negated comparison also rejects NaN components, besides vectors shorter than about 1e-6.
    if (!(value.sqrMagnitude() > 1e-12f)) return;
    swingAxis_ = value;
    Changed();
}

void CharacterJoint::SetTwistLimits(float low, float high) {
    // A non-finite argument keeps its old limit, and the swap comes after clamping. From -20 and
    // 70, passing (NaN, -50) gives -20 and -50, stored as -50 and -20.
    low = ClampDegrees(low, -177.0f, 177.0f, lowTwist_);
    high = ClampDegrees(high, -177.0f, 177.0f, highTwist_);
    if (low > high) std::swap(low, high);
    lowTwist_ = low;
    highTwist_ = high;
    Changed();
}

void CharacterJoint::SetSwing1Limit(float degrees) {
    swing1_ = ClampDegrees(degrees, 0.0f, 85.0f, swing1_);
    Changed();
}

void CharacterJoint::SetSwing2Limit(float degrees) {
    swing2_ = ClampDegrees(degrees, 0.0f, 177.0f, swing2_);
    Changed();
}

void CharacterJoint::DescribeLimits(detail::JointLimits& out) const {
    using Mode = detail::JointLimits::Mode;
    out = detail::JointLimits{};
    // A limit of zero width locks the axis outright.
    auto set = [&out](int k, float lo, float hi) {
        // A swing limit of 0 arrives as -0 and 0, which compare equal, so it locks too.
        out.angular[k] = lo == hi ? Mode::Locked : Mode::Limited;
        out.low[k] = lo * Mathf::Deg2Rad;
        out.high[k] = hi * Mathf::Deg2Rad;
    };
    set(0, lowTwist_, highTwist_);
    set(1, -swing1_, swing1_);
    set(2, -swing2_, swing2_);
}

}  // namespace eng

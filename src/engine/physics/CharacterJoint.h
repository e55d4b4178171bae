// A joint for ragdoll limbs: the anchors are held together and the body may
// turn about the joint within limits: twist about axis between lowTwistLimit
// and highTwistLimit, swing about swingAxis up to swing1Limit either way and
// about the third axis (axis x swingAxis) up to swing2Limit either way.
// Angles in degrees, measured from the rest pose (see Joint). The twist
// limits lie in [-177, 177] and low <= high; swing1 in [0, 85] (the middle
// axis of the angle decomposition cannot reach 90 degrees) and swing2 in
// [0, 177]. Values outside are clamped.
#pragma once

#include "engine/physics/Joint.h"

namespace eng {

class CharacterJoint : public Joint {
public:
    CharacterJoint() = default;

    const Vector3& swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vector3& value);  // a zero vector is ignored
    float lowTwistLimit() const { return lowTwist_; }
    float highTwistLimit() const { return highTwist_; }
    // Sets both; they are swapped if given the wrong way round.
    void SetTwistLimits(float low, float high);
    float swing1Limit() const { return swing1_; }
    void SetSwing1Limit(float degrees);
    float swing2Limit() const { return swing2_; }
    void SetSwing2Limit(float degrees);

protected:
    void DescribeLimits(detail::JointLimits& out) const override;
    Vector3 secondaryAxis() const override { return swingAxis_; }

private:
    Vector3 swingAxis_{0, 1, 0};
    float lowTwist_ = -20.0f;
    float highTwist_ = 70.0f;
    float swing1_ = 40.0f;
    float swing2_ = 40.0f;
};

}  // namespace eng

// Two-bone inverse kinematics for a limb: turns the upper and lower bones of
// an arm or a leg so that its end (hand, foot) reaches a target, bending the
// middle joint (elbow, knee) towards a hint point. Bone lengths are those of
// the current pose and never change; a target out of reach is approached
// along the straight limb.
#pragma once

#include "engine/math/Vector3.h"

namespace eng {
class Transform;
}

class TwoBoneIK {
public:
    // upper sits at the root joint (shoulder, hip), lower at the middle
    // joint, end at the tip. Returns false (and moves nothing) when the limb
    // is degenerate: a bone of zero length or a target on the root joint.
    static bool Solve(eng::Transform& upper, eng::Transform& lower, eng::Transform& end,
                      const eng::Vector3& target, const eng::Vector3& hint);
};

// A joint between two of the rider's ragdoll bones: a character joint with
// what a limp rider needs. Projection is on, so that hitting the road at
// speed cannot pull a limb off (a bone more than kProjectionDistance from its
// socket is put back), and the limits are wide enough for a fall but keep
// the limbs from folding through the body. The rest pose is the seated one:
// the joints are made while the rider sits on the bike (his bodies are
// kinematic then and the joints idle) and take over when he falls.
//
// The bone runs along `axis` from the joint (the twist axis); swing1 bends
// it about `swingAxis`, swing2 sideways.
#pragma once

#include "engine/physics/CharacterJoint.h"

class RagdollJoint final : public eng::CharacterJoint {
public:
    static constexpr float kProjectionDistance = 0.08f;

    RagdollJoint();
};

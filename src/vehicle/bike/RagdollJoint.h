// A ball-and-socket joint between two ragdoll bones: it keeps a point of this
// object's rigid body (anchor) on a point of the connected body
// (connectedAnchor) and damps their relative spin, so a limp rider hangs
// together while he falls.
//
// The physics layer has no joint of its own, so the joints are solved here,
// before each physics step, by velocity impulses: all joints under one root
// are solved together (the first of them in hierarchy order does the work)
// for a few iterations, with a position correction that pulls drifted
// anchors back together over the next steps. Gravity moves both bones alike
// and so never pulls a joint apart; contacts and the solver's softness may
// stretch it by a few millimetres.
//
// A joint whose own body is missing, disabled or kinematic does nothing (the
// ragdoll is off); a kinematic or missing connected body holds its end fixed.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {
class Rigidbody;
}

class RagdollJoint : public eng::Behaviour {
public:
    eng::Ref<eng::Rigidbody> connectedBody;
    // In this object's local space; the joint sits at the bone's root by default.
    eng::Vector3 anchor;
    // In the connected body's local space. With autoConfigureConnectedAnchor it
    // is taken, at creation, as the place where anchor lies on the connected body.
    eng::Vector3 connectedAnchor;
    bool autoConfigureConnectedAnchor = true;
    // Fraction of the bones' relative spin removed per step (0..1).
    float angularDamping = 0.15f;

    static constexpr int kIterations = 8;
    // Share of the position error corrected per step.
    static constexpr float kPositionCorrection = 0.2f;

    // The distance between the two anchors now (0 for a joint without bodies).
    float Separation() const;

    // Solves the joints together; FixedUpdate calls it for each root's joints.
    static void SolveAll(const std::vector<RagdollJoint*>& joints, float dt);

protected:
    void Awake() override;
    void FixedUpdate() override;
};

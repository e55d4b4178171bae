// A ball-and-socket joint between two ragdoll bones: it keeps a point of this
// object's rigid body (anchor) on a point of the connected body
// (connectedAnchor) and damps their relative spin, so a limp rider hangs
// together while he falls.
//
// The physics layer has no joint of its own, so the joints are solved here,
// before each physics step, by velocity impulses: all joints under one root
// are solved together (the first of them in hierarchy order does the work)
// for a few iterations, after pulling any bone whose anchor has drifted far
// back onto its parent (parents first). A bone that touches something is
// pulled only when its joint is really coming apart: pulling it would push
// it into what it touches, and the contact would push it back, a jitter that
// never ends. Gravity moves both bones alike and so never pulls a joint
// apart; an impact may stretch one for a step or two.
//
// Solved outside the physics step, joints and contacts never quite agree: a
// ragdoll lying on the road would twitch by millimetres per step for ever.
// So once no bone has moved more than kRestMove per step for kRestTime, all
// its bodies are put to sleep; the physics wakes them when something hits
// them.
//
// A joint whose own body is missing, disabled or kinematic does nothing (the
// ragdoll is off); a kinematic or missing connected body holds its end fixed.
#pragma once

#include <cstdint>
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
    // Share of the position error corrected per step by the velocities.
    static constexpr float kPositionCorrection = 0.2f;
    // Anchors further apart than this (m) are pulled together at once before
    // each step: an impact can push a bone off faster than the velocities
    // alone bring it back.
    static constexpr float kProjectionTolerance = 0.03f;
    // The same for a bone touching something (see above): only a joint that
    // is really coming apart is pulled together.
    static constexpr float kTouchingProjectionTolerance = 0.2f;

    // Rest detection (metres per step, seconds).
    static constexpr float kRestMove = 0.006f;
    static constexpr float kRestTime = 0.5f;

    // The distance between the two anchors now (0 for a joint without bodies).
    float Separation() const;

    // Solves the joints together; FixedUpdate calls it for each root's joints.
    static void SolveAll(const std::vector<RagdollJoint*>& joints, float dt);

    // Whether this bone touched something in the last physics step.
    bool touching() const;

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision&) override;
    void OnCollisionStay(const eng::Collision&) override;

private:
    static void Project(const std::vector<RagdollJoint*>& joints);
    // The rest rule, kept by the first joint of a ragdoll.
    void TrackRest(const std::vector<RagdollJoint*>& joints, float dt);

    struct Tracked {
        eng::Ref<eng::Rigidbody> body;
        eng::Vector3 lastCentre;
    };
    std::vector<Tracked> tracked_;
    float quietTime_ = 0.0f;
    uint64_t touchedStep_ = 0;  // physics step of the last contact (0: never)
};

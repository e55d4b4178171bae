// The rider's animator: a table of named float and bool parameters that game
// code writes, a procedural riding pose computed from them each frame, and a
// per-limb inverse-kinematics pass that pins hands and feet to goals.
//
// Each frame (LateUpdate, so the bike has moved and leaned first) while
// enabled:
//   1. pose: every bone goes back to the rest pose captured by SetBone, then
//      the parameters shape it: "speed" tucks the torso forward (and below a
//      speed of 30 lets the left leg reach for the road), "right" leans the
//      torso and turns the head into the turn, "grounded" false lifts the
//      rider off the seat;
//   2. the IK goals are cleared (weights 0, no position or rotation) and every
//      enabled AnimatorIKListener on this object gets OnAnimatorIK(0) to set
//      them again, as animators of mainstream engines do;
//   3. each goal with a position weight is reached by a two-bone solve of its
//      limb (the position blended from the posed end by the weight), bending
//      towards the limb's hint; a rotation weight turns the end towards the
//      goal rotation.
// Disabled, it leaves the bones where they are (a ragdoll moves them then).
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {
class Transform;
}

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

enum class HumanBodyBones {
    Hips,
    Spine,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    LastBone
};

// Implemented by behaviours that set IK goals during the animator's IK pass.
class AnimatorIKListener {
public:
    virtual ~AnimatorIKListener() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

class RiderAnimator : public eng::Behaviour {
public:
    static constexpr int kBoneCount = static_cast<int>(HumanBodyBones::LastBone);
    static constexpr int kGoalCount = 4;

    // --- parameters ------------------------------------------------------------
    // Unknown names read 0 / false; setting one adds it.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // --- skeleton ------------------------------------------------------------------
    // Assigns a bone and captures its current local placement as its rest pose.
    void SetBone(HumanBodyBones bone, eng::Transform* transform);
    eng::Transform* GetBoneTransform(HumanBodyBones bone) const;
    // Where the elbow or knee of a goal's limb bends to, in this object's local space.
    void SetIKHint(AvatarIKGoal goal, const eng::Vector3& localHint);

    // --- IK goals (set during OnAnimatorIK; cleared before each pass) -------------------
    void SetIKPosition(AvatarIKGoal goal, const eng::Vector3& worldPosition);
    void SetIKRotation(AvatarIKGoal goal, const eng::Quaternion& worldRotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    eng::Vector3 GetIKPosition(AvatarIKGoal goal) const;
    eng::Quaternion GetIKRotation(AvatarIKGoal goal) const;
    // Whether the last pass had a position goal for this limb.
    bool HasIKPosition(AvatarIKGoal goal) const;

    // Whether the IK pass (the listeners and the limb solve) runs at all.
    bool ikPass = true;

    // One pass of the steps above; LateUpdate calls it. Public for tools and tests.
    void Evaluate();
    int evaluationCount() const { return evaluations_; }

protected:
    void LateUpdate() override;

private:
    struct BoneSlot {
        eng::Ref<eng::Transform> transform;
        eng::Vector3 restPosition;
        eng::Quaternion restRotation;
    };
    struct Goal {
        eng::Vector3 position;
        eng::Quaternion rotation;
        eng::Vector3 hint;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        bool hasPosition = false;
        bool hasRotation = false;
    };

    void ApplyPose();
    void SolveGoals();
    static size_t Index(AvatarIKGoal goal) { return static_cast<size_t>(goal); }
    BoneSlot& Slot(HumanBodyBones bone) { return bones_[static_cast<size_t>(bone)]; }

    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
    std::array<BoneSlot, kBoneCount> bones_{};
    std::array<Goal, kGoalCount> goals_{};
    // The IK listeners of this object, gathered again at each pass into the
    // same storage.
    std::vector<AnimatorIKListener*> listeners_;
    int evaluations_ = 0;
};

/*
 * Poses the rider's skeleton from scratch on each evaluation, then bends the limbs onto goals.
 * Parameters, bones with their rest placement, and goals are kept in separate tables; game code
 * fills the first two at any time, while goal targets and weights last only for one pass. The
 * order matters: the pose must be finished before the limbs are solved, because each goal is
 * blended from where the posed limb ends. Bones and hints therefore have to be set up before the
 * first evaluation that should use them.
 */
#include "vehicle/bike/RiderAnimator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "vehicle/bike/TwoBoneIK.h"

using eng::Mathf;
using eng::Quaternion;
using eng::Vector3;

namespace {

// A NaN or infinite weight becomes 0, so a bad value switches the goal off instead of spreading
// through the blend into the bones.
float Weight(float w) { return std::isfinite(w) ? Mathf::Clamp01(w) : 0.0f; }

// The limb (upper, lower, end) a goal moves.
struct Limb {
    HumanBodyBones upper, lower, end;
};
// Indexed by the goal's number, so the rows must stay in the order of AvatarIKGoal: left foot,
// right foot, left hand, right hand.
constexpr Limb kLimbs[4] = {
    {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
    {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot},
    {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
    {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand},
};

// Pose shaping, degrees and metres.
constexpr float kBaseTuck = 8.0f;
// Added to the base tuck in proportion to speed: 8 degrees at rest, 16.5 at a speed of 75, and 25
// from 150 upwards.
constexpr float kSpeedTuck = 17.0f;
constexpr float kTuckFullSpeed = 150.0f;
constexpr float kTurnLean = 10.0f;
constexpr float kHeadTurn = 15.0f;
constexpr float kAirLift = 0.06f;
constexpr float kFootDownSwing = 40.0f;
constexpr float kFootDownSpread = 12.0f;

}  // namespace

// --- parameters --------------------------------------------------------------------

void RiderAnimator::SetFloat(std::string_view name, float value) {
    // The map compares string views directly, so a key string is built only the first time a name
    // is set.
    auto it = floats_.find(name);
    if (it == floats_.end()) {
        floats_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

float RiderAnimator::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void RiderAnimator::SetBool(std::string_view name, bool value) {
    auto it = bools_.find(name);
    if (it == bools_.end()) {
        bools_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

bool RiderAnimator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// Tells a parameter that was never set from one set to 0 or false, which the getters cannot do.
bool RiderAnimator::HasParameter(std::string_view name) const {
    return floats_.find(name) != floats_.end() || bools_.find(name) != bools_.end();
}

// --- skeleton and goals -------------------------------------------------------------------

void RiderAnimator::SetBone(HumanBodyBones bone, eng::Transform* t) {
    // LastBone is the number of bones, one past the end of the table, so it must not be used as an
    // index.
    if (bone == HumanBodyBones::LastBone) return;
    BoneSlot& slot = Slot(bone);
    slot.transform = t;
    // The rest pose is whatever the bone holds at this moment, so assign bones before the first
    // evaluation; assigning one again later would capture its posed placement as rest. A null
    // transform unassigns the bone, and the pose and limb solve then pass it over.
    if (t) {
        slot.restPosition = t->localPosition();
        slot.restRotation = t->localRotation();
    }
}

eng::Transform* RiderAnimator::GetBoneTransform(HumanBodyBones bone) const {
    if (bone == HumanBodyBones::LastBone) return nullptr;
    return bones_[static_cast<size_t>(bone)].transform.get();
}

void RiderAnimator::SetIKHint(AvatarIKGoal goal, const Vector3& localHint) { goals_[Index(goal)].hint = localHint; }

// The position alone moves nothing: the weight is 0 at the start of each pass, so a listener has
// to set both.
void RiderAnimator::SetIKPosition(AvatarIKGoal goal, const Vector3& p) {
    goals_[Index(goal)].position = p;
    goals_[Index(goal)].hasPosition = true;
}

void RiderAnimator::SetIKRotation(AvatarIKGoal goal, const Quaternion& q) {
    goals_[Index(goal)].rotation = q;
    goals_[Index(goal)].hasRotation = true;
}

void RiderAnimator::SetIKPositionWeight(AvatarIKGoal goal, float w) { goals_[Index(goal)].positionWeight = Weight(w); }
void RiderAnimator::SetIKRotationWeight(AvatarIKGoal goal, float w) { goals_[Index(goal)].rotationWeight = Weight(w); }
float RiderAnimator::GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].positionWeight; }
float RiderAnimator::GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].rotationWeight; }
Vector3 RiderAnimator::GetIKPosition(AvatarIKGoal goal) const { return goals_[Index(goal)].position; }
Quaternion RiderAnimator::GetIKRotation(AvatarIKGoal goal) const { return goals_[Index(goal)].rotation; }
bool RiderAnimator::HasIKPosition(AvatarIKGoal goal) const { return goals_[Index(goal)].hasPosition; }

// --- evaluation ---------------------------------------------------------------------------

void RiderAnimator::LateUpdate() { Evaluate(); }

// Runs one full pass and counts it, even when ikPass is off. In that case it ends after the pose,
// and the goals keep the values of the last pass that had IK.
void RiderAnimator::Evaluate() {
    ++evaluations_;
    ApplyPose();
    if (!ikPass) return;

    // Goals are cleared before the listeners run, so a limb that no listener claims this time
    // falls back to the pose. The hint is left alone because it belongs to the setup, not to the
    // pass.
    for (Goal& g : goals_) {
        g.positionWeight = 0.0f;
        g.rotationWeight = 0.0f;
        g.hasPosition = false;
        g.hasRotation = false;
    }
    gameObject()->GetComponents(listeners_);
    for (AnimatorIKListener* listener : listeners_) {
        // A listener that is also a behaviour is skipped while inactive or disabled; one that is
        // not a behaviour has no such state and is called.
        auto* behaviour = dynamic_cast<eng::Behaviour*>(listener);
        if (behaviour && !behaviour->isActiveAndEnabled()) continue;
        listener->OnAnimatorIK(0);
    }
    SolveGoals();
}

// Puts the bones back to rest before shaping them, because the limb solve and the last pose have
// turned them; without the reset, offsets on bones would build on old results.
void RiderAnimator::ApplyPose() {
    for (BoneSlot& slot : bones_) {
        if (eng::Transform* t = slot.transform.get()) {
            t->SetLocalPosition(slot.restPosition);
            t->SetLocalRotation(slot.restRotation);
        }
    }
    const float speed = GetFloat("speed");
    const float right = Mathf::Clamp(GetFloat("right"), -1.0f, 1.0f);
    // A rider whose "grounded" was never set counts as on the ground, so he is not lifted off the
    // seat by default.
    const bool onGround = !HasParameter("grounded") || GetBool("grounded");

    const float tuck = kBaseTuck + kSpeedTuck * Mathf::Clamp01(Mathf::Abs(speed) / kTuckFullSpeed);
    // Offsets are turns in the parent's frame, applied over the rest pose.
    if (eng::Transform* spine = Slot(HumanBodyBones::Spine).transform.get()) {
        // A full right turn, 1, leans the spine by 10 degrees on top of the tuck.
        spine->SetLocalRotation(Quaternion::Euler(tuck, 0.0f, -right * kTurnLean) * Slot(HumanBodyBones::Spine).restRotation);
    }
    if (eng::Transform* head = Slot(HumanBodyBones::Head).transform.get()) {
        // Eyes stay on the road while the back tucks.
        head->SetLocalRotation(Quaternion::Euler(-tuck * 0.6f, right * kHeadTurn, 0.0f) * Slot(HumanBodyBones::Head).restRotation);
    }
    if (eng::Transform* hips = Slot(HumanBodyBones::Hips).transform.get()) {
        if (!onGround) hips->SetLocalPosition(Slot(HumanBodyBones::Hips).restPosition + Vector3(0.0f, kAirLift, 0.0f));
    }
    // Slowing to a stop, the left leg swings down and out towards the road.
    const float footDown = 1.0f - Mathf::Clamp01((Mathf::Abs(speed) - 10.0f) / 20.0f);
    // The share is 1 up to a speed of 10, 0.5 at 20 and 0 from 30. At 20 the leg swings 20 degrees
    // and spreads 6.
    if (footDown > 0.0f) {
        if (eng::Transform* leg = Slot(HumanBodyBones::LeftUpperLeg).transform.get()) {
            leg->SetLocalRotation(Quaternion::Euler(kFootDownSwing * footDown, 0.0f, -kFootDownSpread * footDown) *
                                  Slot(HumanBodyBones::LeftUpperLeg).restRotation);
        }
    }
}

// Solves the limbs in goal order on top of the finished pose. A limb lacking any of its three
// bones is skipped whole, its rotation goal included.
void RiderAnimator::SolveGoals() {
    eng::Transform* root = transform();
    for (size_t i = 0; i < goals_.size(); ++i) {
        const Goal& g = goals_[i];
        const Limb& limb = kLimbs[i];
        eng::Transform* upper = GetBoneTransform(limb.upper);
        eng::Transform* lower = GetBoneTransform(limb.lower);
        eng::Transform* end = GetBoneTransform(limb.end);
        if (!upper || !lower || !end) continue;
        if (g.hasPosition && g.positionWeight > 0.0f) {
            // A weight of 1 aims at the goal itself and 0.5 at halfway from the posed hand or
            // foot. The hint is stored in the rider's local space and converted here, so knees and
            // elbows keep bending the same way as the bike turns.
            const Vector3 target = Vector3::Lerp(end->position(), g.position, g.positionWeight);
            TwoBoneIK::Solve(*upper, *lower, *end, target, root->TransformPoint(g.hint));
        }
        // This comes after the solve, because turning the upper and lower bones carries the end
        // with them and would spoil a rotation set earlier.
        if (g.hasRotation && g.rotationWeight > 0.0f) {
            end->SetRotation(Quaternion::Slerp(end->rotation(), g.rotation, g.rotationWeight));
        }
    }
}

// The rider on the motorbike: drives the rider's animator from the bike's
// state (speed, steering, ground contact), pins hands and feet to points on
// the bike by inverse kinematics, and on the player handler's requests
// throws the rider off as a ragdoll or puts him back in the saddle.
//
// The component sits on the rider object; `player` is the rider root that
// carries the RiderAnimator (normally the same object), and the bones under
// it carry the ragdoll's rigid bodies, colliders and joints.
//
// Requests are level-triggered: while IsPlayerDie is set the rider is (kept)
// off the bike: detached into the world with the crash sound played once and
// thrown clear with the bike's speed, ragdoll on, animator off, the bike's `crash` set and the rider materials'
// "_Boolean" at 0. While IsPlayerRest is set he is (kept) back on: animator
// on, ragdoll off, seated under the bike's MainBody at the pose captured at
// creation, and when the bike had crashed it is pushed up, set upright at its
// yaw, `crash` is cleared and "_Boolean" goes back to 1. The player handler
// sets one request and clears the other.
//
// Each frame while the animator runs it writes "speed" (negative while
// reversing), "right" (steering, followed only above a speed of 50 on the
// ground, else easing back to 0) and "grounded" (false only after 0.2 s in
// the air). In the IK pass hands go to the grips and feet to the pegs; below
// a speed of 30 the left foot is left to the animation (it reaches for the road).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "vehicle/bike/RiderAnimator.h"

namespace eng {
class AudioSource;
class Collider;
class Material;
class Rigidbody;
class Transform;
}  // namespace eng

class BikeControl;

// Points on the bike that the rider's hands and feet hold; each is optional.
struct IKPointsClass {
    eng::Ref<eng::Transform> rightHand;
    eng::Ref<eng::Transform> leftHand;
    eng::Ref<eng::Transform> rightFoot;
    eng::Ref<eng::Transform> leftFoot;
};

class BikeAnimation : public eng::Behaviour, public AnimatorIKListener {
public:
    // Shader integer of the rider materials: 1 riding, 0 fallen.
    static constexpr const char* kRidingProperty = "_Boolean";
    static constexpr float kPushUpForce = 10000.0f;

    bool ikActive = true;
    float RestTime = 5.0f;  // authored; the behaviour does not use it
    IKPointsClass IKPoints;
    eng::Ref<eng::Transform> myBike;
    eng::Ref<eng::Transform> player;
    eng::Ref<eng::Transform> eventPoint;
    eng::Ref<eng::AudioSource> crashSound;
    std::shared_ptr<eng::Material> playerBodyMaterial;
    std::shared_ptr<eng::Material> playerHelmetMaterial;
    bool IsPlayerDie = false;
    bool IsPlayerRest = false;
    // Added, in the bike's frame, to the bike's own velocity when the rider
    // leaves it, so that he falls clear instead of slumping over the tank.
    // Sideways towards the side the body leans to (right when upright).
    eng::Vector3 throwOffVelocity{1.5f, 1.5f, 0.0f};

    // For every rigid body under `player`: kinematic = !active; for every
    // collider: enabled = active. True turns the ragdoll on.
    void DisableRagdoll(bool active);

    // --- read-outs ---------------------------------------------------------------------
    RiderAnimator* animator() const { return animator_.get(); }
    BikeControl* bikeControl() const;
    float steerParameter() const { return steerParam_; }
    float speedParameter() const { return speedParam_; }
    bool groundedParameter() const { return groundedParam_; }
    const eng::Vector3& seatPosition() const { return restLocalPosition_; }
    const eng::Quaternion& seatRotation() const { return restLocalRotation_; }

    void OnAnimatorIK(int layerIndex) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void FallOff();
    void ThrowOff(eng::Transform& rider);
    void SitBack();
    void Seat();
    void PushBikeUpright();
    void SetRidingMaterials(int value);
    eng::Transform* MainBody() const;

    eng::Ref<RiderAnimator> animator_;
    eng::Ref<BikeControl> bikeControl_;
    eng::Ref<eng::Rigidbody> bikeBody_;
    eng::Vector3 restLocalPosition_;
    eng::Quaternion restLocalRotation_;
    float steerParam_ = 0.0f;
    float speedParam_ = 0.0f;
    float airTimer_ = 0.0f;
    bool groundedParam_ = true;
    // The rider's ragdoll parts, gathered at each switch into the same lists
    // (the rider sits back every frame while at rest).
    std::vector<eng::Rigidbody*> ragdollBodies_;
    std::vector<eng::Collider*> ragdollColliders_;
};

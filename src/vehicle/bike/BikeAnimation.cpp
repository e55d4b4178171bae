/*
 * Moves a rider between two states, seated and animated or thrown off as a ragdoll, and feeds the
 * animator while he rides. Awake stores his seated local pose, which Seat needs later, and Update
 * polls two flags that choose between FallOff and SitBack. The crash flag on BikeControl is
 * shared: FallOff sets it, and PushBikeUpright clears it. OnAnimatorIK then puts hands and feet on
 * the bike's points, using the speed figure that Update last worked out.
 */
#include "vehicle/bike/BikeAnimation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "vehicle/bike/BikeControl.h"

using eng::Mathf;
using eng::Quaternion;
using eng::Vector3;

namespace {

constexpr float kSteerFollowSpeed = 50.0f;
constexpr float kLeftFootIKSpeed = 30.0f;
constexpr float kAirGrace = 2.0f;  // drains at 10 per second: 0.2 s

// An unset point is skipped, so the limb is not pulled to some default place.
void SetGoal(RiderAnimator& anim, AvatarIKGoal goal, const eng::Transform* point) {
    if (!point) return;
    anim.SetIKPosition(goal, point->position());
    anim.SetIKRotation(goal, point->rotation());
}

}  // namespace

BikeControl* BikeAnimation::bikeControl() const { return bikeControl_.get(); }

eng::Transform* BikeAnimation::MainBody() const {
    const BikeControl* bike = bikeControl_.get();
    return bike ? bike->bikeSetting.MainBody.get() : nullptr;
}

void BikeAnimation::Awake() {
    if (eng::Transform* bike = myBike.get()) {
        bikeControl_ = bike->GetComponent<BikeControl>();
        bikeBody_ = bike->GetComponent<eng::Rigidbody>();
    }
    if (!bikeControl_) eng::Debug::LogWarning("BikeAnimation on " + name() + ": myBike has no BikeControl");
    eng::Transform* rider = player.get();
    if (!rider) {
        eng::Debug::LogWarning("BikeAnimation on " + name() + ": no player (rider root) is set");
        return;
    }
    animator_ = rider->GetComponent<RiderAnimator>();
    restLocalPosition_ = rider->localPosition();
    restLocalRotation_ = rider->localRotation();

    DisableRagdoll(true);
    if (RiderAnimator* anim = animator_.get()) anim->SetEnabled(true);
    DisableRagdoll(false);

    Seat();
    if (BikeControl* bike = bikeControl_.get(); bike && bike->crash) PushBikeUpright();

    if (RiderAnimator* anim = animator_.get()) anim->SetFloat("speed", 1.0f);
    SetRidingMaterials(1);
}

// The argument is the state the ragdoll gets, whatever the name suggests: true frees the bodies
// and turns the colliders on, false makes the bodies kinematic and turns the colliders off.
void BikeAnimation::DisableRagdoll(bool active) {
    eng::Transform* rider = player.get();
    if (!rider) return;
    rider->gameObject()->GetComponentsInChildren(ragdollBodies_, true);
    for (eng::Rigidbody* rb : ragdollBodies_) rb->SetIsKinematic(!active);
    rider->gameObject()->GetComponentsInChildren(ragdollColliders_, true);
    for (eng::Collider* c : ragdollColliders_) c->SetEnabled(active);
}

void BikeAnimation::Update() {
    // Update does not clear these flags, so both calls must bear being repeated each frame while a
    // flag is set. With both set, SitBack runs last and the rider ends up seated.
    if (IsPlayerDie) FallOff();
    if (IsPlayerRest) SitBack();

    RiderAnimator* anim = animator_.get();
    if (!anim || !anim->enabled()) return;
    const BikeControl* bike = bikeControl_.get();
    if (!bike) return;
    const float dt = eng::Time::deltaTime();

    // groundedParam_ still holds the last frame's value here. When the bike is slow or in the air
    // the lean eases out at 10 per second, so from 1 it takes 0.1 s.
    if (bike->speed > kSteerFollowSpeed && groundedParam_) {
        steerParam_ = bike->steer;
    } else {
        steerParam_ = Mathf::MoveTowards(steerParam_, 0.0f, 10.0f * dt);
    }

    if (bike->grounded) {
        groundedParam_ = true;
        airTimer_ = kAirGrace;
    } else {
        // Contact counts at once, its loss only when the timer has run out, so a small bump does
        // not start the airborne animation.
        airTimer_ = Mathf::MoveTowards(airTimer_, 0.0f, 10.0f * dt);
        if (airTimer_ <= 0.0f) groundedParam_ = false;
    }

    speedParam_ = (bike->currentGear <= 0 && bike->Backward) ? -bike->speed : bike->speed;

    anim->SetFloat("speed", speedParam_);
    anim->SetFloat("right", steerParam_);
    anim->SetBool("grounded", groundedParam_);
}

void BikeAnimation::FallOff() {
    eng::Transform* rider = player.get();
    if (!rider) return;
    const bool leaving = rider->parent() != nullptr;
    if (leaving) {
        // Only while still seated, so one fall plays the sound once.
        if (eng::AudioSource* s = crashSound.get()) s->Play();
        rider->SetParent(nullptr, true);
    }
    // The bodies must be freed before ThrowOff, since a kinematic body does not take a velocity.
    // The animator goes off as well, or it would keep posing the bones against the physics.
    DisableRagdoll(true);
    if (leaving) ThrowOff(*rider);
    if (RiderAnimator* anim = animator_.get()) anim->SetEnabled(false);
    if (BikeControl* bike = bikeControl_.get()) bike->crash = true;
    SetRidingMaterials(0);
}

void BikeAnimation::ThrowOff(eng::Transform& rider) {
    // He leaves with the bike's speed, not from a standstill, and to the side
    // the body leans to.
    const eng::Rigidbody* bikeBody = bikeBody_.get();
    const eng::Transform* bike = myBike.get();
    const BikeControl* control = bikeControl_.get();
    Vector3 kick = throwOffVelocity;
    if (control && control->leanAngle() > 0.0f) kick.x = -kick.x;  // leaning left
    const Vector3 worldKick = bike ? bike->TransformDirection(kick) : kick;
    for (eng::Rigidbody* rb : rider.gameObject()->GetComponentsInChildren<eng::Rigidbody>(true)) {
        // Taken at each body's own place, so the bike's spin is carried over as well as its
        // travel.
        const Vector3 carried = bikeBody ? bikeBody->GetPointVelocity(rb->transform()->position()) : Vector3::zero();
        rb->SetVelocity(carried + worldKick);
    }
}

void BikeAnimation::SitBack() {
    if (RiderAnimator* anim = animator_.get()) anim->SetEnabled(true);
    DisableRagdoll(false);
    Seat();
    BikeControl* bike = bikeControl_.get();
    // PushBikeUpright clears crash, so the push is given once even if the rest flag stays set.
    if (bike && bike->crash) {
        PushBikeUpright();
        SetRidingMaterials(1);
    }
}

void BikeAnimation::Seat() {
    eng::Transform* rider = player.get();
    if (!rider) return;
    if (eng::Transform* body = MainBody()) rider->SetParent(body, false);
    rider->SetLocalPosition(restLocalPosition_);
    rider->SetLocalRotation(restLocalRotation_);
}

void BikeAnimation::PushBikeUpright() {
    BikeControl* bike = bikeControl_.get();
    if (!bike) return;
    if (eng::Rigidbody* rb = bikeBody_.get()) {
        rb->AddForce(Vector3::up() * kPushUpForce);
        // Keeps the heading and drops pitch and roll: angles of 5, 90 and 40 become 0, 90 and 0.
        rb->SetRotation(Quaternion::Euler(0.0f, rb->rotation().eulerAngles().y, 0.0f));
    } else if (eng::Transform* t = myBike.get()) {
        t->SetRotation(Quaternion::Euler(0.0f, t->eulerAngles().y, 0.0f));
    }
    bike->crash = false;
}

void BikeAnimation::SetRidingMaterials(int value) {
    if (playerBodyMaterial) playerBodyMaterial->SetInt(kRidingProperty, value);
    if (playerHelmetMaterial) playerHelmetMaterial->SetInt(kRidingProperty, value);
}

void BikeAnimation::OnAnimatorIK(int) {
    RiderAnimator* anim = animator_.get();
    if (!anim || !anim->isActiveAndEnabled()) return;
    if (!ikActive) {
        anim->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.0f);
        anim->SetIKRotationWeight(AvatarIKGoal::RightHand, 0.0f);
        return;
    }
    for (AvatarIKGoal goal : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand, AvatarIKGoal::LeftFoot,
                              AvatarIKGoal::RightFoot}) {
        anim->SetIKPositionWeight(goal, 1.0f);
        anim->SetIKRotationWeight(goal, 1.0f);
    }
    SetGoal(*anim, AvatarIKGoal::LeftHand, IKPoints.leftHand.get());
    // Rolling back at 1 or faster, only the left hand is given its point. Otherwise the right hand
    // and right foot are placed too, and the left foot joins them above a speed of 30.
    if (speedParam_ > -1.0f) {
        SetGoal(*anim, AvatarIKGoal::RightHand, IKPoints.rightHand.get());
        SetGoal(*anim, AvatarIKGoal::RightFoot, IKPoints.rightFoot.get());
        const BikeControl* bike = bikeControl_.get();
        if (bike && bike->speed > kLeftFootIKSpeed) SetGoal(*anim, AvatarIKGoal::LeftFoot, IKPoints.leftFoot.get());
    }
}

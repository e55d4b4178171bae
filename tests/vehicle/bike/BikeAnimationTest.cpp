// The rider: falling off as a ragdoll and getting back on, the animator
// parameters he is driven by, and where his hands and feet go.
#include <algorithm>
#include <vector>

#include "BikeTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "vehicle/bike/RagdollJoint.h"
#include "vehicle/bike/RiderAnimator.h"

using namespace bike_test;
using eng::Vector3;

namespace {

int PlayCount(const eng::AudioSource& source) {
    const eng::NullAudioBackend* backend = eng::AudioSystem::Get().nullBackend();
    const auto* voice = backend ? backend->voice(source.voiceId()) : nullptr;
    return voice ? voice->playCount : 0;
}

struct RagdollState {
    int dynamicBodies = 0, kinematicBodies = 0, enabledColliders = 0, disabledColliders = 0;
};

RagdollState Ragdoll(const BikeAnimation& rider) {
    RagdollState s;
    for (auto* rb : Must(rider.player).gameObject()->GetComponentsInChildren<eng::Rigidbody>(true))
        ++(rb->isKinematic() ? s.kinematicBodies : s.dynamicBodies);
    for (auto* c : Must(rider.player).gameObject()->GetComponentsInChildren<eng::Collider>(true))
        ++(c->enabled() ? s.enabledColliders : s.disabledColliders);
    return s;
}

}  // namespace

class BikeRiderTest : public BikeTest {
protected:
    void SetUp() override {
        BikeTest::SetUp();
        bike = StartRace();
        ASSERT_NE(bike, nullptr);
        rider = bike->bikeAnimation.get();
        ASSERT_NE(rider, nullptr);
        Seconds(1.0f);  // settle on the wheels
    }
    int RidingFlag() const { return Must(rider->playerBodyMaterial.get()).GetInt(BikeAnimation::kRidingProperty); }
    float Bone(HumanBodyBones b) const { return Must(rider->animator()).GetBoneTransform(b)->position().y; }

    BikeControl* bike = nullptr;
    BikeAnimation* rider = nullptr;
};

TEST_F(BikeRiderTest, FallsToTheRoadAsARagdollAndIsSeatedAgain) {
    eng::Transform* body = bike->bikeSetting.MainBody.get();
    ASSERT_EQ(Must(rider->player).parent(), body);
    EXPECT_EQ(RidingFlag(), 1);
    const RagdollState riding = Ragdoll(*rider);
    EXPECT_EQ(riding.dynamicBodies, 0);
    EXPECT_EQ(riding.enabledColliders, 0);
    const float seatedHips = Bone(HumanBodyBones::Hips);

    rider->IsPlayerDie = true;
    Frames(1);
    EXPECT_EQ(Must(rider->player).parent(), nullptr);
    EXPECT_TRUE(bike->crash);
    EXPECT_FALSE(Must(rider->animator()).enabled());
    EXPECT_EQ(RidingFlag(), 0);
    EXPECT_EQ(Must(rider->playerHelmetMaterial.get()).GetInt(BikeAnimation::kRidingProperty), 0);
    const RagdollState fallen = Ragdoll(*rider);
    EXPECT_EQ(fallen.kinematicBodies, 0);
    EXPECT_EQ(fallen.disabledColliders, 0);
    EXPECT_EQ(fallen.dynamicBodies, riding.kinematicBodies);

    // The request stays set while he lies there: the sound still plays once.
    // He comes to rest: a full second with no bone moving more than a
    // millimetre a step (asleep, or lying against the crashed bike, which
    // never sleeps and so keeps whatever touches it awake).
    float maxSeparation = 0.0f;
    auto bodies = Must(rider->player).gameObject()->GetComponentsInChildren<eng::Rigidbody>();
    std::vector<Vector3> last;
    for (auto* rb : bodies) last.push_back(rb->worldCenterOfMass());
    float quiet = 0.0f;
    for (int i = 0; i < static_cast<int>(8.0f / kStep) && (i < static_cast<int>(3.0f / kStep) || quiet < 1.0f); ++i) {
        Frames(1);
        for (auto* j : Must(rider->player).gameObject()->GetComponentsInChildren<RagdollJoint>())
            maxSeparation = std::max(maxSeparation, j->Separation());
        float moved = 0.0f;
        for (size_t b = 0; b < bodies.size(); ++b) {
            moved = std::max(moved, Vector3::Distance(bodies[b]->worldCenterOfMass(), last[b]));
            last[b] = bodies[b]->worldCenterOfMass();
        }
        quiet = moved < 0.001f ? quiet + kStep : 0.0f;
    }
    EXPECT_GE(quiet, 1.0f) << "still twitching after 8 s";
    EXPECT_EQ(PlayCount(Must(rider->crashSound)), 1);
    EXPECT_FALSE(Must(rider->crashSound).isPlaying()) << "the clip ran out: it was not restarted";
    // Crashed: the wheel rays are off and the wheel meshes collide instead.
    for (const WheelComponent& w : bike->wheels()) {
        EXPECT_FALSE(Must(w.collider).enabled());
        EXPECT_TRUE(Must(Must(w.wheel).GetComponent<eng::Collider>()).enabled());
    }
    EXPECT_EQ(Must(bike->rigidBody()).constraints(), eng::RigidbodyConstraints::None);

    // On the road: well below the saddle, not through the surface, in one piece.
    const float hips = Bone(HumanBodyBones::Hips);
    EXPECT_LT(hips, seatedHips - 0.4f);
    EXPECT_LT(hips, 0.35f);
    for (auto* rb : Must(rider->player).gameObject()->GetComponentsInChildren<eng::Rigidbody>())
        EXPECT_GT(rb->worldCenterOfMass().y, 0.0f) << rb->name() << " under the road";
    // Hitting the road may stretch a joint for a moment; lying there they hold.
    EXPECT_LT(maxSeparation, 0.1f) << "a joint came apart";
    auto joints = Must(rider->player).gameObject()->GetComponentsInChildren<RagdollJoint>();
    EXPECT_EQ(joints.size(), static_cast<size_t>(fallen.dynamicBodies - 1)) << "every bone but the hips hangs from one";
    for (auto* j : joints) {
        EXPECT_TRUE(j->isActive()) << j->name();
        EXPECT_LT(j->Separation(), 0.02f) << j->name();
    }

    rider->IsPlayerDie = false;
    rider->IsPlayerRest = true;
    Frames(1);
    EXPECT_EQ(Must(rider->player).parent(), body);
    EXPECT_EQ(Must(rider->player).localPosition(), rider->seatPosition());
    EXPECT_EQ(Must(rider->player).localRotation(), rider->seatRotation());
    EXPECT_FALSE(bike->crash);
    EXPECT_TRUE(Must(rider->animator()).enabled());
    EXPECT_EQ(RidingFlag(), 1);
    const RagdollState back = Ragdoll(*rider);
    EXPECT_EQ(back.dynamicBodies, 0);
    EXPECT_EQ(back.enabledColliders, 0);
    // The crashed bike is set upright at its yaw.
    EXPECT_NEAR(Vector3::Dot(bike->transform()->up(), Vector3::up()), 1.0f, 1e-3f);
    // The pose is the seated one again.
    EXPECT_NEAR(Bone(HumanBodyBones::Hips), seatedHips, 0.1f);
}

TEST_F(BikeRiderTest, OnlyACrashedBikeIsPushedUpOnRevival) {
    struct Case {
        bool crashed;
        float minRise, maxRise;  // vertical speed after the next physics step
    };
    // 10000 N for one 0.02 s step on the bike's mass.
    const float kick = BikeAnimation::kPushUpForce * kStep / Must(bike->rigidBody()).mass();
    for (const Case c : {Case{false, -0.05f, 0.05f}, Case{true, 0.7f * kick, 1.3f * kick}}) {
        SCOPED_TRACE(c.crashed ? "crashed" : "not crashed");
        Seconds(0.5f);
        // The revival in a frame without a physics step, so that the bike's
        // own crash handling never runs on the resting bike.
        driver.SetFrameSeconds(0.001f);
        bike->crash = c.crashed;
        rider->IsPlayerRest = true;
        Frames(1);
        rider->IsPlayerRest = false;
        driver.SetFrameSeconds(kStep);
        EXPECT_FALSE(bike->crash);
        EXPECT_EQ(Must(rider->player).parent(), bike->bikeSetting.MainBody.get());
        Frames(1);
        const float rise = Must(bike->rigidBody()).velocity().y;
        EXPECT_GT(rise, c.minRise);
        EXPECT_LT(rise, c.maxRise);
    }
}

// Drives the rider from hand-set bike state: the bike controller is switched
// off so that its physics steps do not overwrite the fields.
TEST_F(BikeRiderTest, AnimatorParametersFollowTheBike) {
    bike->SetEnabled(false);
    RiderAnimator* anim = rider->animator();

    bike->grounded = true;
    bike->speed = 60.0f;
    bike->steer = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(anim->GetFloat("right"), 0.5f);
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 60.0f);
    EXPECT_TRUE(anim->GetBool("grounded"));

    // Slow: the steering eases back to 0 at 10 per second.
    bike->speed = 40.0f;
    Frames(1);
    EXPECT_NEAR(anim->GetFloat("right"), 0.5f - 10.0f * kStep, 1e-4f);

    // Short hops keep "grounded"; after 0.2 s in the air it drops.
    bike->grounded = false;
    Frames(9);  // 0.18 s
    EXPECT_TRUE(anim->GetBool("grounded"));
    Frames(2);
    EXPECT_FALSE(anim->GetBool("grounded"));
    bike->grounded = true;
    Frames(1);
    EXPECT_TRUE(anim->GetBool("grounded"));

    // Rolling backwards in reverse the speed reads negative.
    bike->currentGear = 0;
    bike->Backward = true;
    bike->speed = 20.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), -20.0f);
}

TEST_F(BikeRiderTest, HandsHoldTheGripsAndFeetThePegs) {
    bike->SetEnabled(false);
    RiderAnimator* anim = rider->animator();
    const IKPointsClass& points = rider->IKPoints;
    struct Case {
        float speed;
        int gear;
        bool backward;
        bool rightHand, rightFoot, leftFoot;
    };
    const Case cases[] = {
        {40.0f, 3, false, true, true, true},
        {30.0f, 2, false, true, true, false},   // 30 or less: the left foot is left to the animation
        {10.0f, 1, false, true, true, false},   // which puts it down towards the road
        {20.0f, 0, true, false, false, false},  // reversing: only the left hand holds on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        bike->speed = c.speed;
        bike->currentGear = c.gear;
        bike->Backward = c.backward;
        Frames(1);
        EXPECT_TRUE(anim->HasIKPosition(AvatarIKGoal::LeftHand));
        EXPECT_EQ(anim->HasIKPosition(AvatarIKGoal::RightHand), c.rightHand);
        EXPECT_EQ(anim->HasIKPosition(AvatarIKGoal::RightFoot), c.rightFoot);
        EXPECT_EQ(anim->HasIKPosition(AvatarIKGoal::LeftFoot), c.leftFoot);
        auto gap = [&](HumanBodyBones bone, const eng::Ref<eng::Transform>& point) {
            return Vector3::Distance(Must(anim->GetBoneTransform(bone)).position(), Must(point).position());
        };
        EXPECT_LT(gap(HumanBodyBones::LeftHand, points.leftHand), 0.01f);
        if (c.rightHand) {
            EXPECT_LT(gap(HumanBodyBones::RightHand, points.rightHand), 0.01f);
        }
        if (c.rightFoot) {
            EXPECT_LT(gap(HumanBodyBones::RightFoot, points.rightFoot), 0.01f);
        }
        if (c.leftFoot) {
            EXPECT_LT(gap(HumanBodyBones::LeftFoot, points.leftFoot), 0.01f);
        } else if (c.speed <= 10.0f) {
            EXPECT_GT(gap(HumanBodyBones::LeftFoot, points.leftFoot), 0.1f) << "the foot stays on the peg";
        }
    }

    // Without IK nothing pins the hands or feet.
    rider->ikActive = false;
    Frames(1);
    EXPECT_FALSE(anim->HasIKPosition(AvatarIKGoal::LeftHand));
    EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
}

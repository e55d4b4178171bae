// Joints: holding bodies together through swings, falls and impacts; when
// they exist (bodies coming and going, kinematic switches, teleports, a
// moving centre of mass); the character joint's limits; collision between
// the jointed bodies; projection; breaking; the fixed joint.
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/platform/Log.h"

using namespace phystest;
using eng::CharacterJoint;
using eng::Quaternion;
using eng::Rigidbody;
using eng::Vector3;

namespace {

// An upper body at (0, 5, 0) (kinematic unless asked otherwise) and a limb
// hanging from it: a 1 m bar whose top is jointed to the upper body's bottom.
class JointTest : public PhysicsTest {
protected:
    void Build(bool upperKinematic = true) {
        upper = Box("Upper", Vector3(0, 5, 0), Vector3(0.4f, 0.4f, 0.4f), 5.0f)->GetComponent<Rigidbody>();
        upper->SetIsKinematic(upperKinematic);
        lower = Box("Lower", Vector3(0, 4.3f, 0), Vector3(0.2f, 1.0f, 0.2f), 2.0f)->GetComponent<Rigidbody>();
        joint = lower->gameObject()->AddComponent<CharacterJoint>();
        joint->SetAnchor(Vector3(0, 0.5f, 0));
        joint->SetConnectedBody(upper);
    }
    Vector3 LowerTop() const { return lower->transform()->TransformPoint(Vector3(0, 0.5f, 0)); }
    // The limb's turn from its rest pose, in degrees.
    float Turn() const { return Quaternion::Angle(lower->rotation(), Quaternion::identity()); }

    Rigidbody* upper = nullptr;
    Rigidbody* lower = nullptr;
    CharacterJoint* joint = nullptr;
};

TEST_F(JointTest, HoldsALimbThroughASwingAFallAndAnImpact) {
    Ground();
    Build();
    Steps(1);
    EXPECT_TRUE(joint->isActive());
    EXPECT_NEAR(Vector3::Distance(joint->connectedAnchor(), Vector3(0, -0.2f, 0)), 0.0f, 1e-5f)
        << "configured where the anchor lay";
    lower->SetVelocity(Vector3(3, 0, 2));
    float worst = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        worst = std::max(worst, joint->Separation());
    }
    EXPECT_LT(worst, 0.02f);
    EXPECT_GT(joint->currentForce().magnitude(), 0.5f * 2.0f * 9.81f) << "it carries the limb";

    // Both fall and hit the ground hard: the joint stretches a little at most.
    upper->SetIsKinematic(false);
    upper->SetVelocity(Vector3(0, -8, 0));
    worst = 0.0f;
    for (int i = 0; i < 250; ++i) {
        Steps(1);
        worst = std::max(worst, joint->Separation());
    }
    EXPECT_LT(worst, 0.1f);
    EXPECT_LT(joint->Separation(), 0.02f) << "at rest";
    EXPECT_LT(upper->transform()->position().y, 1.0f) << "fell to the ground";
    EXPECT_TRUE(upper->IsSleeping() && lower->IsSleeping()) << "the pair settles";
}

TEST_F(JointTest, ComesAndGoesWithItsBodiesAndKeepsItsRestPose) {
    Build();
    // No turn at all: the limb is held in its rest pose.
    joint->SetTwistLimits(0, 0);
    joint->SetSwing1Limit(0);
    joint->SetSwing2Limit(0);
    Steps(1);
    ASSERT_TRUE(joint->isActive());

    // The connected body leaves: the limb falls free; back, it holds again.
    upper->SetEnabled(false);
    Steps(1);
    EXPECT_FALSE(joint->isActive());
    Steps(20);
    EXPECT_LT(lower->transform()->position().y, 3.5f);
    upper->SetEnabled(true);
    lower->transform()->SetPositionAndRotation(Vector3(0, 4.3f, 0), Quaternion::Euler(0, 0, 30));
    lower->SetVelocity(Vector3::zero());
    Steps(1);
    EXPECT_TRUE(joint->isActive());
    Seconds(3.0f);
    EXPECT_LT(joint->Separation(), 0.02f);
    EXPECT_LT(Turn(), 1.0f) << "measured from the first rest pose, not the tilted one";

    // Kinematic and back, then a teleport of both: the joint stays.
    lower->SetIsKinematic(true);
    Steps(5);
    lower->SetIsKinematic(false);
    upper->transform()->SetPosition(upper->transform()->position() + Vector3(20, 0, 0));
    lower->transform()->SetPosition(lower->transform()->position() + Vector3(20, 0, 0));
    Steps(1);
    EXPECT_TRUE(joint->isActive());
    EXPECT_LT(joint->Separation(), 0.02f);
    EXPECT_NEAR(lower->transform()->position().x, upper->transform()->position().x, 0.02f);

    // The limb's collider moves off centre (a new centre of mass): the
    // joint still holds the same point.
    auto* box = lower->GetComponent<eng::BoxCollider>();
    box->SetEnabled(false);
    Steps(2);
    box->SetCenter(Vector3(0.3f, -0.2f, 0));
    box->SetEnabled(true);
    Seconds(2.0f);
    EXPECT_LT(joint->Separation(), 0.02f);

    // Gone with the joint itself.
    joint->SetEnabled(false);
    Steps(40);
    EXPECT_LT(lower->transform()->position().y, 3.0f);
}

TEST_F(JointTest, ALimbWithoutItsPartnerOrItsOwnBodyDoesNothing) {
    Build();
    eng::Destroy(upper->gameObject());
    Steps(30);
    EXPECT_FALSE(joint->isActive()) << "never falls back to the world";
    EXPECT_LT(lower->transform()->position().y, 3.0f);

    eng::LogCapture log;
    eng::GameObject* loose = Box("Loose", Vector3(5, 5, 5), Vector3(1, 1, 1));
    auto* j = loose->AddComponent<eng::FixedJoint>();
    Steps(1);
    EXPECT_FALSE(j->isActive());
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Warning, "no Rigidbody"));
}

struct LimitCase {
    const char* what;
    Vector3 spin;   // angular velocity given to the limb, world axes
    Vector3 about;  // the axis its turn is measured about
    float low, high;
};

class CharacterLimitTest : public JointTest, public ::testing::WithParamInterface<LimitCase> {};

// The limb hangs along -y; twist is about y (the joint axis), swing1 about
// x, swing2 about z.
TEST_P(CharacterLimitTest, TurnStaysWithinTheLimit) {
    const LimitCase& c = GetParam();
    eng::Physics::SetGravity(Vector3::zero());
    Build();
    joint->SetAxis(Vector3::up());
    joint->SetSwingAxis(Vector3::right());
    joint->SetTwistLimits(-10.0f, 35.0f);
    joint->SetSwing1Limit(20.0f);
    joint->SetSwing2Limit(50.0f);
    Steps(1);
    float lowest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        lower->SetAngularVelocity(c.spin);
        Steps(1);
        Vector3 axis;
        float angle = 0.0f;
        lower->rotation().ToAngleAxis(angle, axis);
        if (angle > 180.0f) angle -= 360.0f;
        const float about = angle * Vector3::Dot(axis, c.about);
        lowest = std::min(lowest, about);
        highest = std::max(highest, about);
    }
    EXPECT_GT(lowest, c.low - 3.0f) << c.what;
    EXPECT_LT(highest, c.high + 3.0f) << c.what;
    // Spun at 4.6 degrees a step, the stop catches it within a step.
    EXPECT_GT(std::max(-lowest, highest), std::max(-c.low, c.high) - 6.0f) << c.what << ": reached the limit";
    EXPECT_LT(joint->Separation(), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, CharacterLimitTest,
    ::testing::Values(LimitCase{"twist up", Vector3(0, 4, 0), Vector3::up(), 0.0f, 35.0f},
                      LimitCase{"twist down", Vector3(0, -4, 0), Vector3::up(), -10.0f, 0.0f},
                      LimitCase{"swing1", Vector3(4, 0, 0), Vector3::right(), -20.0f, 20.0f},
                      LimitCase{"swing2", Vector3(0, 0, -4), Vector3::forward(), -50.0f, 50.0f}));

// Two overlapping boxes: by default the joint keeps them from colliding.
TEST_F(PhysicsTest, JointedBodiesCollideOnlyWhenAsked) {
    for (bool collide : {false, true}) {
        SCOPED_TRACE(collide ? "enableCollision" : "default");
        eng::Physics::SetGravity(Vector3::zero());
        eng::GameObject* a = Box("A", Vector3(0, 5, 0), Vector3(1, 1, 1), 1.0f);
        eng::GameObject* b = Box("B", Vector3(0.6f, 5, 0), Vector3(1, 1, 1), 1.0f);
        auto* probe = a->AddComponent<ContactProbe>();
        auto* j = b->AddComponent<CharacterJoint>();
        j->SetConnectedBody(a->GetComponent<Rigidbody>());
        j->SetEnableCollision(collide);
        Steps(5);
        EXPECT_EQ(probe->Count("CollisionEnter") > 0, collide);
        eng::Destroy(a);
        eng::Destroy(b);
        Steps(1);
    }
}

TEST_F(JointTest, ProjectionPullsADisplacedLimbBack) {
    for (bool project : {false, true}) {
        SCOPED_TRACE(project ? "projection" : "none");
        eng::Physics::SetGravity(Vector3::zero());
        Build();
        joint->SetEnableProjection(project);
        Steps(2);
        lower->SetPosition(lower->position() + Vector3(1.5f, 0, 0));
        Steps(1);
        if (project) EXPECT_LE(joint->Separation(), joint->projectionDistance() + 1e-3f);
        else EXPECT_GT(joint->Separation(), 0.5f);
        eng::Destroy(upper->gameObject());
        eng::Destroy(lower->gameObject());
        Steps(1);
    }
}

TEST_F(JointTest, BreaksUnderMoreThanItsBreakForce) {
    struct Case {
        float breakForce;
        bool breaks;
    };
    for (const Case c : {Case{1000.0f, false}, Case{5.0f, true}}) {
        SCOPED_TRACE(c.breakForce);
        Build();
        joint->SetBreakForce(c.breakForce);
        float reported = 0.0f;
        int raised = 0;
        eng::Subscription sub = joint->onBreak.Subscribe([&](float f) {
            reported = f;
            ++raised;
        });
        eng::Ref<CharacterJoint> handle = joint;
        Steps(30);
        EXPECT_EQ(raised, c.breaks ? 1 : 0);
        EXPECT_EQ(handle.get() == nullptr, c.breaks) << "a broken joint is destroyed";
        if (c.breaks) {
            EXPECT_GT(reported, c.breakForce);
            EXPECT_LT(lower->transform()->position().y, 3.5f) << "the limb fell";
        } else {
            EXPECT_LT(joint->Separation(), 0.02f);
        }
        sub.Reset();
        eng::Destroy(upper->gameObject());
        eng::Destroy(lower->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsTest, FixedJointToTheWorldHoldsABodyStillAndTurned) {
    eng::GameObject* sign = Box("Sign", Vector3(2, 3, 0), Vector3(2, 1, 0.1f), 10.0f);
    sign->transform()->SetRotation(Quaternion::Euler(0, 0, 20));
    auto* j = sign->AddComponent<eng::FixedJoint>();
    j->SetAnchor(Vector3(-1, 0, 0));
    auto* rb = sign->GetComponent<Rigidbody>();
    Seconds(0.5f);
    rb->AddForce(Vector3(0, 0, 500), eng::ForceMode::Impulse);
    Seconds(2.0f);
    EXPECT_LT(Vector3::Distance(sign->transform()->position(), Vector3(2, 3, 0)), 0.03f);
    EXPECT_LT(Quaternion::Angle(sign->transform()->rotation(), Quaternion::Euler(0, 0, 20)), 1.5f);
}

}  // namespace

// Contact and trigger callbacks: when they come, what they carry, who gets
// them, the layer matrix, and callbacks that destroy what they touch.
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/platform/Log.h"

using namespace phystest;
using eng::Rigidbody;
using eng::Vector3;

namespace {

// Remembers the body's velocity in each FixedUpdate, i.e. before the step.
class VelocityRecorder : public eng::Behaviour {
public:
    Vector3 last;
    void FixedUpdate() override { last = GetComponent<Rigidbody>()->velocity(); }
};

// Destroys the nails it hits, at once, from inside the callback.
class Smasher : public eng::Behaviour {
public:
    int nails = 0;
    int others = 0;
    // The counters tell a nail from everything else. Destroying the object ends the life of its
    // collider too, so the name is read first and nothing of the collision is used afterwards.
    void OnCollisionEnter(const eng::Collision& c) override {
        if (c.collider->name() != "Nail") {
            ++others;
            return;
        }
        ++nails;
        eng::DestroyImmediate(c.collider->gameObject());
    }
};

class Thrower : public eng::Behaviour {
public:
    int calls = 0;
    void OnCollisionEnter(const eng::Collision&) override {
        // Counted before the throw, so the test can see that the callback was reached.
        ++calls;
        throw std::runtime_error("boom");
    }
};

// Finds the first entry equal to what, or the last one when asked. If there is none it returns the
// log's size, an index beyond every real entry.
size_t IndexOf(const std::vector<std::string>& log, const std::string& what, bool last = false) {
    size_t found = log.size();
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] == what) {
            found = i;
            if (!last) break;
        }
    }
    return found;
}

}  // namespace

// The gate fills z from 4.5 to 5.5 and the ball has radius 0.5, so they overlap while its centre
// travels from 4 to 6. At 5 units per second that takes 0.4 s, enough for several stays between
// the one enter and the one exit.
TEST_F(PhysicsTest, TriggerReportsEnterStayAndExitOnceEachToBothSides) {
    eng::GameObject* gate = Box("Gate", Vector3(0, 0, 5), Vector3(4, 4, 1));
    gate->GetComponent<eng::BoxCollider>()->SetIsTrigger(true);
    auto* gateProbe = gate->AddComponent<ContactProbe>();

    eng::GameObject* ball = eng::GameObject::Create("Ball");
    ball->AddComponent<eng::SphereCollider>()->SetRadius(0.5f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity(Vector3(0, 0, 5));
    auto* ballProbe = ball->AddComponent<ContactProbe>();

    Seconds(2.5f);
    for (ContactProbe* probe : {gateProbe, ballProbe}) {
        EXPECT_EQ(probe->Count("TriggerEnter"), 1);
        EXPECT_EQ(probe->Count("TriggerExit"), 1);
        EXPECT_GE(probe->Count("TriggerStay"), 5);
        EXPECT_EQ(probe->Count("CollisionEnter"), 0);
        EXPECT_LT(IndexOf(probe->log, "TriggerEnter"), IndexOf(probe->log, "TriggerStay"));
        // The last stay must come before the exit, just as the enter comes before the first stay.
        EXPECT_LT(IndexOf(probe->log, "TriggerStay", true), IndexOf(probe->log, "TriggerExit"));
    }
    ASSERT_EQ(gateProbe->triggerOthers.size(), 1u);
    EXPECT_EQ(gateProbe->triggerOthers[0], ball->GetComponent<eng::SphereCollider>());
    EXPECT_EQ(ballProbe->triggerOthers[0], gate->GetComponent<eng::BoxCollider>());
    // The ball has no gravity and meets nothing solid, so an unchanged speed shows that the
    // trigger gave no push.
    EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-4f) << "a trigger does not push";
    EXPECT_GT(ball->transform()->position().z, 10.0f);
}

// The zone overlaps the ground from the start, but neither has a body, and such a pair reports
// nothing.
TEST_F(PhysicsTest, StaticTriggerIgnoresStaticColliders) {
    Ground();
    eng::GameObject* zone = Box("Zone", Vector3(0, 0, 0), Vector3(4, 4, 4));
    zone->GetComponent<eng::BoxCollider>()->SetIsTrigger(true);
    auto* probe = zone->AddComponent<ContactProbe>();
    Steps(5);
    EXPECT_TRUE(probe->log.empty());
}

TEST_F(PhysicsTest, CollisionEnterCarriesImpulseRelativeVelocityAndPoints) {
    eng::GameObject* ground = Ground();
    auto* groundProbe = ground->AddComponent<ContactProbe>();
    eng::GameObject* box = Box("Crate", Vector3(0, 3, 0), Vector3(1, 1, 1), 2.0f);
    auto* probe = box->AddComponent<ContactProbe>();
    auto* recorder = box->AddComponent<VelocityRecorder>();

    // Stepping one at a time and stopping at the first contact leaves the recorder holding the
    // speed from just before the impact step. Further steps would overwrite it with the speed
    // after the hit.
    for (int i = 0; i < 100 && probe->enters.empty(); ++i) Steps(1);
    ASSERT_EQ(probe->enters.size(), 1u);
    const float impactSpeed = -recorder->last.y;
    ASSERT_GT(impactSpeed, 5.0f);

    // This refers into the probe's list, which may move its entries when it grows, so everything
    // is checked before the scene steps on.
    const eng::Collision& mine = probe->enters[0];
    EXPECT_EQ(mine.collider, ground->GetComponent<eng::BoxCollider>());
    // The ground has no body, so rigidbody is null while gameObject and transform still name the
    // ground. A callback must test rigidbody before using it.
    EXPECT_EQ(mine.rigidbody, nullptr);
    EXPECT_EQ(mine.gameObject, ground);
    EXPECT_EQ(mine.transform, ground->transform());
    // Relative velocity: the ground's minus ours, from before the step.
    EXPECT_NEAR(mine.relativeVelocity.y, impactSpeed, 1e-3f);
    EXPECT_NEAR(mine.relativeVelocity.x, 0.0f, 1e-3f);
    // The impulse stops the box: about m * v, upwards on the box.
    EXPECT_GT(mine.impulse.y, 0.8f * 2.0f * impactSpeed);
    EXPECT_LT(mine.impulse.y, 1.3f * 2.0f * impactSpeed);
    ASSERT_GE(mine.contactCount(), 1);
    for (const eng::ContactPoint& p : mine.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "normals point from the ground to the box";
        EXPECT_NEAR(p.point.y, 0.0f, 0.1f) << "between the surfaces (they overlap on impact)";
        EXPECT_EQ(p.thisCollider, box->GetComponent<eng::BoxCollider>());
        EXPECT_EQ(p.otherCollider, ground->GetComponent<eng::BoxCollider>());
    }

    // The ground sees the mirror image.
    ASSERT_EQ(groundProbe->enters.size(), 1u);
    // Impulse, relative velocity and normals change sign for the other side, and collider and
    // rigidbody now name the box.
    const eng::Collision& theirs = groundProbe->enters[0];
    EXPECT_EQ(theirs.collider, box->GetComponent<eng::BoxCollider>());
    EXPECT_EQ(theirs.rigidbody, box->GetComponent<Rigidbody>());
    EXPECT_NEAR(theirs.impulse.y, -mine.impulse.y, 1e-3f);
    EXPECT_NEAR(theirs.relativeVelocity.y, -impactSpeed, 1e-3f);
    EXPECT_NEAR(theirs.contacts[0].normal.y, -1.0f, 1e-3f);

    // Resting: stays every step, one exit once it leaves.
    Seconds(1.0f);
    EXPECT_GE(probe->Count("CollisionStay"), 40);
    // Thrown up at 10, the box is still in the air after 0.3 s, so it leaves once and does not
    // land again. That is why the enter count stays at one.
    box->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 10, 0));
    Seconds(0.3f);
    EXPECT_EQ(probe->Count("CollisionExit"), 1);
    EXPECT_EQ(probe->Count("CollisionEnter"), 1);
}

// The car has the body but no collider of its own, and the bumper has the collider but no body.
// One impact must reach the probes on both objects, once each.
TEST_F(PhysicsTest, ChildColliderReportsToItsObjectAndToTheBodyObject) {
    Ground();
    eng::GameObject* car = eng::GameObject::Create("Car");
    car->transform()->SetPosition(Vector3(0, 2, 0));
    car->AddComponent<Rigidbody>()->SetMass(10.0f);
    auto* carProbe = car->AddComponent<ContactProbe>();
    eng::GameObject* bumper = eng::GameObject::Create("Bumper");
    bumper->transform()->SetParent(car->transform(), false);
    bumper->transform()->SetLocalPosition(Vector3(0, -0.5f, 0));
    bumper->AddComponent<eng::BoxCollider>()->SetSize(Vector3(1, 0.2f, 1));
    auto* bumperProbe = bumper->AddComponent<ContactProbe>();

    Seconds(1.5f);
    EXPECT_EQ(carProbe->Count("CollisionEnter"), 1);
    EXPECT_EQ(bumperProbe->Count("CollisionEnter"), 1);
    EXPECT_EQ(bumper->GetComponent<eng::BoxCollider>()->attachedRigidbody(), car->GetComponent<Rigidbody>());
    // The child collider carries the body: the bumper's bottom rests on the ground.
    EXPECT_NEAR(car->transform()->position().y, 0.6f, 0.02f);
}

TEST_F(PhysicsTest, LayerMatrixKeepsIgnoredLayersApart) {
    eng::GameObject* ground = Ground();
    ground->SetLayer(9);
    eng::GameObject* ghost = Box("Ghost", Vector3(-2, 1, 0), Vector3(1, 1, 1), 1.0f);
    eng::GameObject* solid = Box("Solid", Vector3(2, 1, 0), Vector3(1, 1, 1), 1.0f);
    ghost->SetLayer(8);
    eng::Physics::IgnoreLayerCollision(8, 9);
    // The pair was set as 8, 9 and is asked for as 9, 8: the matrix is symmetric. The same rule
    // shows up as bit 9 being clear in the mask of layer 8.
    EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_EQ(eng::Physics::GetLayerCollisionMask(8) & (1 << 9), 0);

    Seconds(1.0f);
    EXPECT_LT(ghost->transform()->position().y, -1.0f) << "falls through the ground";
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.02f);

    // Switched at run time, the resting box drops through as well.
    solid->SetLayer(8);
    Seconds(1.0f);
    EXPECT_LT(solid->transform()->position().y, -1.0f);
    // A pair that was not named stays enabled.
    EXPECT_FALSE(eng::Physics::GetIgnoreLayerCollision(3, 9));
}

// The nail stands on the ground with its top at 1, and the hammer falls onto it. The nail is
// destroyed while the contact is still being reported, so the remaining callback for its probe
// must be dropped.
TEST_F(PhysicsTest, CallbackMayDestroyTheOtherObject) {
    Ground();
    eng::GameObject* hammer = Box("Hammer", Vector3(0, 3, 0), Vector3(1, 1, 1), 1.0f);
    auto* smasher = hammer->AddComponent<Smasher>();
    eng::GameObject* nail = Box("Nail", Vector3(0, 0.5f, 0), Vector3(1, 1, 1), 1.0f);
    nail->AddComponent<ContactProbe>();  // the nail's side would be called after the hammer's
    // After the hit the plain pointer no longer points to a live object. The reference turns false
    // when its object is destroyed, so it is what the test checks.
    eng::Ref<eng::GameObject> nailRef(nail);

    Seconds(2.0f);
    // One nail and one other contact: the destroyed nail is not reported twice, and the hammer
    // falls on to the ground, where it rests at half its height.
    EXPECT_EQ(smasher->nails, 1);
    EXPECT_FALSE(nailRef);
    EXPECT_EQ(smasher->others, 1) << "then it lands on the ground";
    EXPECT_NEAR(hammer->transform()->position().y, 0.5f, 0.02f);
}

// The car reaches 0.5 to each side and the post begins at x = 1.25, so the bodies miss each other.
// The zone reaches 2 to each side and covers the post.
TEST_F(PhysicsTest, TriggerOnAMovingBodyTravelsWithIt) {
    // A car with a look-ahead zone wider than itself passes a post that only
    // the zone sweeps over.
    Box("Post", Vector3(1.5f, 0, 10), Vector3(0.5f, 2, 0.5f));
    eng::GameObject* car = Box("Car", Vector3(0, 0, 0), Vector3(1, 1, 2), 100.0f);
    auto* rb = car->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity(Vector3(0, 0, 10));
    auto* carProbe = car->AddComponent<ContactProbe>();
    eng::GameObject* zone = eng::GameObject::Create("TriggerVolume");
    zone->transform()->SetParent(car->transform(), false);
    auto* volume = zone->AddComponent<eng::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize(Vector3(4, 1, 6));
    // The zone spans 1 to 7 ahead of the car's centre, so it meets the post when the car is near z
    // = 2.75 and leaves it near 9.25. In 2 s the car covers 20, which includes both.
    volume->SetCenter(Vector3(0, 0, 4));
    auto* zoneProbe = zone->AddComponent<ContactProbe>();

    Seconds(2.0f);
    EXPECT_EQ(volume->attachedRigidbody(), rb);
    EXPECT_EQ(zoneProbe->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneProbe->Count("TriggerExit"), 1);
    EXPECT_EQ(carProbe->Count("TriggerEnter"), 1) << "the body's object hears its triggers too";
    EXPECT_EQ(carProbe->Count("CollisionEnter"), 0);
    // With the post as the only entry, the zone has not reported the car it belongs to.
    ASSERT_EQ(zoneProbe->triggerOthers.size(), 1u);
    EXPECT_EQ(zoneProbe->triggerOthers[0]->name(), "Post");
    EXPECT_NEAR(rb->velocity().z, 10.0f, 1e-3f) << "its own trigger does not slow the car";
}

// The lift's underside touches the ground from the start, yet a kinematic body against a static
// collider gives no callbacks. The crate is dynamic, and its landing on top is the first contact
// reported.
TEST_F(PhysicsTest, KinematicBodiesGetContactsOnlyFromDynamicOnes) {
    Ground();
    eng::GameObject* lift = Box("Lift", Vector3(0, 0.5f, 0), Vector3(2, 1, 2), 1.0f);
    lift->GetComponent<Rigidbody>()->SetIsKinematic(true);
    auto* probe = lift->AddComponent<ContactProbe>();
    Steps(10);
    EXPECT_TRUE(probe->log.empty()) << "resting on static ground reports nothing";
    Box("Crate", Vector3(0, 2, 0), Vector3(1, 1, 1), 1.0f);
    Seconds(1.0f);
    ASSERT_EQ(probe->enters.size(), 1u);
    EXPECT_EQ(probe->enters[0].gameObject->name(), "Crate");
}

// The thrower is added ahead of the probe, so the probe's count shows that an exception in one
// behaviour does not cut off those after it.
TEST_F(PhysicsTest, ThrowingCallbackIsLoggedAndTheStepGoesOn) {
    eng::LogCapture logged;
    Ground();
    eng::GameObject* box = Box("Crate", Vector3(0, 1, 0), Vector3(1, 1, 1), 1.0f);
    auto* thrower = box->AddComponent<Thrower>();
    auto* probe = box->AddComponent<ContactProbe>();
    Seconds(1.0f);
    // One call means that the callback is not repeated after it has thrown.
    EXPECT_EQ(thrower->calls, 1);
    EXPECT_EQ(probe->Count("CollisionEnter"), 1) << "later behaviours still get the callback";
    EXPECT_TRUE(logged.ContainsPart(eng::LogLevel::Error, "OnCollisionEnter"));
    // The box comes to rest at its proper height, so the simulation went on past the exception.
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, SceneLoadStartsAFreshWorldAndKeepsPersistentBodies) {
    eng::GameObject* keeper = nullptr;
    eng::SceneManager::RegisterScene(1, "First", [&] {
        Ground();
        Box("Crate", Vector3(0, 0.5f, 0), Vector3(1, 1, 1), 1.0f);
    });
    eng::SceneManager::RegisterScene(2, "Second", [&] { Ground(); });
    eng::SceneManager::LoadScene(1);
    Seconds(0.5f);
    // Only the crate counts; the ground has a collider but no body.
    EXPECT_EQ(eng::PhysicsWorld::Get().bodyCount(), 1);

    eng::SceneManager::LoadScene(2);
    // Checked straight after the load, without a step: the crate's body is gone and the step
    // counter is back at zero, since the new scene starts with a new world.
    EXPECT_EQ(eng::PhysicsWorld::Get().bodyCount(), 0);
    EXPECT_EQ(eng::PhysicsWorld::Get().stepCount(), 0u) << "the old world went with its scene";
    Steps(2);
    EXPECT_EQ(eng::PhysicsWorld::Get().stepCount(), 2u);

    keeper = Box("Keeper", Vector3(0, 5, 0), Vector3(1, 1, 1), 1.0f);
    // The keeper is created in the second scene and marked to survive the next load. Its body has
    // to be taken over into the new world, where it and the crate make two.
    eng::DontDestroyOnLoad(keeper);
    eng::SceneManager::LoadScene(1);
    EXPECT_EQ(eng::PhysicsWorld::Get().bodyCount(), 2);
    Seconds(2.0f);
    // The crate's top is at 1.0, and half of the keeper's height puts its centre at 1.5. The
    // carried-over body therefore collides with objects of the new scene and does not just exist
    // beside them.
    EXPECT_NEAR(keeper->transform()->position().y, 1.5f, 0.03f) << "lands on the new scene's crate";
}

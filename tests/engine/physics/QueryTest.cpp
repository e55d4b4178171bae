// Scene queries: ray casts with masks, triggers and distances, all-hit
// casts, sphere casts and overlaps, and queries right after a move.
#include <algorithm>
#include <array>
#include <span>

#include "PhysicsTestSupport.h"

using namespace phystest;
using eng::Physics;
using eng::QueryTriggerInteraction;
using eng::RaycastHit;
using eng::Vector3;

namespace {

// A wall on a chosen layer at z = 5 in front of a default-layer wall at z = 10.
class RayScene : public PhysicsTest {
protected:
    // The base set-up runs before any object is made. The walls are 0.5 thick and 4 wide, so their
    // front faces lie at z = 4.75 and 9.75 and their side edges at x = -2 and 2; the distances in
    // the tests below follow from these. No step is run here, so queries must find the colliders
    // without one.
    void SetUp() override {
        PhysicsTest::SetUp();
        near_ = Box("Near", Vector3(0, 0, 5), Vector3(4, 4, 0.5f));
        far_ = Box("Far", Vector3(0, 0, 10), Vector3(4, 4, 0.5f));
    }
    eng::GameObject* near_ = nullptr;
    eng::GameObject* far_ = nullptr;
};

// The near wall hides the far one, so hitsFar is looked at only when hitsNear is false. With both
// false the cast itself must return false.
struct MaskCase {
    int layer;     // of the near wall
    int mask;      // of the ray
    bool hitsNear; // otherwise the far wall (layer 0) when the mask has layer 0
    bool hitsFar;
};

}  // namespace

class RayMaskTest : public RayScene, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMaskTest, MaskSelectsLayers) {
    const MaskCase& c = GetParam();
    // Only the near wall changes layer; the far one stays on layer 0, which is why bit 0 of the
    // mask decides whether it can be hit.
    near_->SetLayer(c.layer);
    RaycastHit hit;
    const bool any = Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f, c.mask);
    ASSERT_EQ(any, c.hitsNear || c.hitsFar);
    if (c.hitsNear) {
        EXPECT_EQ(hit.transform, near_->transform());
    } else if (c.hitsFar) {
        EXPECT_EQ(hit.transform, far_->transform());
    }
}

// Layer 31 sits in the sign bit, so its mask is a negative int and must still select the layer;
// the shift is done unsigned and then cast. The last row expects the default mask to leave out
// layer 2, so the ray passes the near wall and reaches the far one.
INSTANTIATE_TEST_SUITE_P(Masks, RayMaskTest,
                         ::testing::Values(MaskCase{8, 1 << 8, true, false},               // only that layer
                                           MaskCase{8, ~(1 << 8), false, true},            // all but that layer
                                           MaskCase{8, 0, false, false},                   // nothing
                                           MaskCase{20, 1 << 20, true, false},             // above 16 bits
                                           MaskCase{31, static_cast<int>(1u << 31), true, false},
                                           MaskCase{31, 1 << 0, false, true},
                                           MaskCase{2, Physics::kDefaultRaycastLayers, false, true}));

TEST_F(RayScene, HitReportsPointNormalDistanceAndWhatWasHit) {
    RaycastHit hit;
    // The direction has length 3 on purpose. The distance must still come out in world units, 5 -
    // 0.25 = 4.75, and not as a multiple of the direction, which would be about 1.58.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.5f, 1, 0), Vector3(0, 0, 3), hit));
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.75f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.magnitude(), 1.0f, 1e-5f);
    EXPECT_EQ(hit.collider, near_->GetComponent<eng::BoxCollider>());
    // The walls are built without a mass, so there is no body to report, and the transform is then
    // the collider's own.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, near_->transform());

    // A hit on a part of a body reports the body and its transform.
    eng::GameObject* car = eng::GameObject::Create("Car");
    // The door sits at the car's origin and is 1 m deep, so its front face is at 2 - 0.5 = 1.5,
    // ahead of the near wall. The collider in the hit is the door's, while body and transform come
    // from the car above it.
    car->transform()->SetPosition(Vector3(0, 0, 2));
    auto* rb = car->AddComponent<eng::Rigidbody>();
    rb->SetUseGravity(false);
    eng::GameObject* door = eng::GameObject::Create("Door");
    door->transform()->SetParent(car->transform(), false);
    door->AddComponent<eng::BoxCollider>()->SetSize(Vector3(1, 1, 1));
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, door->GetComponent<eng::BoxCollider>());
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, car->transform());
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(RayScene, MaxDistanceStopsShortOfTheHit) {
    // The near face is at 4.75, so the two limits lie 0.01 on either side of it. These calls use
    // the form without a hit result, where the third argument is the maximum distance.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 4.74f));
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 4.76f));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::zero(), 100.0f)) << "no direction";
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), -1.0f));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::back())) << "nothing behind";
}

// UseGlobal follows the global switch. Ignore and Collide are each paired with the opposite global
// setting, so those rows pass only if the ray's own mode wins.
struct TriggerCase {
    bool globalHitsTriggers;
    QueryTriggerInteraction mode;
    bool hitsTrigger;
};

class RayTriggerTest : public RayScene, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(RayTriggerTest, TriggersAreReportedAsAsked) {
    near_->GetComponent<eng::BoxCollider>()->SetIsTrigger(true);
    Physics::SetQueriesHitTriggers(GetParam().globalHitsTriggers);
    RaycastHit hit;
    // The far wall is solid and every layer is let through, so the ray hits something in each
    // case. Which wall it names tells whether the trigger was counted or passed through.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f, Physics::kAllLayers,
                                 GetParam().mode));
    EXPECT_EQ(hit.transform, GetParam().hitsTrigger ? near_->transform() : far_->transform());
}

INSTANTIATE_TEST_SUITE_P(Modes, RayTriggerTest,
                         ::testing::Values(TriggerCase{true, QueryTriggerInteraction::UseGlobal, true},
                                           TriggerCase{false, QueryTriggerInteraction::UseGlobal, false},
                                           TriggerCase{true, QueryTriggerInteraction::Ignore, false},
                                           TriggerCase{false, QueryTriggerInteraction::Collide, true}));

TEST_F(RayScene, RaycastAllReturnsEveryHitNearestFirst) {
    near_->SetLayer(8);
    // Starting at z = -20 adds 20 to both face positions: 4.75 becomes 24.75 and 9.75 becomes
    // 29.75. The walls are on different layers, so the masked call at the end keeps just the near
    // one.
    const auto hits = Physics::RaycastAll(Vector3(0, 0, -20), Vector3::forward());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].transform, near_->transform());
    EXPECT_NEAR(hits[0].distance, 24.75f, 1e-2f);
    EXPECT_EQ(hits[1].transform, far_->transform());
    EXPECT_NEAR(hits[1].distance, 29.75f, 1e-2f);
    EXPECT_EQ(Physics::RaycastAll(Vector3(0, 0, -20), Vector3::forward(), 100.0f, 1 << 8).size(), 1u);
}

// The buffer forms give what the allocating forms give, cut to the buffer.
TEST_F(RayScene, NonAllocQueriesFillTheCallersBufferNearestFirst) {
    near_->SetLayer(8);
    std::array<RaycastHit, 4> hits{};
    // The result is the number of entries written, not the number of hits that exist: with two
    // walls in the path, a buffer of one returns 1. A caller that gets back the full buffer size
    // cannot tell whether more was cut off.
    ASSERT_EQ(Physics::RaycastNonAlloc(Vector3(0, 0, -20), Vector3::forward(), hits), 2);
    EXPECT_EQ(hits[0].transform, near_->transform());
    EXPECT_NEAR(hits[0].distance, 24.75f, 1e-2f);
    EXPECT_EQ(hits[1].transform, far_->transform());
    // Too small a buffer keeps the nearest; an empty one gets nothing.
    std::array<RaycastHit, 1> one{};
    ASSERT_EQ(Physics::RaycastNonAlloc(Vector3(0, 0, -20), Vector3::forward(), one), 1);
    EXPECT_EQ(one[0].transform, near_->transform());
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3(0, 0, -20), Vector3::forward(), std::span<RaycastHit>{}), 0);
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3(0, 0, -20), Vector3::forward(), hits, 100.0f, 1 << 8), 1);
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3(0, 0, -20), Vector3::zero(), hits), 0);

    std::array<eng::Collider*, 4> found{};
    // The second argument is in half extents. Around z = 7.5 the box reaches from 4.7 to 10.3 and
    // so touches both walls; read as full size it would span 6.1 to 8.9 and touch neither.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(0, 0, 7.5f), Vector3(0.5f, 0.5f, 2.8f), found), 2);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 0, 5), 1.0f, found), 1);
    EXPECT_EQ(found[0], near_->GetComponent<eng::BoxCollider>());
    // The near wall is on layer 8 here, so a mask of layer 0 alone drops the one collider the
    // sphere touches.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 0, 5), 1.0f, found, 1 << 0), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 50, 0), 1.0f, found), 0);
}

TEST_F(RayScene, SphereCastStopsWhereTheSphereTouches) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0, 0), 0.5f, Vector3::forward(), hit));
    // The distance is how far the sphere's centre travels, 4.75 - 0.5 = 4.25, while the hit point
    // lies on the wall's face at 4.75.
    EXPECT_NEAR(hit.distance, 4.25f, 0.02f);
    EXPECT_NEAR(hit.point.z, 4.75f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform, near_->transform());
    // Passing beside the wall edge (x = 2) within the radius still hits.
    EXPECT_TRUE(Physics::SphereCast(Vector3(2.3f, 0, 0), 0.5f, Vector3::forward(), hit, 20.0f));
    // The gap to the edge is now 2.6 - 2 = 0.6, more than the radius. The far wall has the same
    // width, so the sphere passes that one as well.
    EXPECT_FALSE(Physics::SphereCast(Vector3(2.6f, 0, 0), 0.5f, Vector3::forward(), hit, 20.0f));
}

TEST_F(RayScene, OverlapsFindCollidersOnceEach) {
    eng::GameObject* car = eng::GameObject::Create("Car");
    car->transform()->SetPosition(Vector3(0, 0, 7.5f));
    car->AddComponent<eng::Rigidbody>()->SetUseGravity(false);
    car->AddComponent<eng::BoxCollider>()->SetSize(Vector3(1, 1, 1));
    // A second collider on the same body. The box reaches z from 7 to 8 and this sphere from 6.9
    // to 8.1, so an overlap near the car must list two entries, one per collider and not one per
    // body.
    auto* nose = car->AddComponent<eng::SphereCollider>();
    nose->SetRadius(0.6f);

    auto found = Physics::OverlapSphere(Vector3(0, 0, 7.5f), 1.0f);
    EXPECT_EQ(found.size(), 2u) << "both colliders of the car, nothing else";
    // The sphere covers z from 4.8 to 7.2. That takes in the near wall, whose back face is at
    // 5.25, and both car colliders, but not the far wall at 9.75: three in all, with the wall
    // listed once.
    found = Physics::OverlapSphere(Vector3(0, 0, 6.0f), 1.2f);
    EXPECT_EQ(std::count(found.begin(), found.end(), near_->GetComponent<eng::BoxCollider>()), 1);
    EXPECT_EQ(found.size(), 3u);

    found = Physics::OverlapBox(Vector3(0, 0, 7.5f), Vector3(0.5f, 0.5f, 2.8f));
    EXPECT_EQ(found.size(), 4u) << "the car and both walls";
    // Setting the layer on the car covers both of its colliders. With the near wall that makes
    // three on layer 8, and the far wall on layer 0 drops out.
    car->SetLayer(8);
    near_->SetLayer(8);
    found = Physics::OverlapBox(Vector3(0, 0, 7.5f), Vector3(0.5f, 0.5f, 2.8f), eng::Quaternion::identity(), 1 << 8);
    EXPECT_EQ(found.size(), 3u);
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 50, 0), 1.0f).empty());
}

TEST_F(RayScene, QueriesSeeTransformsMovedThisFrame) {
    // No step runs between this move and the cast, so the query itself has to take in the pending
    // change. The face is now at 2 - 0.25 = 1.75.
    near_->transform()->SetPosition(Vector3(0, 0, 2));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 1.75f, 1e-3f);

    // A collider added in the same frame is there too.
    Box("Closer", Vector3(0, 0, 1), Vector3(1, 1, 0.5f));
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 0.75f, 1e-3f);

    // A disabled collider is gone.
    hit.transform->GetComponent<eng::BoxCollider>()->SetEnabled(false);
    // The previous cast left the closer box in hit, so that is the collider just switched off. The
    // ray goes on to the near wall at its moved place.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 1.75f, 1e-3f);
}

// The sync reads only transforms that changed: a collider moved through a
// parent, a child collider moved on a body that the last step moved, and a
// collider scaled, are all seen by the next query; nothing moved, nothing
// changes.
TEST_F(PhysicsTest, QueriesSeeMovesThroughParentsAndOnMovingBodies) {
    RaycastHit hit;
    eng::GameObject* holder = eng::GameObject::Create("Holder");
    eng::GameObject* wall = Box("Wall", Vector3(0, 0, 5), Vector3(4, 4, 0.5f));
    wall->transform()->SetParent(holder->transform(), true);
    // This first query takes in the wall's starting place, so the next one fails if it relies on
    // what was read here.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    // Only the parent is touched; the wall's local position stays as it was. Its world centre goes
    // from 5 to 8 and its face to 7.75.
    holder->transform()->SetPosition(Vector3(0, 0, 3));
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 7.75f, 1e-3f) << "moved with its parent";
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 7.75f, 1e-3f) << "a second query with nothing moved";
    // The depth grows from 0.5 to 2 around the same centre at z = 8, so the front face comes
    // forward to 7.
    wall->transform()->SetLocalScale(Vector3(1, 1, 4));
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f) << "scaled in place";

    // A body falling under gravity carries a child collider; between two
    // steps game code moves the child: the query sees the new place.
    eng::GameObject* body = eng::GameObject::Create("Body");
    body->transform()->SetPosition(Vector3(20, 10, 0));
    body->AddComponent<eng::Rigidbody>()->SetNeverSleep(true);
    eng::GameObject* part = eng::GameObject::Create("Part");
    part->transform()->SetParent(body->transform(), false);
    part->AddComponent<eng::BoxCollider>()->SetSize(Vector3(1, 1, 1));
    Steps(5);
    // Gravity decides the height, so the ray is aimed at the height read back from the child and
    // not at a fixed one.
    const float y = part->transform()->position().y;
    EXPECT_LT(y, 10.0f) << "the body fell";
    ASSERT_TRUE(Physics::Raycast(Vector3(20, y, -10), Vector3::forward(), hit, 100.0f));
    EXPECT_EQ(hit.collider, part->GetComponent<eng::BoxCollider>()) << "the step's move is seen";
    // The child's box now spans x from 22.5 to 23.5. A ray at x = 23 would miss its old place,
    // 19.5 to 20.5, so a hit proves that the new offset was taken in.
    part->transform()->SetLocalPosition(Vector3(3, 0, 0));
    ASSERT_TRUE(Physics::Raycast(Vector3(23, part->transform()->position().y, -10), Vector3::forward(), hit, 100.0f));
    EXPECT_EQ(hit.collider, part->GetComponent<eng::BoxCollider>()) << "the child's own move is seen";
    // The step moves the body again. The child must keep its new offset while following, and not
    // return to the one it had before the move.
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(Vector3(23, part->transform()->position().y, -10), Vector3::forward(), hit, 100.0f));
    EXPECT_EQ(hit.collider, part->GetComponent<eng::BoxCollider>()) << "and kept after the next step";
}

// A road laid as one box ten kilometres long is hit everywhere along it, at
// its surface.
TEST_F(PhysicsTest, RaycastHitsAVeryLongBoxAlongItsWholeLength) {
    // Centred at 4900 and 10000 long, the road runs from z = -100 to 9900, with its surface at y =
    // 0.
    Box("Road", Vector3(0, -0.5f, 4900), Vector3(12, 1, 10000));
    int misses = 0;
    float worst = 0.0f;
    // About 1367 rays, starting and ending roughly 10 m inside the ends of the road.
    for (float z = -90.0f; z < 9890.0f; z += 7.3f) {
        eng::RaycastHit hit;
        if (!eng::Physics::Raycast(Vector3(2.1f, 0.6f, z), Vector3::down(), hit, 1.0f)) {
            ++misses;
            continue;
        }
        // The surface is at y = 0, so the height of the hit point is itself the error.
        worst = std::max(worst, std::fabs(hit.point.y));
    }
    EXPECT_EQ(misses, 0);
    EXPECT_LT(worst, 1e-4f);
    // One box gives one hit, however long it is.
    EXPECT_EQ(eng::Physics::RaycastAll(Vector3(0, 0.6f, 5000), Vector3::down(), 1.0f).size(), 1u);
}

// Colliders: every shape rests at its true size (scale, centre and hull
// margins included), bounds, non-convex static meshes, bounciness, and
// attachment when bodies come and go.
#include <cmath>
#include <functional>

#include "PhysicsTestSupport.h"

using namespace phystest;
using eng::Rigidbody;
using eng::Vector3;

namespace {

// The three low bits of i choose the signs of x, y and z, which covers all eight corners. For i =
// 5, binary 101, the corner is (half, -half, half).
std::vector<Vector3> CubeVertices(float half) {
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half);
    return v;
}

struct RestCase {
    const char* name;
    std::function<void(eng::GameObject&)> build;
    float restHeight;  // of the object's origin on a ground at y = 0
};

// The collider goes on before the body, and the object is dropped from y = 3. A shape whose
// simulated size differs from its set size comes to rest at the wrong height.
class ShapeRestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(ShapeRestTest, RestsAtItsTrueSize) {
    Ground();
    eng::GameObject* go = eng::GameObject::Create(GetParam().name);
    go->transform()->SetPosition(Vector3(0, 3, 0));
    GetParam().build(*go);
    go->AddComponent<Rigidbody>()->SetMass(2.0f);
    Seconds(3.0f);
    EXPECT_NEAR(go->transform()->position().y, GetParam().restHeight, 0.01f);
    EXPECT_LT(go->GetComponent<Rigidbody>()->velocity().magnitude(), 0.05f);
}

// Expected heights come from half the extent: a 0.4 tall box rests at 0.2, a unit box scaled by 2
// at 1.0. The hull cube has to match a plain box of the same size, so a collision margin must not
// lift it. The names become part of the test names, so they need to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeRestTest,
    ::testing::Values(
        RestCase{"Box", [](eng::GameObject& g) { g.AddComponent<eng::BoxCollider>()->SetSize(Vector3(1, 0.4f, 1)); }, 0.2f},
        RestCase{"ThinBox", [](eng::GameObject& g) { g.AddComponent<eng::BoxCollider>()->SetSize(Vector3(1, 0.02f, 1)); },
                 0.01f},
        RestCase{"ScaledBox",
                 [](eng::GameObject& g) {
                     g.transform()->SetLocalScale(Vector3(2, 2, 2));
                     g.AddComponent<eng::BoxCollider>()->SetSize(Vector3(1, 1, 1));
                 },
                 1.0f},
        RestCase{"OffsetBox",
                 [](eng::GameObject& g) {
                     auto* box = g.AddComponent<eng::BoxCollider>();
                     box->SetSize(Vector3(1, 1, 1));
                     // The box reaches from the object's origin up to 1, so the origin itself ends
                     // up on the ground at height 0.
                     box->SetCenter(Vector3(0, 0.5f, 0));
                 },
                 0.0f},
        RestCase{"Sphere", [](eng::GameObject& g) { g.AddComponent<eng::SphereCollider>()->SetRadius(0.3f); }, 0.3f},
        RestCase{"LyingCapsule",
                 [](eng::GameObject& g) {
                     auto* c = g.AddComponent<eng::CapsuleCollider>();
                     // Lying along x the capsule rests on its side, so only the radius of 0.25
                     // counts. Standing upright it would rest at half its height, 1.0.
                     c->SetDirection(eng::CapsuleCollider::XAxis);
                     c->SetRadius(0.25f);
                     c->SetHeight(2.0f);
                 },
                 0.25f},
        RestCase{"HullCube", [](eng::GameObject& g) { g.AddComponent<eng::MeshCollider>()->SetMesh(CubeVertices(0.5f)); },
                 0.5f}),
    [](const ::testing::TestParamInfo<RestCase>& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, BoundsFollowTheTransformAndCenter) {
    eng::GameObject* go = eng::GameObject::Create("Crate");
    go->transform()->SetPosition(Vector3(10, 0, 0));
    go->transform()->SetLocalScale(Vector3(2, 1, 1));
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->SetSize(Vector3(1, 2, 3));
    box->SetCenter(Vector3(1, 0, 0));
    // Scale applies to centre and size alike: x is 10 + 2 * 1 = 12 and the width 2 * 1 = 2, while
    // y and z keep 2 and 3.
    eng::Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 12.0f, 1e-4f);
    EXPECT_NEAR(b.size().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 3.0f, 1e-4f);

    // A quarter turn about y swaps the x and z extents and carries the scaled centre offset from
    // (2, 0, 0) to (0, 0, -2). The bounds are read again without a step in between, so they follow
    // the transform directly.
    go->transform()->SetRotation(eng::Quaternion::Euler(0, 90, 0));
    b = box->bounds();
    EXPECT_NEAR(b.size().x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.center.z, -2.0f, 1e-4f) << "the centre turns with the object";

    // A disabled collider reports bounds of zero size.
    box->SetEnabled(false);
    EXPECT_EQ(box->bounds().size().magnitude(), 0.0f);
}

TEST_F(PhysicsTest, NonConvexStaticMeshIsHitOnItsTriangles) {
    // A V-shaped trough: its hull would fill the middle, its triangles do not.
    eng::GameObject* trough = eng::GameObject::Create("Trough");
    auto* mesh = trough->AddComponent<eng::MeshCollider>();
    mesh->SetConvex(false);
    // Two triangles form each slope. The last triple names vertex 99 although there are six
    // vertices, and the checks below expect the rest of the mesh to work regardless.
    mesh->SetMesh({Vector3(-2, 2, -2), Vector3(-2, 2, 2), Vector3(0, 0, -2), Vector3(0, 0, 2), Vector3(2, 2, -2),
                   Vector3(2, 2, 2)},
                  {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 0, 1, 99});
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast(Vector3(1, 5, 0), Vector3::down(), hit));
    // The right slope climbs from (0, 0) to (2, 2), so at x = 1 the ray meets it at y = 1. At 45
    // degrees the normal's x part is sqrt(0.5) in size.
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f) << "the sloped face, not the hull's top at 2";
    EXPECT_NEAR(std::fabs(hit.normal.x), std::sqrt(0.5f), 1e-3f);

    // A ball dropped in rolls to the bottom of the V.
    eng::GameObject* ball = eng::GameObject::Create("Ball");
    ball->transform()->SetPosition(Vector3(1.2f, 3, 0));
    ball->AddComponent<eng::SphereCollider>()->SetRadius(0.2f);
    // The extra drag takes energy out of the rolling, so the ball has come to rest when it is
    // measured.
    ball->AddComponent<Rigidbody>()->SetAngularDrag(2.0f);
    Seconds(5.0f);
    EXPECT_NEAR(ball->transform()->position().x, 0.0f, 0.05f);
    // A ball touching two 45 degree faces has its centre radius * sqrt(2) above the crease, here
    // about 0.283.
    EXPECT_NEAR(ball->transform()->position().y, 0.2f * std::sqrt(2.0f), 0.03f);
}

// The rebound height is the drop height times bounciness squared: 0.8 gives 0.64 * 2 = 1.28 m and
// 1.0 gives the full 2 m. The ranges leave room for the error of discrete steps.
struct BounceCase {
    float bounciness;
    float minRebound, maxRebound;  // highest point after the first impact, from a drop of 2 m
};

class BounceTest : public PhysicsTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTest, BouncinessSetsTheRebound) {
    Ground();
    eng::GameObject* ball = eng::GameObject::Create("Ball");
    ball->transform()->SetPosition(Vector3(0, 2.5f, 0));
    auto* sphere = ball->AddComponent<eng::SphereCollider>();
    sphere->SetRadius(0.5f);
    auto material = std::make_shared<eng::PhysicMaterial>("Rubber");
    material->bounciness = GetParam().bounciness;
    // Maximum takes the larger of the two surfaces' values, so a less bouncy ground cannot weaken
    // the one under test.
    material->bounceCombine = eng::PhysicMaterialCombine::Maximum;
    sphere->SetSharedMaterial(material);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetAngularDrag(0.0f);

    bool landed = false;
    float highest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        // Heights count only after the first upward velocity. Otherwise the starting height of 2 m
        // would pass for the rebound.
        if (!landed) {
            landed = rb->velocity().y > 0.0f;
        } else {
            highest = std::max(highest, ball->transform()->position().y - 0.5f);
        }
    }
    // A ball without bounce may never move upwards, so a landing is not demanded in the case whose
    // upper limit is below 0.1.
    EXPECT_TRUE(landed || GetParam().maxRebound < 0.1f);
    EXPECT_GE(highest, GetParam().minRebound);
    EXPECT_LE(highest, GetParam().maxRebound);
}

INSTANTIATE_TEST_SUITE_P(Materials, BounceTest,
                         ::testing::Values(BounceCase{0.0f, 0.0f, 0.05f}, BounceCase{0.8f, 0.9f, 1.6f},
                                           BounceCase{1.0f, 1.6f, 2.2f}));

TEST_F(PhysicsTest, CollidersFollowBodiesThatComeAndGo) {
    Ground();
    // Left without a mass, Box gives the crate a collider but no body.
    eng::GameObject* crate = Box("Crate", Vector3(0, 3, 0), Vector3(1, 1, 1));
    auto* box = crate->GetComponent<eng::BoxCollider>();
    Steps(5);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_NEAR(crate->transform()->position().y, 3.0f, 1e-5f) << "static until it has a body";

    auto* rb = crate->AddComponent<Rigidbody>();
    // The collider is attached as soon as the body is added, before any step has run.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Seconds(2.0f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);

    // Without its body the collider is static again and still blocks.
    rb->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    eng::GameObject* ball = eng::GameObject::Create("Ball");
    ball->transform()->SetPosition(Vector3(0, 3, 0));
    ball->AddComponent<eng::SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<Rigidbody>();
    Seconds(2.0f);
    // The crate's top is at 1.0, so a ball of radius 0.5 resting on it has its centre at 1.5.
    EXPECT_NEAR(ball->transform()->position().y, 1.5f, 0.03f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
}

}  // namespace

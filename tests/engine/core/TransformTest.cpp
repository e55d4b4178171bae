// Placement through the hierarchy, parenting and finding.
#include "CoreTestSupport.h"
#include "engine/platform/Log.h"

using namespace coretest;
using eng::Quaternion;
using eng::Vector3;

namespace {

// Compares each component by absolute difference, so the tolerance is in world units for positions
// and in degrees for the Euler checks below, which pass a looser 1e-3.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Marker and Other have no behaviour of their own. They are separate types so that the lookups by
// type can be told apart, such as Other sitting on an inactive object only.
class Marker : public eng::Behaviour {};
class Other : public eng::Behaviour {};

// A parent at (10, 0, 0), turned 90 degrees about y, scaled 2.
eng::Transform* MakeParent() {
    // The object is created without a parent, so the world setters and the local scale describe
    // the same frame. Each test that calls this relies on these exact numbers for its expected
    // values.
    auto* t = eng::GameObject::Create("Parent")->transform();
    t->SetPosition({10, 0, 0});
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    t->SetLocalScale({2, 2, 2});
    return t;
}

}  // namespace

TEST_F(CoreTest, LocalPlacementComposesThroughParents) {
    eng::Transform* parent = MakeParent();
    auto* child = eng::GameObject::Create("Child")->transform();
    child->SetParent(parent, false);
    // Scale applies first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns
    // to (2, 0, 0) and lands at (12, 0, 0).
    child->SetLocalPosition({0, 0, 1});  // parent's forward is world +x
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});

    auto* grandchild = eng::GameObject::Create("Grandchild")->transform();
    grandchild->SetParent(child, false);
    // The child has no rotation or scale of its own, so the parent's apply to this offset too: (1,
    // 0, 0) doubles, turns to (0, 0, -2) and adds to the child's (12, 0, 0).
    grandchild->SetLocalPosition({1, 0, 0});  // child's right is world -z
    ExpectNear(grandchild->position(), {12, 0, -2});

    // Moving an ancestor must reach cached descendants.
    parent->SetPosition({0, 5, 0});
    // The grandchild's position was already read above, so a cache left stale by the parent's move
    // would still answer (12, 0, -2). Its offset from the parent, (2, 0, -2), is unchanged and now
    // starts at (0, 5, 0).
    ExpectNear(grandchild->position(), {2, 5, -2});
    parent->SetLocalRotation(Quaternion::identity());
    // With the turn gone only the doubling is left: the child sits at +2 on z and the grandchild a
    // further +2 on x, both from (0, 5, 0).
    ExpectNear(grandchild->position(), {2, 5, 2});

    // SetPosition takes world coordinates even two levels deep, so a local position has to be
    // worked back through the scaled ancestors for the readback to match.
    grandchild->SetPosition({7, 7, 7});
    ExpectNear(grandchild->position(), {7, 7, 7});
    ExpectNear(grandchild->InverseTransformPoint(grandchild->TransformPoint({1, 2, 3})), {1, 2, 3});
    // TransformDirection rotates only and keeps the length at 1, while TransformVector also
    // applies the inherited scale of 2. The parent's rotation is identity by now, so both stay on
    // z.
    ExpectNear(child->TransformDirection({0, 0, 1}), {0, 0, 1});
    ExpectNear(child->TransformVector({0, 0, 1}), {0, 0, 2});
}

TEST_F(CoreTest, ParentingKeepsOrResetsTheWorldPlacement) {
    struct Case {
        bool worldPositionStays;
        Vector3 expectedWorld;
        Vector3 expectedLocal;
    };
    // The child starts at world (0, 0, 5): (-10, 0, 5) from the parent, which
    // in the parent's turned and doubled frame is (-2.5, 0, -5).
    const Case cases[] = {
        {true, {0, 0, 5}, {-2.5f, 0, -5}},
        {false, {20, 0, 0}, {0, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldPositionStays ? "world position stays" : "local position kept");
        // Each row needs an empty world, since both rows create objects with the same names.
        // Pointers obtained for the previous row must not be used after this.
        eng::Runtime::Get().Reset();
        eng::Transform* parent = MakeParent();
        auto* child = eng::GameObject::Create("Child")->transform();
        child->SetPosition({0, 0, 5});
        // When the world position is kept, the local one is recomputed. When it isn't, the local
        // (0, 0, 5) is read anew in the parent's frame: doubled to 10, turned onto +x and added to
        // 10, which gives 20.
        child->SetParent(parent, c.worldPositionStays);
        ExpectNear(child->position(), c.expectedWorld);
        ExpectNear(child->localPosition(), c.expectedLocal);
        EXPECT_EQ(child->parent(), parent);
        EXPECT_TRUE(child->IsChildOf(parent));

        // Keeping the world placement must work in both directions, so the same expected world
        // position holds after leaving the parent. A transform without a parent is its own root.
        child->SetParent(nullptr, true);  // and back out, keeping the world placement
        ExpectNear(child->position(), c.expectedWorld);
        EXPECT_EQ(child->root(), child);
    }
}

TEST_F(CoreTest, EulerAnglesReadBackInZeroTo360) {
    auto* t = eng::GameObject::Create("T")->transform();
    // A pitch of -90 points straight along the vertical axis, where yaw and roll turn about the
    // same line. The readback must still give 0 for both of them and 270 for the pitch.
    t->SetEulerAngles({-90, 0, 0});
    ExpectNear(t->eulerAngles(), {270, 0, 0}, 1e-3f);
    t->SetLocalEulerAngles({10, 200, 30});
    ExpectNear(t->localEulerAngles(), {10, 200, 30}, 1e-3f);
}

TEST_F(CoreTest, MotionHelpers) {
    auto* t = eng::GameObject::Create("T")->transform();
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    t->Translate({0, 0, 1});  // along its own forward (world +x)
    ExpectNear(t->position(), {1, 0, 0});
    // With Space::World the step ignores the object's rotation and adds straight to z, where the
    // call above without a space argument followed the object's own axes.
    t->Translate({0, 0, 1}, eng::Space::World);
    ExpectNear(t->position(), {1, 0, 1});

    // The turn moves the position around the pivot: about y, +z goes to +x and +x goes to -z, so
    // (1, 0, 1) becomes (1, 0, -1).
    t->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(t->position(), {1, 0, -1});

    // Moving back to the origin first makes the direction to the target exactly -z, whatever the
    // steps above left behind.
    t->SetPosition({0, 0, 0});
    t->LookAt(Vector3{0, 0, -10});
    ExpectNear(t->forward(), {0, 0, -1});
    // The turn adds to the rotation that LookAt left: 90 degrees about y takes -z to -x.
    t->Rotate({0, 90, 0});
    ExpectNear(t->forward(), {-1, 0, 0});
}

TEST_F(CoreTest, ParentingIntoItsOwnSubtreeIsRefused) {
    eng::LogCapture capture;
    auto* a = eng::GameObject::Create("A")->transform();
    auto* b = eng::GameObject::Create("B")->transform();
    // Only this first call is legal. The next would put a below its own child and the last below
    // itself; each is refused with one error and leaves the hierarchy as it was, hence the count
    // of 2.
    b->SetParent(a);
    a->SetParent(b);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 2u);
}

TEST_F(CoreTest, SiblingOrderAndDetaching) {
    auto* root = eng::GameObject::Create("Root")->transform();
    std::vector<eng::Transform*> kids;
    for (const char* n : {"a", "b", "c"}) {
        kids.push_back(eng::GameObject::Create(n)->transform());
        kids.back()->SetParent(root);
    }
    // Moving c to the front shifts the others along, so the order becomes c, a, b and a is found
    // at index 1.
    kids[2]->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), kids[2]);
    EXPECT_EQ(kids[0]->GetSiblingIndex(), 1);

    // The children sit at local zero, so they follow the root to y = 3. Detaching must keep that
    // world position rather than drop them back to the origin.
    root->SetPosition({0, 3, 0});
    root->DetachChildren();
    EXPECT_EQ(root->childCount(), 0);
    ExpectNear(kids[1]->position(), {0, 3, 0});
    // The three detached children become scene roots next to Root itself, which makes four.
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->rootCount(), 4);
}

TEST_F(CoreTest, FindingByNameTypeAndDirection) {
    // Builds Car > Body > Wheel and Car > Hidden. Wheel carries a Marker; Hidden carries a Marker
    // and an Other and is switched off once both are attached, so each search below can be asked
    // with and without inactive objects.
    auto* car = eng::GameObject::Create("Car");
    auto* body = eng::GameObject::Create("Body");
    body->transform()->SetParent(car->transform());
    auto* wheel = eng::GameObject::Create("Wheel");
    wheel->transform()->SetParent(body->transform());
    auto* wheelMarker = wheel->AddComponent<Marker>();
    auto* hidden = eng::GameObject::Create("Hidden");
    hidden->transform()->SetParent(car->transform());
    auto* hiddenOther = hidden->AddComponent<Other>();
    auto* hiddenMarker = hidden->AddComponent<Marker>();
    hidden->SetActive(false);

    // By path below a transform, inactive children included.
    EXPECT_EQ(car->transform()->Find("Body/Wheel"), wheel->transform());
    EXPECT_EQ(car->transform()->Find("Hidden"), hidden->transform());
    EXPECT_EQ(car->transform()->Find("Wheel"), nullptr);  // not a direct child

    // In children: depth first, inactive ones only when asked.
    EXPECT_EQ(car->GetComponentInChildren<Marker>(), wheelMarker);
    EXPECT_EQ(car->GetComponentInChildren<Other>(), nullptr);
    EXPECT_EQ(car->GetComponentInChildren<Other>(true), hiddenOther);
    EXPECT_EQ(car->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(car->GetComponentsInChildren<Marker>(true).size(), 2u);

    // In parents: self first, then upwards.
    auto* carMarker = car->AddComponent<Marker>();
    EXPECT_EQ(wheelMarker->GetComponentInParent<Marker>(), wheelMarker);
    EXPECT_EQ(body->GetComponentInParent<Marker>(), carMarker);
    EXPECT_EQ(hiddenMarker->GetComponentInParent<Marker>(), carMarker);  // skips its inactive self

    // Scene-wide: active objects only.
    EXPECT_EQ(eng::GameObject::Find("Wheel"), wheel);
    // A leading slash anchors the path at a scene root. That is why /Body finds nothing although
    // Body exists: it lies below Car.
    EXPECT_EQ(eng::GameObject::Find("/Car/Body/Wheel"), wheel);
    EXPECT_EQ(eng::GameObject::Find("/Body"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("Hidden"), nullptr);
    // Three Markers exist by now, on Wheel, Hidden and Car. The default search leaves out the one
    // on Hidden, and passing true brings it back.
    EXPECT_EQ(eng::FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(eng::FindObjectsOfType<Marker>(true).size(), 3u);
    EXPECT_EQ(eng::FindObjectOfType<Other>(), nullptr);
    EXPECT_EQ(eng::FindObjectOfType<Other>(true), hiddenOther);
}

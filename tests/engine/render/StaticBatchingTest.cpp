// Static batching: what gets merged, what stays separate, and that the
// merged meshes draw what the parts drew, where they drew it.
#include <functional>

#include "RenderTestSupport.h"
#include "engine/render/StaticBatching.h"

using eng::GameObject;
using eng::Material;
using eng::MeshRenderer;
using eng::RenderStats;
using eng::StaticBatching;
using eng::Vector3;

namespace {

// Builds small trees of box and sphere parts under one root, merges them with
// StaticBatching::Combine and checks the draw counts, bounds and triangles that result. The
// fixture registers a render module with the runtime, so Frame() both runs a frame and yields its
// counts; AddPart hangs parts under the root, and Batches picks out the merged renderers by name
// afterwards. The expected counts rely on the parts lying in view of a camera 20 units back, since
// a culled part adds no draw.
class StaticBatchingTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        eng::Runtime::Get().AddModule(&module);
        camera = MakeCamera({0, 0, -20});
    }
    // The result is a reference, so a test that compares two frames has to store the first one by
    // value before it asks for the next.
    const RenderStats& Frame() {
        eng::Runtime::Get().RunFrame(1.f / 60.f);
        return module.lastFrameStats();
    }
    // The default mesh is built anew at each call, so parts get boxes of their own unless the
    // caller hands one mesh to several, as the rock test does. The local position is set after the
    // parenting, which makes it an offset from the parent.
    static MeshRenderer* AddPart(GameObject* parent, const Vector3& localPosition, std::shared_ptr<Material> m,
                                 std::shared_ptr<eng::Mesh> mesh = eng::MeshBuilder::Box(Vector3::one())) {
        GameObject* go = GameObject::Create("Part");
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(localPosition);
        go->AddComponent<eng::MeshFilter>(std::move(mesh));
        return go->AddComponent<MeshRenderer>(std::move(m));
    }
    // rfind from position 0 can match only at the start, which makes this a prefix test. The
    // prefix has to agree with the names Combine gives its objects, as nothing else here tells a
    // batch from a part.
    static std::vector<MeshRenderer*> Batches(GameObject* root) {
        std::vector<MeshRenderer*> out;
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
            if (r->gameObject()->name().rfind("Static Batch", 0) == 0) out.push_back(r);
        }
        return out;
    }

    eng::RenderModule module;
    eng::Camera* camera = nullptr;
    // Batches are checked against these pointers, so a merged renderer has to carry the very same
    // material object, not an equal copy.
    std::shared_ptr<Material> red = std::make_shared<Material>("Standard", "Red");
    std::shared_ptr<Material> blue = std::make_shared<Material>("Standard", "Blue");
};

TEST_F(StaticBatchingTest, PartsSharingAMaterialBecomeOneDrawPerMaterialInTheRootsSpace) {
    GameObject* root = GameObject::Create("Block");
    root->transform()->SetPosition({10, 0, 0});
    AddPart(root, {0, 0, 0}, red);
    AddPart(root, {3, 0, 0}, red);
    MeshRenderer* mirrored = AddPart(root, {0, 3, 0}, blue);
    mirrored->transform()->SetLocalScale({-1, 2, 1});
    mirrored->transform()->SetLocalRotation(eng::Quaternion::Euler(0, 30, 0));
    AddPart(root, {-3, 0, 0}, blue);
    // Two sub-meshes: its red half joins the red batch, its blue half the blue one.
    auto twoPart = eng::MeshBuilder::Box(Vector3::one());
    // The copy comes first because assign() must not read from the vector it overwrites, and the
    // tail is still needed for the second sub-mesh. A box has 12 triangles, so 18 of its 36
    // indices go to each half.
    const std::vector<uint32_t> all = twoPart->triangles;
    twoPart->triangles.assign(all.begin(), all.begin() + 18);
    twoPart->subMeshes.clear();
    twoPart->AddSubMesh({all.begin() + 18, all.end()});
    MeshRenderer* split = AddPart(root, {0, -3, 0}, red, twoPart);
    // One slot per sub-mesh makes this renderer cost two draws: 4 + 2 = 6 before the merge, though
    // it counts once among the 5 merged renderers.
    split->SetSharedMaterials({red, blue});

    const RenderStats before = Frame();
    ASSERT_EQ(before.drawCalls, 6);

    const StaticBatching::Result result = StaticBatching::Combine(root);
    EXPECT_EQ(result.batches, 2);
    EXPECT_EQ(result.mergedRenderers, 5);
    EXPECT_EQ(result.drawsBefore, 6);
    const RenderStats& after = Frame();
    EXPECT_EQ(after.drawCalls, 2);
    EXPECT_EQ(after.triangles, before.triangles);

    const auto batches = Batches(root);
    ASSERT_EQ(batches.size(), 2u);
    for (MeshRenderer* batch : batches) {
        EXPECT_EQ(batch->transform()->parent(), root->transform());
        EXPECT_TRUE(batch->sharedMaterial() == red || batch->sharedMaterial() == blue);
        const eng::Mesh& mesh = *batch->mesh();
        // Vertices in root-local space: the child offsets show in the mesh bounds.
        if (batch->sharedMaterial() == red) {
            // The red box at x = 3 ends half a unit further, at 3.5, and the split one at y = -3
            // reaches down to -3.5. The root's offset of 10 then puts the world edge at 13.5.
            EXPECT_NEAR(mesh.bounds().max().x, 3.5f, 1e-4f);
            EXPECT_NEAR(mesh.bounds().min().y, -3.5f, 1e-4f);
            EXPECT_NEAR(batch->bounds().max().x, 13.5f, 1e-4f) << "drawn where the root is";
        } else {
            EXPECT_NEAR(mesh.bounds().min().x, -3.5f, 1e-4f);
            EXPECT_NEAR(mesh.bounds().max().y, 4.f, 1e-4f) << "the stretched part reaches 3 + 2 * 0.5";
        }
        // Every face still faces the way its normals say, mirrored part included.
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
            // The cross product of two edges points to the side the winding makes the front. A
            // scale of -1 on one axis turns that round, so the merge has to reverse the index
            // order of the mirrored part or this product goes negative.
            const Vector3 face = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
            ASSERT_GT(Vector3::Dot(face, mesh.normals[a]), 0.f) << "triangle " << t / 3 << " of " << mesh.name;
        }
    }

    // Moving the root moves what is drawn: behind the camera nothing is.
    root->transform()->SetPosition({10, 0, -60});
    EXPECT_EQ(Frame().drawCalls, 0);
    root->transform()->SetPosition({-10, 0, 0});
    EXPECT_EQ(Frame().drawCalls, 2);
    // With the root at x = -10 the widest red edge lies at -10 + 3.5 = -6.5; bounds left over from
    // the first position would still say 13.5.
    for (MeshRenderer* batch : batches) EXPECT_LT(batch->bounds().max().x, -5.f);
}

TEST_F(StaticBatchingTest, PartsThatMoveOrStandApartAreLeftAlone) {
    // Each case changes one thing about the third part, or about the options, before the merge.
    // The other two parts stay alike, so exactly one batch of two is expected whatever the case
    // does.
    struct Case {
        const char* name;
        std::function<void(MeshRenderer& odd, StaticBatching::Options& options)> make;
        bool oddStaysDrawn;  // false: it was not drawn to begin with
    };
    const Case cases[] = {
        {"a behaviour on it", [](MeshRenderer& odd, StaticBatching::Options&) { odd.gameObject()->AddComponent<eng::Light>(); }, true},
        {"a behaviour above it",
         [](MeshRenderer& odd, StaticBatching::Options&) {
             // The mover takes the part's parent before the part is moved under it; the other way
             // round it would be asked to become its own parent. The light sits on the mover
             // alone, so only a check of the ancestors can find it.
             GameObject* mover = GameObject::Create("Mover");
             mover->transform()->SetParent(odd.transform()->parent(), false);
             mover->AddComponent<eng::Light>();
             odd.transform()->SetParent(mover->transform(), false);
         },
         true},
        {"kept separate by the caller",
         [](MeshRenderer& odd, StaticBatching::Options& options) { options.keepSeparate.push_back(odd.gameObject()); }, true},
        {"another layer", [](MeshRenderer& odd, StaticBatching::Options&) { odd.gameObject()->SetLayer(5); }, true},
        {"a baked lightmap", [](MeshRenderer& odd, StaticBatching::Options&) { odd.lightmapIndex = 0; }, true},
        {"another sorting order", [](MeshRenderer& odd, StaticBatching::Options&) { odd.sortingOrder = 1; }, true},
        {"switched off", [](MeshRenderer& odd, StaticBatching::Options&) { odd.SetEnabled(false); }, false},
        {"on an inactive object", [](MeshRenderer& odd, StaticBatching::Options&) { odd.gameObject()->SetActive(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test body, so the runtime is emptied between them and then needs the
        // module and a camera again, as in SetUp.
        eng::Runtime::Get().Reset();
        eng::Runtime::Get().AddModule(&module);
        camera = MakeCamera({0, 0, -20});
        GameObject* root = GameObject::Create("Block");
        AddPart(root, {0, 0, 0}, red);
        AddPart(root, {2, 0, 0}, red);
        MeshRenderer* odd = AddPart(root, {4, 0, 0}, red);
        StaticBatching::Options options;
        c.make(*odd, options);
        // Read after make() has run, because one case switches the renderer off itself and the
        // merge must not switch it back on.
        const bool oddEnabled = odd->enabled();

        const StaticBatching::Result result = StaticBatching::Combine(root, options);
        EXPECT_EQ(result.batches, 1);
        EXPECT_EQ(result.mergedRenderers, 2);
        EXPECT_EQ(odd->enabled(), oddEnabled) << "left as it was";
        EXPECT_EQ(Frame().drawCalls, c.oddStaysDrawn ? 2 : 1);
    }
}

TEST_F(StaticBatchingTest, AcceptedBehavioursAndLoneMaterialsFollowTheRule) {
    GameObject* root = GameObject::Create("Block");
    AddPart(root, {0, 0, 0}, red);
    MeshRenderer* lit = AddPart(root, {2, 0, 0}, red);
    lit->gameObject()->AddComponent<eng::Light>();
    MeshRenderer* lone = AddPart(root, {4, 0, 0}, blue);

    StaticBatching::Options options;
    // Without this callback the light would keep its part separate, leaving a single red part and
    // no batch at all.
    options.staticBehaviour = [](const eng::Component& c) { return dynamic_cast<const eng::Light*>(&c) != nullptr; };
    const StaticBatching::Result result = StaticBatching::Combine(root, options);
    EXPECT_EQ(result.batches, 1);
    EXPECT_FALSE(lit->enabled()) << "its light was declared harmless";
    EXPECT_TRUE(lone->enabled()) << "a batch of one would save nothing";
    EXPECT_EQ(Frame().drawCalls, 2);
    // Combining again finds nothing new to merge.
    EXPECT_EQ(StaticBatching::Combine(root, options).batches, 0);
    // One draw is the red batch and one the lone blue part. The merged sources are switched off,
    // so each material has a single drawn renderer left and a second pass has no pair to join.
    EXPECT_EQ(Frame().drawCalls, 2);
}

TEST_F(StaticBatchingTest, ABatchPastSixteenBitIndicesIsSplit) {
    GameObject* root = GameObject::Create("Rocks");
    auto rock = eng::MeshBuilder::Sphere(0.5f, 64, 64);
    const size_t perRock = rock->vertexCount();
    // The division rounds down and the extra rock lifts the total above 70000. With 4000 vertices
    // a rock, for example, 17 + 1 = 18 rocks give 72000, too many for one batch and few enough for
    // two.
    const int rocks = static_cast<int>(70000 / perRock) + 1;
    for (int i = 0; i < rocks; ++i) AddPart(root, {static_cast<float>(i % 8), static_cast<float>(i / 8), 0}, red, rock);
    const RenderStats before = Frame();

    EXPECT_EQ(StaticBatching::Combine(root).batches, 2);
    // Indices into 65535 vertices run up to 65534, which still fits in 16 bits.
    for (MeshRenderer* batch : Batches(root)) EXPECT_LE(batch->mesh()->vertexCount(), 65535u);
    const RenderStats& after = Frame();
    EXPECT_EQ(after.drawCalls, 2);
    EXPECT_EQ(after.triangles, before.triangles);
}

}  // namespace

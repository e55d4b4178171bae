// The null renderer's frame: which renderers are drawn, and what that costs.
#include "RenderTestSupport.h"

using eng::MeshRenderer;
using eng::RenderModule;
using eng::RenderStats;
using eng::Vector3;

namespace {

class RenderModuleTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        eng::Runtime::Get().AddModule(&module);
    }
    const RenderStats& Frame() {
        eng::Runtime::Get().RunFrame(1.f / 60.f);
        return module.lastFrameStats();
    }
    RenderModule module;
};

constexpr int64_t kBoxTriangles = 12;

TEST_F(RenderModuleTest, FarClipDecidesWhatIsDrawn) {
    // The draw-distance option writes the camera's far clip; the game relies
    // on nothing beyond it being drawn.
    eng::Camera* cam = MakeCamera({0, 1, 0});
    cam->farClipPlane = 300.f;
    MeshRenderer* near = MakeBox({0, 1, 100});
    MeshRenderer* far = MakeBox({0, 1, 400});

    const RenderStats& s = Frame();
    EXPECT_EQ(s.cameras, 1);
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.triangles, kBoxTriangles);
    EXPECT_EQ(s.culledRenderers, 1);
    EXPECT_TRUE(near->isVisible());
    EXPECT_FALSE(far->isVisible());

    cam->farClipPlane = 500.f;
    EXPECT_EQ(Frame().drawCalls, 2);
    EXPECT_TRUE(far->isVisible());

    // A box straddling the far plane still counts as in view.
    cam->farClipPlane = 400.f;
    EXPECT_EQ(Frame().drawCalls, 2);
    cam->farClipPlane = 399.4f;
    EXPECT_EQ(Frame().drawCalls, 1);
}

// World bounds are kept between frames: they follow a move of the object
// or a parent, a new mesh, an edited mesh and a filter replaced, so the
// culling sees each at once.
TEST_F(RenderModuleTest, KeptBoundsFollowMovesAndMeshChanges) {
    MakeCamera({0, 0, 0});
    eng::GameObject* rig = eng::GameObject::Create("Rig");
    MeshRenderer* box = MakeBox({0, 0, 20});
    box->transform()->SetParent(rig->transform(), true);
    EXPECT_EQ(Frame().drawCalls, 1);
    EXPECT_NEAR(box->bounds().center.z, 20.f, 1e-4f);

    rig->transform()->SetPosition({0, 0, -40});  // behind the camera
    EXPECT_EQ(Frame().drawCalls, 0);
    EXPECT_NEAR(box->bounds().center.z, -20.f, 1e-4f);
    rig->transform()->SetPosition(Vector3::zero());
    EXPECT_EQ(Frame().drawCalls, 1);

    auto* filter = box->GetComponent<eng::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    filter->SetMesh(eng::MeshBuilder::Box(Vector3(1, 1, 8)));
    EXPECT_NEAR(box->bounds().extents.z, 4.f, 1e-4f) << "a new mesh";
    filter->mesh()->SetBounds(eng::Bounds(Vector3(0, 0, 1), Vector3(2, 2, 2)));
    EXPECT_NEAR(box->bounds().center.z, 21.f, 1e-4f) << "an edited mesh";

    eng::Destroy(filter);
    Frame();  // destruction waits for the end of the frame
    EXPECT_EQ(Frame().drawCalls, 0) << "no filter, nothing drawn";
    box->gameObject()->AddComponent<eng::MeshFilter>(eng::MeshBuilder::Box(Vector3(2, 2, 2)));
    EXPECT_EQ(Frame().drawCalls, 1) << "a new filter is found";
    EXPECT_NEAR(box->bounds().extents.x, 1.f, 1e-4f);
}

TEST_F(RenderModuleTest, FrustumCullsWhatIsOutOfView) {
    MakeCamera({0, 0, 0});
    MakeBox({0, 0, 20});    // ahead
    MakeBox({0, 0, -20});   // behind
    MakeBox({200, 0, 20});  // far off to the right
    MakeBox({0, 50, 20});   // above the view
    MakeBox({0, 0, 0.1f}, Vector3(0.1f, 0.1f, 0.1f));  // inside the near plane
    const RenderStats& s = Frame();
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.visibleRenderers, 1);
    EXPECT_EQ(s.culledRenderers, 4);
}

TEST_F(RenderModuleTest, OnlyEnabledRenderersOnActiveObjectsInTheMaskAreDrawn) {
    eng::Camera* cam = MakeCamera();
    MeshRenderer* off = MakeBox({0, 0, 10});
    off->SetEnabled(false);
    MeshRenderer* hidden = MakeBox({0, 0, 10});
    hidden->gameObject()->SetActive(false);
    MeshRenderer* layered = MakeBox({0, 0, 10});
    layered->gameObject()->SetLayer(8);
    MeshRenderer* noMesh = MakeBox({0, 0, 10});
    auto* emptyFilter = noMesh->GetComponent<eng::MeshFilter>();
    ASSERT_NE(emptyFilter, nullptr);
    emptyFilter->SetMesh(nullptr);
    MeshRenderer* shadowOnly = MakeBox({0, 0, 10});
    shadowOnly->shadowCastingMode = eng::ShadowCastingMode::ShadowsOnly;

    EXPECT_EQ(Frame().drawCalls, 1);  // the layered one
    cam->cullingMask = ~(1 << 8);
    EXPECT_EQ(Frame().drawCalls, 0);
    off->SetEnabled(true);
    hidden->gameObject()->SetActive(true);
    EXPECT_EQ(Frame().drawCalls, 2);

    // Without any camera nothing is drawn.
    cam->SetEnabled(false);
    const RenderStats& s = Frame();
    EXPECT_EQ(s.cameras, 0);
    EXPECT_EQ(s.drawCalls, 0);
}

TEST_F(RenderModuleTest, EachSubMeshAndMaterialSlotIsADrawCall) {
    MakeCamera();
    MeshRenderer* r = MakeBox({0, 0, 10});
    auto* filter = r->GetComponent<eng::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    std::shared_ptr<eng::Mesh> mesh = filter->mesh();
    eng::MeshBuilder::Append(*mesh, *eng::MeshBuilder::Quad(), Vector3::zero(), true);
    r->SetSharedMaterials({std::make_shared<eng::Material>(), std::make_shared<eng::Material>()});
    RenderStats s = Frame();
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_EQ(s.triangles, kBoxTriangles + 2);

    // An extra slot draws the last sub-mesh once more.
    r->SetMaterialAt(2, std::make_shared<eng::Material>());
    s = Frame();
    EXPECT_EQ(s.drawCalls, 3);
    EXPECT_EQ(s.triangles, kBoxTriangles + 4);
}

TEST_F(RenderModuleTest, EveryEnabledCameraDraws) {
    MakeCamera({0, 0, 0});
    eng::Camera* mirror = MakeCamera({0, 0, 30}, "Untagged", Vector3::back());
    MakeBox({0, 0, 10});
    MakeBox({0, 0, 60});  // behind the mirror
    const RenderStats& s = Frame();
    EXPECT_EQ(s.cameras, 2);
    // Main sees both boxes; the mirror, looking back, sees the first one.
    EXPECT_EQ(s.drawCalls, 3);
    mirror->SetEnabled(false);
    EXPECT_EQ(Frame().drawCalls, 2);
}

TEST_F(RenderModuleTest, ShadowPassFollowsQualityAndShadowedLights) {
    MakeCamera()->farClipPlane = 300.f;
    MeshRenderer* caster = MakeBox({0, 0, 10});
    MeshRenderer* flat = MakeBox({2, 0, 10});
    flat->SetCastShadows(false);
    MakeBox({0, 0, 500});  // beyond the shadow distance (and the far clip)
    auto* sun = eng::GameObject::Create("Sun")->AddComponent<eng::Light>(eng::LightType::Directional);

    eng::QualitySettings::SetQualityLevel(2);  // shadows on
    EXPECT_EQ(Frame().shadowCasterDrawCalls, 0) << "the sun casts no shadows yet";
    sun->shadows = eng::LightShadows::Soft;
    RenderStats s = Frame();
    EXPECT_EQ(s.shadowCasterDrawCalls, 1);
    EXPECT_EQ(s.drawCalls, 3);
    EXPECT_EQ(s.lights, 1);

    eng::QualitySettings::SetQualityLevel(0);  // shadows off
    s = Frame();
    EXPECT_EQ(s.shadowCasterDrawCalls, 0);
    EXPECT_EQ(s.drawCalls, 2);
    (void)caster;
}

TEST_F(RenderModuleTest, CullingFollowsTheWorldBend) {
    // A box far ahead and off to the side is out of view on a straight road,
    // and in view once the world bends it across.
    eng::Camera* cam = MakeCamera({0, 1, 0});
    cam->farClipPlane = 400.f;
    MeshRenderer* box = MakeBox({-300, 1, 200}, Vector3(4, 4, 4));
    EXPECT_EQ(Frame().drawCalls, 0);

    auto* bend = eng::GameObject::Create("Bend")->AddComponent<eng::WorldBendController>();
    bend->horizontalOffset = 7.5f;  // 7.5 x 0.001 x 200^2 = +300 at the box
    bend->ApplyNow();
    EXPECT_EQ(Frame().drawCalls, 1);
    EXPECT_TRUE(box->isVisible());

    bend->SetEnabled(false);
    EXPECT_EQ(Frame().drawCalls, 0);
}

TEST_F(RenderModuleTest, ParticlesAndTrailsAreDrawnWhenTheyHaveSomething) {
    MakeCamera();
    eng::GameObject* fx = eng::GameObject::Create("Fx");
    fx->transform()->SetPosition({0, 0, 10});
    auto* ps = fx->AddComponent<eng::ParticleSystem>();
    ps->main.startSpeed = 0.f;
    ps->emission.rateOverTime = 60.f;
    auto* trail = fx->AddComponent<eng::TrailRenderer>();
    trail->minVertexDistance = 0.5f;

    RenderStats s = Frame();  // one particle, one trail point: nothing to draw yet
    EXPECT_EQ(s.particleSystems, 1);
    EXPECT_EQ(s.particles, 1);
    EXPECT_EQ(s.drawCalls, 1);

    fx->transform()->SetPosition({0, 0, 11});
    s = Frame();
    EXPECT_EQ(trail->positionCount(), 2);
    EXPECT_EQ(s.particles, 2);
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_EQ(s.triangles, 2 * 2 + 2);
}

TEST_F(RenderModuleTest, TransparentQueuesComeAfterOpaqueOnesFarthestFirst) {
    // Capture the order a backend is handed.
    struct Recorder : eng::RenderBackend {
        std::vector<MeshRenderer*> order;
        std::string name() const override { return "recorder"; }
        void RenderCamera(const eng::CameraRenderData& data, RenderStats&) override {
            order.clear();
            for (const auto& vm : data.meshes) order.push_back(vm.renderer);
        }
    };
    auto recorder = std::make_unique<Recorder>();
    Recorder* rec = recorder.get();
    RenderModule custom(std::move(recorder));
    eng::Runtime::Get().RemoveModule(&module);
    eng::Runtime::Get().AddModule(&custom);

    MakeCamera();
    MeshRenderer* glassNear = MakeBox({0, 0, 5});
    MeshRenderer* glassFar = MakeBox({0, 0, 20});
    MeshRenderer* solidFar = MakeBox({0, 0, 30});
    MeshRenderer* solidNear = MakeBox({0, 0, 8});
    glassNear->sharedMaterial()->renderQueue = eng::RenderQueue::Transparent;
    glassFar->sharedMaterial()->renderQueue = eng::RenderQueue::Transparent;
    eng::Runtime::Get().RunFrame(1.f / 60.f);
    EXPECT_EQ(rec->order, (std::vector<MeshRenderer*>{solidNear, solidFar, glassFar, glassNear}));
    eng::Runtime::Get().RemoveModule(&custom);
}

}  // namespace

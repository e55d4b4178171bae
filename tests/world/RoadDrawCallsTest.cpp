// What a road piece costs to draw: its many parts come down to one draw per
// material, every triangle of them still drawn, and the merged meshes go
// where the pool moves the piece.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "WorldTestSupport.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "race/Veloq_GamePlayHandler.h"
#include "content/world/RoadContent.h"

namespace {

using world_test::WorldTest;
namespace wc = world_content;

// The module is a member of the fixture, so the runtime must let go of it in TearDown, before the
// member is destroyed.
class RoadDrawCallsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        eng::Runtime::Get().AddModule(&module);
    }
    void TearDown() override {
        eng::Runtime::Get().RemoveModule(&module);
        WorldTest::TearDown();
    }
    // Runs one frame and returns a reference to its figures, so a caller reads them before it
    // steps again.
    const eng::RenderStats& Frame() {
        driver.StepFrames(1);
        return module.lastFrameStats();
    }
    eng::RenderModule module;
};

// Searching back from position 0 leaves the start of the name as the only possible match, which
// makes this a prefix test.
bool IsBatch(const eng::MeshRenderer& r) { return r.gameObject()->name().rfind("Static Batch", 0) == 0; }

TEST_F(RoadDrawCallsTest, APieceDrawsOncePerMaterialWhereverThePoolPutsIt) {
    for (wc::RoadTheme theme : {wc::RoadTheme::City, wc::RoadTheme::Coast}) {
        for (float length : wc::kPieceLengths) {
            SCOPED_TRACE(wc::RoadTemplateName(theme, length));
            // Every round starts from a reset runtime, so the module is added again, though SetUp
            // did it once, and the templates are registered anew.
            eng::Runtime::Get().Reset();
            eng::Runtime::Get().AddModule(&module);
            wc::RegisterRoadTemplates();
            // From z = -200 the view reaches to z = 800: a piece laid at 0 or 300 is within it,
            // one laid at 1500 is well beyond.
            eng::Camera* camera = MakeCamera({0, 5, -200});
            camera->farClipPlane = 1000.f;
            eng::GameObject* piece = eng::Instantiate(eng::TemplateRef{wc::RoadTemplateName(theme, length)},
                                                      eng::Vector3::zero(), eng::Quaternion::identity());
            ASSERT_NE(piece, nullptr);

            // Materials are told apart by address, and those of the merged renderers go in as well
            // as those of the parts.
            std::set<const eng::Material*> materials;
            int64_t partTriangles = 0;
            int parts = 0;
            for (eng::MeshRenderer* r : piece->GetComponentsInChildren<eng::MeshRenderer>(true)) {
                materials.insert(r->sharedMaterial().get());
                // A merged mesh repeats the triangles of its parts, so adding it would count them
                // twice.
                if (IsBatch(*r)) continue;
                ++parts;
                partTriangles += static_cast<int64_t>(r->mesh()->triangleCount());
            }
            std::vector<std::pair<eng::MeshRenderer*, eng::Vector3>> drawn;
            // Without the argument inactive objects are left out, and the enabled check leaves
            // only renderers that can draw. Their centres are noted while the piece still stands
            // at the origin.
            for (eng::MeshRenderer* r : piece->GetComponentsInChildren<eng::MeshRenderer>()) {
                if (r->enabled()) drawn.emplace_back(r, r->bounds().center);
            }
            const eng::RenderStats& stats = Frame();
            EXPECT_GT(parts, 10) << "the piece is built from many parts";
            EXPECT_EQ(stats.drawCalls, static_cast<int>(materials.size()));
            EXPECT_LE(stats.drawCalls, 5);
            EXPECT_EQ(stats.triangles, partTriangles) << "every part is still drawn, once";

            // Beyond the far clip nothing of it is drawn; laid ahead again, all of it is, there.
            piece->transform()->SetPosition({0, 0, 1500});
            EXPECT_EQ(Frame().drawCalls, 0);
            piece->transform()->SetPosition({0, 0, 300});
            EXPECT_EQ(Frame().drawCalls, static_cast<int>(materials.size()));
            // Each centre must now lie 300 further on, to within a millimetre; a mesh that stayed
            // behind would miss by the whole 300.
            for (const auto& [r, centre] : drawn) {
                EXPECT_LT(eng::Vector3::Distance(r->bounds().center, centre + eng::Vector3{0, 0, 300}), 1e-3f)
                    << r->gameObject()->name();
            }
        }
    }
}

// The street lamps of the pieces light night races only: by day they are
// out, lights and glow alike, so no pixel pays for them.
TEST_F(RoadDrawCallsTest, StreetLampsBurnAtNightAndAreOutByDay) {
    for (DayOrNight time : {DayOrNight::Day, DayOrNight::Night}) {
        const bool night = time == DayOrNight::Night;
        SCOPED_TRACE(night ? "night" : "day");
        eng::Runtime::Get().Reset();
        eng::Runtime::Get().AddModule(&module);
        // The handler and its time of day are in place before the pool is built and the first
        // frame runs.
        eng::GameObject::Create("Race")->AddComponent<Veloq_GamePlayHandler>()->dayOrNight = time;
        MakeCamera({0, 2, -5});
        wc::RoadSceneParts parts = wc::BuildRoadPool(wc::RoadTheme::City);
        driver.StepFrames(2);

        eng::GameObject& piece = world_test::Live(world_test::Live(parts.pool).pooledRoads[0]);
        const auto lamps = piece.GetComponentsInChildren<eng::Light>();
        ASSERT_FALSE(lamps.empty());
        for (const eng::Light* lamp : lamps) EXPECT_EQ(lamp->isLit(), night);
        const eng::Transform* glow = piece.transform()->Find("Lamp Heads");
        ASSERT_NE(glow, nullptr);
        const eng::Color emission = glow->GetComponent<eng::MeshRenderer>()->sharedMaterial()->emissionColor;
        // Comparing with night covers both cases: red above 0.1 is required by night and ruled out
        // by day.
        EXPECT_EQ(emission.r > 0.1f, night);
    }
}

}  // namespace

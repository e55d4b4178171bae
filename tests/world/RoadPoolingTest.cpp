/*
 * Steps a road pool frame by frame and checks how long it measures its pieces to be, where it lays
 * them and how often it draws a new bend. The pool fills itself in the first frame after it is
 * made, so camera, bend controller, ranges and lengths are set before that step. The riding tests
 * then move the camera and step again, and compare the z of each entry with what it was. Bends are
 * counted through the log, which is why the capture starts before the pool does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "WorldTestSupport.h"
#include "engine/platform/Format.h"

namespace {

using world_test::CountLogParts;
using world_test::kBendLine;
using world_test::Live;
using world_test::WorldTest;

// Both templates are registered before each test, so MakePool can name either; their asphalt is 60
// and 90 long.
class RoadPoolingTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world_test::RegisterRoadTemplate("Road60", 60.f);
        world_test::RegisterRoadTemplate("Road90", 90.f);
    }

    // Values come in the order of the pool's entries, not by z. Index k therefore stays with the
    // same piece when it is recycled, and two calls can be compared entry by entry.
    static std::vector<float> EntryZ(const Veloq_RoadPooling& pool) {
        std::vector<float> z;
        for (const auto& e : pool.pooledRoads) z.push_back(Live(e).transform()->position().z);
        return z;
    }

    // The pieces sorted by z must each start where the previous one ends.
    static void ExpectEndToEnd(const Veloq_RoadPooling& pool) {
        // Keeps a piece's length with its start while sorting, since a recycled piece no longer
        // stands in the order of its entry.
        struct Piece {
            float z, length;
        };
        std::vector<Piece> pieces;
        const size_t n = pool.roadLengths.size();
        for (size_t k = 0; k < pool.pooledRoads.size(); ++k) {
            // Entries take the templates in turn, so entry k has the length of template k % n:
            // with lengths 60 and 90, entry 3 is 90 long.
            pieces.push_back({Live(pool.pooledRoads[k]).transform()->position().z, pool.roadLengths[k % n]});
        }
        std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.z < b.z; });
        for (size_t i = 1; i < pieces.size(); ++i) {
            // A fatal assertion leaves only this helper, so the calling test goes on after a gap
            // is reported.
            ASSERT_NEAR(pieces[i].z, pieces[i - 1].z + pieces[i - 1].length, 1e-2f) << "piece " << i;
        }
    }
};

TEST_F(RoadPoolingTest, LaysCopiesEndToEndAndMovesAPassedPieceToTheFront) {
    eng::LogCapture log;
    auto* camera = MakeCamera();
    auto* bend = MakeBend();
    Veloq_RoadPooling* pool = MakePool({"Road60"}, {3, 0.5f, 10});
    // With minimum and maximum equal the random draw has one possible result, so the log line and
    // the applied bend can be checked exactly.
    pool->minHorizontalOffset = pool->maxHorizontalOffset = 0.25f;
    pool->minVerticalSize = pool->maxVerticalSize = -0.5f;
    eng::GameObject* templ = pool->roadObjects[0].roadObject.get();
    // Baked lighting placed on the template in the scene travels to the copies.
    auto* bakedAsphalt = templ->transform()->Find("Asphalt")->GetComponent<eng::MeshRenderer>();
    // The values must be on the template before the first step, because the copies are made in it.
    bakedAsphalt->lightmapIndex = 3;
    bakedAsphalt->lightmapScaleOffset = {0.5f, 0.5f, 0.25f, 0.f};

    driver.StepFrames(1);
    ASSERT_EQ(pool->pooledRoads.size(), 5u);
    // Starting from the template's z of 10, each piece adds the measured 60; the billboard, four
    // times as long, has not counted.
    EXPECT_EQ(EntryZ(*pool), (std::vector<float>{10, 70, 130, 190, 250}));
    // The first copy keeps the template's place; the others are laid on x = 0.
    EXPECT_EQ(Live(pool->pooledRoads[0]).transform()->position(), (eng::Vector3{3, 0.5f, 10}));
    EXPECT_EQ(Live(pool->pooledRoads[1]).transform()->position(), (eng::Vector3{0, 0.5f, 70}));
    EXPECT_FALSE(templ->activeSelf());
    ASSERT_TRUE(pool->allRoadsRoot);
    EXPECT_EQ(Live(pool->allRoadsRoot).name(), "All Roads");
    for (const auto& e : pool->pooledRoads) EXPECT_EQ(Live(e).transform()->parent(), Live(pool->allRoadsRoot).transform());
    for (const auto& e : pool->pooledRoads) {
        const auto renderers = Live(e).GetComponentsInChildren<eng::MeshRenderer>(true);
        ASSERT_EQ(renderers.size(), 2u);
        EXPECT_EQ(renderers[0]->lightmapIndex, 3);
        EXPECT_EQ(renderers[0]->lightmapScaleOffset.z, 0.25f);
        EXPECT_EQ(renderers[1]->lightmapIndex, -1) << "the prop had no lightmap";
    }
    EXPECT_EQ(CountLogParts(log, kBendLine), 5u) << "one bend per copy made";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Normal, "新路生成 - 水平偏移: 0.25, 垂直大小: -0.50"));
    EXPECT_FLOAT_EQ(bend->appliedHorizontalOffset(), 0.25f);
    EXPECT_FLOAT_EQ(bend->appliedVerticalSize(), -0.5f);

    // Exactly two lengths past the start is not yet past.
    camera->transform()->SetPosition({0, 0, 130});
    driver.StepFrames(1);
    EXPECT_FLOAT_EQ(Live(pool->pooledRoads[0]).transform()->position().z, 10.f);
    EXPECT_EQ(CountLogParts(log, kBendLine), 5u);

    camera->transform()->SetPosition({0, 0, 130.01f});
    driver.StepFrames(1);
    // The passed piece jumps by the whole pool, 5 * 60 = 300, from 10 to 310. That is where the
    // last piece, at 250, ends.
    EXPECT_EQ(EntryZ(*pool), (std::vector<float>{310, 70, 130, 190, 250}));
    // Once moved, the first copy loses the template's x of 3 and lies on the centre line like the
    // others.
    EXPECT_EQ(Live(pool->pooledRoads[0]).transform()->position().x, 0.f);
    EXPECT_EQ(CountLogParts(log, kBendLine), 6u);
    EXPECT_EQ(pool->roadTypeIndex, 0);
}

TEST_F(RoadPoolingTest, MeasuresOnlyTheAsphaltAfterTheFirstRenderer) {
    // A piece whose first renderer is a 20 m kerb off the asphalt layer,
    // followed by two 30 m asphalt slabs and a 300 m prop.
    eng::Templates::Register("Odd", [] {
        // The kerb runs from 0 to 20, the two slabs together from 0 to 60 and the prop from -50 to
        // 250. The kerb lies within both other spans, so it cannot lengthen either, and its own 20
        // shows only when no other part matches.
        auto* root = eng::GameObject::Create("Odd");
        world_test::AddBoxPart(root, "Kerb", {8, 0, 10}, {1, 0.3f, 20}, 0);
        world_test::AddBoxPart(root, "Asphalt A", {0, 0, 15}, {10, 0.2f, 30}, world_test::kAsphalt);
        world_test::AddBoxPart(root, "Asphalt B", {0, 0, 45}, {10, 0.2f, 30}, world_test::kAsphalt);
        world_test::AddBoxPart(root, "Prop", {12, 0, 100}, {1, 1, 300}, 3);
        return root;
    });
    // Standing at z = 500, the template would give a wrong length if its position entered into the
    // measure.
    auto* templ = eng::Instantiate(eng::TemplateRef{"Odd"}, {0, 0, 500}, eng::Quaternion::identity());
    auto* pool = eng::GameObject::Create("Pool")->AddComponent<Veloq_RoadPooling>();

    struct Case {
        const char* what;
        int mask;
        float expected;
    };
    for (const Case& c : {Case{"asphalt layer", 1 << world_test::kAsphalt, 60.f},
                          Case{"a mask of two layers matches no single layer", (1 << world_test::kAsphalt) | 1, 20.f},
                          Case{"another layer", 1 << 3, 300.f}}) {
        SCOPED_TRACE(c.what);
        pool->asphaltLayer = eng::LayerMask(c.mask);
        EXPECT_NEAR(pool->GetRoadLength(templ), c.expected, 1e-3f);
    }
    // The temporary copies are gone.
    driver.StepFrames(1);
    EXPECT_EQ(eng::FindObjectsOfType<eng::MeshRenderer>(true).size(), 4u);
}

TEST_F(RoadPoolingTest, ManualLengthIgnoresTheGeometry) {
    MakeCamera();
    MakeBend();
    Veloq_RoadPooling* pool = MakePool({"Road60", "Road90"});
    pool->automaticRoadLength = false;
    pool->manualRoadLength = 75.f;
    pool->roadAmountInPool = 2;
    driver.StepFrames(1);
    // Both templates get 75 although their asphalt is 60 and 90 long, and two copies of each make
    // four pieces, 75 apart.
    EXPECT_EQ(pool->roadLengths, (std::vector<float>{75, 75}));
    EXPECT_EQ(EntryZ(*pool), (std::vector<float>{0, 75, 150, 225}));
}

TEST_F(RoadPoolingTest, WithoutABendControllerNothingIsBuilt) {
    eng::LogCapture log;
    MakeCamera();
    Veloq_RoadPooling* pool = MakePool({"Road60"});
    // Three frames rather than one show that the pool does not build later either.
    driver.StepFrames(3);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "未找到WarpfieldController组件，请确保场景中存在该组件"));
    EXPECT_TRUE(pool->pooledRoads.empty());
    EXPECT_TRUE(pool->roadLengths.empty());
    EXPECT_EQ(eng::GameObject::Find("All Roads"), nullptr);
    EXPECT_TRUE(Live(pool->roadObjects[0].roadObject).activeSelf()) << "the template is left as it was";
}

// Two templates of different lengths, ridden for 3 km: everything exists
// from the start, nothing is made or destroyed while riding, the pieces
// always tile the road ahead, and every recycle draws a bend in range.
TEST_F(RoadPoolingTest, ARideOfThreeKilometresRecyclesWithoutCreatingOrLeavingGaps) {
    eng::LogCapture log;
    auto* camera = MakeCamera();
    auto* bend = MakeBend();
    Veloq_RoadPooling* pool = MakePool({"Road60", "Road90"});
    pool->minHorizontalOffset = -0.4f;
    pool->maxHorizontalOffset = 0.7f;
    pool->minVerticalSize = 0.2f;
    pool->maxVerticalSize = 0.3f;

    driver.StepFrames(1);
    ASSERT_EQ(pool->pooledRoads.size(), 10u);
    EXPECT_EQ(pool->roadLengths, (std::vector<float>{60, 90}));
    for (size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(Live(pool->pooledRoads[k]).templateName(), k % 2 == 0 ? "Road60" : "Road90") << k;
    }
    EXPECT_EQ(CountLogParts(log, kBendLine), 10u);
    ExpectEndToEnd(*pool);
    // Five copies of each template: 5 * 60 + 5 * 90 = 750, the distance a recycled piece is moved.
    EXPECT_FLOAT_EQ(pool->poolLength(), 750.f);

    // Taken after the first step, when the pool is complete. As the ids are sorted, an object made
    // or destroyed during the ride makes the two lists differ.
    const std::vector<int> idsAtStart = world_test::LiveObjectIds();
    size_t recycles = 0;
    std::vector<float> before = EntryZ(*pool);
    // Steps of 7.5 are far shorter than the shortest piece, so the camera never skips one, and
    // they add up without rounding error.
    for (float z = 0; z <= 3000.f; z += 7.5f) {
        camera->transform()->SetPosition({0, 1, z});
        // Emptied before each step, so the count below covers this frame alone.
        log.Clear();
        driver.StepFrames(1);
        const std::vector<float> after = EntryZ(*pool);
        size_t moved = 0;
        // An exact comparison will do, because a piece that is not recycled must keep its z
        // unchanged.
        for (size_t k = 0; k < after.size(); ++k) moved += after[k] != before[k] ? 1 : 0;
        before = after;
        recycles += moved;
        ASSERT_EQ(CountLogParts(log, kBendLine), moved) << "one bend per moved piece at z " << z;
        if (moved) {
            EXPECT_GE(bend->horizontalOffset, -0.4f);
            EXPECT_LE(bend->horizontalOffset, 0.7f);
            EXPECT_GE(bend->verticalSize, 0.2f);
            EXPECT_LE(bend->verticalSize, 0.3f);
            EXPECT_TRUE(bend->settled()) << "applied at once";
        }
        ExpectEndToEnd(*pool);
        // The road always reaches well ahead of the camera and starts behind it.
        const float front = *std::max_element(after.begin(), after.end());
        const float back = *std::min_element(after.begin(), after.end());
        ASSERT_GT(front, z + 400.f);
        ASSERT_LE(back, z);
    }
    // Ten recycles carry the road 750 on, so a ride of 3000 needs about 40; asking for more than
    // 30 allows for pieces still waiting behind the camera.
    EXPECT_GT(recycles, 30u);
    EXPECT_EQ(world_test::LiveObjectIds(), idsAtStart);
}

}  // namespace

/*
 * Builds the game's own road themes and checks them at three levels: the parts of a single piece,
 * a car's contact with the asphalt and barrier, and a long ride through the streaming world. Each
 * test creates a camera, builds the pool and steps one frame before it reads the pooled pieces.
 * Pieces alternate between two templates, so an even index is a copy of the first and an odd one
 * of the second; several checks depend on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "engine/render/Light.h"
#include "vehicle/Drivo_SceneManager.h"
#include "world/Veloq_BarrierCollisionProtector.h"
#include "world/Veloq_FixFloatingOrigin.h"
#include "world/Veloq_LightBox.h"
#include "content/world/RoadContent.h"
#include "world/traffic/Veloq_TrafficPooling.h"

namespace {

using world_test::Live;
using world_test::WorldTest;
using eng::Vector3;
namespace wc = world_content;

class RoadContentTest : public WorldTest {};

// Gives null when the piece has no such part, so callers assert on the result before using it.
eng::Transform* Part(eng::Transform* piece, const std::string& name) { return piece->Find(name); }

TEST_F(RoadContentTest, EachThemeBuildsAFourLaneRoadWithGuardedEdges) {
    for (wc::RoadTheme theme : {wc::RoadTheme::City, wc::RoadTheme::Coast}) {
        SCOPED_TRACE(wc::ThemeName(theme));
        // Clears the first theme's world so that the second pass does not find its objects. The
        // camera is made afresh after this for the same reason.
        eng::Runtime::Get().Reset();
        MakeCamera({0, 2, -5});
        wc::RoadSceneParts parts = wc::BuildRoadPool(theme);
        driver.StepFrames(1);

        Veloq_RoadPooling& pool = Live(parts.pool);
        ASSERT_EQ(pool.pooledRoads.size(), 10u);
        // Five copies of each length make 5 x (60 + 90) = 750 m of road in the pool.
        EXPECT_EQ(pool.roadLengths, (std::vector<float>{60, 90})) << "measured from the asphalt";
        EXPECT_EQ(eng::LayerMask::LayerToName(GameLayers::kAsphalt), "Asphalt");
        // The templates themselves stay inactive; the road is made of their copies.
        for (const RoadObjects& t : pool.roadObjects) EXPECT_FALSE(Live(t.roadObject).activeSelf());

        ASSERT_EQ(parts.lanes.size(), 4u);
        for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Live(parts.lanes[i]).position().x, wc::kLaneCenters[i]);

        eng::Transform* piece = Live(pool.pooledRoads[0]).transform();
        eng::Transform* asphalt = Part(piece, "Asphalt");
        ASSERT_NE(asphalt, nullptr);
        EXPECT_EQ(asphalt->gameObject()->layer(), GameLayers::kAsphalt);
        EXPECT_FALSE(Live(asphalt->GetComponent<eng::BoxCollider>()).isTrigger());

        for (const char* side : {"Left", "Right"}) {
            SCOPED_TRACE(side);
            const bool right = std::string(side) == "Right";
            eng::Transform* trigger = Part(piece, std::string("Barrier Trigger ") + side);
            eng::Transform* wall = Part(piece, std::string("Barrier ") + side);
            ASSERT_NE(trigger, nullptr);
            ASSERT_NE(wall, nullptr);
            auto* protector = trigger->GetComponent<Veloq_BarrierCollisionProtector>();
            ASSERT_NE(protector, nullptr);
            EXPECT_EQ(protector->collisionSide, right ? CollisionSide::Right : CollisionSide::Left);
            const eng::BoxCollider& triggerBox = Live(trigger->GetComponent<eng::BoxCollider>());
            const eng::BoxCollider& wallBox = Live(wall->GetComponent<eng::BoxCollider>());
            EXPECT_TRUE(triggerBox.isTrigger());
            EXPECT_FALSE(wallBox.isTrigger());
            // The trigger lies beyond the outer lane and reaches into the wall.
            const eng::Bounds t = triggerBox.bounds();
            const eng::Bounds w = wallBox.bounds();
            // Half of min plus max is the trigger's centre in x, taken as a distance so that one
            // check serves both sides. It must lie more than 1 unit, a car's half-width, beyond
            // the outer lane's centre.
            EXPECT_GT(std::abs(t.min().x + t.max().x) * 0.5f, wc::kLaneCenters[3] + 1.f);
            EXPECT_TRUE(t.Intersects(w));
            EXPECT_EQ(t.center.x > 0.f, right);
        }

        auto lamps = piece->gameObject()->GetComponentsInChildren<Veloq_LightBox>(true);
        EXPECT_FALSE(lamps.empty());
        // The glow takes its colour from a light, so a lamp needs one on the same object.
        for (Veloq_LightBox* lamp : lamps) EXPECT_NE(lamp->GetComponent<eng::Light>(), nullptr);

        const char* landmark = theme == wc::RoadTheme::City ? "Buildings" : "Palm Trunks";
        ASSERT_NE(Part(piece, landmark), nullptr);
        // Copies of one template differ in their props.
        eng::Transform* other = Live(pool.pooledRoads[2]).transform();
        const auto* a = Part(piece, landmark)->GetComponent<eng::MeshRenderer>()->mesh();
        const auto* b = Part(other, landmark)->GetComponent<eng::MeshRenderer>()->mesh();
        ASSERT_TRUE(a && b);
        // The size comparison comes first because std::equal reads as many vertices from b as a
        // has; with unequal sizes it is not reached.
        EXPECT_FALSE(a->vertices.size() == b->vertices.size() &&
                     std::equal(a->vertices.begin(), a->vertices.end(), b->vertices.begin()));
    }
}

// Real physics on the built road: a car settles on the asphalt, and one
// steered into the right-hand barrier neither passes it nor stays pressed
// against it: the push carries it back out of the barrier's trigger.
TEST_F(RoadContentTest, CarsRestOnTheAsphaltAndTheBarrierTurnsThemBack) {
    MakeCamera({0, 2, -5});
    wc::BuildRoadPool(wc::RoadTheme::City);
    driver.StepFrames(1);

    // Starts the car 1 unit above its resting height, so it has to fall and be stopped by the
    // asphalt collider.
    Drivo_CarControllerV3* car = MakeCar({wc::kLaneCenters[3], 1.5f, 30});
    eng::Rigidbody* body = car->rigid();
    body->SetUseGravity(true);
    // Without rotation the car stays square to the road, so its side is always at x + 1 in the
    // checks below.
    body->SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
    driver.StepFrames(100);
    EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.05f) << "resting on the asphalt top";

    body->SetVelocity({6, 0, 0});
    float maxX = car->transform()->position().x;
    // The barrier pushes the car back, so its last position would not show how deep it went. The
    // largest x over the run does.
    for (int i = 0; i < 100; ++i) {
        driver.StepFrames(1);
        maxX = std::max(maxX, car->transform()->position().x);
    }
    EXPECT_LT(maxX + 1.f, wc::kBarrierInnerX + 0.05f) << "the car's side never goes through the wall";
    // Just the trigger's x range is used, so it does not matter which piece the lookup by name
    // returns.
    const eng::Bounds trigger =
        Live(eng::GameObject::Find("Barrier Trigger Right")).GetComponent<eng::BoxCollider>()->bounds();
    EXPECT_GT(maxX + 1.f, trigger.min().x) << "it did reach the trigger";
    EXPECT_LT(car->transform()->position().x + 1.f, trigger.min().x) << "and was pushed clear of it";
}

// The whole streaming world over 3 km: the player rides, the chase camera
// follows, the floating origin shifts three times and the road keeps
// tiling ahead; the scene ends with the very objects it started with.
TEST_F(RoadContentTest, AThreeKilometreRideKeepsTheRoadAheadThroughEveryShift) {
    auto* camera = MakeCamera({0, 2, -5});
    Veloq_FixFloatingOrigin::RegisterFollower(camera->transform());
    wc::RoadSceneParts parts = wc::BuildRoadPool(wc::RoadTheme::Coast);
    eng::GameObject::Create("Traffic Pooling")->AddComponent<Veloq_TrafficPooling>();
    Veloq_FixFloatingOrigin* origin = wc::BuildFloatingOrigin();
    Drivo_CarControllerV3* player = MakeCar({wc::kLaneCenters[2], 0.5f, 0});
    // A kinematic body ignores forces and contacts, so the car moves just by the positions set in
    // the loop.
    player->rigid()->SetIsKinematic(true);
    Drivo_SceneManager::Instance()->RegisterPlayer(player);
    driver.StepFrames(1);
    // Taken after the first frame, when the pools have built their objects. The equal list at the
    // end shows that pieces were reused and that no shift left an object behind.
    const std::vector<int> idsAtStart = world_test::LiveObjectIds();
    Veloq_RoadPooling& pool = Live(parts.pool);

    float ridden = 0.f;
    while (ridden < 3000.f) {
        eng::Transform* p = player->transform();
        // Reads the position anew, since a shift may have moved the car back by 1000. The distance
        // in ridden is counted apart from it and keeps growing.
        p->SetPosition(p->position() + Vector3{0, 0, 5});
        camera->transform()->SetPosition(p->position() + Vector3{0, 1.5f, -5});
        ridden += 5.f;
        driver.StepFrames(1);

        const float cz = camera->transform()->position().z;
        // The car is shifted on reaching 1000, so after a step it is at 995 at most and the
        // camera, 5 behind, at 990.
        ASSERT_LT(cz, 1000.f);
        float front = -1e9f, back = 1e9f;
        for (size_t k = 0; k < pool.pooledRoads.size(); ++k) {
            const float z = Live(pool.pooledRoads[k]).transform()->position().z;
            // A piece's position is its near edge, so its far edge is that plus the length of its
            // template, picked by the parity of the index.
            front = std::max(front, z + pool.roadLengths[k % 2]);
            back = std::min(back, z);
        }
        // The road must begin at or behind the camera and, below, still extend more than 400 m in
        // front of it.
        ASSERT_LE(back, cz) << "after " << ridden << " m";
        ASSERT_GT(front, cz + 400.f) << "after " << ridden << " m";
    }
    // At 5 m a frame the car reaches the limit after 200, 400 and 600 frames; the third shift
    // falls in the last frame of the loop.
    EXPECT_EQ(origin->shiftCount(), 3);
    EXPECT_EQ(world_test::LiveObjectIds(), idsAtStart);
}

}  // namespace

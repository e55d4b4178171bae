/*
 * Runs a small race world frame by frame and checks how it is moved back by 1000 units in z once
 * the registered player gets that far. The fixture builds the world, one helper places car and
 * camera, and another records positions by name so that the states before and after a frame can be
 * compared. The tests cover the exact limit, a car driving through it, and a scene without pools.
 * The pools need one frame after creation before their root objects can be read.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "vehicle/Drivo_SceneManager.h"
#include "world/Veloq_FixFloatingOrigin.h"
#include "world/traffic/Veloq_TrafficPooling.h"

namespace {

using world_test::Live;
using world_test::WorldTest;
using eng::Vector3;

class FloatingOriginTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The template has to be registered before BuildRace asks the pool for it by name.
        world_test::RegisterRoadTemplate("Road60", 60.f);
    }

    // A race world: traffic pool, road pool, registered player car, chase
    // camera registered as the follower, the floating origin, and a
    // roadside object that belongs to none of them.
    void BuildRace() {
        traffic = eng::GameObject::Create("Traffic Pooling")->AddComponent<Veloq_TrafficPooling>();
        MakeBend();
        roads = MakePool({"Road60"});
        camera = MakeCamera({0, 2, -5});
        Veloq_FixFloatingOrigin::RegisterFollower(camera->transform());
        player = MakeCar({1.75f, 0, 0});
        Drivo_SceneManager::Instance()->RegisterPlayer(player);
        origin = eng::GameObject::Create("Floating Origin")->AddComponent<Veloq_FixFloatingOrigin>();
        bystander = eng::GameObject::Create("Roadside Sign");
        bystander->transform()->SetPosition({9, 0, 800});
        driver.StepFrames(1);  // the pools build themselves
        // A failed ASSERT here leaves just this helper, not the calling test.
        ASSERT_TRUE(traffic->container);
        ASSERT_TRUE(roads->allRoadsRoot);
    }

    // Road pieces are recorded one by one besides their root, which shows that the children travel
    // with it.
    std::map<std::string, Vector3> Snapshot() const {
        std::map<std::string, Vector3> at;
        at["traffic"] = Live(traffic->container).position();
        at["roads"] = Live(roads->allRoadsRoot).transform()->position();
        at["player"] = player->transform()->position();
        at["camera"] = camera->transform()->position();
        at["bystander"] = bystander->transform()->position();
        for (size_t k = 0; k < roads->pooledRoads.size(); ++k)
            at["piece " + std::to_string(k)] = Live(roads->pooledRoads[k]).transform()->position();
        return at;
    }

    // Clears the velocity so that the next physics step cannot carry the car off the given z, and
    // keeps the camera 5 units behind as in BuildRace.
    void PlacePlayer(float z) {
        player->rigid()->SetVelocity(Vector3::zero());
        player->transform()->SetPosition({1.75f, 0, z});
        camera->transform()->SetPosition({0, 2, z - 5});
    }

    Veloq_TrafficPooling* traffic = nullptr;
    Veloq_RoadPooling* roads = nullptr;
    eng::Camera* camera = nullptr;
    Drivo_CarControllerV3* player = nullptr;
    Veloq_FixFloatingOrigin* origin = nullptr;
    eng::GameObject* bystander = nullptr;
};

TEST_F(FloatingOriginTest, AtTheLimitTheFourObjectsMoveBackByExactlyTheLimit) {
    BuildRace();
    PlacePlayer(999.9f);
    driver.StepFrames(5);  // the road catches up with the camera
    // Taken after the road has settled, so a difference in the next frame could come only from a
    // shift and not from a piece being recycled.
    const auto before = Snapshot();
    driver.StepFrames(1);
    EXPECT_EQ(origin->shiftCount(), 0);
    for (const auto& [what, p] : Snapshot()) EXPECT_TRUE(Vector3::ExactlyEqual(p, before.at(what))) << what;

    PlacePlayer(1000.f);
    // The car advanced by just 0.1 since the road settled. The comparison below relies on no piece
    // being recycled in this same frame.
    const auto atLimit = Snapshot();
    driver.StepFrames(1);
    EXPECT_EQ(origin->shiftCount(), 1);
    for (const auto& [what, p] : Snapshot()) {
        // The player goes from z 1000 to 0 and the camera from 995 to -5, while the sign stays at
        // 800.
        const Vector3 expected = what == "bystander" ? atLimit.at(what) : atLimit.at(what) - Vector3{0, 0, 1000};
        EXPECT_NEAR(p.x, expected.x, 1e-3f) << what;
        EXPECT_NEAR(p.y, expected.y, 1e-3f) << what;
        EXPECT_NEAR(p.z, expected.z, 1e-3f) << what;
    }
    // The order is part of the check, since the entries are read by index.
    ASSERT_EQ(origin->movedObjects.size(), 4u);
    EXPECT_EQ(Live(origin->movedObjects[0]).name(), "Traffic Container");
    EXPECT_EQ(Live(origin->movedObjects[1]).name(), "All Roads");
    EXPECT_EQ(Live(origin->movedObjects[2]).name(), "Car");
    EXPECT_EQ(Live(origin->movedObjects[3]).name(), "Main Camera");
    // The hierarchy is as it was and the helper object is gone.
    EXPECT_EQ(Live(roads->allRoadsRoot).transform()->parent(), nullptr);
    EXPECT_EQ(Live(roads->pooledRoads[0]).transform()->parent(), Live(roads->allRoadsRoot).transform());
    EXPECT_EQ(player->transform()->parent(), nullptr);
    EXPECT_EQ(eng::GameObject::Find("Parent"), nullptr);
}

TEST_F(FloatingOriginTest, APlayerMovingThroughTheLimitKeepsItsSpeedAfterTheShift) {
    BuildRace();
    PlacePlayer(990.f);
    player->rigid()->SetVelocity({0, 0, 25});
    int frames = 0;
    // Covering the 10 units to the limit at 25 units/s takes 0.4 s. The frame cap ends the loop if
    // no shift ever comes.
    while (origin->shiftCount() == 0 && frames < 100) {
        camera->transform()->SetPosition({0, 2, player->transform()->position().z - 5});
        driver.StepFrames(1);
        ++frames;
    }
    ASSERT_EQ(origin->shiftCount(), 1);
    const float zAfterShift = player->transform()->position().z;
    // The car passes 1000 by less than one step of travel, so it lands just beyond 0.
    EXPECT_LT(zAfterShift, 1.f);
    driver.StepFrames(10);
    EXPECT_NEAR(player->rigid()->velocity().z, 25.f, 1e-2f);
    // Had the physics body kept its old position, the car would jump back to about 1000 on the
    // following steps.
    EXPECT_NEAR(player->transform()->position().z, zAfterShift + 25.f * 10 * eng::Time::fixedDeltaTime(), 0.05f)
        << "the body carries on from where the shift put it";
}

// A scene with only a player car whose camera rides on it, and no pools:
// nothing happens until a player vehicle is registered; then the car and its
// camera move back together once, the camera stays on the car, and each
// missing pool is reported once however often the world shifts.
TEST_F(FloatingOriginTest, MissingObjectsAreSkippedAndReportedOnce) {
    eng::LogCapture log;
    Drivo_CarControllerV3* car = MakeCar({0, 0, 1500});
    auto* cam = MakeCamera();
    cam->transform()->SetParent(car->transform(), false);
    cam->transform()->SetLocalPosition({0, 1.2f, 0.5f});
    auto* floating = eng::GameObject::Create("Floating Origin")->AddComponent<Veloq_FixFloatingOrigin>();

    // The car is already past the limit at 1500, so the missing registration is what holds the
    // shift back.
    driver.StepFrames(2);
    EXPECT_EQ(floating->shiftCount(), 0) << "no registered player vehicle";

    Drivo_SceneManager::Instance()->RegisterPlayer(car);
    driver.StepFrames(1);
    EXPECT_EQ(floating->shiftCount(), 1);
    // The shift subtracts a fixed 1000 and does not bring the car to zero: 1500 becomes 500.
    EXPECT_NEAR(car->transform()->position().z, 500.f, 1e-3f);
    EXPECT_EQ(cam->transform()->parent(), car->transform());
    // The camera is both a child of the car and an object to be moved. It must go back once, from
    // 1500.5 to 500.5; moving it with the car and again by itself would give -499.5.
    EXPECT_NEAR(cam->transform()->position().z, 500.5f, 1e-3f);

    // A second shift gives the missing-pool messages a chance to repeat, which the counts below
    // rule out.
    car->transform()->SetPosition({0, 0, 1000});
    driver.StepFrames(1);
    EXPECT_EQ(floating->shiftCount(), 2);
    EXPECT_NEAR(cam->transform()->position().z, 0.5f, 1e-3f);
    EXPECT_EQ(world_test::CountLogParts(log, "no traffic container"), 1u);
    EXPECT_EQ(world_test::CountLogParts(log, "\"All Roads\""), 1u);
    EXPECT_EQ(world_test::CountLogParts(log, "no chase camera"), 0u);
}

}  // namespace

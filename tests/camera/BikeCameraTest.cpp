/*
 * Checks how the chase camera frames the bike, keeps clear of obstacles and follows a crash. The
 * fixture ties a camera to a bike body, and the tests move transforms, step a headless driver and
 * read where the camera ended up; the simpler rules are called directly. Obstacles are box
 * colliders on a named layer, and the name has to be set before the camera's line-of-sight mask is
 * looked up by it.
 */
#include <gtest/gtest.h>

#include "CleanRuntime.h"
#include "camera/BikeCamera.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "vehicle/bike/BikeControl.h"

namespace {

class BikeCameraTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        auto* camObject = eng::GameObject::Create("Main Camera");
        camObject->AddComponent<eng::Camera>();
        cam = camObject->AddComponent<BikeCamera>();
        bikeObject = eng::GameObject::Create("Bike");
        body = bikeObject->AddComponent<eng::Rigidbody>();
        // Nothing lies under the bike, so with gravity it would fall while the frames are stepped
        // and the expected positions would not hold.
        body->SetUseGravity(false);
        cam->target = bikeObject->transform();
        cam->bikeBody = body;
    }

    BikeCamera* cam = nullptr;
    eng::GameObject* bikeObject = nullptr;
    eng::Rigidbody* body = nullptr;
};

TEST_F(BikeCameraTest, FieldOfViewWidensWithSpeed) {
    struct Case {
        float speed, fov;
    } cases[] = {{0, 60}, {50, 65}, {299, 89.9f}, {300, 90}, {500, 90}, {-20, 60}};
    for (const auto& c : cases) EXPECT_NEAR(BikeCamera::FieldOfViewForSpeed(c.speed), c.fov, 1e-4f) << c.speed;
}

TEST_F(BikeCameraTest, ViewsCycleBackToTheChase) {
    auto* v1 = eng::GameObject::Create("View 1");
    auto* v2 = eng::GameObject::Create("View 2");
    // Two extra views make three states, with 0 as the chase, so the third change wraps round.
    cam->cameraSwitchView = {v1->transform(), v2->transform()};
    cam->ChangeCamera();
    EXPECT_EQ(cam->Switch, 1);
    cam->ChangeCamera();
    EXPECT_EQ(cam->Switch, 2);
    cam->ChangeCamera();
    EXPECT_EQ(cam->Switch, 0);
}

TEST_F(BikeCameraTest, ChasesFromBehindAtTheFullDistanceWithNothingInTheWay) {
    bikeObject->transform()->SetPosition({2, 0, 100});
    eng::HeadlessDriver driver;
    driver.StepFrames(120);
    // The distance is measured from a point cam->height above the bike, not from the bike itself.
    eng::Vector3 pivot{2, cam->height, 100};
    EXPECT_NEAR(eng::Vector3::Distance(cam->transform()->position(), pivot), cam->distance, 1e-3f);
    EXPECT_LT(cam->transform()->position().z, 100.f);
    EXPECT_NEAR(cam->transform()->eulerAngles().x, cam->Angle, 1e-3f);
}

TEST_F(BikeCameraTest, PullsInWhenSceneryBlocksTheView) {
    eng::LayerMask::SetLayerName(9, "Scenery");
    auto* wall = eng::GameObject::Create("Wall");
    wall->SetLayer(9);
    auto* box = wall->AddComponent<eng::BoxCollider>();
    box->SetSize({10, 10, 0.2f});
    wall->transform()->SetPosition({0, 1, -3});
    cam->lineOfSightMask = eng::LayerMask::GetMask({"Scenery"});
    eng::HeadlessDriver driver;
    driver.StepFrames(3);
    float d = cam->AdjustLineOfSight({0, 1, 0}, eng::Vector3::back());
    // The wall is 0.2 thick and centred at z = -3, so its near face is 2.9 from the start point.
    EXPECT_NEAR(d, 2.9f - BikeCamera::Radius, 0.05f);  // short of the wall by the camera's clearance
    EXPECT_GT(cam->transform()->position().z, -3.f);
}

TEST_F(BikeCameraTest, RightingTheBikeWaitsTwoSeconds) {
    bikeObject->transform()->SetRotation(eng::Quaternion::Euler(0, 0, 80));
    cam->RestBike();
    EXPECT_FLOAT_EQ(cam->restCooldown, 2.f);
    EXPECT_NEAR(body->rotation().eulerAngles().z, 0.f, 1e-3f);
    bikeObject->transform()->SetRotation(eng::Quaternion::Euler(0, 0, 80));
    eng::HeadlessDriver driver(0.1f);
    // This leaves 1.5 s of the wait, so the next call must not touch the tilt. The 20 frames after
    // it last 2 s, longer than what is left, and the cooldown must stop at 0.
    driver.StepFrames(5);  // 0.5 s: still cooling down
    cam->RestBike();
    EXPECT_NEAR(bikeObject->transform()->eulerAngles().z, 80.f, 1.f);
    driver.StepFrames(20);
    EXPECT_FLOAT_EQ(cam->restCooldown, 0.f);
}

// A box on the traffic layer, the size of a bus, standing at `at`.
eng::GameObject* Bus(const eng::Vector3& at) {
    eng::LayerMask::SetLayerName(8, "TrafficCar");
    auto* bus = eng::GameObject::Create("Bus");
    bus->SetLayer(8);
    bus->AddComponent<eng::BoxCollider>()->SetSize({2.6f, 3.4f, 11.f});
    bus->transform()->SetPosition(at);
    return bus;
}

// True when a tiny sphere at the point touches a solid collider on whatever layer; triggers do not
// count.
bool InsideABody(const eng::Vector3& at) {
    return !eng::Physics::OverlapSphere(at, 0.05f, eng::Physics::kAllLayers, eng::QueryTriggerInteraction::Ignore).empty();
}

TEST_F(BikeCameraTest, KeepsOutOfTrafficBehindTheBikeAndAfterACrash) {
    eng::LayerMask::SetLayerName(8, "TrafficCar");
    cam->lineOfSightMask = eng::LayerMask::GetMask({"TrafficCar"});
    auto* rider = eng::GameObject::Create("Rider");
    auto* bike = bikeObject->AddComponent<BikeControl>();
    // Switched off so that its own update does not run; the test sets its crash flag by hand.
    bike->SetEnabled(false);
    cam->BikerMan = rider->transform();
    eng::HeadlessDriver driver;

    // A bus right behind the bike, across the chase position.
    eng::GameObject* bus = Bus({0.f, 1.7f, -5.5f});
    driver.StepFrames(30);
    const eng::Vector3 chase = cam->transform()->position();
    EXPECT_FALSE(InsideABody(chase)) << chase.x << "," << chase.y << "," << chase.z;
    EXPECT_LT(eng::Vector3::Distance(chase, {0.f, cam->height, 0.f}), 12.f) << "still close enough to see the bike";

    // The crash: the rider lies by the bus, which drives on through the
    // place the camera watches from.
    bike->crash = true;
    rider->transform()->SetPosition({1.5f, 0.2f, 3.f});
    for (int frame = 0; frame < 180; ++frame) {
        // Moves from z = -8 to 9.9 over the 180 frames, past the rider at z = 3, who lies 0.2
        // outside its side at x = 1.3. The camera is checked after each step, as it could be run
        // through midway and be clear again at the end.
        bus->transform()->SetPosition({0.f, 1.7f, -8.f + frame * 0.1f});
        driver.StepFrames(1);
        const eng::Vector3 at = cam->transform()->position();
        ASSERT_FALSE(InsideABody(at)) << "frame " << frame << " at " << at.x << "," << at.y << "," << at.z;
    }
    const float toRider = eng::Vector3::Distance(cam->transform()->position(), rider->transform()->position());
    EXPECT_GE(toRider, BikeCamera::CrashMinDistance - 0.5f);
    EXPECT_LE(toRider, BikeCamera::CrashMaxDistance + 4.f);
    const eng::Vector3 view = cam->transform()->rotation() * eng::Vector3::forward();
    const eng::Vector3 toward = (rider->transform()->position() - cam->transform()->position()).normalized();
    // Both vectors have length 1, so 0.99 allows about 8 degrees off centre.
    EXPECT_GT(eng::Vector3::Dot(view, toward), 0.99f) << "the rider stays in the middle of the view";
}

TEST_F(BikeCameraTest, TheViewSwingsNoFasterThanItsYawLimit) {
    eng::HeadlessDriver driver(0.02f);
    driver.StepFrames(10);
    bikeObject->transform()->SetRotation(eng::Quaternion::Euler(0.f, 60.f, 0.f));  // a long hard steer
    driver.StepFrames(50);  // 1 s
    const float swung = cam->transform()->eulerAngles().y;
    EXPECT_GT(swung, 5.f) << "it does follow";
    // The view starts at yaw 0, so the angle read is the whole swing. In 50 frames of 0.02 s it
    // may reach maxYawSpeed degrees, plus half a degree of slack, though the bike turned 60 at
    // once.
    EXPECT_LE(swung, cam->maxYawSpeed * 1.f + 0.5f);
}

}  // namespace

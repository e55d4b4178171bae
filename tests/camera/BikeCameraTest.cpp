#include <gtest/gtest.h>

#include "CleanRuntime.h"
#include "camera/BikeCamera.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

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
    EXPECT_NEAR(d, 2.9f, 0.05f);
    EXPECT_GT(cam->transform()->position().z, -3.f);
}

TEST_F(BikeCameraTest, RightingTheBikeWaitsTwoSeconds) {
    bikeObject->transform()->SetRotation(eng::Quaternion::Euler(0, 0, 80));
    cam->RestBike();
    EXPECT_FLOAT_EQ(cam->restCooldown, 2.f);
    EXPECT_NEAR(body->rotation().eulerAngles().z, 0.f, 1e-3f);
    bikeObject->transform()->SetRotation(eng::Quaternion::Euler(0, 0, 80));
    eng::HeadlessDriver driver(0.1f);
    driver.StepFrames(5);  // 0.5 s: still cooling down
    cam->RestBike();
    EXPECT_NEAR(bikeObject->transform()->eulerAngles().z, 80.f, 1.f);
    driver.StepFrames(20);
    EXPECT_FLOAT_EQ(cam->restCooldown, 0.f);
}

}  // namespace

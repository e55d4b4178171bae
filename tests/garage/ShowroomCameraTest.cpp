// The showroom camera's orbit: its own turning speed, drags, the pitch
// limits and a missing target.
#include <gtest/gtest.h>

#include "CleanRuntime.h"

#include "camera/Veloq_ShowroomCamera.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/platform/Log.h"
#include "engine/ui/PointerEventData.h"

namespace {

// Checks the orbit by running the camera in fixed 0.02 s frames and reading its angles and
// position. The target stands away from the origin, so a distance measured from the wrong point
// would show. It is assigned before the first frame, because a camera without one disables itself.
class ShowroomCameraTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        target = eng::GameObject::Create("Target");
        target->transform()->SetPosition({1.f, 0.5f, 2.f});
        cam = eng::GameObject::Create("Camera")->AddComponent<Veloq_ShowroomCamera>();
        cam->target = target->transform();
    }
    eng::HeadlessDriver driver{0.02f};
    eng::GameObject* target = nullptr;
    Veloq_ShowroomCamera* cam = nullptr;
};

TEST_F(ShowroomCameraTest, TurnsOnceIn72SecondsAtTheOrbitDistance) {
    driver.StepFrames(1800);  // 36 s
    // 1800 frames of 0.02 s are 36 s, so half a turn means 5 degrees per second.
    EXPECT_NEAR(cam->orbitX, 180.f, 0.1f);
    driver.StepFrames(1800);
    // A full turn reads 360, not 0: the angle is not wrapped here.
    EXPECT_NEAR(cam->orbitX, 360.f, 0.1f);
    const float d = (cam->transform()->position() - target->transform()->position()).magnitude();
    EXPECT_NEAR(d, cam->distance, 0.05f);
}

TEST_F(ShowroomCameraTest, DragsTurnAndThePitchStaysInItsRange) {
    // Stops the camera's own turning, so the drag alone moves orbitX: 100 units at 0.2 degrees
    // each give 20.
    cam->orbitingNow = false;
    eng::PointerEventData drag;
    drag.delta = {100.f, 0.f};
    cam->OnDrag(drag);
    EXPECT_FLOAT_EQ(cam->orbitX, 20.f);
    // Huge drags both ways overshoot either limit, whichever sign raises the pitch.
    for (float dy : {-100000.f, 100000.f}) {
        drag.delta = {0.f, dy};
        cam->OnDrag(drag);
        driver.StepFrames(1);
        EXPECT_GE(cam->orbitY, cam->minY);
        EXPECT_LE(cam->orbitY, cam->maxY);
    }
    // The angle is brought within one turn before it is limited: -370 + 360 = -10, where a plain
    // clamp would give -360.
    EXPECT_FLOAT_EQ(Veloq_ShowroomCamera::ClampAngle(-370.f, -360.f, 360.f), -10.f);
    EXPECT_FLOAT_EQ(Veloq_ShowroomCamera::ClampAngle(400.f, 0.f, 360.f), 40.f);
}

TEST_F(ShowroomCameraTest, WithoutATargetItWarnsOnceAndStops) {
    eng::LogCapture log;
    cam->target = nullptr;
    driver.StepFrames(5);
    // Five frames but one warning, because the camera disables itself after the first.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Camera target not found!"));
    EXPECT_FALSE(cam->enabled());
}

}  // namespace

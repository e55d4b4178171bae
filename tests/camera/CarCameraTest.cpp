// The gameplay camera on a bare rig: a camera object, a player object with
// a rigid body (no gravity) and a hood anchor above its pivot.
#include <gtest/gtest.h>

#include "CleanRuntime.h"

#include <cmath>

#include "camera/Veloq_CarCamera.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "race/Veloq_PlayerHandler.h"
#include "vehicle/Drivo_HoodCamera.h"
#include "vehicle/Drivo_InputManager.h"

namespace {

// The driver below is built with this same step, so Run's seconds turn into whole frames: 0.5 s is
// 30 frames.
constexpr float kDt = 1.f / 60.f;
using Mode = Veloq_CarCamera::CameraMode;

// Every test gets a fresh rig from SetUp, moves time on only through Run, and reads the results as
// world positions.
class CarCameraTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        auto* camObject = eng::GameObject::Create("Main Camera");
        // The camera starts at x 0 and the player at x 1.5, so a camera that only drifts can be
        // told from one that follows.
        camObject->transform()->SetPosition({0.f, 2.f, -5.f});
        camObject->AddComponent<eng::Camera>();
        cam = camObject->AddComponent<Veloq_CarCamera>();
        player = eng::GameObject::Create("Player");
        player->transform()->SetPosition({1.5f, 0.6f, 10.f});
        body = player->AddComponent<eng::Rigidbody>();
        body->SetUseGravity(false);
        auto* eyes = eng::GameObject::Create("HoodCamera");
        eyes->transform()->SetParent(player->transform(), false);
        // The offset is in the player's axes; with the player unrotated at (1.5, 0.6, 10) the
        // anchor starts at (1.5, 1.9, 10.2).
        eyes->transform()->SetLocalPosition({0.f, 1.3f, 0.2f});
        anchor = eyes->AddComponent<Drivo_HoodCamera>();
        cam->playerCar = player->transform();
        cam->playerBody = body;
        cam->hoodAnchor = anchor;
    }
    // Rounds rather than truncates, since a float quotient just under a whole number would lose a
    // frame; 0.05 s gives 3.
    void Run(float seconds) { driver.StepFrames(static_cast<int>(std::lround(seconds / kDt))); }
    eng::Vector3 CamPos() const { return cam->transform()->position(); }
    eng::Vector3 PlayerPos() const { return player->transform()->position(); }

    eng::HeadlessDriver driver{kDt};
    Veloq_CarCamera* cam = nullptr;
    eng::GameObject* player = nullptr;
    eng::Rigidbody* body = nullptr;
    Drivo_HoodCamera* anchor = nullptr;
};

TEST_F(CarCameraTest, DriftsForTheIntroThenFollowsInTheThirdPersonView) {
    body->SetVelocity({0.f, 0.f, 20.f});
    Run(0.5f);
    // Sampled midway, so the drift is measured over 30 frames: 3 x 0.5 = 1.5, where keeping up
    // with the player would give 10.
    const eng::Vector3 early = CamPos();
    Run(0.5f);
    // One second in: only the forward drift, 3 units a second.
    EXPECT_NEAR(CamPos().z - early.z, 1.5f, 0.06f);
    EXPECT_NEAR(CamPos().x, 0.f, 1e-4f);
    Run(0.6f);
    EXPECT_EQ(cam->cameraMode, Mode::TPS);
    Run(0.1f);
    const eng::Vector3 p = PlayerPos();
    EXPECT_NEAR(CamPos().x, p.x, 1e-3f);
    EXPECT_NEAR(CamPos().y - p.y, 1.633f, 1e-3f);
    // At 20 units a second the player covers about 0.33 a frame, so this tolerance fails a camera
    // placed from the previous frame's pose.
    EXPECT_NEAR(p.z - CamPos().z, 6.857f, 1e-3f);
    EXPECT_FLOAT_EQ(cam->targetFOV, 55.f);
    // The listener: the player's x at the camera's height and depth.
    eng::GameObject* ear = cam->listener.get();
    ASSERT_NE(ear, nullptr);
    EXPECT_EQ(ear->name(), "Audio Listener");
    EXPECT_NE(ear->GetComponent<eng::AudioListener>(), nullptr);
    EXPECT_EQ(cam->GetComponent<eng::AudioListener>(), nullptr);
    const eng::Vector3 e = ear->transform()->position();
    EXPECT_NEAR(e.x, p.x, 1e-3f);
    EXPECT_NEAR(e.y, CamPos().y, 1e-3f);
    EXPECT_NEAR(e.z, CamPos().z, 1e-3f);
}

TEST_F(CarCameraTest, TheToggleGoesThirdToFirstPersonAndBack) {
    Run(2.f);
    ASSERT_EQ(cam->cameraMode, Mode::TPS);
    // The first switch goes through the input event and the way back through a direct call, so
    // both routes are covered.
    Drivo_InputManager::OnChangeCamera.Raise();
    Run(0.1f);
    EXPECT_EQ(cam->cameraMode, Mode::FPS);
    // The extra frames let the new view place the camera before its position is compared with the
    // anchor.
    Run(0.1f);
    EXPECT_LT((CamPos() - anchor->transform()->position()).magnitude(), 1e-3f);
    EXPECT_FLOAT_EQ(cam->targetFOV, 65.f);
    cam->ChangeCamera();
    Run(0.1f);
    EXPECT_EQ(cam->cameraMode, Mode::TPS);
    EXPECT_EQ(cam->viewToggle, 0);
}

TEST_F(CarCameraTest, WithoutAHoodAnchorTheFirstPersonViewFallsBack) {
    // Only the camera's reference is dropped; the anchor object stays on the player.
    cam->hoodAnchor.reset();
    Run(2.f);
    cam->ChangeCamera();
    Run(0.2f);
    EXPECT_EQ(cam->cameraMode, Mode::TPS);
    EXPECT_EQ(cam->viewToggle, 0);
}

TEST_F(CarCameraTest, FrozenAfterADeathAndBackInTheChaseAfterARevive) {
    body->SetVelocity({0.f, 0.f, 20.f});
    Run(2.f);
    Veloq_PlayerHandler::OnPlayerDied.Raise(nullptr, {});
    const eng::Vector3 frozen = CamPos();
    Run(1.f);
    EXPECT_TRUE(cam->gameover);
    EXPECT_LT((CamPos() - frozen).magnitude(), 1e-4f);
    // The player was about 6.9 ahead and rides on for 1 s at 20, ending near 26.9; a camera still
    // following would keep the gap at 6.9.
    EXPECT_GT(PlayerPos().z - frozen.z, 20.f);
    Veloq_PlayerHandler::OnRevive.Raise();
    Run(0.05f);
    EXPECT_FALSE(cam->gameover);
    // Three frames must close a gap of some 20 units, so the camera has to jump back rather than
    // glide.
    EXPECT_NEAR(PlayerPos().z - CamPos().z, 6.857f, 0.5f);
    Veloq_PlayerHandler::OnFail.Raise(false, 0, 0);
    // No frame runs after the event, so the flag must be set while it is being raised.
    EXPECT_TRUE(cam->gameover);
}

TEST_F(CarCameraTest, TheFirstPersonViewTiltsWithSidewaysMotion) {
    Run(2.f);
    cam->ChangeCamera();
    body->SetVelocity({4.f, 0.f, 20.f});
    Run(0.5f);
    // The shipped properties have the tilt on: yaw into the motion, roll
    // against it by as much. The velocity is read in the camera's own axes,
    // so the yaw settles below 0.5 x 4 degrees.
    const eng::Vector3 e = cam->transform()->localEulerAngles();
    EXPECT_GT(e.y, 1.f);
    EXPECT_LT(e.y, 2.f);
    // Euler angles are read here as 0 to 360, so a roll of -1.5 appears as 358.5.
    EXPECT_NEAR(e.z, 360.f - e.y, 1e-3f);
    body->SetVelocity({0.f, 0.f, 20.f});
    Run(3.f);
    // DeltaAngle takes the short way round: a leftover yaw of 359.99 counts as 0.01, not as nearly
    // a full turn.
    EXPECT_LT(std::fabs(eng::Mathf::DeltaAngle(cam->transform()->localEulerAngles().y, 0.f)), 0.05f);
}

TEST_F(CarCameraTest, SmoothApproachKeepsTheCameraOnUnusableInput) {
    const eng::Vector3 here = CamPos();
    const eng::Vector3 a{1.f, 2.f, 3.f}, b{1.f, 2.f, 4.f}, c{1.f, 2.f, 5.f};
    Run(0.1f);
    const eng::Vector3 now = CamPos();
    // The camera must have left its start, or the checks below could not tell its current position
    // from its first one.
    EXPECT_NE(here.z, now.z);
    struct Case {
        eng::Vector3 past, pastTarget, target;
        float speed;
    };
    for (const Case& k : {Case{a, b, c, 0.f}, Case{a, b, c, NAN}, Case{a, b, c, INFINITY},
                          Case{eng::Vector3::zero(), b, c, 5.f}, Case{a, b, eng::Vector3::zero(), 5.f}}) {
        const eng::Vector3 r = cam->SmoothApproach(k.past, k.pastTarget, k.target, k.speed);
        // A NaN in the result fails too, because comparing NaN with less-than is false.
        EXPECT_LT((r - now).magnitude(), 1e-5f);
    }
    // Past and target differ only in z, from 3 to 5, so a usable step must land strictly between
    // them.
    const eng::Vector3 moved = cam->SmoothApproach(a, b, c, 5.f);
    EXPECT_GT(moved.z, 3.f);
    EXPECT_LT(moved.z, 5.f);
}

}  // namespace

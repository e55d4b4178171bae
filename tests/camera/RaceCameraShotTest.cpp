// The gameplay camera in a real race, drawn offscreen (SDL's offscreen
// driver, the GL renderer and the UI drawer): the third-person view, then
// the first-person view after the change-camera input. Each frame is
// written to a PNG (kept under VELOQ_CAMERA_SHOTS when that is set, for
// looking at). Skips when no GL context can be made.
#include <gtest/gtest.h>

#include "CleanRuntime.h"
#include "OffscreenShots.h"

#include "camera/Veloq_CarCamera.h"
#include "content/race/RaceScenes.h"
#include "engine/core/Core.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "profile/PrefKeys.h"
#include "vehicle/Drivo_InputManager.h"

namespace {

class RaceCameraShotTest : public RuntimeTest {};

TEST_F(RaceCameraShotTest, ThirdAndFirstPersonViewsAreDrawn) {
    OffscreenShots shots("VELOQ_CAMERA_SHOTS");
    std::string why;
    if (!shots.Open(why)) GTEST_SKIP() << why;

    eng::Prefs::SetInt(PrefKeys::RaceCamera, PrefKeys::RaceCameraGameplay);
    race_content::RegisterRaceScenes();
    eng::SceneManager::LoadScene(2);
    auto* camera = eng::FindObjectOfType<Veloq_CarCamera>();
    ASSERT_NE(camera, nullptr);
    shots.Step(240);
    EXPECT_EQ(camera->cameraMode, Veloq_CarCamera::CameraMode::TPS);
    shots.Shoot("race_third_person.png");
    Drivo_InputManager::OnChangeCamera.Raise();
    shots.Step(60);
    EXPECT_EQ(camera->cameraMode, Veloq_CarCamera::CameraMode::FPS);
    shots.Shoot("race_first_person.png");
}

}  // namespace

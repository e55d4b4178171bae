// The gameplay camera in a real race, drawn offscreen (SDL's offscreen
// driver, the GL renderer and the UI drawer): the third-person view, then
// the first-person view after the change-camera input. Each frame is
// written to a PNG (kept under VELOQ_CAMERA_SHOTS when that is set, for
// looking at). Skips when no GL context can be made.
#include <gtest/gtest.h>

#include "CleanRuntime.h"

#include <cstdlib>
#include <filesystem>

#include "camera/Veloq_CarCamera.h"
#include "content/race/RaceScenes.h"
#include "engine/core/Core.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui_draw/UiDrawer.h"
#include "engine/window/WindowedDriver.h"
#include "profile/PrefKeys.h"
#include "vehicle/Drivo_InputManager.h"

namespace {

class RaceCameraShotTest : public RuntimeTest {};

TEST_F(RaceCameraShotTest, ThirdAndFirstPersonViewsAreDrawn) {
    eng::WindowedDriverOptions options;
    options.window.width = 1280;
    options.window.height = 720;
    options.window.offscreen = true;
    options.fixedFrameSeconds = 1.f / 60.f;
    options.handleSignals = false;
    eng::WindowedDriver window(options);
    std::string why;
    if (!window.Open(&why)) GTEST_SKIP() << why;
    eng::UiDrawer ui;
    ui.Install();
    const char* keep = std::getenv("VELOQ_CAMERA_SHOTS");
    const std::filesystem::path folder = keep ? keep : ::testing::TempDir();
    std::filesystem::create_directories(folder);

    eng::Prefs::SetInt(PrefKeys::RaceCamera, PrefKeys::RaceCameraGameplay);
    race_content::RegisterRaceScenes();
    eng::SceneManager::LoadScene(2);
    auto* camera = eng::FindObjectOfType<Veloq_CarCamera>();
    ASSERT_NE(camera, nullptr);
    auto shoot = [&](const char* name) {
        const std::string path = (folder / name).string();
        window.RequestScreenshot(path);
        window.Step(1.f / 60.f);
        EXPECT_EQ(window.lastScreenshot(), path);
        EXPECT_TRUE(std::filesystem::exists(path));
    };
    for (int i = 0; i < 240; ++i) window.Step(1.f / 60.f);
    EXPECT_EQ(camera->cameraMode, Veloq_CarCamera::CameraMode::TPS);
    shoot("race_third_person.png");
    Drivo_InputManager::OnChangeCamera.Raise();
    for (int i = 0; i < 60; ++i) window.Step(1.f / 60.f);
    EXPECT_EQ(camera->cameraMode, Veloq_CarCamera::CameraMode::FPS);
    shoot("race_first_person.png");
}

}  // namespace

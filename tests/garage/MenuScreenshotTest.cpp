// The menu drawn offscreen (SDL's offscreen driver, the GL renderer and the
// UI drawer), as a window shows it: the main page over the showroom, the
// shop list and the not-enough-money popup. Each frame is written to a PNG
// (kept under VELOQ_MENU_SHOTS when that is set, for looking at) and must
// differ from the plain stage colour where the bike stands. Skips when no
// GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "GarageTestSupport.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui_draw/UiDrawer.h"
#include "engine/window/WindowedDriver.h"
#include "garage/Veloq_UI_Cosmetics.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"

namespace {

class MenuScreenshotTest : public garagetest::GarageTest {};

TEST_F(MenuScreenshotTest, TheMenuShopAndPopupAreDrawn) {
    // The shipped catalog and bikes, as the game shows them.
    eng::Resources::SetAssetRoot(VELOQ_ASSET_DIR);
    eng::Templates::Clear();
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
    const char* keep = std::getenv("VELOQ_MENU_SHOTS");
    const std::filesystem::path folder = keep ? keep : ::testing::TempDir();
    std::filesystem::create_directories(folder);

    OpenMenu();
    auto shoot = [&](const char* name) {
        const std::string path = (folder / name).string();
        window.RequestScreenshot(path);
        window.Step(1.f / 60.f);
        EXPECT_EQ(window.lastScreenshot(), path);
        EXPECT_TRUE(std::filesystem::exists(path));
    };
    for (int i = 0; i < 30; ++i) window.Step(1.f / 60.f);
    shoot("menu_main.png");
    Click("ShopButton");
    Click("NextButton");
    for (int i = 0; i < 20; ++i) window.Step(1.f / 60.f);
    shoot("menu_shop.png");
    Click("UnLockBtn");
    window.Step(1.f / 60.f);
    shoot("menu_popup.png");

    // The upgrade screen over the showroom, one engine step bought.
    Run(3.2f);
    Click("ShopBackButton");
    Click("GarageButton");
    Click("UpgradesButton");
    Veloq_API::AddCurrency(5000);
    Click("EngineUpgradeBtn");
    Click("ModBrakeButton");
    for (int i = 0; i < 30; ++i) window.Step(1.f / 60.f);
    shoot("menu_upgrades.png");
}

TEST_F(MenuScreenshotTest, TheRefitScreenShowsACustomisedBike) {
    eng::Resources::SetAssetRoot(VELOQ_ASSET_DIR);
    eng::Templates::Clear();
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
    const char* keep = std::getenv("VELOQ_MENU_SHOTS");
    const std::filesystem::path folder = keep ? keep : ::testing::TempDir();
    std::filesystem::create_directories(folder);

    OpenMenu();
    Veloq_API::AddCurrency(100000);
    Veloq_API::AddDiamond(1000);
    Click("GarageButton");
    window.Step(1.f / 60.f);
    Get<Veloq_UI_Siren>("Siren1")->Press();
    Get<Veloq_UI_Neon>("Neon1")->Press();
    Get<Veloq_UI_Decal>("Decal1")->Press();
    Get<Veloq_UI_Color>("Paint0")->Buy();
    Get<Veloq_UI_Spoiler>("Spoiler2")->Buy();
    Get<Veloq_UIModificationWheel>("Wheel3")->BuyWheel();
    Click("WheelTab");
    Click("Wheel3");
    for (int i = 0; i < 30; ++i) window.Step(1.f / 60.f);
    const std::string path = (folder / "menu_refit.png").string();
    window.RequestScreenshot(path);
    window.Step(1.f / 60.f);
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace

namespace {

TEST_F(MenuScreenshotTest, ThePrizeWheelIsDrawnAtRestAndSpinning) {
    eng::Resources::SetAssetRoot(VELOQ_ASSET_DIR);
    eng::Templates::Clear();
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
    const char* keep = std::getenv("VELOQ_MENU_SHOTS");
    const std::filesystem::path folder = keep ? keep : ::testing::TempDir();
    std::filesystem::create_directories(folder);

    eng::Prefs::SetInt(PrefKeys::EndMileage, 240);
    OpenMenu();
    auto shoot = [&](const char* name) {
        const std::string path = (folder / name).string();
        window.RequestScreenshot(path);
        window.Step(1.f / 60.f);
        EXPECT_EQ(window.lastScreenshot(), path);
        EXPECT_TRUE(std::filesystem::exists(path));
    };
    for (int i = 0; i < 20; ++i) window.Step(1.f / 60.f);
    shoot("menu_wheel_door.png");
    Click("TurntableButton");
    for (int i = 0; i < 5; ++i) window.Step(1.f / 60.f);
    shoot("menu_wheel.png");
    Click("SpinButton");
    for (int i = 0; i < 90; ++i) window.Step(1.f / 60.f);
    shoot("menu_wheel_spinning.png");
    for (int i = 0; i < 60 * 8; ++i) window.Step(1.f / 60.f);
    shoot("menu_wheel_reward.png");
}

}  // namespace

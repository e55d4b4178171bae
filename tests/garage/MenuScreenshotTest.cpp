// The menu drawn offscreen (SDL's offscreen driver, the GL renderer and the
// UI drawer), as a window shows it: the main page over the showroom, the
// shop list and the not-enough-money popup. Each frame is written to a PNG
// (kept under VELOQ_MENU_SHOTS when that is set, for looking at) and must
// differ from the plain stage colour where the bike stands. Skips when no
// GL context can be made.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GarageTestSupport.h"
#include "OffscreenShots.h"
#include "engine/render/QualitySettings.h"
#include "garage/Veloq_UI_Cosmetics.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"

namespace {

// The shipped catalog and bikes, as the game shows them, drawn into an
// offscreen window that closes before the garage fixture tears down.
class MenuScreenshotTest : public garagetest::GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        eng::Resources::SetAssetRoot(VELOQ_ASSET_DIR);
        eng::Templates::Clear();
        shots.emplace("VELOQ_MENU_SHOTS");
        std::string why;
        if (!shots->Open(why)) GTEST_SKIP() << why;
    }
    void TearDown() override {
        shots.reset();
        GarageTest::TearDown();
    }

    std::optional<OffscreenShots> shots;
};

TEST_F(MenuScreenshotTest, TheMenuShopAndPopupAreDrawn) {
    OpenMenu();
    shots->Step(30);
    shots->Shoot("menu_main.png");
    Click("ShopButton");
    Click("NextButton");
    shots->Step(20);
    shots->Shoot("menu_shop.png");
    Click("UnLockBtn");
    shots->Step();
    shots->Shoot("menu_popup.png");

    // The upgrade screen over the showroom, one engine step bought.
    Run(3.2f);
    Click("ShopBackButton");
    Click("GarageButton");
    Click("UpgradesButton");
    Veloq_API::AddCurrency(5000);
    Click("EngineUpgradeBtn");
    Click("ModBrakeButton");
    shots->Step(30);
    shots->Shoot("menu_upgrades.png");
}

TEST_F(MenuScreenshotTest, TheRefitScreenShowsACustomisedBike) {
    OpenMenu();
    Veloq_API::AddCurrency(100000);
    Veloq_API::AddDiamond(1000);
    Click("GarageButton");
    shots->Step();
    Get<Veloq_UI_Siren>("Siren1")->Press();
    Get<Veloq_UI_Neon>("Neon1")->Press();
    Get<Veloq_UI_Decal>("Decal1")->Press();
    Get<Veloq_UI_Color>("Paint0")->Buy();
    Get<Veloq_UI_Spoiler>("Spoiler2")->Buy();
    Get<Veloq_UIModificationWheel>("Wheel3")->BuyWheel();
    Click("WheelTab");
    Click("Wheel3");
    shots->Step(30);
    shots->Shoot("menu_refit.png");
}

}  // namespace

namespace {

TEST_F(MenuScreenshotTest, ThePrizeWheelIsDrawnAtRestAndSpinning) {
    eng::Prefs::SetInt(PrefKeys::EndMileage, 240);
    OpenMenu();
    shots->Step(20);
    shots->Shoot("menu_wheel_door.png");
    Click("TurntableButton");
    shots->Step(5);
    shots->Shoot("menu_wheel.png");
    Click("SpinButton");
    shots->Step(90);
    shots->Shoot("menu_wheel_spinning.png");
    shots->Step(60 * 8);
    shots->Shoot("menu_wheel_reward.png");
}

}  // namespace

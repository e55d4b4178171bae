// Garage tests: an in-memory profile, a catalog of the test's own in a
// throw-away asset folder (the shipped ad settings copied beside it), light
// bike templates (a kinematic body with a car controller), the simulated ad
// network filling every request, and the menu scene built as scene 1 builds
// it.
#pragma once

#include <gtest/gtest.h>

#include "CleanRuntime.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "content/menu/MenuScene.h"
#include "engine/ads/AdServices.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ads/SimulatedNetworkSettings.h"
#include "engine/assets/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Templates.h"
#include "engine/input/InputModule.h"
#include "engine/input/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "profile/Veloq_PlayerCars.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "profile/Veloq_Wheels.h"
#include "race/hud/UiKit.h"
#include "rewards/AdsUtil.h"
#include "vehicle/Drivo_CarControllerV3.h"

namespace garagetest {

// Index: what the entry is for.
//   0 A  free starter            1 B  1500 coins          2 C  unlocked by play, level 5
//   3 D  three rewarded ads      4 E  100 coins, level 7  5 F  5 diamonds
//   6    no such template        7 G  negative price      8 H  pay type 9
inline constexpr const char* kCatalog = R"({"type": "Veloq_PlayerCars", "cars": [
  {"vehicleName": "ALPHA", "playerCar": "Bike_A", "unlocked": true, "price": 0, "payType": 0},
  {"vehicleName": "BRAVO", "playerCar": "Bike_B", "price": 1500, "payType": 0},
  {"vehicleName": "CHARLIE", "playerCar": "Bike_C", "price": 12000, "payType": 3, "LockLevel": 5},
  {"vehicleName": "DELTA", "playerCar": "Bike_D", "price": 3, "payType": 2},
  {"vehicleName": "ECHO", "playerCar": "Bike_E", "price": 100, "payType": 0, "LockLevel": 7},
  {"vehicleName": "FOXTROT", "playerCar": "Bike_F", "price": 5, "payType": 1},
  {"vehicleName": "GHOST", "playerCar": "Bike_Missing", "price": 10, "payType": 0},
  {"vehicleName": "GOLF", "playerCar": "Bike_G", "price": -5, "payType": 0},
  {"vehicleName": "HOTEL", "playerCar": "Bike_H", "price": 10, "payType": 9}
]})";

// A garage on its own catalog (kCatalog) in a temporary asset folder, with
// light bike templates and a simulated ad network that fills every request.
// Pointing the asset root at the folder makes the data assets load from it.
class GarageTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        eng::Screen::SetSize(1920, 1080);
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("veloq_garage_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(root_);
        std::filesystem::copy(std::filesystem::path(VELOQ_ASSET_DIR) / "ads", root_ / "ads",
                              std::filesystem::copy_options::recursive);
        std::ofstream(root_ / "Veloq_PlayerCars.json") << kCatalog;
        eng::Resources::SetAssetRoot(root_.string());
        for (const char* name : {"Bike_A", "Bike_B", "Bike_C", "Bike_D", "Bike_E", "Bike_F", "Bike_G", "Bike_H"}) {
            eng::Templates::Register(name, [name] {
                auto* bike = eng::GameObject::Create(name);
                bike->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
                bike->AddComponent<Drivo_CarControllerV3>();
                return bike;
            });
        }
        eng::SimulatedNetworkSettings ads;
        ads.fillRate = 1.f;
        ads.loadLatencySeconds = 0.2f;
        ads.initLatencySeconds = 0.1f;
        ads.rewardedLengthSeconds = 1.f;
        ads.interstitialLengthSeconds = 1.f;
        eng::AdServices::InstallMediation(std::make_unique<eng::SimulatedAdNetwork>(ads, 5));
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // A menu scene, as a fresh start of scene 1 makes it.
    void OpenMenu() {
        eng::SceneManager::RegisterScene(1, "Main Menu", [this] { menu = menu_content::BuildMenuScene(); });
        eng::SceneManager::LoadScene(1);
        ASSERT_NE(menu, nullptr);
        canvas = eng::GameObject::Find("MenuCanvas");
        ASSERT_NE(canvas, nullptr);
        Step();
    }

    eng::GameObject* Find(std::string_view name) const { return UiKit::FindDeep(canvas, name); }
    template <typename T>
    T* Get(std::string_view name) const {
        eng::GameObject* go = Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    bool Shown(std::string_view name) const {
        eng::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }
    bool Usable(std::string_view name) const {
        const eng::Button* b = Get<eng::Button>(name);
        return b && b->IsInteractable();
    }
    std::string TextOf(std::string_view name) const {
        const eng::Text* t = Get<eng::Text>(name);
        return t ? t->text() : "<no label>";
    }
    void Click(std::string_view name) {
        eng::Button* b = Get<eng::Button>(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->IsInteractable()) << name;
        b->onClick.Invoke();
    }
    void Step(int frames = 1) { driver.StepFrames(frames); }
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        for (float t = 0.f; t < maxSeconds; t += 0.1f) {
            if (done()) return true;
            Run(0.1f);
        }
        return done();
    }

    eng::HeadlessDriver driver{1.0f / 60.0f};
    Veloq_MainMenuHandler* menu = nullptr;
    eng::GameObject* canvas = nullptr;
    std::filesystem::path root_;
};

}  // namespace garagetest

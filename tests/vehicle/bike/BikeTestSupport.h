// Shared set-up of the bike tests: an empty world with the null backends, an
// in-memory preference store, the shipped assets, the bike templates, and
// two scenes on the flat test track: a race (build index 2, with a race
// controller) and the showroom (build index 1, none). Frames last one
// physics step (0.02 s), so every frame runs exactly one FixedUpdate.
#pragma once

#include <gtest/gtest.h>

#include "content/vehicles/BikeTemplates.h"
#include "content/vehicles/BikeTuning.h"
#include "content/vehicles/FlatTestTrack.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/prefs/Prefs.h"
#include "profile/Veloq_PlayerCars.h"
#include "race/Veloq_GamePlayHandler.h"
#include "vehicle/Drivo_MobileButtons.h"
#include "vehicle/Drivo_Settings.h"
#include "vehicle/bike/BikeAnimation.h"
#include "vehicle/bike/BikeControl.h"

namespace bike_test {

inline constexpr int kShowroomScene = 1;
inline constexpr int kRaceScene = 2;
inline constexpr float kStep = 0.02f;

class BikeTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Runtime::Get().Reset();
        eng::AudioSystem::Get().ResetState();
        eng::InputModule::Get().ResetState();
        eng::InputModule::Get().EnsureRegistered();
        eng::Physics::ResetToDefaults();
        eng::Prefs::UseMemory();
        eng::Resources::SetAssetRoot(VELOQ_ASSET_DIR);
        Drivo_Settings::ResetForTests();
        Veloq_PlayerCars::ResetForTests();
        BikeTuning::ResetCache();
        Drivo_MobileButtons::mobileInputs = {};
        eng::Time::SetFixedDeltaTime(kStep);
        BikeTemplates::Register();
        RegisterScene(kRaceScene, "BikeRace", true);
        RegisterScene(kShowroomScene, "BikeShowroom", false);
    }
    void TearDown() override {
        Drivo_MobileButtons::mobileInputs = {};
        eng::Runtime::Get().Reset();
        eng::AudioSystem::Get().ResetState();
        eng::InputModule::Get().ResetState();
        eng::Physics::ResetToDefaults();
        Drivo_Settings::ResetForTests();
        BikeTuning::ResetCache();
        eng::Resources::SetAssetRoot("");
    }

    // A scene with the flat track and the stock bike resting at z = 0, and
    // with a race controller when `race`.
    static void RegisterScene(int index, const char* name, bool race) {
        eng::SceneManager::RegisterScene(index, name, [race] {
            BuildFlatTestTrack();
            if (race) eng::GameObject::Create("GamePlayHandler")->AddComponent<Veloq_GamePlayHandler>();
            eng::Instantiate(eng::TemplateRef{std::string(BikeTemplates::StockBike)},
                             eng::Vector3(0.0f, FlatTestTrack::RestHeight, 0.0f), eng::Quaternion::identity());
        });
    }

    // Loads the scene and returns its bike (nullptr fails the test).
    BikeControl* Load(int sceneIndex) {
        eng::SceneManager::LoadScene(sceneIndex);
        BikeControl* bike = eng::FindObjectOfType<BikeControl>();
        EXPECT_NE(bike, nullptr);
        return bike;
    }

    // The race scene with the start already given.
    BikeControl* StartRace() {
        BikeControl* bike = Load(kRaceScene);
        if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) race->gameStarted = true;
        return bike;
    }

    void Frames(int count) { driver.StepFrames(count); }
    void Seconds(float seconds) { driver.StepFrames(static_cast<int>(seconds / kStep + 0.5f)); }

    eng::HeadlessDriver driver{kStep};
};

}  // namespace bike_test

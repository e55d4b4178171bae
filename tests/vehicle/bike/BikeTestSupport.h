// Shared set-up of the bike tests: an empty world with the null backends, an
// in-memory preference store, the shipped assets, the bike templates, and
// two scenes on the flat test track: a race (build index 2), whose race
// controller spawns the catalog's first bike at rest at the start of the
// road, and the showroom (build index 1), with the same bike and no race.
// The race's player handler is not part of these templates (the race
// content fits it); should a bike carry one, the tests switch it off, so
// that the bike alone is tested. Frames last one physics step (0.02 s), so
// every frame runs exactly one FixedUpdate.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "CleanRuntime.h"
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
#include "race/Veloq_PlayerHandler.h"
#include "vehicle/Drivo_MobileButtons.h"
#include "vehicle/Drivo_Settings.h"
#include "vehicle/bike/BikeAnimation.h"
#include "vehicle/bike/BikeControl.h"

namespace bike_test {

// The target of a reference the test relies on; an empty one throws, which
// fails the test with the message instead of crashing it.
template <typename T>
T& Must(T* p, const char* what = "a required object") {
    if (!p) throw std::runtime_error(std::string("missing ") + what);
    return *p;
}
template <typename T>
T& Must(const eng::Ref<T>& r, const char* what = "a required object") {
    return Must(r.get(), what);
}
// The wheel collider of slot 0 (front) or 1 (rear).
inline eng::WheelCollider& WheelOf(const BikeControl& bike, int slot) {
    return Must(bike.wheels()[static_cast<size_t>(slot)].collider, "wheel collider");
}

inline constexpr int kShowroomScene = 1;
inline constexpr int kRaceScene = 2;
inline constexpr float kStep = 0.02f;

class BikeTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        eng::Time::SetFixedDeltaTime(kStep);
        BikeTemplates::Register();
        RegisterScene(kRaceScene, "BikeRace", true);
        RegisterScene(kShowroomScene, "BikeShowroom", false);
    }

    // The flat track with the stock bike resting at z = 0: spawned by a race
    // controller (without a launch speed) when `race`, placed in the scene
    // otherwise.
    static void RegisterScene(int index, const char* name, bool race) {
        eng::SceneManager::RegisterScene(index, name, [race] {
            BuildFlatTestTrack();
            if (race) {
                auto* controller = eng::GameObject::Create("GamePlayHandler")->AddComponent<Veloq_GamePlayHandler>();
                controller->spawnSpeed = 0.0f;
            } else {
                eng::Instantiate(eng::TemplateRef{std::string(BikeTemplates::StockBike)},
                                 eng::Vector3(0.0f, FlatTestTrack::RestHeight, 0.0f), eng::Quaternion::identity());
            }
        });
    }

    // Loads the scene, lets the race controller spawn the bike, and returns
    // the bike with its player handler switched off (nullptr fails the test).
    BikeControl* Load(int sceneIndex) {
        eng::SceneManager::LoadScene(sceneIndex);
        Frames(1);
        BikeControl* bike = eng::FindObjectOfType<BikeControl>();
        EXPECT_NE(bike, nullptr);
        if (!bike) return nullptr;
        if (auto* handler = bike->GetComponent<Veloq_PlayerHandler>()) handler->SetEnabled(false);
        return bike;
    }

    // The race scene with the start already given.
    BikeControl* StartRace() {
        BikeControl* bike = Load(kRaceScene);
        if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) race->gameStarted = true;
        return bike;
    }

    void Frames(int count) { driver.StepFrames(count); }
    // Full throttle until the speed figure reaches `figure`; false when it
    // does not within maxSeconds.
    bool AccelerateTo(BikeControl& bike, float figure, float maxSeconds) {
        Drivo_MobileButtons::mobileInputs.throttleInput = 1.0f;
        for (int i = 0; i < static_cast<int>(maxSeconds / kStep); ++i) {
            Frames(1);
            if (bike.speed >= figure) return true;
        }
        return false;
    }
    // After full throttle the heavy rear wheel spins well above road speed and
    // keeps pushing for a while; coasting proper starts once both wheels turn
    // alike (the drive is cut long before, when the wheel-rpm cap falls).
    bool SettleToCoasting(const BikeControl& bike) {
        for (int i = 0; i < static_cast<int>(15.0f / kStep); ++i) {
            const float front = WheelOf(bike, 0).rpm();
            if (std::abs(WheelOf(bike, 1).rpm() - front) < 0.01f * front) return true;
            Frames(1);
        }
        return false;
    }
    void Seconds(float seconds) { driver.StepFrames(static_cast<int>(seconds / kStep + 0.5f)); }

    eng::HeadlessDriver driver{kStep};
};

}  // namespace bike_test

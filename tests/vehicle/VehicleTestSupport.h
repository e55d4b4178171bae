// Shared set-up of the vehicle package tests: an empty world with the null
// backends, an in-memory preference store, the shipped settings asset, the
// crash clips and a sparkle template in place, and a small car template.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CleanRuntime.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_MobileButtons.h"
#include "vehicle/Drivo_Settings.h"

namespace vehicle_test {

inline constexpr const char* kCarTemplate = "TestCar";
inline constexpr const char* kSparkleTemplate = "Drivo_ContactSparkle";

class VehicleTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        for (const char* clip : {"Drivo_Crash_1", "Drivo_Crash_2", "Drivo_Crash_3"})
            eng::AudioClips::Register(std::make_shared<eng::AudioClip>(clip, 0.5f));
        eng::Templates::Register(kSparkleTemplate, [] {
            auto* go = eng::GameObject::Create(kSparkleTemplate);
            go->AddComponent<eng::ParticleSystem>();
            return go;
        });
        RegisterCar(kCarTemplate, {});
    }

    Drivo_Settings& settings() { return *Drivo_Settings::Instance(); }

    // A car: a rigid body and a car controller, with the fields set by
    // `author` before the controller wakes (as a template authors them).
    static void RegisterCar(const std::string& name, std::function<void(Drivo_CarControllerV3&)> author) {
        eng::Templates::Register(name, [name, author] {
            auto* go = eng::GameObject::Create(name);
            go->AddComponent<eng::Rigidbody>();
            auto* car = go->AddComponent<Drivo_CarControllerV3>();
            if (author) author(*car);
            return go;
        });
    }
    static Drivo_CarControllerV3* MakeCar(const std::string& name = kCarTemplate) {
        eng::GameObject* go = eng::Instantiate(eng::TemplateRef{name});
        return go ? go->GetComponent<Drivo_CarControllerV3>() : nullptr;
    }

    eng::HeadlessDriver driver{0.02f};
};

}  // namespace vehicle_test

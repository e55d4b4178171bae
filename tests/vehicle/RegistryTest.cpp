/*
 * Covers how vehicles enter and leave the scene registry, how Drivo spawns and configures them,
 * and how stored customization is applied to a car. The registry tests count change events and
 * compare them with the player and vehicle list, which are updated at different moments: the
 * player at once, the event and the list as frames run. Several checks therefore sit deliberately
 * before or after a StepFrames call. The customization tests build a small lit car from a template
 * and read the results from its lights and wheel models.
 */
#include <gtest/gtest.h>

#include "VehicleTestSupport.h"
#include "engine/core/Application.h"
#include "engine/platform/Log.h"
#include "engine/prefs/TypedPrefs.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/WheelCollider.h"
#include "vehicle/Drivo.h"
#include "vehicle/Drivo_Customization.h"
#include "vehicle/Drivo_Light.h"
#include "vehicle/Drivo_SceneManager.h"
#include "vehicle/Drivo_WheelCollider.h"

namespace {

using vehicle_test::VehicleTest;

// The subscription is a member initializer, so it is in place before SetUp and the test body run.
// It captures this and increments vehicleChanges, which must stay declared above it so that the
// counter is initialized first.
class RegistryTest : public VehicleTest {
protected:
    int vehicleChanges = 0;
    eng::Subscription changed = Drivo_SceneManager::OnVehicleChanged.Subscribe([this] { ++vehicleChanges; });
};

TEST_F(RegistryTest, InstanceMakesOneRegistryAndAppliesTheSettings) {
    // The settings are changed before the first Instance() call because creating the registry is
    // what applies them to the engine's time step and frame rate. The Find check confirms that no
    // registry exists yet.
    settings().fixedTimeStep = 0.01f;
    settings().maxFPS = 45;
    EXPECT_EQ(eng::GameObject::Find("Drivo_SceneManager"), nullptr);

    Drivo_SceneManager* registry = Drivo_SceneManager::Instance();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->gameObject()->name(), "Drivo_SceneManager");
    EXPECT_EQ(Drivo_SceneManager::Instance(), registry);
    EXPECT_EQ(Drivo_SceneManager::Existing(), registry);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.01f);
    EXPECT_EQ(eng::Application::targetFrameRate(), 45);
    // Counting the objects in the scene catches a duplicate that comparing the returned pointers
    // could miss.
    EXPECT_EQ(eng::FindObjectsOfType<Drivo_SceneManager>().size(), 1u);
}

TEST_F(RegistryTest, InstanceFindsTheSceneRegistryAndForgetsADestroyedOne) {
    // The object has a different name from the one Instance() gives its own, so the match must
    // come from the component and not from the name.
    auto* authored = eng::GameObject::Create("Race Registry")->AddComponent<Drivo_SceneManager>();
    EXPECT_EQ(Drivo_SceneManager::Instance(), authored);

    // Destruction completes over a frame. After it the cached registry must read as null, and the
    // next Instance() call makes a new one under the default name.
    eng::Destroy(authored->gameObject());
    driver.StepFrames(1);
    EXPECT_EQ(Drivo_SceneManager::Existing(), nullptr);
    Drivo_SceneManager* fresh = Drivo_SceneManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject()->name(), "Drivo_SceneManager");
}

TEST_F(RegistryTest, SpawnDrivoRegistersThePlayerAndTheChangeIsRaisedOnceNextFrame) {
    // The three flags are, in order, register as player, allow control and run the engine. Here
    // control is the one left off, so the checks below can tell the flags apart.
    Drivo_CarControllerV3* car =
        Drivo::SpawnDrivo(eng::TemplateRef{vehicle_test::kCarTemplate}, {1, 2, 3}, eng::Quaternion::Euler(0, 90, 0),
                          true, false, true);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->gameObject()->activeInHierarchy());
    EXPECT_TRUE(car->transform()->position() == eng::Vector3(1, 2, 3));
    EXPECT_FALSE(car->canControl);
    EXPECT_TRUE(car->engineRunning);
    // The engine is already running on return, with no starting phase in between.
    EXPECT_FALSE(car->engineStarting());
    Drivo_SceneManager* registry = Drivo_SceneManager::Existing();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->playerVehicle(), car);
    // The player is set inside the spawn call, but the event waits for the next frame. Listeners
    // that need the new player at once have to ask the registry instead of waiting for the event.
    EXPECT_EQ(vehicleChanges, 0);

    driver.StepFrames(1);
    EXPECT_EQ(vehicleChanges, 1);
    ASSERT_EQ(registry->Vehicles().size(), 1u);  // announced at the end of its first frame
    EXPECT_EQ(registry->Vehicles()[0], car);

    // Registering the current player again is not a change. Three frames give a late event time to
    // appear, and the count stays at 1.
    registry->RegisterPlayer(car);  // the same vehicle again
    driver.StepFrames(3);
    EXPECT_EQ(vehicleChanges, 1);

    Drivo_CarControllerV3* next = Drivo::SpawnDrivo(eng::TemplateRef{vehicle_test::kCarTemplate}, {}, {}, true, true,
                                                    true);
    // A new player replaces the old one but does not remove it, so the list now holds two vehicles
    // while the event count rises by one.
    driver.StepFrames(2);
    EXPECT_EQ(vehicleChanges, 2);
    EXPECT_EQ(registry->playerVehicle(), next);
    EXPECT_EQ(registry->Vehicles().size(), 2u);

    // The registry drops a destroyed vehicle by itself within a frame, so the list does not keep a
    // dead entry. The remaining vehicle moves to index 0.
    eng::Destroy(car->gameObject());
    driver.StepFrames(1);
    ASSERT_EQ(registry->Vehicles().size(), 1u);
    EXPECT_EQ(registry->Vehicles()[0], next);
}

TEST_F(RegistryTest, SpawnDrivoWithoutRunningEngineOrRegistration) {
    Drivo_CarControllerV3* car =
        Drivo::SpawnDrivo(eng::TemplateRef{vehicle_test::kCarTemplate}, {}, {}, false, true, false);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->canControl);
    EXPECT_FALSE(car->engineRunning);  // the settings start engines, the spawn stops it
    EXPECT_FLOAT_EQ(car->fuelInput, 0.0f);
    driver.StepFrames(2);
    Drivo_SceneManager* registry = Drivo_SceneManager::Existing();
    // A registry may or may not exist at this point and both are accepted. The null test comes
    // first so that playerVehicle() is not called through a null pointer.
    EXPECT_TRUE(registry == nullptr || registry->playerVehicle() == nullptr);
    EXPECT_EQ(vehicleChanges, 0);

    Drivo::SetControl(car, false);
    EXPECT_FALSE(car->canControl);
}

// The spawn itself is told not to register the car. The registry adopts it only once the car has
// announced itself, which is why the player is null right after the spawn and set after the
// frames. The adoption raises the change event once, like a direct registration.
TEST_F(RegistryTest, RegisterFirstVehicleAsPlayerTakesTheAnnouncedVehicle) {
    auto* registry = Drivo_SceneManager::Instance();
    registry->registerFirstVehicleAsPlayer = true;
    Drivo_CarControllerV3* car =
        Drivo::SpawnDrivo(eng::TemplateRef{vehicle_test::kCarTemplate}, {}, {}, false, true, true);
    EXPECT_EQ(registry->playerVehicle(), nullptr);
    driver.StepFrames(2);
    EXPECT_EQ(registry->playerVehicle(), car);
    EXPECT_EQ(vehicleChanges, 1);
}

TEST_F(RegistryTest, SpawnDrivoRefusesTemplatesWithoutACarController) {
    // Crate is a valid template that lacks a car controller, while NoSuchVehicle was not
    // registered at all. Both give a null result, so callers must check what SpawnDrivo returns.
    eng::Templates::Register("Crate", [] { return eng::GameObject::Create("Crate"); });
    eng::LogCapture log;
    EXPECT_EQ(Drivo::SpawnDrivo(eng::TemplateRef{"Crate"}, {}, {}, true, true, true), nullptr);
    EXPECT_EQ(Drivo::SpawnDrivo(eng::TemplateRef{"NoSuchVehicle"}, {}, {}, true, true, true), nullptr);
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "has no Drivo_CarControllerV3"));
    // The refused object must not stay in the scene. Its removal takes a frame, so the lookup by
    // name comes after the step.
    driver.StepFrames(1);
    EXPECT_EQ(eng::GameObject::Find("Crate"), nullptr);
}

TEST_F(RegistryTest, SetMobileControllerStoresTheTypeAndAlwaysLogs) {
    eng::LogCapture log;
    Drivo::SetMobileController(Drivo_Settings::MobileController::Gyro);
    EXPECT_EQ(settings().mobileController, Drivo_Settings::MobileController::Gyro);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Normal, "Mobile Controller has been changed to Gyro"));
    // Without clearing, the message from the first call would satisfy the next check even if the
    // repeated call logged nothing.
    log.Clear();
    Drivo::SetMobileController(Drivo_Settings::MobileController::Gyro);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Normal, "Mobile Controller has been changed to Gyro"));
    Drivo::SetMobileController(Drivo_Settings::MobileController::SteeringWheel);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Normal, "Mobile Controller has been changed to SteeringWheel"));
}

// A car with one head light, one high-beam light and one brake light.
class CustomizationTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        // The template must be registered before MakeCar asks for it by name. The factory lambda
        // captures nothing, so it holds no reference to this fixture.
        eng::Templates::Register("LitCar", [] {
            auto* go = eng::GameObject::Create("LitCar");
            go->AddComponent<eng::Rigidbody>();
            go->AddComponent<Drivo_CarControllerV3>();
            for (auto type : {Drivo_Light::LightType::HeadLight, Drivo_Light::LightType::HighBeamHeadLight,
                              Drivo_Light::LightType::BrakeLight}) {
                auto* lamp = eng::GameObject::Create("Lamp");
                lamp->transform()->SetParent(go->transform(), false);
                lamp->AddComponent<eng::Light>()->color = eng::Color::white();
                lamp->AddComponent<Drivo_Light>()->lightType = type;
            }
            return go;
        });
        car = MakeCar("LitCar");
        // The lamps are indexed by the numeric value of their type, so a type used here must be
        // below the array size of 7. Slots for types the car lacks stay null.
        for (auto* l : car->GetComponentsInChildren<Drivo_Light>()) lights[static_cast<int>(l->lightType)] = l;
    }
    // Dereferences the slot without a check, so it may be called only for the three lamp types the
    // template creates.
    eng::Color LightColor(Drivo_Light::LightType type) {
        return lights[static_cast<int>(type)]->light()->color;
    }
    Drivo_CarControllerV3* car = nullptr;
    Drivo_Light* lights[7] = {};
};

TEST_F(CustomizationTest, StoredHeadlightColourSwitchesTheLowBeamsOn) {
    const eng::Color amber{1.0f, 0.6f, 0.1f, 1.0f};
    // The preference key is the car's name followed by _HeadlightsColor. The colour goes to low
    // and high beams alike, while the brake light keeps its white.
    eng::TypedPrefs::SetColor("LitCar_HeadlightsColor", amber);
    Drivo_Customization::LoadStats(car);
    EXPECT_TRUE(car->lowBeamHeadLightsOn);
    EXPECT_TRUE(LightColor(Drivo_Light::LightType::HeadLight) == amber);
    EXPECT_TRUE(LightColor(Drivo_Light::LightType::HighBeamHeadLight) == amber);
    EXPECT_TRUE(LightColor(Drivo_Light::LightType::BrakeLight) == eng::Color::white());

    // The head light shines from the next frame, the high beam only with the high beams.
    driver.StepFrames(1);
    EXPECT_GT(lights[static_cast<int>(Drivo_Light::LightType::HeadLight)]->light()->intensity, 0.0f);
    EXPECT_FLOAT_EQ(lights[static_cast<int>(Drivo_Light::LightType::HighBeamHeadLight)]->light()->intensity, 0.0f);
}

TEST_F(CustomizationTest, NothingStoredChangesNothingAndAMissingVehicleIsLogged) {
    // The colour is stored under another car's name, so this shows that one car's preferences do
    // not leak to another and that the low beams stay off when no colour is found.
    eng::TypedPrefs::SetColor("OtherCar_HeadlightsColor", eng::Color::red());
    Drivo_Customization::LoadStats(car);
    EXPECT_FALSE(car->lowBeamHeadLightsOn);
    EXPECT_TRUE(LightColor(Drivo_Light::LightType::HeadLight) == eng::Color::white());

    eng::LogCapture log;
    // A null vehicle is a handled case: the call logs an error and returns.
    Drivo_Customization::LoadStats(nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Vehicle is missing!"));
}

TEST_F(CustomizationTest, ChangeWheelsPutsMirroredCopiesOnEveryWheelAndTakesTheirRadius) {
    eng::Templates::Register("Rim", [] {
        auto* rim = eng::GameObject::Create("Rim");
        // The box is 0.2 wide and 0.7 high and deep, so as a wheel its radius is 0.7 / 2 = 0.35,
        // the value expected of the colliders below.
        rim->AddComponent<eng::MeshFilter>(eng::MeshBuilder::Box({0.2f, 0.7f, 0.7f}));
        rim->AddComponent<eng::MeshRenderer>();
        return rim;
    });
    std::vector<Drivo_WheelCollider*> wheels;
    // One wheel goes on either side of the car, with the sign of x deciding the side. The hubcap
    // child stands for detail that has to disappear together with the old wheel model.
    for (float x : {-0.8f, 0.8f}) {
        auto* model = eng::GameObject::Create("Model");
        model->transform()->SetParent(car->transform(), false);
        model->transform()->SetLocalPosition({x, 0.3f, 1.2f});
        model->AddComponent<eng::MeshRenderer>();
        auto* decal = eng::GameObject::Create("Hubcap");
        decal->transform()->SetParent(model->transform(), false);
        wheels.push_back(Drivo_Core::CreateWheelCollider(car->gameObject(), model->transform()));
        ASSERT_NE(wheels.back(), nullptr);
    }
    // CreateWheelCollider must have added both wheels to the car's own list, as ChangeWheels is
    // given only the car.
    ASSERT_EQ(car->allWheelColliders().size(), 2u);

    Drivo_Customization::ChangeWheels(car, eng::TemplateRef{"Rim"}, true);
    for (Drivo_WheelCollider* wheel : wheels) {
        eng::Transform* model = wheel->wheelModel.get();
        ASSERT_NE(model, nullptr);
        const bool right = model->localPosition().x > 0;
        SCOPED_TRACE(right ? "right" : "left");
        const auto* renderer = model->gameObject()->GetComponent<eng::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // Only the renderer of the old model is disabled, while its old children are deactivated.
        // The model object has to stay active because the new rim hangs under it and would be
        // hidden with it.
        EXPECT_FALSE(renderer->enabled());
        eng::Transform* hubcap = model->Find("Hubcap");
        ASSERT_NE(hubcap, nullptr);
        EXPECT_FALSE(hubcap->gameObject()->activeSelf());
        eng::Transform* rim = model->Find("Rim");
        ASSERT_NE(rim, nullptr);
        // The rim is moved outward on both sides, so the offset takes the sign of the wheel's x.
        // The right-hand copy is also mirrored with an x scale of -1, so that its outer face
        // points away from the car.
        EXPECT_NEAR(rim->localPosition().x, right ? 0.075f : -0.075f, 1e-4f);
        EXPECT_FLOAT_EQ(rim->localScale().x, right ? -1.0f : 1.0f);
        EXPECT_NEAR(wheel->wheelCollider()->radius(), 0.35f, 1e-4f);
    }
}

}  // namespace

#include "content/race/RaceScenes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "camera/BikeCamera.h"
#include "camera/Veloq_CarCamera.h"
#include "content/race/RaceContent.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "options/RaceCanvas.h"
#include "profile/PrefKeys.h"
#include "race/Veloq_GamePlayHandler.h"
#include "rewards/AdsUtil.h"
#include "content/world/RoadMeshKit.h"
#include "vehicle/Drivo_InputManager.h"
#include "world/Veloq_FixFloatingOrigin.h"
#include "content/world/RoadContent.h"
#include "content/world/TrafficContent.h"

namespace race_content {

namespace {

std::optional<int> cameraForRun_;
const eng::ResetRegistration kResetCameraForRun{"race camera for the run", [] { cameraForRun_.reset(); }};

using eng::Color;
using eng::Vector3;
using world_content::RoadTheme;

constexpr float kShiftStep = 1000.f;
// Below this a stored draw distance would leave the road ahead unseen.
constexpr int kMinDrawDistance = 50;

void SetUpLighting(const RaceSceneSetup& setup) {
    eng::RenderSettings::ResetState();
    eng::RenderSettings::SetAmbientLight(setup.ambient);
    eng::RenderSettings::SetFog(setup.fogDensity > 0.f);
    eng::RenderSettings::SetFogColor(setup.sky);
    eng::RenderSettings::SetFogMode(eng::FogMode::ExponentialSquared);
    eng::RenderSettings::SetFogDensity(setup.fogDensity);

    const bool night = setup.dayOrNight == DayOrNight::Night;
    auto* sunObject = eng::GameObject::Create(night ? "Moon" : "Sun");
    sunObject->transform()->SetRotation(eng::Quaternion::Euler(setup.sunAngles));
    auto* sun = sunObject->AddComponent<eng::Light>(eng::LightType::Directional);
    sun->color = setup.sunColor;
    sun->intensity = setup.sunIntensity;
    sun->shadows = night ? eng::LightShadows::None : eng::LightShadows::Soft;
    eng::RenderSettings::SetSun(sun);
}

int DrawDistance() {
    const int stored = eng::Prefs::GetInt(PrefKeys::DrawDistance, PrefKeys::DrawDistanceDefault);
    if (stored >= kMinDrawDistance) return stored;
    eng::Debug::LogWarning("Draw distance " + std::to_string(stored) + " is too short; using " +
                           std::to_string(PrefKeys::DrawDistanceDefault));
    return PrefKeys::DrawDistanceDefault;
}

void BuildCamera(const RaceSceneSetup& setup, const Vector3& spawn) {
    auto* cameraObject = eng::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition(spawn + Vector3{0.f, 2.2f, -5.f});
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->farClipPlane = static_cast<float>(DrawDistance());
    camera->clearFlags = eng::CameraClearFlags::SolidColor;
    camera->backgroundColor = setup.sky;
    cameraObject->AddComponent<eng::AudioListener>();
    // The player's choice of race camera; anything else stored reads as the
    // chase camera.
    const int chosen = cameraForRun_.value_or(eng::Prefs::GetInt(PrefKeys::RaceCamera, PrefKeys::RaceCameraDefault));
    if (chosen == PrefKeys::RaceCameraGameplay) {
        // The near plane sits close: the first-person view looks out from
        // just in front of the rider's visor, over the handlebar.
        camera->nearClipPlane = 0.05f;
        cameraObject->AddComponent<Veloq_CarCamera>();
        return;
    }
    auto* chase = cameraObject->AddComponent<BikeCamera>();
    // Traffic too: the camera pulls in or rises rather than entering a bus.
    chase->lineOfSightMask = eng::LayerMask((1 << GameLayers::kScenery) | (1 << GameLayers::kTrafficCar));
}

// The mode the race controller will race in: the stored one when it names a
// mode, else the controller's own default.
Mode StoredMode() {
    const int index = eng::Prefs::GetInt(PrefKeys::SelectedModeIndex, PrefKeys::SelectedModeIndexDefault);
    return index >= 0 && index <= 3 ? static_cast<Mode>(index) : Mode::OneWay;
}

}  // namespace

void SetRaceCameraForRun(std::optional<int> choice) { cameraForRun_ = choice; }

const std::vector<RaceSceneSetup>& RaceSceneSetups() {
    static const std::vector<RaceSceneSetup> setups = {
        {2, "Downtown Day", RoadTheme::City, DayOrNight::Day, {0.55f, 0.7f, 0.88f}, {0.45f, 0.47f, 0.5f},
         {1.f, 0.96f, 0.88f}, 1.1f, {50.f, -30.f, 0.f}, 0.0015f},
        {3, "Coastline Day", RoadTheme::Coast, DayOrNight::Day, {0.5f, 0.75f, 0.95f}, {0.5f, 0.52f, 0.55f},
         {1.f, 0.97f, 0.9f}, 1.2f, {55.f, 40.f, 0.f}, 0.001f},
        {4, "Downtown Night", RoadTheme::City, DayOrNight::Night, {0.07f, 0.09f, 0.17f}, {0.17f, 0.18f, 0.25f},
         {0.55f, 0.62f, 0.85f}, 0.26f, {40.f, 20.f, 0.f}, 0.004f},
        {5, "Coastline Night", RoadTheme::Coast, DayOrNight::Night, {0.06f, 0.09f, 0.16f}, {0.16f, 0.17f, 0.23f},
         {0.6f, 0.66f, 0.9f}, 0.25f, {35.f, -50.f, 0.f}, 0.003f},
        {6, "Downtown Dawn", RoadTheme::City, DayOrNight::Day, {0.85f, 0.62f, 0.5f}, {0.42f, 0.36f, 0.35f},
         {1.f, 0.72f, 0.5f}, 0.9f, {12.f, 70.f, 0.f}, 0.0025f},
        {7, "Coastline Sunset", RoadTheme::Coast, DayOrNight::Day, {0.95f, 0.55f, 0.35f}, {0.45f, 0.35f, 0.32f},
         {1.f, 0.6f, 0.35f}, 0.95f, {10.f, -70.f, 0.f}, 0.002f},
        {8, "Downtown Midnight", RoadTheme::City, DayOrNight::Night, {0.05f, 0.06f, 0.13f}, {0.13f, 0.13f, 0.2f},
         {0.45f, 0.5f, 0.75f}, 0.22f, {60.f, 0.f, 0.f}, 0.005f},
        {9, "Coastline Moonlight", RoadTheme::Coast, DayOrNight::Night, {0.08f, 0.11f, 0.2f}, {0.19f, 0.2f, 0.28f},
         {0.7f, 0.75f, 1.f}, 0.28f, {45.f, 60.f, 0.f}, 0.0025f},
        {10, "Downtown Noon", RoadTheme::City, DayOrNight::Day, {0.6f, 0.76f, 0.95f}, {0.5f, 0.5f, 0.52f},
         {1.f, 1.f, 0.95f}, 1.3f, {80.f, 10.f, 0.f}, 0.001f},
    };
    return setups;
}

const RaceSceneSetup* FindRaceScene(int buildIndex) {
    for (const RaceSceneSetup& setup : RaceSceneSetups()) {
        if (setup.buildIndex == buildIndex) return &setup;
    }
    return nullptr;
}

float FloatingOriginLimit(Mode mode, int level) {
    if (mode != Mode::OneWay && mode != Mode::TwoWay) return kShiftStep;
    const float end = static_cast<float>(Veloq_GamePlayHandler::EndMileageForLevel(level));
    return std::max(kShiftStep, (std::floor(end / kShiftStep) + 1.f) * kShiftStep);
}

void BuildRaceScene(const RaceSceneSetup& setup) {
    RegisterRaceContent();
    // By night the road pieces' own street lamps light the way (they are
    // out by day).
    SetUpLighting(setup);

    // The road before the race controller: its pieces exist by the time the
    // bike is spawned and settles onto them.
    world_content::RoadSceneParts road = world_content::BuildRoadPool(setup.theme);
    TrafficContent::BuildTrafficPool(road.lanes);
    world_content::BuildFloatingOrigin(
        FloatingOriginLimit(StoredMode(), eng::Prefs::GetInt(PrefKeys::Level, PrefKeys::LevelDefault)));

    const Vector3 spawn{world_content::kLaneCenters[2], 0.6f, kSpawnZ};
    auto* spawnPoint = eng::GameObject::Create("Spawn Point");
    spawnPoint->transform()->SetPosition(spawn);

    auto* sessionObject = eng::GameObject::Create("GamePlayHandler");
    auto* session = sessionObject->AddComponent<Veloq_GamePlayHandler>();
    session->dayOrNight = setup.dayOrNight;
    session->spawnLocation = spawnPoint->transform();
    session->EndObjTemplate = eng::TemplateRef{kFinishLineTemplate};

    BuildCamera(setup, spawn);
    AdsUtil::EnsureCreated();

    // What the player sees and works: the HUD with its popups, the result
    // and time-out panels, the pause menu, the touch controls and the event
    // system; and the keyboard and gamepad.
    const RaceCanvas canvas = BuildRaceCanvas();
    if (canvas.root) EnsureOwnEventSystem(*canvas.root);
    eng::GameObject::Create("InputManager")->AddComponent<Drivo_InputManager>();
}

void EnsureOwnEventSystem(eng::GameObject& built) {
    const eng::EventSystem* existing = eng::FindObjectOfType<eng::EventSystem>(true);
    if (!existing) return;  // the canvas made its own
    // While a scene is built in the background the scene on screen is still
    // the active one: an event system found there goes with it at the
    // switch, and the new scene would be left with none.
    const eng::Scene* home = existing->gameObject()->scene();
    if (home == built.scene() || home != eng::SceneManager::GetActiveScene()) return;
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
}

void RegisterRaceScenes() {
    for (const RaceSceneSetup& setup : RaceSceneSetups()) {
        eng::SceneManager::RegisterScene(setup.buildIndex, setup.name, [&setup] { BuildRaceScene(setup); });
    }
}

}  // namespace race_content

/*
 * Keeps the scene's registry of vehicles, with the current player vehicle, its dashboard canvas
 * and the main camera. Instance() finds or creates the registry, while Existing() returns what is
 * already stored; both share one slot guarded by a mutex. Spawn and destroy events from the car
 * controller keep the vehicle list up to date, and Update compares the player vehicle with last
 * frame's to raise OnVehicleChanged. Awake also applies the timing settings and provides an input
 * manager.
 */
#include "vehicle/Drivo_SceneManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_Customization.h"
#include "vehicle/Drivo_InputManager.h"
#include "vehicle/Drivo_Settings.h"

namespace {
constexpr std::string_view kDashboardCanvasName = "Drivo_DashboardCanvas";
// Set while Instance() makes a registry under the lock, so that the new
// registry's Awake (which runs inside AddComponent) does not lock again.
thread_local bool creatingInstance = false;

// A function-local static is built on first use, so the lock is ready whichever code asks for it
// first.
std::mutex& InstanceMutex() {
    static std::mutex mutex;
    return mutex;
}

// The registry Instance() returns once it found or made one.
eng::Ref<Drivo_SceneManager>& Stored() {
    static eng::Ref<Drivo_SceneManager> stored;
    return stored;
}

const eng::ResetRegistration kReset{"Drivo_SceneManager instance", [] {
    std::lock_guard<std::mutex> lock(InstanceMutex());
    Stored().reset();
}};

}  // namespace

// The lock is held across search and creation, so two threads cannot each make a registry. A
// stored one that has since been destroyed reads empty and leads to a new search.
Drivo_SceneManager* Drivo_SceneManager::Instance() {
    std::lock_guard<std::mutex> lock(InstanceMutex());
    eng::Ref<Drivo_SceneManager>& stored = Stored();
    if (!stored) stored = eng::FindObjectOfType<Drivo_SceneManager>();
    if (!stored) {
        auto* object = eng::GameObject::Create("Drivo_SceneManager");
        // The flag is per thread: a registry waking on another thread still takes the lock.
        creatingInstance = true;
        stored = object->AddComponent<Drivo_SceneManager>();
        creatingInstance = false;
    }
    return stored.get();
}

// Does not search or create, so it returns null until Awake or Instance() has filled the slot.
Drivo_SceneManager* Drivo_SceneManager::Existing() {
    std::lock_guard<std::mutex> lock(InstanceMutex());
    return Stored().get();
}

// The first registry to wake takes the slot and later ones leave it alone. When Instance() is
// creating this object, the whole method runs under its lock, so nothing called from here may call
// Instance() or Existing() on the same thread: the mutex is not recursive.
void Drivo_SceneManager::Awake() {
    if (!creatingInstance) {
        std::lock_guard<std::mutex> lock(InstanceMutex());
        if (!Stored()) Stored() = this;
    }

    const Drivo_Settings* settings = Drivo_Settings::Instance();
    if (settings->overrideFixedTimeStep) eng::Time::SetFixedDeltaTime(settings->fixedTimeStep);
    if (settings->overrideFPS) eng::Application::SetTargetFrameRate(settings->maxFPS);

    spawned_ = Drivo_CarControllerV3::OnDrivoPlayerSpawned.Subscribe(
        [this](Drivo_CarControllerV3* vehicle) { OnPlayerSpawned(vehicle); });
    destroyed_ = Drivo_CarControllerV3::OnDrivoPlayerDestroyed.Subscribe(
        [this](Drivo_CarControllerV3* vehicle) { OnPlayerDestroyed(vehicle); });

    activePlayerCanvas = eng::GameObject::Find(kDashboardCanvasName);

    // Two input managers would both answer the same key press, and their light toggles would
    // cancel each other out.
    if (!eng::FindObjectOfType<Drivo_InputManager>(true)) gameObject()->AddComponent<Drivo_InputManager>();
}

void Drivo_SceneManager::OnDestroy() {
    spawned_.Reset();
    destroyed_.Reset();
    std::lock_guard<std::mutex> lock(InstanceMutex());
    // The Ref already reads empty once this is destroyed; clearing it just
    // keeps the slot tidy.
    if (!Stored() || Stored().get() == this) Stored().reset();
}

void Drivo_SceneManager::Update() {
    // Losing the player raises nothing, but the empty value is remembered, so the same vehicle
    // registered again later counts as a change. Two registrations between updates give a single
    // event, for the last one.
    if (activePlayerVehicle && !(activePlayerVehicle == lastRegisteredVehicle_)) OnVehicleChanged.Raise();
    lastRegisteredVehicle_ = activePlayerVehicle;

    if (disableUIWhenNoPlayerVehicle) {
        if (eng::GameObject* canvas = activePlayerCanvas.get()) {
            const bool show = static_cast<bool>(activePlayerVehicle);
            if (canvas->activeSelf() != show) canvas->SetActive(show);
        }
    }

    activeMainCamera = eng::Camera::main();
}

// Null is accepted and leaves no player vehicle. The change event is not raised here but in the
// next Update.
void Drivo_SceneManager::RegisterPlayer(Drivo_CarControllerV3* playerVehicle) {
    activePlayerVehicle = playerVehicle;
    if (loadCustomizationAtFirst && playerVehicle) Drivo_Customization::LoadStats(playerVehicle);
}

// Dead entries are removed first, so the result holds no null pointers. The pointers are plain
// ones and do not keep the vehicles alive.
std::vector<Drivo_CarControllerV3*> Drivo_SceneManager::Vehicles() {
    std::erase_if(allVehicles, [](const eng::Ref<Drivo_CarControllerV3>& v) { return !v; });
    std::vector<Drivo_CarControllerV3*> out;
    out.reserve(allVehicles.size());
    for (const auto& v : allVehicles) out.push_back(v.get());
    return out;
}

void Drivo_SceneManager::OnPlayerSpawned(Drivo_CarControllerV3* vehicle) {
    if (!vehicle) return;
    const eng::Ref<Drivo_CarControllerV3> ref(vehicle);
    // A vehicle that announces itself again is not listed twice.
    if (std::find(allVehicles.begin(), allVehicles.end(), ref) == allVehicles.end()) allVehicles.push_back(ref);
    // With this flag set each spawn takes over: after A and then B spawn, B is the player.
    if (registerFirstVehicleAsPlayer) RegisterPlayer(vehicle);
}

void Drivo_SceneManager::OnPlayerDestroyed(Drivo_CarControllerV3* vehicle) {
    // The vehicle is being destroyed, so its Ref already reads empty: compare
    // the handles that are still alive and drop the dead ones.
    std::erase_if(allVehicles, [vehicle](const eng::Ref<Drivo_CarControllerV3>& v) {
        return !v || v.get() == vehicle;
    });
}

/*
 * Spawns vehicles and changes their shared settings on behalf of the game. Both SpawnDrivo forms
 * only make the copy and leave the rest to Finish, so activation, registration and engine state
 * follow one order whichever template is used. The mobile controller and the behaviour preset are
 * written to the one Drivo_Settings instance, so they apply to vehicles in general, while
 * SetControl touches just the vehicle it is given.
 */
#include "vehicle/Drivo.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/platform/Log.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_SceneManager.h"

namespace {

Drivo_CarControllerV3* Finish(eng::GameObject* copy, std::string_view what, bool registerAsPlayerVehicle,
                              bool isControllable, bool isEngineRunning) {
    if (!copy) {
        eng::Debug::LogError("SpawnDrivo: the vehicle template " + std::string(what) + " made nothing");
        return nullptr;
    }
    copy->SetActive(true);
    auto* vehicle = copy->GetComponent<Drivo_CarControllerV3>();
    if (!vehicle) {
        eng::Debug::LogError("SpawnDrivo: the vehicle template " + std::string(what) +
                             " has no Drivo_CarControllerV3");
        // The copy is already active in the scene, and the caller gets null and so no handle to
        // remove it with.
        eng::Destroy(copy);
        return nullptr;
    }
    vehicle->canControl = isControllable;
    if (registerAsPlayerVehicle) Drivo_SceneManager::Instance()->RegisterPlayer(vehicle);
    // Both cases are set explicitly: the controller's Awake may already have turned the engine on
    // (runEngineAtStart or externalController), and a vehicle asked for with its engine off has to
    // override that.
    if (isEngineRunning) vehicle->StartEngine(true);
    else vehicle->KillEngine();
    return vehicle;
}

}  // namespace

Drivo_CarControllerV3* Drivo::SpawnDrivo(const eng::TemplateRef& vehicleTemplate, const eng::Vector3& position,
                                         const eng::Quaternion& rotation, bool registerAsPlayerVehicle,
                                         bool isControllable, bool isEngineRunning) {
    eng::GameObject* copy = eng::Instantiate(vehicleTemplate, position, rotation);
    return Finish(copy, "\"" + vehicleTemplate.name + "\"", registerAsPlayerVehicle, isControllable,
                  isEngineRunning);
}

Drivo_CarControllerV3* Drivo::SpawnDrivo(const Drivo_CarControllerV3* vehicleTemplate, const eng::Vector3& position,
                                         const eng::Quaternion& rotation, bool registerAsPlayerVehicle,
                                         bool isControllable, bool isEngineRunning) {
    if (!vehicleTemplate) {
        eng::Debug::LogError("SpawnDrivo: no vehicle template");
        return nullptr;
    }
    eng::GameObject* copy = eng::Instantiate(vehicleTemplate->gameObject(), position, rotation);
    return Finish(copy, "\"" + vehicleTemplate->name() + "\"", registerAsPlayerVehicle, isControllable,
                  isEngineRunning);
}

void Drivo::SetControl(Drivo_CarControllerV3* vehicle, bool isControllable) {
    if (!vehicle) {
        eng::Debug::LogWarning("SetControl: no vehicle");
        return;
    }
    vehicle->canControl = isControllable;
}

void Drivo::SetMobileController(Drivo_Settings::MobileController mobileController) {
    Drivo_Settings::Instance()->mobileController = mobileController;
    eng::Debug::Log("Mobile Controller has been changed to " + std::string(ToString(mobileController)));
}

void Drivo::SetBehavior(int behaviorIndex) {
    Drivo_Settings* settings = Drivo_Settings::Instance();
    if (behaviorIndex < 0 || behaviorIndex >= static_cast<int>(settings->behaviorTypes.size())) {
        eng::Debug::LogWarning("SetBehavior: there is no behavior preset " + std::to_string(behaviorIndex));
        return;
    }
    // The index must be stored before the event is raised, because the vehicles answer it by
    // reading the selected preset from the settings; the other way round they would apply the
    // previous one.
    settings->behaviorSelectedIndex = behaviorIndex;
    Drivo_SceneManager::OnBehaviorChanged.Raise();
}

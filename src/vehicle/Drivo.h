// The vehicle package's facade, the way the game reaches it: spawn a
// vehicle (optionally as the player's), give or take control, choose the
// touch controller type and the behaviour preset.
#pragma once

#include "engine/core/TemplateRef.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "vehicle/Drivo_Settings.h"

class Drivo_CarControllerV3;

class Drivo {
public:
    // Makes a copy of the vehicle template at the position and rotation,
    // activates it, sets canControl, registers it as the player vehicle when
    // asked, then starts the engine at once (isEngineRunning) or kills it.
    // A template that fails to build or carries no car controller is logged
    // and gives null (a copy without a car controller is destroyed).
    static Drivo_CarControllerV3* SpawnDrivo(const eng::TemplateRef& vehicleTemplate,
                                             const eng::Vector3& position,
                                             const eng::Quaternion& rotation,
                                             bool registerAsPlayerVehicle, bool isControllable,
                                             bool isEngineRunning);
    // The same from a vehicle built from a template (its template builds
    // the copy).
    static Drivo_CarControllerV3* SpawnDrivo(const Drivo_CarControllerV3* vehicleTemplate,
                                             const eng::Vector3& position,
                                             const eng::Quaternion& rotation,
                                             bool registerAsPlayerVehicle, bool isControllable,
                                             bool isEngineRunning);
    static void SetControl(Drivo_CarControllerV3* vehicle, bool isControllable);
    // Stores the type in the settings (the touch controls pick it up on
    // their next frame) and logs "Mobile Controller has been changed to <name>".
    static void SetMobileController(Drivo_Settings::MobileController mobileController);
    // Selects the preset at behaviorIndex and tells every vehicle and wheel
    // (OnBehaviorChanged). An index outside the list is logged and ignored.
    static void SetBehavior(int behaviorIndex);
};

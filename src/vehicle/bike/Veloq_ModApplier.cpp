/*
 * Looks up the upgrade manager through the header's cached search, but fetches the car controller
 * anew on each call.
 */
#include "vehicle/bike/Veloq_ModApplier.h"

#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/bike/Veloq_VehicleUpgrade_UpgradeManager.h"

Veloq_VehicleUpgrade_UpgradeManager* Veloq_ModApplier::upgradeManager() {
    return Manager<Veloq_VehicleUpgrade_UpgradeManager>();
}

Drivo_CarControllerV3* Veloq_ModApplier::carController() { return GetComponent<Drivo_CarControllerV3>(); }

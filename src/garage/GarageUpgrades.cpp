/*
 * Finds the bike on view for the upgrade rows, as its applier, upgrade manager and catalog entry,
 * and reports missing coins. The applier and the catalog index are both asked of the main menu, so
 * they describe one choice.
 */
#include "garage/GarageUpgrades.h"

#include "engine/core/Core.h"
#include "engine/platform/Log.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "garage/Veloq_UIInfoDisplayer.h"
#include "profile/Veloq_PlayerCars.h"
#include "vehicle/bike/Veloq_ModApplier.h"

namespace garage_upgrades {

Veloq_ModApplier* VisibleApplier() {
    // The menu's answer is final, even when it is nullptr; the scene search runs only without a
    // menu.
    if (Veloq_MainMenuHandler* menu = Veloq_MainMenuHandler::Instance()) return menu->currentApplier();
    return eng::FindObjectOfType<Veloq_ModApplier>(false);
}

Veloq_VehicleUpgrade_UpgradeManager* VisibleUpgrades() {
    Veloq_ModApplier* applier = VisibleApplier();
    return applier ? applier->upgradeManager() : nullptr;
}

const Cars* ShownCar() {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    if (!catalog) return nullptr;
    const Veloq_MainMenuHandler* menu = Veloq_MainMenuHandler::Instance();
    // Without a menu, index 0 is used. Callers must be ready for nullptr.
    return catalog->Car(menu ? menu->carIndex() : 0);
}

std::string NotEnoughCoinsText(int missing) {
    return "You have to earn " + std::to_string(missing) + " more coins to purchase this upgrade";
}

void ShowNotEnoughCoins(int missing) {
    if (Veloq_UIInfoDisplayer* popup = Veloq_UIInfoDisplayer::Instance()) {
        popup->ShowInfo("Not Enough Coins", NotEnoughCoinsText(missing), InfoType::NotEnoughMoney);
    } else {
        eng::Debug::LogWarning("Garage: no popup to say that " + std::to_string(missing) + " coins are missing");
    }
}

}  // namespace garage_upgrades

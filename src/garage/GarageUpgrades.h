// Shared helpers of the garage's upgrade buttons: the applier of the bike on
// show, the catalog entry being looked at, and the not-enough-coins popup.
#pragma once

#include <string>

class Veloq_ModApplier;
class Veloq_VehicleUpgrade_UpgradeManager;
struct Cars;

namespace garage_upgrades {

// The main menu's current applier when a menu runs; otherwise the applier of
// the first active vehicle in the scene (the hidden showroom bikes are
// inactive and never found).
Veloq_ModApplier* VisibleApplier();
Veloq_VehicleUpgrade_UpgradeManager* VisibleUpgrades();
// The catalog entry at the main menu's carIndex (entry 0 without a menu).
const Cars* ShownCar();
// "You have to earn <missing> more coins to purchase this upgrade", shown
// on the NotEnoughMoney popup when one exists.
std::string NotEnoughCoinsText(int missing);
void ShowNotEnoughCoins(int missing);

}  // namespace garage_upgrades

/*
 * Passes refreshes and button visibility on to the stat rows and redraws the stars. Rows update
 * after their own delay and only while the panel is active, whereas the stars change at once.
 */
#include "garage/CarUpgradePanel.h"

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "garage/CarUpgradeItem.h"
#include "garage/GarageUpgrades.h"
#include "profile/Veloq_PlayerCars.h"

void CarUpgradePanel::RefreshUpgradeItems() {
    if (gameObject()->activeInHierarchy()) {
        for (const eng::Ref<CarUpgradeItem>& ref : carUpgradeItems) {
            if (CarUpgradeItem* item = ref.get()) item->StartRefresh();
        }
    }
    UpdateStarUI();
}

void CarUpgradePanel::UpdateStarUI() {
    const Cars* car = garage_upgrades::ShownCar();
    const int stars = car ? car->StarCount : 0;
    for (size_t i = 0; i < CarStarsObj.size(); ++i) {
        // With StarCount 3, indexes 0 to 2 show and the rest hide; without a shown car all hide.
        if (eng::GameObject* star = CarStarsObj[i].get()) star->SetActive(static_cast<int>(i) < stars);
    }
}

void CarUpgradePanel::HideOrOpenUpgradeBtn(bool IsOpen) {
    for (const eng::Ref<CarUpgradeItem>& ref : carUpgradeItems) {
        const CarUpgradeItem* item = ref.get();
        if (eng::Button* b = item ? item->UpgradeBtn.get() : nullptr) b->gameObject()->SetActive(IsOpen);
    }
}

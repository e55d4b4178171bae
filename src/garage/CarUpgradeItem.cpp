/*
 * Shows one stat's level and price for the bike on view and buys its next level. The catalog entry
 * and the upgrade manager are fetched afresh on each call; only upgradePrice is kept. RefreshUI
 * stores that price and OnClickUpgrade charges it, so a refresh must follow each change of bike.
 */
#include "garage/CarUpgradeItem.h"

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "garage/GarageUpgrades.h"
#include "profile/Veloq_API.h"
#include "profile/Veloq_PlayerCars.h"
#include "vehicle/bike/Veloq_VehicleUpgrade_UpgradeManager.h"

namespace {

// A button with too few children gives nullptr, and callers then skip that part of the row.
eng::GameObject* ButtonChild(const eng::Button* b, int i) {
    if (!b || b->transform()->childCount() <= i) return nullptr;
    return b->transform()->GetChild(i)->gameObject();
}

}  // namespace

void CarUpgradeItem::OnEnable() { RefreshUI(); }

bool CarUpgradeItem::LevelAndCap(const Veloq_VehicleUpgrade_UpgradeManager& m, const Cars& car, int& level,
                                 int& cap) const {
    switch (upgradeType) {
        case UpgradeType::Speed: level = m.speedLevel; cap = car.MaxUpMaxSpeed; return true;
        case UpgradeType::Engine: level = m.engineLevel; cap = car.MaxUpEngine; return true;
        case UpgradeType::Handling: level = m.handlingLevel; cap = car.MaxUpMaxHandling; return true;
        case UpgradeType::NOS: level = m.nosLevel; cap = car.MaxUpMaxNOS; return true;
    }
    return false;
}

void CarUpgradeItem::RefreshUI() {
    const Cars* car = garage_upgrades::ShownCar();
    const Veloq_VehicleUpgrade_UpgradeManager* m = garage_upgrades::VisibleUpgrades();
    if (!car) return;
    switch (upgradeType) {
        case UpgradeType::Speed: upgradePrice = car->UpMaxSpeedPrice; break;
        case UpgradeType::Engine: upgradePrice = car->UpEnginePrice; break;
        case UpgradeType::Handling: upgradePrice = car->UpMaxHandlingPrice; break;
        // Refreshed like the others, so that its level and price show.
        case UpgradeType::NOS: upgradePrice = car->UpMaxNOSPrice; break;
    }
    eng::Button* button = UpgradeBtn.get();
    // Written before the level check below, so the price shows even for a bike without upgrades.
    if (eng::GameObject* priceObj = ButtonChild(button, 1)) {
        if (auto* price = priceObj->GetComponentInChildren<eng::Text>(true)) price->SetText(std::to_string(upgradePrice));
    }
    int level = 0, cap = 0;
    if (!m || !LevelAndCap(*m, *car, level, cap)) {
        // A bike without upgrades offers none.
        if (button) button->SetInteractable(false);
        return;
    }
    // The slider gets a fraction of 30: level 3 gives 15 / 30 = 0.5 and the text "15", level 6
    // fills it.
    if (eng::Slider* slider = LvSlider.get()) slider->SetValue(static_cast<float>(level) * 5.f / 30.f);
    if (eng::Text* text = currentLevel.get()) text->SetText(std::to_string(level * 5));
    const bool open = level < cap;
    if (eng::GameObject* mark = ButtonChild(button, 0)) mark->SetActive(open);
    if (open) {
        if (eng::GameObject* priceObj = ButtonChild(button, 1)) priceObj->SetActive(true);
    }
    if (button) button->SetInteractable(open);
}

void CarUpgradeItem::OnClickUpgrade() {
    const int coins = Veloq_API::GetCurrency();
    // Tested before the cap, and leaves without a refresh. With 420 coins and a price of 500 the
    // popup reports 80 missing.
    if (coins < upgradePrice) {
        garage_upgrades::ShowNotEnoughCoins(upgradePrice - coins);
        return;
    }
    const Cars* car = garage_upgrades::ShownCar();
    Veloq_VehicleUpgrade_UpgradeManager* m = garage_upgrades::VisibleUpgrades();
    int level = 0, cap = 0;
    // The level is read again at the press, since the button stays enabled until the delayed
    // refresh. At level 6 of 6 nothing is bought or charged.
    if (car && m && LevelAndCap(*m, *car, level, cap) && level < cap) {
        switch (upgradeType) {
            case UpgradeType::Speed: m->UpgradeSpeed(); break;
            case UpgradeType::Engine: m->UpgradeEngine(); break;
            case UpgradeType::Handling: m->UpgradeHandling(); break;
            case UpgradeType::NOS: m->UpgradeNOS(); break;
        }
        // A second press before the next frame must see the new level.
        m->Mirror();
        Veloq_API::ConsumeCurrency(upgradePrice);
    }
    StartRefresh();
}

void CarUpgradeItem::StartRefresh() {
    // An inactive row is skipped; OnEnable refreshes it when it is shown again.
    if (gameObject()->activeInHierarchy()) StartCoroutine(Ref());
}

eng::Coroutine CarUpgradeItem::Ref() {
    co_await eng::WaitForSeconds{kRefreshDelay};
    RefreshUI();
}

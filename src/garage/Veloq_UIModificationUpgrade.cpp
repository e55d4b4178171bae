/*
 * Runs one upgrade button of the garage: it keeps the price label in step with the bike on show
 * and sells one step of its upgradeClass per press. Update refreshes applier_ and the label each
 * frame, while OnClick checks the coins and the level before handing over to BuyUpgrade. The level
 * itself lives in the bike's upgrade manager, and the coins in Veloq_API.
 */
#include "garage/Veloq_UIModificationUpgrade.h"

#include "engine/core/Core.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "garage/GarageUpgrades.h"
#include "profile/Veloq_API.h"
#include "vehicle/bike/Veloq_ModApplier.h"
#include "vehicle/bike/Veloq_VehicleUpgrade_UpgradeManager.h"

void Veloq_UIModificationUpgrade::Awake() {
    if (const eng::Text* label = priceLabel.get()) {
        if (const eng::Transform* parent = label->transform()->parent()) {
            priceBackground_ = parent->gameObject()->GetComponentInParent<eng::Image>(true);
        }
    }
}

void Veloq_UIModificationUpgrade::OnEnable() {
    // The visible vehicle; the hidden showroom bikes are inactive.
    applier_ = garage_upgrades::VisibleApplier();
}

// A level counts as full only once it is above kFullLevel, so a bike standing exactly at
// kFullLevel can still buy one step. NOS has no levels, just on or off. Without a manager the
// answer is false and the price stays on the label.
bool Veloq_UIModificationUpgrade::FullyUpgraded() const {
    Veloq_ModApplier* applier = applier_.get();
    const Veloq_VehicleUpgrade_UpgradeManager* m = applier ? applier->upgradeManager() : nullptr;
    if (!m) return false;
    switch (upgradeClass) {
        case UpgradeClass::Engine: return m->engineLevel > kFullLevel;
        case UpgradeClass::Handling: return m->handlingLevel > kFullLevel;
        case UpgradeClass::Brake: return m->brakeLevel > kFullLevel;
        case UpgradeClass::Speed: return m->speedLevel > kFullLevel;
        case UpgradeClass::NOS: return m->nosState;
    }
    return false;
}

void Veloq_UIModificationUpgrade::Update() {
    // The bike on show may have changed since the button was enabled.
    if (Veloq_ModApplier* shown = garage_upgrades::VisibleApplier(); shown != applier_.get()) applier_ = shown;
    fullyUpgraded_ = FullyUpgraded();
    eng::Image* bg = priceBackground_.get();
    eng::Text* label = priceLabel.get();
    const std::string text = fullyUpgraded_ ? kUpgradedText : std::to_string(upgradePrice);
    // Only the background's picture hides: the label inside it must still
    // read "UPGRADED".
    if (bg && bg->enabled() == fullyUpgraded_) bg->SetEnabled(!fullyUpgraded_);
    if (label && label->text() != text) label->SetText(text);
}

void Veloq_UIModificationUpgrade::OnClick() {
    // Worked out afresh, since the value kept from the last Update may be out of date.
    fullyUpgraded_ = FullyUpgraded();
    if (Veloq_API::GetCurrency() >= upgradePrice && !fullyUpgraded_) BuyUpgrade();
}

void Veloq_UIModificationUpgrade::BuyUpgrade() {
    const int coins = Veloq_API::GetCurrency();
    if (coins < upgradePrice) {
        garage_upgrades::ShowNotEnoughCoins(upgradePrice - coins);
        return;
    }
    Veloq_ModApplier* applier = applier_ ? applier_.get() : garage_upgrades::VisibleApplier();
    Veloq_VehicleUpgrade_UpgradeManager* m = applier ? applier->upgradeManager() : nullptr;
    if (!m) {
        eng::Debug::LogWarning("Garage: the bike on show has no upgrades; nothing bought");
        return;
    }
    switch (upgradeClass) {
        case UpgradeClass::Engine:
            // Leaves before the charge at the end, so a press on a full upgrade costs nothing; the
            // other cases do the same.
            if (m->engineLevel > kFullLevel) return;
            m->UpgradeEngine();
            break;
        case UpgradeClass::Handling:
            if (m->handlingLevel > kFullLevel) return;
            m->UpgradeHandling();
            break;
        case UpgradeClass::Brake:
            if (m->brakeLevel > kFullLevel) return;
            m->UpgradeBrake();
            break;
        case UpgradeClass::Speed:
            if (m->speedLevel > kFullLevel) return;
            m->UpgradeSpeed();
            break;
        case UpgradeClass::NOS:
            if (m->nosState) return;
            m->UpgradeNOS();
            break;
    }
    // The mirrors would catch up next frame; a second press in this one
    // must already see the new level, or it could buy past the limit.
    m->Mirror();
    // Charged last, once the upgrade has been applied, so none of the early returns above takes
    // coins.
    Veloq_API::ConsumeCurrency(upgradePrice);
}

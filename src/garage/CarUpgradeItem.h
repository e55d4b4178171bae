// One stat row of the car information view's upgrade panel: a level slider,
// the level text (level x 5, so 0, 5, ..., 30) and the upgrade button whose
// child 0 is the "can still upgrade" mark and child 1 carries the price.
// Price and cap come from the catalog entry of the bike being looked at:
//   Speed    speedLevel     MaxUpMaxSpeed      UpMaxSpeedPrice
//   Engine   engineLevel    MaxUpEngine        UpEnginePrice
//   Handling handlingLevel  MaxUpMaxHandling   UpMaxHandlingPrice
//   NOS      nosLevel       MaxUpMaxNOS        UpMaxNOSPrice
// At the cap the button is disabled and nothing is bought or charged.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Slider;
class Text;
}  // namespace eng
struct Cars;
class Veloq_VehicleUpgrade_UpgradeManager;

enum class UpgradeType { Speed = 0, Engine = 1, Handling = 2, NOS = 3 };

class CarUpgradeItem : public eng::Behaviour {
public:
    static constexpr float kRefreshDelay = 0.1f;

    eng::Ref<eng::Slider> LvSlider;
    eng::Ref<eng::Text> currentLevel;
    UpgradeType upgradeType = UpgradeType::Speed;
    int upgradePrice = 0;
    eng::Ref<eng::Button> UpgradeBtn;

    void RefreshUI();
    void OnClickUpgrade();
    // Waits 0.1 s of game time, then RefreshUI.
    eng::Coroutine Ref();
    void StartRefresh();

protected:
    void OnEnable() override;

private:
    // The stat's mirror level and cap on the shown bike; false without either.
    bool LevelAndCap(const Veloq_VehicleUpgrade_UpgradeManager& m, const Cars& car, int& level, int& cap) const;
};

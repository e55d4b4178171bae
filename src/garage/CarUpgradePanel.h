// The upgrade panel of the car information view: its stat rows and the
// star row of the bike being looked at (star i shows while i < StarCount).
// The main menu refreshes it and shows or hides its buttons on every bike
// switch and purchase.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}
class CarUpgradeItem;

class CarUpgradePanel : public eng::Behaviour {
public:
    std::vector<eng::Ref<CarUpgradeItem>> carUpgradeItems;
    std::vector<eng::Ref<eng::GameObject>> CarStarsObj;

    void RefreshUpgradeItems();
    void UpdateStarUI();
    void HideOrOpenUpgradeBtn(bool IsOpen);
};

// One item of the shop list: the bike's picture, name, class badge, lock
// mark and selection frame. A press selects the bike in the shop and centres
// the list on it (OnClickSwitchCar then OnItemClicked on the menu).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

class CarUIBtnItem : public eng::Behaviour {
public:
    eng::Ref<eng::Image> Bg;
    eng::Ref<eng::Image> CarImg;
    eng::Ref<eng::Text> CarName;
    eng::Ref<eng::Image> LV;
    eng::Ref<eng::GameObject> lockObj;
    std::vector<std::string> Bgs;  // 0 selected, 1 normal
    std::vector<std::string> Lvs;  // indexed by the catalog's Lv
    eng::Ref<eng::GameObject> SelectBg;
    eng::Ref<eng::GameObject> gantanhao;  // attention mark, hidden once selected
    int Index = 0;

    void OnClikSelect();
    // Shows sprite `which` of Bgs (nothing when there is no such sprite).
    void ShowBg(int which);
};

// One item of the refit list (owned bikes only): a press selects that bike
// for the next race (OnClickRefitCar on the menu).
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

class CarRefitBtnItem : public eng::Behaviour {
public:
    eng::Ref<eng::Image> Bg;
    eng::Ref<eng::Image> CarImg;
    eng::Ref<eng::Text> CarName;
    eng::Ref<eng::Image> LV;
    std::vector<std::string> Bgs;  // 0 selected, 1 normal
    std::vector<std::string> Lvs;
    eng::Ref<eng::GameObject> SelectBg;
    int Index = 0;

    void OnClikSelect();
    void ShowBg(int which);
};

// The main menu's door to the prize wheel: it shows the whole kilometres
// ridden toward the next free spin ("EndMileage") and a gauge filling toward
// 200 km, with an attention mark once 200 are reached. Pressing it then
// uses the mileage: "EndMileage" is cleared, one free spin is stored and
// the wheel opens.
//
// The button can be pressed while 200 km are collected or while free spins
// are stored (won on the wheel, say), so no stored spin is ever out of
// reach; otherwise it is unusable. A small "?" shows the tips.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng
class TurntablePanel;

class TurntableButton : public eng::Behaviour {
public:
    static constexpr int MileageForSpin = 200;

    eng::Ref<eng::Text> textMileage;
    eng::Ref<eng::Image> ImgMileage;
    eng::Ref<eng::GameObject> pointObj;
    eng::Ref<eng::GameObject> TipsObj;
    eng::Ref<TurntablePanel> turntablePanel;
    // The button itself (on this object when unset).
    eng::Ref<eng::Button> button;

    void RefreshUI();
    // At 200 km or more: clears the mileage and stores one free spin.
    void Useprizedraw();
    void OnClickShowTips();
    void ShowTurntablePanel();
    // The button's press: uses the collected mileage when there is enough,
    // then opens the wheel.
    void OnClickGoTurntable();

protected:
    void OnEnable() override;
};

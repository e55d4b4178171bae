// The short settings panel: the music volume and the control-layout
// step-through ("ControlUI" 0..2, shared with the pause panel and put into
// effect at once, see OptionSteps.h); OK leaves
// for the main menu, close closes the panel and toggles the session's
// pause.
#pragma once

#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Image;
class Slider;
class Text;
}  // namespace eng

class SettingPanel : public eng::Behaviour {
public:
    eng::Ref<eng::Slider> VolumeSlider;  // the music volume
    eng::Ref<eng::Button> ControlLeftBtn, ControlRightBtn;
    eng::Ref<eng::Image> ControlBg;
    std::array<std::string, 3> ControlSprites{"ui_controls_0", "ui_controls_1", "ui_controls_2"};
    // The choice's name (KEYBOARD, BUTTONS ... WHEEL); optional.
    eng::Ref<eng::Text> Controltext;

    void OnClickControlLeft();
    void OnClickControlRight();
    void SetMusicVolume(eng::Slider* slider);
    void OnClickOK();
    void OnClickClose();
    void updateControlUI();

protected:
    void OnEnable() override;
};

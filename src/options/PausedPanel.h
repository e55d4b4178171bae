// The in-race pause panel: master and music volume, a quality step-through
// ("QualityLv" 0..3, shown by name) and a control step-through ("ControlUI"
// 0..2: keyboard only, on-screen buttons, on-screen wheel; shown by picture
// and name), and the ways out: continue, close, home and replay. The
// arrows never step a choice out of its range and grey out at its ends.
// Every change takes effect at once: the quality sets the engine's level,
// the control choice shows or hides the on-screen controls in the next
// frame, and both are stored for the next race (see OptionSteps.h for how
// they agree with the options menu).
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

class PausedPanel : public eng::Behaviour {
public:
    eng::Ref<eng::Slider> VolumeSlider;
    eng::Ref<eng::Slider> MusicSlider;
    eng::Ref<eng::Button> QualityLeftBtn, QualityRightBtn;
    eng::Ref<eng::Button> ControlLeftBtn, ControlRightBtn;
    eng::Ref<eng::Image> QualityBg, ControlBg;
    // Indexed as the indicator picks them: 0 for the top level, 2 for the
    // lowest; so more bars always mean more quality.
    std::array<std::string, 3> QualitySprites{"ui_quality_high", "ui_quality_mid", "ui_quality_low"};
    std::array<std::string, 3> ControlSprites{"ui_controls_0", "ui_controls_1", "ui_controls_2"};
    std::array<std::string, 4> QualityStrings{"LOW", "MEDIUM", "HIGH", "ULTRA"};
    eng::Ref<eng::Text> Qualitytext;
    // The control choice's name (KEYBOARD, BUTTONS ... WHEEL); optional.
    eng::Ref<eng::Text> Controltext;

    void OnClickQualityLeft();
    void OnClickQualityRight();
    void OnClickControlLeft();
    void OnClickControlRight();
    void SetSoundVolume(eng::Slider* slider);
    void SetMusicVolume(eng::Slider* slider);
    // Back to the race: the game runs again and the session's pause (when
    // set) is lifted.
    void OnClickContinue();
    // Back to the race through the session's pause toggle.
    void OnClickClose();
    void OnClickHome();
    void OnClickRePlay();
    void updateQualityUI();
    void updateControlUI();

protected:
    void OnEnable() override;

private:
    void Hide();
};

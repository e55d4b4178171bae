// A small button choosing the touch controller: on-screen keys (`keypad`,
// stored "ControllerType" 0) or tilt (`accelerometer`, stored 1). The
// button of the stored choice shows the highlight colour, the other its
// own colour from start. A click stores the choice, selects it in the
// vehicle package (bringing the on-screen controls up, see OptionSteps.h)
// and refreshes every such button in the scene. The button
// on the same object calls OnClick.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace eng {
class Button;
}

class Veloq_UIController_Type : public eng::Behaviour {
public:
    enum class ControllerChoice { keypad = 0, accelerometer = 1 };

    static constexpr eng::Color HighlightColor{0.667f, 1.f, 0.f, 1.f};

    ControllerChoice _controllerType = ControllerChoice::keypad;
    eng::Ref<eng::Button> button;
    eng::Color defaultColor = eng::Color::white();

    void OnClick();
    void Check();

protected:
    void Start() override;

private:
    void Paint(const eng::Color& color);
    bool started_ = false;
};

// Esc (or the gamepad's back button, the "Cancel" input) presses the back
// button of the menu panel it sits on, when that panel is the top open
// panel (eng::PanelFocus) or, for the main page, when no panel is open
// above it. One back press per frame for the whole menu, so closing a
// panel never closes the one beneath it in the same frame.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
}

class MenuBackKey : public eng::Behaviour {
public:
    eng::Ref<eng::Button> backButton;

protected:
    void Update() override;

private:
    static inline int lastFrame_ = -1;
};

/*
 * Lets a pair of buttons act as one choice through the stored controller type. Start records the
 * button's own colour before Check can paint over it, and a click stores the type, then has each
 * such button repaint itself from the store.
 */
#include "options/Veloq_UIController_Type.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "options/OptionSteps.h"
#include "profile/PrefKeys.h"

void Veloq_UIController_Type::Start() {
    if (!button) button = GetComponent<eng::Button>();
    if (eng::Button* b = button.get()) {
        if (eng::Graphic* face = b->targetGraphic()) defaultColor = face->color();
        b->onClick.AddListener(this, [this] { OnClick(); });
    }
    started_ = true;
    // Gives a first run a stored type of 0, so the keypad button starts highlighted.
    if (!eng::Prefs::HasKey(PrefKeys::ControllerType)) eng::Prefs::SetInt(PrefKeys::ControllerType, 0);
    Check();
}

void Veloq_UIController_Type::OnClick() {
    VeloqOptions::ChooseControllerType(_controllerType == ControllerChoice::keypad ? 0 : 1);
    for (Veloq_UIController_Type* other : eng::FindObjectsOfType<Veloq_UIController_Type>()) other->Check();
}

void Veloq_UIController_Type::Check() {
    // Before Start the button's own colour is not known yet.
    if (!started_) return;
    const int stored = eng::Prefs::GetInt(PrefKeys::ControllerType, PrefKeys::ControllerTypeDefault);
    // Types 2 and 3, the options page's wheel and joystick, leave both buttons' colours as they
    // were.
    if (stored != 0 && stored != 1) return;
    const bool chosen = stored == static_cast<int>(_controllerType);
    Paint(chosen ? HighlightColor : defaultColor);
}

void Veloq_UIController_Type::Paint(const eng::Color& color) {
    eng::Button* b = button.get();
    if (eng::Graphic* face = b ? b->targetGraphic() : nullptr) face->SetColor(color);
}

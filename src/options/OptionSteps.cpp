/*
 * Keeps the quality and control choices in Prefs and pushes them into the engine and the vehicle
 * package. For controls the path runs one way: work out the pair of values, store both, then let
 * ApplyControls read the stored keys again and act on them. The choosing functions announce
 * nothing themselves, so the pause panel follows each of them with RaiseOptionsChanged.
 */
#include "options/OptionSteps.h"

#include <string>

#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "options/Veloq_UIOptionsManager.h"
#include "profile/PrefKeys.h"
#include "vehicle/Drivo.h"
#include "vehicle/Drivo_Settings.h"

namespace VeloqOptions {

namespace {
constexpr int kWheelType = static_cast<int>(Drivo_Settings::MobileController::SteeringWheel);
// Joystick serves as the top of the range, so it has to stay the highest enumerator: a type
// numbered above it would be clamped down on reading and refused by ChooseControllerType.
constexpr int kMaxType = static_cast<int>(Drivo_Settings::MobileController::Joystick);
}  // namespace

// --- quality ---------------------------------------------------------------------

bool QualityStored() { return eng::Prefs::HasKey(PrefKeys::QualityLv); }

int StoredQuality() {
    return eng::Mathf::Clamp(eng::Prefs::GetInt(PrefKeys::QualityLv, PrefKeys::QualityLvDefault), 0, MaxQualityChoice);
}

int CurrentQuality() {
    return QualityStored() ? StoredQuality()
                           : eng::Mathf::Clamp(eng::QualitySettings::GetQualityLevel(), 0, MaxQualityChoice);
}

int StepQuality(int delta) {
    // At level 3 a step of +1 gives 4 and clamps back to 3, yet the level is still stored. A step
    // at either end therefore turns the engine's own pick into the player's choice.
    const int q = eng::Mathf::Clamp(CurrentQuality() + delta, 0, MaxQualityChoice);
    ChooseQuality(q);
    return q;
}

void ChooseQuality(int level) {
    level = eng::Mathf::Clamp(level, 0, MaxQualityChoice);
    eng::QualitySettings::SetQualityLevel(level);
    eng::Prefs::SetInt(PrefKeys::QualityLv, level);
}

// --- controls --------------------------------------------------------------------

int StoredControl() {
    return eng::Mathf::Clamp(eng::Prefs::GetInt(PrefKeys::ControlUI, PrefKeys::ControlUIDefault), 0, MaxControlChoice);
}

int StoredControllerType() {
    return eng::Mathf::Clamp(eng::Prefs::GetInt(PrefKeys::ControllerType, PrefKeys::ControllerTypeDefault), 0,
                             kMaxType);
}

int CurrentControl() {
    if (eng::Prefs::HasKey(PrefKeys::ControlUI)) return StoredControl();
    if (!Drivo_Settings::Instance()->mobileControllerEnabled) return ControlKeyboard;
    return StoredControllerType() == kWheelType ? ControlWheel : ControlButtons;
}

// Example with type 3 stored: keyboard and buttons keep 3, the wheel gives 2. Once ChooseControl
// has stored that 2, going back to buttons gives 0, not the earlier 3.
int ControllerTypeFor(int control) {
    const int type = StoredControllerType();
    if (control == ControlWheel) return kWheelType;
    if (control == ControlButtons && type == kWheelType) return 0;
    return type;
}

int ChooseControl(int control) {
    control = eng::Mathf::Clamp(control, 0, MaxControlChoice);
    const int type = ControllerTypeFor(control);
    eng::Prefs::SetInt(PrefKeys::ControlUI, control);
    eng::Prefs::SetInt(PrefKeys::ControllerType, type);
    // Both keys must be written by now, because ApplyControls reads them back from Prefs.
    ApplyControls();
    return control;
}

int StepControl(int delta) { return ChooseControl(CurrentControl() + delta); }

void ChooseControllerType(int type) {
    if (type < 0 || type > kMaxType) {
        eng::Debug::LogWarning("ChooseControllerType: there is no controller type " + std::to_string(type));
        return;
    }
    eng::Prefs::SetInt(PrefKeys::ControllerType, type);
    eng::Prefs::SetInt(PrefKeys::ControlUI, type == kWheelType ? ControlWheel : ControlButtons);
    ApplyControls();
}

void ApplyControls() {
    Drivo_Settings* settings = Drivo_Settings::Instance();
    if (eng::Prefs::HasKey(PrefKeys::ControlUI)) settings->mobileControllerEnabled = StoredControl() != ControlKeyboard;
    // Read raw, since StoredControllerType would turn a 7 into 3 and hide that it was out of
    // range.
    const int stored = eng::Prefs::GetInt(PrefKeys::ControllerType, PrefKeys::ControllerTypeDefault);
    if (stored < 0 || stored > kMaxType) return;  // an edited profile: the package keeps its type
    const auto wanted = static_cast<Drivo_Settings::MobileController>(ControllerTypeFor(CurrentControl()));
    if (settings->mobileController != wanted) Drivo::SetMobileController(wanted);
}

std::string ControlLabel(int control) {
    switch (eng::Mathf::Clamp(control, 0, MaxControlChoice)) {
        case ControlKeyboard: return "KEYBOARD";
        case ControlWheel: return "WHEEL";
        default: break;
    }
    // Asking for the buttons' type keeps the wheel out of this switch: a stored 2 comes back as 0.
    switch (static_cast<Drivo_Settings::MobileController>(ControllerTypeFor(ControlButtons))) {
        case Drivo_Settings::MobileController::Gyro: return "TILT";
        case Drivo_Settings::MobileController::Joystick: return "JOYSTICK";
        default: return "BUTTONS";
    }
}

void ShowControlChoice(int choice, eng::Image* background, const std::array<std::string, 3>& sprites,
                       eng::Text* label, eng::Button* left, eng::Button* right) {
    choice = eng::Mathf::Clamp(choice, 0, MaxControlChoice);
    // The clamp above also keeps this index inside the three sprites.
    if (background) background->SetSprite(sprites[static_cast<size_t>(choice)]);
    if (label) label->SetText(ControlLabel(choice));
    if (left) left->SetInteractable(choice > 0);
    if (right) right->SetInteractable(choice < MaxControlChoice);
}

void RaiseOptionsChanged() { Veloq_UIOptionsManager::OnOptionsChanged.Raise(); }

}  // namespace VeloqOptions

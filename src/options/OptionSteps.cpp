#include "options/OptionSteps.h"

#include "engine/math/Mathf.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "options/Veloq_UIOptionsManager.h"
#include "profile/PrefKeys.h"

namespace VeloqOptions {

int StoredQuality() {
    return eng::Mathf::Clamp(eng::Prefs::GetInt(PrefKeys::QualityLv, PrefKeys::QualityLvDefault), 0, MaxQualityChoice);
}

int StoredControl() {
    return eng::Mathf::Clamp(eng::Prefs::GetInt(PrefKeys::ControlUI, PrefKeys::ControlUIDefault), 0, MaxControlChoice);
}

int StepQuality(int delta) {
    const int q = eng::Mathf::Clamp(StoredQuality() + delta, 0, MaxQualityChoice);
    eng::Prefs::SetInt(PrefKeys::QualityLv, q);
    return q;
}

int StepControl(int delta) {
    const int c = eng::Mathf::Clamp(StoredControl() + delta, 0, MaxControlChoice);
    eng::Prefs::SetInt(PrefKeys::ControlUI, c);
    return c;
}

void ChooseQuality(int level) {
    level = eng::Mathf::Clamp(level, 0, MaxQualityChoice);
    eng::QualitySettings::SetQualityLevel(level);
    eng::Prefs::SetInt(PrefKeys::QualityLv, level);
}

void ShowControlChoice(int choice, eng::Image* background, const std::array<std::string, 3>& sprites,
                       eng::Button* left, eng::Button* right) {
    choice = eng::Mathf::Clamp(choice, 0, MaxControlChoice);
    if (background) background->SetSprite(sprites[static_cast<size_t>(choice)]);
    if (left) left->SetInteractable(choice > 0);
    if (right) right->SetInteractable(choice < MaxControlChoice);
}

void RaiseOptionsChanged() { Veloq_UIOptionsManager::OnOptionsChanged.Raise(); }

}  // namespace VeloqOptions

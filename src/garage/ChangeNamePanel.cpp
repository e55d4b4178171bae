#include "garage/ChangeNamePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "garage/PlayerInfoPanel.h"
#include "profile/PrefKeys.h"

namespace {
void Mark(eng::Button* button, bool chosen) {
    if (button && button->transform()->childCount() > 0) button->transform()->GetChild(0)->gameObject()->SetActive(chosen);
}
}  // namespace

void ChangeNamePanel::Start() {
    if (eng::InputField* field = nameField.get()) {
        field->SetCharacterLimit(kNameLimit);
        field->onValueChanged.AddListener(this, [this](const std::string& v) { OnInputValueChanged(v); });
    }
}

// Opens on the stored avatar with an empty field (the stored name stays
// unless a new one is typed).
void ChangeNamePanel::OnEnable() {
    enteredName.clear();
    if (eng::InputField* field = nameField.get()) {
        field->SetTextWithoutNotify("");
        // Opened again with the field still the selection (it was when the
        // panel closed): editing starts again without a new select.
        eng::EventSystem* events = eng::EventSystem::current();
        if (events && events->currentSelectedGameObject() == field->gameObject()) field->ActivateInputField();
    }
    if (eng::Prefs::GetInt(PrefKeys::Six, PrefKeys::SixDefault) == 1) {
        OnClickWomen();
    } else {
        OnClickMan();
    }
}

void ChangeNamePanel::OnInputValueChanged(const std::string& value) {
    enteredName = value;
    eng::Debug::Log("输入框内容改变：" + value);
}

void ChangeNamePanel::OnClickMan() {
    gender = 0;
    Mark(ManBtn.get(), true);
    Mark(WomenBtn.get(), false);
}

void ChangeNamePanel::OnClickWomen() {
    gender = 1;
    Mark(ManBtn.get(), false);
    Mark(WomenBtn.get(), true);
}

void ChangeNamePanel::OnClickDone() {
    eng::Prefs::SetInt(PrefKeys::Six, gender);
    if (!enteredName.empty()) eng::Prefs::SetString(PrefKeys::NickName, enteredName);
    gameObject()->SetActive(false);
    if (PlayerInfoPanel* card = playerInfoPanel.get()) card->RefreshUI();
}

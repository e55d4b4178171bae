/*
 * Binds a small panel's slider and arrow buttons to the stored options. The option handlers write
 * the store first and raise the options-changed event last, so a listener that rereads the store
 * finds the new value. Enabling the panel reads the stored values back.
 */
#include "options/SettingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "options/OptionSteps.h"
#include "profile/PrefKeys.h"
#include "race/Veloq_GamePlayHandler.h"

void SettingPanel::OnEnable() {
    updateControlUI();
    // Set without notifying, so showing the stored volume is not taken for a player's change.
    if (eng::Slider* s = VolumeSlider.get()) {
        s->SetValueWithoutNotify(eng::Prefs::GetFloat(PrefKeys::MusicVolume, PrefKeys::MusicVolumeDefault));
    }
}

void SettingPanel::OnClickControlRight() {
    VeloqOptions::StepControl(+1);
    updateControlUI();
    VeloqOptions::RaiseOptionsChanged();
}

void SettingPanel::OnClickControlLeft() {
    VeloqOptions::StepControl(-1);
    updateControlUI();
    VeloqOptions::RaiseOptionsChanged();
}

void SettingPanel::updateControlUI() {
    VeloqOptions::ShowControlChoice(VeloqOptions::CurrentControl(), ControlBg.get(), ControlSprites, Controltext.get(),
                                    ControlLeftBtn.get(), ControlRightBtn.get());
}

void SettingPanel::SetMusicVolume(eng::Slider* slider) {
    if (!slider) return;
    eng::Prefs::SetFloat(PrefKeys::MusicVolume, slider->value());
    VeloqOptions::RaiseOptionsChanged();
}

void SettingPanel::OnClickOK() {
    // A pause leaves the global time scale at 0, which would carry into the menu.
    eng::Time::SetTimeScale(1.f);
    if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) race->MainMenu();
}

void SettingPanel::OnClickClose() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
    // Paused() is a toggle: called during a pause, it resumes the race.
    if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) race->Paused();
}

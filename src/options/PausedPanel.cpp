/*
 * Shows the stored options on the pause page whenever it is enabled and turns its clicks and
 * slider moves into stored options or session calls. An option step goes through VeloqOptions,
 * redraws its row and then raises the options event; the volume sliders write Prefs directly
 * before raising it. The session buttons set the time scale back to 1 first and then hand over to
 * Veloq_GamePlayHandler if there is one.
 */
#include "options/PausedPanel.h"

#include "engine/audio/AudioListener.h"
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
#include "rewards/AdsUtil.h"

namespace {
void SetUsable(const eng::Ref<eng::Button>& button, bool usable) {
    if (eng::Button* b = button.get()) b->SetInteractable(usable);
}
void ShowInterstitial() {
    // With no AdsUtil instance the ad is skipped and the button's action still goes on.
    if (AdsUtil* ads = AdsUtil::Instance()) ads->PlayInterstitialAds();
}
}  // namespace

void PausedPanel::OnEnable() {
    updateQualityUI();
    updateControlUI();
    if (eng::Slider* s = VolumeSlider.get()) {
        // Set without notifying, as the slider's listener would otherwise store the value again
        // and raise the options event just for showing the page.
        s->SetValueWithoutNotify(eng::Prefs::GetFloat(PrefKeys::MasterVolume, PrefKeys::MasterVolumeDefault));
    }
    if (eng::Slider* s = MusicSlider.get()) {
        s->SetValueWithoutNotify(eng::Prefs::GetFloat(PrefKeys::MusicVolume, PrefKeys::MusicVolumeDefault));
    }
}

void PausedPanel::OnClickQualityRight() {
    VeloqOptions::StepQuality(+1);
    // Redraws from the stored level, so a step stopped by the range shows where it really ended.
    updateQualityUI();
    VeloqOptions::RaiseOptionsChanged();
}

void PausedPanel::OnClickQualityLeft() {
    VeloqOptions::StepQuality(-1);
    updateQualityUI();
    VeloqOptions::RaiseOptionsChanged();
}

void PausedPanel::updateQualityUI() {
    const int q = VeloqOptions::CurrentQuality();
    if (eng::Text* text = Qualitytext.get()) text->SetText(QualityStrings[static_cast<size_t>(q)]);
    // The sprites run from the top end down: level 3 takes sprite 0, levels 1 and 2 share sprite
    // 1, and level 0 takes sprite 2.
    int sprite = 1;
    if (q == 0) sprite = 2;
    else if (q == VeloqOptions::MaxQualityChoice) sprite = 0;
    if (eng::Image* bg = QualityBg.get()) bg->SetSprite(QualitySprites[static_cast<size_t>(sprite)]);
    SetUsable(QualityLeftBtn, q > 0);
    SetUsable(QualityRightBtn, q < VeloqOptions::MaxQualityChoice);
}

void PausedPanel::OnClickControlRight() {
    VeloqOptions::StepControl(+1);
    updateControlUI();
    VeloqOptions::RaiseOptionsChanged();
}

void PausedPanel::OnClickControlLeft() {
    VeloqOptions::StepControl(-1);
    updateControlUI();
    VeloqOptions::RaiseOptionsChanged();
}

void PausedPanel::updateControlUI() {
    VeloqOptions::ShowControlChoice(VeloqOptions::CurrentControl(), ControlBg.get(), ControlSprites, Controltext.get(),
                                    ControlLeftBtn.get(), ControlRightBtn.get());
}

void PausedPanel::SetSoundVolume(eng::Slider* slider) {
    if (!slider) return;
    eng::Prefs::SetFloat(PrefKeys::MasterVolume, slider->value());
    VeloqOptions::RaiseOptionsChanged();
}

void PausedPanel::SetMusicVolume(eng::Slider* slider) {
    if (!slider) return;
    eng::Prefs::SetFloat(PrefKeys::MusicVolume, slider->value());
    VeloqOptions::RaiseOptionsChanged();
}

void PausedPanel::Hide() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void PausedPanel::OnClickContinue() {
    eng::Time::SetTimeScale(1.f);
    Hide();
    // Running on with the session still marked paused would leave the sound
    // held and make the next pause press resume instead.
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    if (race && race->paused) {
        race->Paused();
    } else {
        // Without a paused session there is no call to Paused(), so the sound is released here.
        eng::AudioListener::SetPause(false);
    }
}

void PausedPanel::OnClickClose() {
    eng::Time::SetTimeScale(1.f);
    Hide();
    if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) race->Paused();
}

void PausedPanel::OnClickHome() {
    eng::Time::SetTimeScale(1.f);
    // The sound's pause is global, as is the time scale; both are lifted before the race is left
    // so the main menu does not inherit them.
    eng::AudioListener::SetPause(false);
    ShowInterstitial();
    if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) race->MainMenu();
}

void PausedPanel::OnClickRePlay() {
    eng::Time::SetTimeScale(1.f);
    ShowInterstitial();
    if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) race->RestartGame();
}

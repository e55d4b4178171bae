/*
 * Freezes the game while the player decides, and runs a coroutine that declines for them once the
 * time is up. Enabling the panel starts the countdown; disabling it drops both the countdown and
 * the ad wait, so either way out, reward or decline, cleans up through Hide. The flag
 * waitingForAd_ links the two halves: the click sets it, the ad events clear it, and the countdown
 * reads it every frame.
 */
#include "race/hud/TimeOutPanel.h"

#include <string>

#include "engine/ads/AdServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "race/Veloq_GamePlayHandler.h"
#include "rewards/AdsUtil.h"

void TimeOutPanel::OnEnable() {
    eng::Time::SetTimeScale(0.f);
    StopCountdown();
    countdown_ = StartCoroutine(Countdown());
}

void TimeOutPanel::OnDisable() {
    StopCountdown();
    EndAdWait();
}

void TimeOutPanel::StopCountdown() {
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = {};
}

eng::Coroutine TimeOutPanel::Countdown() {
    elapsed_ = 0.0;
    if (eng::Image* img = countdownImg.get()) img->SetFillAmount(1.f);
    while (true) {
        co_await eng::NextFrame{};
        // Frames spent waiting for the ad add nothing, so the fill stands still. With 2 s counted
        // it shows 1 - 2 / 5 = 0.6.
        if (!waitingForAd_) elapsed_ += static_cast<double>(eng::Time::unscaledDeltaTime());
        if (eng::Image* img = countdownImg.get()) {
            img->SetFillAmount(static_cast<float>(1.0 - elapsed_ / CountdownSeconds));
        }
        if (elapsed_ >= CountdownSeconds) break;
    }
    // The handle is dropped before declining: Hide leads to OnDisable and StopCountdown, which
    // would otherwise stop this coroutine from inside itself.
    countdown_ = {};
    OnNOTimeClick();
}

void TimeOutPanel::OnAddTimeClick() {
    AdsUtil* ads = AdsUtil::Instance();
    if (!ads || !ads->IsRewardReady()) return;  // nothing to show: the panel stays as it is
    // Hold the countdown until the ad has left the screen, paid or not.
    waitingForAd_ = true;
    eng::AdMediationSdk& sdk = eng::AdServices::Mediation();
    adHidden_ = sdk.OnRewardedAdHiddenEvent.Subscribe([this](const std::string&, const eng::AdInfo&) { EndAdWait(); });
    adFailed_ = sdk.OnRewardedAdDisplayFailedEvent.Subscribe(
        [this](const std::string&, const eng::AdError&, const eng::AdInfo&) { EndAdWait(); });

    // The reward can arrive after the panel is destroyed or hidden, so the callback holds a Ref
    // and checks it; in that case no time is added.
    eng::Ref<TimeOutPanel> self = this;
    ads->PlayRewardAds(
        [self] {
            TimeOutPanel* panel = self.get();
            if (!panel || !panel->gameObject()->activeInHierarchy()) return;
            eng::Time::SetTimeScale(1.f);
            if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) race->AddLiftTime();
            panel->Hide();
        },
        "0");
}

void TimeOutPanel::EndAdWait() {
    waitingForAd_ = false;
    adHidden_.Reset();
    adFailed_.Reset();
}

void TimeOutPanel::OnNOTimeClick() {
    if (AdsUtil* ads = AdsUtil::Instance()) ads->PlayInterstitialAds();
    eng::Time::SetTimeScale(1.f);
    Hide();
    if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) race->NoAddTime();
}

void TimeOutPanel::Hide() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

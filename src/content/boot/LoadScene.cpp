/*
 * Runs the loading screen as two parallel tracks: a background scene load held short of
 * activation, and a coroutine that waits for an ad. Every way out of the ad phase ends in
 * AllowActivation, which releases the held load. Update only draws progress, and adPhaseOver tells
 * it which source to show.
 */
#include "content/boot/LoadScene.h"

#include <algorithm>
#include <string>

#include "engine/ads/AdServices.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "rewards/AdsUtil.h"

void LoadScene::Start() {
    sceneLoad = eng::SceneManager::LoadSceneAsync(sceneToLoad);
    if (!sceneLoad) {
        eng::Debug::LogError("Loading screen: scene " + std::to_string(sceneToLoad) +
                             " is not registered; there is nothing to open");
        // The coroutine is not started, so adPhaseOver stays false and the bar climbs to 0.9 and
        // rests there.
        return;
    }
    sceneLoad->SetAllowSceneActivation(false);
    StartCoroutine(WaitForInterstitialOrTimeout());
}

eng::Coroutine LoadScene::WaitForInterstitialOrTimeout() {
    const float start = eng::Time::time();
    auto ready = [] {
        AdsUtil* ads = AdsUtil::Instance();
        return ads && ads->IsInterstitialReady();
    };
    while (eng::Time::time() - start < InterstitialWaitSeconds && !ready()) {
        co_await eng::NextFrame{};
    }
    adPhaseOver = true;
    // Asked again after the loop, so an ad that became ready on the very last frame of the wait is
    // still shown.
    if (ready()) {
        eng::Debug::Log("广告加载完成，开始播放");
        // Subscribed before the ad is requested, so a failure raised during that call is heard
        // too.
        WatchInterstitialOutcome();
        // The ad manager may still hold this callback after the boot scene
        // is gone (a late close), so it reaches the screen by handle.
        eng::Ref<LoadScene> self(this);
        AdsUtil::Instance()->PlayInterstitialAds([self] {
            eng::Debug::Log("广告加载完成");
            if (LoadScene* screen = self.get()) screen->AllowActivation();
        });
    } else {
        eng::Debug::Log("等待超时，直接跳转");
        AllowActivation();
    }
}

void LoadScene::WatchInterstitialOutcome() {
    eng::AdMediationSdk& sdk = eng::AdServices::Mediation();
    displayFailed_ = sdk.OnInterstitialAdFailedToDisplayEvent.Subscribe(
        [this](const std::string&, const eng::AdError&, const eng::AdInfo&) {
            if (activationAllowed_) return;
            eng::Debug::LogWarning("Loading screen: the interstitial failed to display; opening the menu without it");
            AllowActivation();
        });
    hidden_ = sdk.OnInterstitialHiddenEvent.Subscribe(
        [this](const std::string&, const eng::AdInfo&) { AllowActivation(); });
}

// May run more than once, from the ad callback and from either event; a repeat sets the same state
// again.
void LoadScene::AllowActivation() {
    activationAllowed_ = true;
    displayFailed_.Reset();
    hidden_.Reset();
    if (sceneLoad) sceneLoad->SetAllowSceneActivation(true);
}

void LoadScene::Update() {
    if (!adPhaseOver) {
        // At 0.5 per second the limit of 0.9 is reached after 1.8 s.
        fakeProgress = std::clamp(fakeProgress + eng::Time::deltaTime() * FakeProgressSpeed, 0.f, FakeProgressLimit);
        ShowProgress(fakeProgress);
    } else if (sceneLoad && !sceneLoad->isDone()) {
        ShowProgress(sceneLoad->progress());
    }
}

void LoadScene::ShowProgress(float progress) {
    if (eng::Text* text = loadText.get()) text->SetText(eng::Format::F(progress * 100.0, 0) + "%");
    if (eng::Slider* bar = loadingBar.get()) bar->SetValue(progress);
}

// The handlers capture a bare this, so they must not stay subscribed once the screen goes away.
void LoadScene::OnDisable() {
    displayFailed_.Reset();
    hidden_.Reset();
}

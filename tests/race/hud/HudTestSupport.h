// A race for HUD tests: an empty world with an in-memory profile, the race
// controller, the HUD and its panels as the race canvas lays them out, an
// ad manager on a scripted mediation SDK, and a player vehicle whose bike
// controller is switched off (a test sets the speed figure by hand) and
// whose body is kinematic (the handler's off-road reset stays out of the
// way). The race has not started unless a test says so.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "CleanRuntime.h"
#include "engine/ads/AdMediationSdk.h"
#include "engine/ads/AdServices.h"
#include "engine/ads/AttributionLedger.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"
#include "race/hud/RaceHudLayout.h"
#include "race/hud/UiKit.h"
#include "rewards/AdsUtil.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/bike/BikeControl.h"

namespace hudtest {

// Null-safe reads of what a named object shows.
inline std::string TextOf(eng::GameObject* root, std::string_view name) {
    eng::GameObject* go = UiKit::FindDeep(root, name);
    const eng::Text* text = go ? go->GetComponent<eng::Text>() : nullptr;
    return text ? text->text() : "<no label " + std::string(name) + ">";
}
inline float SliderValue(eng::GameObject* root, std::string_view name) {
    eng::GameObject* go = UiKit::FindDeep(root, name);
    const eng::Slider* slider = go ? go->GetComponent<eng::Slider>() : nullptr;
    return slider ? slider->value() : -1.f;
}
inline float FillOf(eng::GameObject* root, std::string_view name) {
    eng::GameObject* go = UiKit::FindDeep(root, name);
    const eng::Image* image = go ? go->GetComponent<eng::Image>() : nullptr;
    return image ? image->fillAmount() : -1.f;
}
inline eng::Vector2 AnchoredAt(eng::GameObject* root, std::string_view name) {
    eng::GameObject* go = UiKit::FindDeep(root, name);
    eng::RectTransform* rt = go ? go->GetComponent<eng::RectTransform>() : nullptr;
    return rt ? rt->anchoredPosition() : eng::Vector2{-99999.f, -99999.f};
}
// Presses a named button (a failure when there is none).
inline void Click(eng::GameObject* root, std::string_view name) {
    eng::GameObject* go = UiKit::FindDeep(root, name);
    eng::Button* button = go ? go->GetComponent<eng::Button>() : nullptr;
    ASSERT_NE(button, nullptr) << name;
    button->onClick.Invoke();
}

// A mediation SDK whose rewarded and interstitial units are ready on
// request; a test grants or closes a shown ad itself.
class ScriptedAds final : public eng::AdMediationSdk {
public:
    bool rewardedReady = true;
    bool interstitialReady = false;
    int rewardedShows = 0;
    int interstitialShows = 0;
    std::string rewardUnit;

    std::string MediationPlatformName() const override { return "ScriptedMediation"; }
    void SetUserId(std::string_view) override {}
    void InitializeSdk(std::string_view) override {}
    bool IsInitialized() const override { return true; }
    void LoadRewardedAd(std::string_view) override {}
    bool IsRewardedAdReady(std::string_view) const override { return rewardedReady; }
    void ShowRewardedAd(std::string_view id) override {
        ++rewardedShows;
        rewardUnit = std::string(id);
    }
    void LoadInterstitial(std::string_view) override {}
    bool IsInterstitialReady(std::string_view) const override { return interstitialReady; }
    void ShowInterstitial(std::string_view) override { ++interstitialShows; }
    void CreateBanner(std::string_view, eng::BannerPosition) override {}
    void SetBannerBackgroundColor(std::string_view, const eng::Color&) override {}
    void LoadBanner(std::string_view) override {}
    void ShowBanner(std::string_view) override {}
    void HideBanner(std::string_view) override {}
    void ShowMediationDebugger() override {}
    void HideMediationDebugger() override {}
    bool IsMediationDebuggerShowing() const override { return false; }
    std::string MediationDebuggerText() const override { return {}; }

    // The shown rewarded ad was watched to the end, then closed.
    void GrantReward() {
        const eng::AdInfo info{rewardUnit, eng::AdFormat::Rewarded, "Net", 0.01};
        OnRewardedAdReceivedRewardEvent.Raise(rewardUnit, eng::AdReward{}, info);
        OnRewardedAdHiddenEvent.Raise(rewardUnit, info);
    }
    // The shown rewarded ad was closed early.
    void CloseReward() {
        OnRewardedAdHiddenEvent.Raise(rewardUnit, eng::AdInfo{rewardUnit, eng::AdFormat::Rewarded, "Net", 0.0});
    }
};

class HudTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        auto sdk = std::make_unique<ScriptedAds>();
        ads = sdk.get();
        eng::AdServices::InstallMediation(std::move(sdk));
        eng::AdServices::InstallAttribution(eng::AttributionLedger::OpenMemory());
        eng::AdServices::SetDeviceUserId("0123456789abcdef0123456789abcdef");
        AdsSettings settings;
        settings.sdkKey = "test-key";
        settings.IdReward = "reward-unit";
        settings.IdInterstitial = "interstitial-unit";
        eng::GameObject::Create("AdsUtil")->AddComponent<AdsUtil>(settings);
        ads->OnSdkInitializedEvent.Raise(eng::SdkConfiguration{true});

        race = eng::GameObject::Create("GamePlayHandler")->AddComponent<Veloq_GamePlayHandler>();
        race->mode = Mode::TimeAttack;  // no time limit unless a test wants one
    }

    // The HUD and its panels on a canvas, as the race canvas builds them.
    void BuildHud() {
        canvas = eng::CreateRectObject("RaceCanvas");
        canvas->SetActive(false);
        canvas->AddComponent<eng::Canvas>()->SetReferenceResolution({1920.f, 1080.f});
        parts = BuildRaceHud(canvas->transform());
        canvas->SetActive(true);
    }

    // A player vehicle; spawning it announces it to the HUD.
    void SpawnPlayer(int nosLevel = 0) {
        auto* bikeObject = eng::GameObject::Create("Bike_Test");
        bikeObject->SetActive(false);
        bikeObject->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
        car = bikeObject->AddComponent<Drivo_CarControllerV3>();
        car->NosLevel = nosLevel;
        bike = bikeObject->AddComponent<BikeControl>();
        bike->SetEnabled(false);
        player = bikeObject->AddComponent<Veloq_PlayerHandler>();
        race->player = player;
        bikeObject->SetActive(true);
    }

    eng::GameObject* Find(std::string_view name) const { return UiKit::FindDeep(canvas, name); }
    bool Shown(std::string_view name) const {
        eng::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }
    void Step(int frames = 1) { driver.StepFrames(frames); }
    void RunSeconds(float seconds) { driver.RunSeconds(seconds); }

    eng::HeadlessDriver driver{1.0f / 60.0f};
    ScriptedAds* ads = nullptr;
    Veloq_GamePlayHandler* race = nullptr;
    eng::GameObject* canvas = nullptr;
    RaceHudParts parts;
    Drivo_CarControllerV3* car = nullptr;
    BikeControl* bike = nullptr;
    Veloq_PlayerHandler* player = nullptr;
};

}  // namespace hudtest

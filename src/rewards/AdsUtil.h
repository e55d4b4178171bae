// The game's one gateway to the ad-mediation SDK: it initialises the SDK,
// keeps one rewarded and one interstitial ad loaded (reloading after every
// show, retrying failed loads after min(2 x attempts, 64) seconds), shows
// them on request with a callback, counts the ads watched in the preference
// store and reports each shown ad's revenue to the attribution SDK.
//
// One instance lives for the whole run on an object kept across scene loads
// (EnsureCreated() makes it; a copy placed in a scene works the same). A
// second AdsUtil removes itself at creation without touching the counters or
// the SDK. The key and unit ids come from AdsSettings; they never reach the
// log: where a line names a unit, the id is masked.
//
// The reward callback runs only when the SDK reports the reward, never when
// the ad closes, so a player who closes a rewarded ad early gets nothing. A
// request while no ad is ready does nothing and keeps the pending callback.
//
// Threads: everything runs on the main thread (the SDK delivers its events
// there) except the load retries, which the run-once timer runs on its
// worker thread; a retry only posts the load back to the main thread, and
// finds nothing to do if the manager is gone by then. The SDK subscriptions
// last from initialisation to destruction (disabling the component does not
// stop it handling ad events).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ads/AdTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "rewards/AdsSettings.h"

namespace eng {
class AdMediationSdk;
}

class AdsUtil : public eng::Behaviour {
public:
    static constexpr std::string_view RewardAdCountKey = "Ads_RewardCount";
    static constexpr std::string_view InterstitialAdCountKey = "Ads_InsCount";

    // Settings from the shipped AdsSettings.
    AdsUtil();
    explicit AdsUtil(const AdsSettings& settings);

    // The registered instance; while none is registered the scene is
    // searched and the find remembered. None before the manager exists.
    static AdsUtil* Instance();
    // The instance, made first (on a new object kept across scene loads,
    // with the shipped settings) when there is none.
    static AdsUtil* EnsureCreated();

    // --- settings (never logged) ---------------------------------------------
    std::string sdkKey;
    std::string IdReward;
    std::string IdInterstitial;
    std::string IdBannar;

    // --- state ---------------------------------------------------------------
    // The scene id of the last rewarded request; stored only.
    std::string SceneId;
    int rewardAdWatchCount = 0;
    int interstitialAdWatchCount = 0;
    int retryAttemptReward = 0;
    int retryAttemptInterstitial = 0;
    std::function<void()> onPlayReward;
    std::function<void()> onPlayInterstitial;
    bool isBannarReady = false;

    // --- requests ------------------------------------------------------------
    // When a rewarded ad is ready: remembers callBack (replacing the pending
    // one) and sceneid, then shows the ad. Otherwise nothing happens.
    void PlayRewardAds(std::function<void()> callBack, std::string sceneid);
    // When an interstitial is ready: remembers callBack (may be empty) and
    // shows it. Otherwise nothing happens.
    void PlayInterstitialAds(std::function<void()> callBack = {});
    bool IsRewardReady() const;
    bool IsInterstitialReady() const;
    // Ask the SDK to load the unit; nothing for an empty id.
    void LoadRewardedAd();
    void LoadInterstitial();
    // A banner at the bottom centre with a white background, loaded now;
    // isBannarReady follows its load events, and a failed load loads again.
    void InitializeBannerAds();
    // Opens the SDK's mediation debugger.
    void ShowDebugView();

    // counter += 1, stored under key. eventPrefix is not used.
    static void ReportAdWatchCount(int& counter, std::string_view key, std::string_view eventPrefix);

    // --- retries -------------------------------------------------------------
    // min(2 x attempts, 64) seconds: 2, 4, 6 ... 62, then 64 from the 32nd
    // failure in a row on.
    static float RetryDelaySeconds(int attempts);
    // How retries are scheduled: by default TimerManager::RunTimeOnce with
    // no key. The action may be run on any thread. An empty function
    // restores the default (tests use this to avoid waiting).
    using RetryScheduler = std::function<void(float delaySeconds, std::function<void()> action)>;
    static void SetRetryScheduler(RetryScheduler scheduler);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Init();
    void OnSdkInitialized();
    void InitializeRewardedAds();
    void InitializeInterstitialAds();

    void OnRewardedAdLoaded(const std::string& adUnitId, const eng::AdInfo& info);
    void OnRewardedAdLoadFailed(const std::string& adUnitId, const eng::AdError& error);
    void OnRewardedAdReceivedReward(const std::string& adUnitId, const eng::AdInfo& info);
    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed();
    void OnInterstitialHidden(const eng::AdInfo& info);
    void OnInterstitialDisplayFailed();
    void OnBannerLoadFailed();

    void ReportRevenue(const eng::AdInfo& info, std::string_view logPrefix);
    void ScheduleRetry(int attempts, void (AdsUtil::*load)());
    static void RunCallback(std::function<void()>& callback, std::string_view what);
    static eng::AdMediationSdk& Sdk();

    bool isDuplicate_ = false;

    eng::Subscription sdkInitialized_;
    eng::Subscription rewardedLoaded_, rewardedLoadFailed_, rewardedDisplayed_, rewardedClicked_,
        rewardedHidden_, rewardedDisplayFailed_, rewardedReceivedReward_;
    eng::Subscription interstitialLoaded_, interstitialLoadFailed_, interstitialHidden_,
        interstitialDisplayFailed_;
    eng::Subscription bannerLoaded_, bannerLoadFailed_;
};

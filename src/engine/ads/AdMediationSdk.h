// The ad-mediation SDK as the game sees it: initialise with the app's SDK
// key, then per ad unit load, ask whether it is ready, show, and listen to
// the unit's events; plus a banner and the mediation debugger.
//
// Rules every implementation keeps (the game relies on them):
//  - Events are raised on the main thread, never from inside the call that
//    caused them: Load/Show return first and the outcome arrives in a later
//    frame. A listener may therefore call Load or Show again from a handler.
//  - Every load ends in exactly one loaded or load-failed event; a load
//    request for a unit that is already loading is absorbed by the pending
//    one. A show ends in a display-failed event or in hidden (rewarded ads
//    raise reward-received before hidden when watched to the end).
//  - A shown ad is used up: the unit is not ready again until a new load
//    succeeds.
//  - The SDK key, unit ids and the user id are never written to the log.
//
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/ads/AdTypes.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"

namespace eng {

class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;

    // The mediation platform's own name, as attribution reports expect it.
    virtual std::string MediationPlatformName() const = 0;

    // --- set-up ------------------------------------------------------------
    virtual void SetUserId(std::string_view userId) = 0;
    // Starts initialisation; OnSdkInitializedEvent follows.
    virtual void InitializeSdk(std::string_view sdkKey) = 0;
    virtual bool IsInitialized() const = 0;
    Event<const SdkConfiguration&> OnSdkInitializedEvent;

    // --- rewarded ads ------------------------------------------------------
    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
    virtual void ShowRewardedAd(std::string_view adUnitId) = 0;
    Event<const std::string&, const AdInfo&> OnRewardedAdLoadedEvent;
    Event<const std::string&, const AdError&> OnRewardedAdLoadFailedEvent;
    Event<const std::string&, const AdInfo&> OnRewardedAdDisplayedEvent;
    Event<const std::string&, const AdInfo&> OnRewardedAdClickedEvent;
    Event<const std::string&, const AdInfo&> OnRewardedAdHiddenEvent;
    Event<const std::string&, const AdError&, const AdInfo&> OnRewardedAdDisplayFailedEvent;
    Event<const std::string&, const AdReward&, const AdInfo&> OnRewardedAdReceivedRewardEvent;

    // --- interstitial ads --------------------------------------------------
    virtual void LoadInterstitial(std::string_view adUnitId) = 0;
    virtual bool IsInterstitialReady(std::string_view adUnitId) const = 0;
    virtual void ShowInterstitial(std::string_view adUnitId) = 0;
    Event<const std::string&, const AdInfo&> OnInterstitialLoadedEvent;
    Event<const std::string&, const AdError&> OnInterstitialLoadFailedEvent;
    Event<const std::string&, const AdInfo&> OnInterstitialHiddenEvent;
    Event<const std::string&, const AdError&, const AdInfo&> OnInterstitialAdFailedToDisplayEvent;

    // --- banner ------------------------------------------------------------
    virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(std::string_view adUnitId, const Color& color) = 0;
    virtual void LoadBanner(std::string_view adUnitId) = 0;
    virtual void ShowBanner(std::string_view adUnitId) = 0;
    virtual void HideBanner(std::string_view adUnitId) = 0;
    Event<const std::string&, const AdInfo&> OnBannerAdLoadedEvent;
    Event<const std::string&, const AdError&> OnBannerAdLoadFailedEvent;

    // --- mediation debugger ------------------------------------------------
    // Opens the debugger: the state of the SDK and of every unit it knows,
    // with the key and ids masked. The text is logged and kept for a window
    // to show until HideMediationDebugger.
    virtual void ShowMediationDebugger() = 0;
    virtual void HideMediationDebugger() = 0;
    virtual bool IsMediationDebuggerShowing() const = 0;
    // The debugger's text as of now.
    virtual std::string MediationDebuggerText() const = 0;
};

}  // namespace eng

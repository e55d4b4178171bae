// A stand-in for a real ad-mediation SDK and the ad networks behind it, for
// the desktop builds and tests: ads load after a latency, fill at a rate,
// sometimes fail to display, earn a revenue drawn from a range, and play for
// their length before they complete. Settings: SimulatedNetworkSettings.
//
// Time and threads. The network is a RuntimeModule and advances in the
// frame's input slot by the real (unscaled) frame time, so an ad keeps
// playing while the game is frozen with a time scale of 0; in headless runs
// that is the driver's virtual frame time. Every event is raised from there,
// on the main thread, and never from inside the call that caused it: events
// queued during a frame are delivered at the start of the next one, and
// events queued by listeners wait one more frame. A listener that throws is
// logged and the other events still go out.
//
// A full-screen ad on screen. Showing a ready ad puts it on screen at once
// (the unit is used up and the displayed event follows). It plays for its
// length; then a rewarded ad raises reward-received. In headless runs (the
// default) a finished ad closes itself (hidden follows). The windowed build
// turns that off and draws an overlay from Showing() — a countdown, then a
// close button — and calls Close() when the player closes it. Closing a
// rewarded ad before it finished grants nothing: only hidden follows.
//
// Failures it reports: a load for an id that is empty or not made of
// letters, digits and underscores (InvalidAdUnitId), without connection
// (NoNetwork), asked before initialisation (Unspecified), while that unit's ad is
// on screen (FullscreenAdLoadWhileShowing), and unfilled (NoFill). A load
// while the unit is loading is absorbed by the pending load; a load while it
// is ready reports the ready ad again. Showing fails with
// FullscreenAdNotReady when nothing is loaded, FullscreenAdAlreadyShowing
// while another full-screen ad is on screen, and AdDisplayFailed at the
// display-failure rate (that ad is used up).
//
// Interstitial frequency cap: within minInterstitialIntervalSeconds after an
// interstitial closed, IsInterstitialReady() reports false even when an ad
// is loaded, so the game simply skips the interstitial; showing one anyway
// fails with FullscreenAdNotReady and keeps the loaded ad for later. The
// same holds once maxInterstitialsPerScene interstitials have been shown
// since the last scene load (a race, the menu), until the next load.
//
// Seeded: the same seed and settings give the same fills, failures,
// networks and revenues for the same sequence of calls and frame times.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdMediationSdk.h"
#include "engine/ads/SimulatedNetworkSettings.h"
#include "engine/core/Event.h"
#include "engine/core/RuntimeModule.h"

namespace eng {

class SimulatedAdNetwork final : public AdMediationSdk, public RuntimeModule {
public:
    enum class UnitState { NotLoaded, Loading, Ready, Showing };

    // The full-screen ad on screen, for an overlay to draw.
    struct ShowingAd {
        AdFormat format = AdFormat::Rewarded;
        std::string networkName;
        float lengthSeconds = 0.f;
        float secondsLeft = 0.f;
        // Played to the end (a rewarded ad has granted its reward).
        bool finished = false;
    };

    SimulatedAdNetwork(SimulatedNetworkSettings settings, uint64_t seed);
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    const SimulatedNetworkSettings& settings() const { return settings_; }
    // Replaces the settings (sanitised); ads already loaded or on screen keep
    // what they drew.
    void SetSettings(SimulatedNetworkSettings settings);

    // Adds the network to the runtime's modules if it is not there. Every
    // call that starts work does this, so a runtime reset loses nothing.
    void EnsureRegistered();

    // --- the ad on screen ----------------------------------------------------
    std::optional<ShowingAd> Showing() const;
    bool IsShowingAd() const { return showing_.has_value(); }
    // Closes the ad on screen (hidden follows); nothing on screen: nothing.
    void Close();
    // The player tapped the ad: a rewarded ad raises clicked.
    void Click();
    // True (the default): a finished ad closes itself. False: it stays on
    // screen until Close().
    void SetAutoCloseWhenFinished(bool autoClose) { autoClose_ = autoClose; }
    bool autoCloseWhenFinished() const { return autoClose_; }

    UnitState StateOf(AdFormat format, std::string_view adUnitId) const;
    // Seconds until an interstitial may show again (0 when it may now).
    float InterstitialCooldownLeft() const;

    // Advances the network by dt seconds of real time and delivers what is due.
    void Advance(float unscaledDt);

    // --- AdMediationSdk ------------------------------------------------------
    std::string MediationPlatformName() const override { return settings_.mediationPlatformName; }
    void SetUserId(std::string_view userId) override;
    void InitializeSdk(std::string_view sdkKey) override;
    bool IsInitialized() const override { return initialized_; }

    void LoadRewardedAd(std::string_view adUnitId) override;
    bool IsRewardedAdReady(std::string_view adUnitId) const override;
    void ShowRewardedAd(std::string_view adUnitId) override;

    void LoadInterstitial(std::string_view adUnitId) override;
    bool IsInterstitialReady(std::string_view adUnitId) const override;
    void ShowInterstitial(std::string_view adUnitId) override;

    void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(std::string_view adUnitId, const Color& color) override;
    void LoadBanner(std::string_view adUnitId) override;
    void ShowBanner(std::string_view adUnitId) override;
    void HideBanner(std::string_view adUnitId) override;

    void ShowMediationDebugger() override;
    void HideMediationDebugger() override { debuggerShowing_ = false; }
    bool IsMediationDebuggerShowing() const override { return debuggerShowing_; }
    std::string MediationDebuggerText() const override;

    // A banner's state, for the windowed build to draw; none for an id
    // without a banner.
    struct BannerView {
        BannerPosition position = BannerPosition::BottomCenter;
        Color background;
        bool loaded = false;
        bool visible = false;
    };
    std::optional<BannerView> Banner(std::string_view adUnitId) const;

    // --- RuntimeModule -------------------------------------------------------
    void PollInput() override;

private:
    struct Unit {
        AdFormat format = AdFormat::Rewarded;
        std::string id;
        UnitState state = UnitState::NotLoaded;
        float loadTimeLeft = 0.f;
        AdInfo ad;  // while ready or on screen
        std::optional<AdError> lastError;
        // Banners only.
        bool created = false;
        bool visible = false;
        BannerPosition position = BannerPosition::BottomCenter;
        Color background = Color::black();
    };

    Unit* FindUnit(AdFormat format, std::string_view id);
    const Unit* FindUnit(AdFormat format, std::string_view id) const;
    Unit& UnitFor(AdFormat format, std::string_view id);

    void Load(AdFormat format, std::string_view adUnitId);
    void Show(AdFormat format, std::string_view adUnitId);
    void FinishLoad(Unit& unit);
    void FinishShow();

    // Events are queued as deliveries and raised in Advance.
    void Queue(std::string what, std::function<void()> raise);
    void QueueLoaded(const Unit& unit);
    void QueueLoadFailed(const Unit& unit, AdError error);
    void QueueDisplayFailed(AdFormat format, const std::string& id, AdError error, AdInfo info);

    // Uniform in [0, 1).
    double NextUnit();

    struct Delivery {
        std::string what;  // names the event in the log when a listener throws
        std::function<void()> raise;
    };
    struct OnScreen {
        AdFormat format = AdFormat::Rewarded;
        std::string unitId;
        AdInfo ad;
        float length = 0.f;
        float left = 0.f;
        bool finished = false;
    };

    SimulatedNetworkSettings settings_;
    uint64_t rng_;
    double clock_ = 0.0;  // seconds this network has run
    bool initializing_ = false;
    bool initialized_ = false;
    float initTimeLeft_ = 0.f;
    std::string sdkKey_;
    std::string userId_;
    // Whether the per-scene cap has been reached.
    bool SceneCapReached() const;
    std::vector<Unit> units_;
    std::optional<OnScreen> showing_;
    std::optional<double> lastInterstitialClosedAt_;
    int interstitialsThisScene_ = 0;
    Subscription sceneLoaded_;
    std::vector<Delivery> outbox_;
    bool autoClose_ = true;
    bool debuggerShowing_ = false;
};

}  // namespace eng

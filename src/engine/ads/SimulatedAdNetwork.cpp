/*
 * Acts as an ad-mediation SDK on its own clock, with latencies, fill and failures taken from
 * settings and a seeded random generator. Calls from the game change state or put an event in
 * outbox_; no listener runs inside them. Advance, driven by PollInput with unscaled frame time,
 * moves the timers and then raises the queued events. A full-screen unit goes from NotLoaded
 * through Loading and Ready to Showing and back, and showing_ holds at most one ad. Loads fail
 * until InitializeSdk has been called and its latency has passed.
 */
#include "engine/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {

constexpr const char* kLogPrefix = "Simulated ad network: ";
constexpr size_t kMaxUnitIdLength = 64;

// The state moves by a fixed step and only the output is mixed, so one seed gives one sequence.
// Outcomes repeat between runs as long as the calls that draw numbers come in the same order.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Load takes any id. This is asked in FinishLoad, so a malformed id fails only after the load
// latency, with InvalidAdUnitId.
bool IsWellFormedUnitId(std::string_view id) {
    if (id.empty() || id.size() > kMaxUnitIdLength) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool IsWellFormedSdkKey(std::string_view key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
           });
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedNetworkSettings settings, uint64_t seed)
    : settings_(std::move(settings)), rng_(seed) {
    settings_.Sanitize("Simulated ad network settings");
    EnsureRegistered();
    // Any scene load starts the count again. The cooldown between interstitials is not touched and
    // carries over into the new scene.
    sceneLoaded_ = SceneManager::sceneLoaded.Subscribe([this](int) { interstitialsThisScene_ = 0; });
}

// The runtime was given a bare pointer to this object, so it must be taken back before the object
// is gone.
SimulatedAdNetwork::~SimulatedAdNetwork() { Runtime::Get().RemoveModule(this); }

// A load, an initialisation or an ad already running keeps the time it started with, because that
// was copied. Fill rate, network state and the interstitial limits are read when needed, so new
// values apply at once.
void SimulatedAdNetwork::SetSettings(SimulatedNetworkSettings settings) {
    settings.Sanitize("Simulated ad network settings");
    settings_ = std::move(settings);
}

// Called by the constructor and again by many of the public calls, so AddModule has to accept a
// module it already holds.
void SimulatedAdNetwork::EnsureRegistered() { Runtime::Get().AddModule(this); }

// The result never reaches 1, so in a test of the form NextUnit() < rate, a rate of 1 always
// passes and a rate of 0 never does.
double SimulatedAdNetwork::NextUnit() {
    // The top 53 bits as a fraction: uniform in [0, 1).
    return static_cast<double>(SplitMix(rng_) >> 11) * (1.0 / 9007199254740992.0);
}

// --- units ---------------------------------------------------------------------

SimulatedAdNetwork::Unit* SimulatedAdNetwork::FindUnit(AdFormat format, std::string_view id) {
    for (Unit& u : units_) {
        if (u.format == format && u.id == id) return &u;
    }
    return nullptr;
}

const SimulatedAdNetwork::Unit* SimulatedAdNetwork::FindUnit(AdFormat format, std::string_view id) const {
    for (const Unit& u : units_) {
        if (u.format == format && u.id == id) return &u;
    }
    return nullptr;
}

// Format and id form the key together: the same id used for a banner and a rewarded ad makes two
// units with separate states.
SimulatedAdNetwork::Unit& SimulatedAdNetwork::UnitFor(AdFormat format, std::string_view id) {
    if (Unit* u = FindUnit(format, id)) return *u;
    Unit u;
    u.format = format;
    u.id = std::string(id);
    units_.push_back(std::move(u));
    return units_.back();
}

// A unit nobody has asked for reads as NotLoaded and is not created by the question.
SimulatedAdNetwork::UnitState SimulatedAdNetwork::StateOf(AdFormat format, std::string_view adUnitId) const {
    const Unit* u = FindUnit(format, adUnitId);
    return u ? u->state : UnitState::NotLoaded;
}

// --- set-up ----------------------------------------------------------------------

void SimulatedAdNetwork::SetUserId(std::string_view userId) { userId_ = std::string(userId); }

void SimulatedAdNetwork::InitializeSdk(std::string_view sdkKey) {
    EnsureRegistered();
    if (sdkKey.empty()) {
        Debug::LogError(std::string(kLogPrefix) + "initialisation refused: the SDK key is empty");
        return;
    }
    // Only a warning: the simulation carries on with any key that is not empty.
    if (!IsWellFormedSdkKey(sdkKey)) {
        Debug::LogWarning(std::string(kLogPrefix) +
                          "the SDK key is not 86 letters, digits and underscores; a real SDK would refuse it");
    }
    // Every accepted call replaces the key, although the initialisation itself runs once.
    sdkKey_ = std::string(sdkKey);
    if (initialized_) {
        // Late listeners learn it too, as from a real SDK.
        Queue("OnSdkInitializedEvent", [this] { OnSdkInitializedEvent.Raise(SdkConfiguration{true}); });
        return;
    }
    // A second call while initialising does not restart the timer; the one event to come answers
    // both. Even with a latency of 0 that event waits for the next Advance.
    if (initializing_) return;
    initializing_ = true;
    initTimeLeft_ = settings_.initLatencySeconds;
}

// --- loading ---------------------------------------------------------------------

void SimulatedAdNetwork::LoadRewardedAd(std::string_view adUnitId) { Load(AdFormat::Rewarded, adUnitId); }
void SimulatedAdNetwork::LoadInterstitial(std::string_view adUnitId) { Load(AdFormat::Interstitial, adUnitId); }

void SimulatedAdNetwork::LoadBanner(std::string_view adUnitId) {
    EnsureRegistered();
    Unit* u = FindUnit(AdFormat::Banner, adUnitId);
    if (!u || !u->created) {
        // A temporary unit carries the format and id into the failure event, so a banner that was
        // never created does not enter units_ or the debugger list.
        Unit stray;
        stray.format = AdFormat::Banner;
        stray.id = std::string(adUnitId);
        QueueLoadFailed(stray, AdError{AdErrorCode::InvalidAdUnitId, "no banner was created for this ad unit"});
        return;
    }
    Load(AdFormat::Banner, adUnitId);
}

void SimulatedAdNetwork::Load(AdFormat format, std::string_view adUnitId) {
    EnsureRegistered();
    Unit& u = UnitFor(format, adUnitId);
    // The unit exists by now, so the refusal is stored as its last error and appears in the
    // debugger text.
    if (!initialized_) {
        QueueLoadFailed(u, AdError{AdErrorCode::Unspecified, "the SDK is not initialised"});
        return;
    }
    switch (u.state) {
        case UnitState::Loading:
            return;  // the pending load answers for both requests
        case UnitState::Ready:
            // A ready unit announces the ad it already holds. No new ad is drawn, so repeated
            // loads cannot be used to get another network or revenue.
            QueueLoaded(u);
            return;
        case UnitState::Showing:
            // This concerns the unit on screen only; other units can load while an ad is showing.
            QueueLoadFailed(u, AdError{AdErrorCode::FullscreenAdLoadWhileShowing,
                                       "cannot load an ad while it is showing"});
            return;
        case UnitState::NotLoaded:
            break;
    }
    u.state = UnitState::Loading;
    u.loadTimeLeft = settings_.loadLatencySeconds;
}

// Settles a load whose time is up. The fixed causes, a bad id and then no network, are tested
// before the fill draw, so they use up no random number. A success draws twice more, for the
// network and for the revenue.
void SimulatedAdNetwork::FinishLoad(Unit& u) {
    std::optional<AdError> error;
    if (!IsWellFormedUnitId(u.id)) {
        error = AdError{AdErrorCode::InvalidAdUnitId, "the ad unit id is not valid"};
    } else if (!settings_.networkAvailable) {
        error = AdError{AdErrorCode::NoNetwork, "no network connection"};
    } else if (!(NextUnit() < static_cast<double>(settings_.fillRate))) {
        error = AdError{AdErrorCode::NoFill, "no fill"};
    }
    if (error) {
        u.state = UnitState::NotLoaded;
        QueueLoadFailed(u, *error);
        return;
    }
    const auto& nets = settings_.networks;
    // With three networks a draw of 0.5 gives 1.5 and so index 1. The min keeps a product rounded
    // up to the size inside the list. The list must not be empty, or size() - 1 would wrap around.
    const size_t pick = std::min(nets.size() - 1, static_cast<size_t>(NextUnit() * static_cast<double>(nets.size())));
    // A point between the two limits: from 0.01 to 0.05 a draw of 0.25 gives 0.02. The rounding
    // below keeps six decimals, so 0.0123456789 becomes 0.012346.
    double revenue = settings_.revenueMin + (settings_.revenueMax - settings_.revenueMin) * NextUnit();
    revenue = std::round(revenue * 1e6) / 1e6;  // networks report micro-dollars
    u.ad = AdInfo{u.id, u.format, nets[pick], revenue};
    u.state = UnitState::Ready;
    u.lastError.reset();
    QueueLoaded(u);
}

bool SimulatedAdNetwork::IsRewardedAdReady(std::string_view adUnitId) const {
    const Unit* u = FindUnit(AdFormat::Rewarded, adUnitId);
    return u && u->state == UnitState::Ready;
}

bool SimulatedAdNetwork::IsInterstitialReady(std::string_view adUnitId) const {
    const Unit* u = FindUnit(AdFormat::Interstitial, adUnitId);
    // Stricter than the unit's state: during the cooldown, or with the scene's limit used up, a
    // loaded ad counts as not ready but stays loaded. Show applies the same two tests.
    return u && u->state == UnitState::Ready && InterstitialCooldownLeft() <= 0.f && !SceneCapReached();
}

bool SimulatedAdNetwork::SceneCapReached() const {
    // A limit of 0 or less turns the cap off.
    return settings_.maxInterstitialsPerScene > 0 && interstitialsThisScene_ >= settings_.maxInterstitialsPerScene;
}

float SimulatedAdNetwork::InterstitialCooldownLeft() const {
    // Nothing is stored until an interstitial has closed, so the first one never waits.
    if (!lastInterstitialClosedAt_) return 0.f;
    // Closed at 100 with an interval of 30 and the clock at 112, 18 seconds are left.
    const double left = *lastInterstitialClosedAt_ + settings_.minInterstitialIntervalSeconds - clock_;
    return left > 0.0 ? static_cast<float>(left) : 0.f;
}

// --- showing ---------------------------------------------------------------------

void SimulatedAdNetwork::ShowRewardedAd(std::string_view adUnitId) { Show(AdFormat::Rewarded, adUnitId); }
void SimulatedAdNetwork::ShowInterstitial(std::string_view adUnitId) { Show(AdFormat::Interstitial, adUnitId); }

void SimulatedAdNetwork::Show(AdFormat format, std::string_view adUnitId) {
    EnsureRegistered();
    // The queued events run after this call has returned, when the caller's view may no longer be
    // valid, so they carry a copy of the id.
    const std::string id(adUnitId);
    Unit* u = FindUnit(format, adUnitId);
    // Used when nothing is loaded, so the failure event still names the unit and format, with no
    // network and no revenue. Once an ad is known to be ready, its own record replaces this.
    AdInfo info{id, format, {}, 0.0};
    if (!u || u->state != UnitState::Ready) {
        if (u && u->state == UnitState::Showing) {
            QueueDisplayFailed(format, id, {AdErrorCode::FullscreenAdAlreadyShowing, "this ad is already showing"}, info);
        } else {
            QueueDisplayFailed(format, id, {AdErrorCode::FullscreenAdNotReady, "no ad is loaded"}, info);
        }
        return;
    }
    info = u->ad;
    // One full-screen ad at a time, across both formats. This refusal and the two interstitial
    // ones below leave the unit Ready, so the same ad can be shown later.
    if (showing_) {
        QueueDisplayFailed(format, id, {AdErrorCode::FullscreenAdAlreadyShowing, "another ad is showing"}, info);
        return;
    }
    if (format == AdFormat::Interstitial && InterstitialCooldownLeft() > 0.f) {
        QueueDisplayFailed(format, id, {AdErrorCode::FullscreenAdNotReady, "too soon after the last interstitial"},
                           info);
        return;
    }
    if (format == AdFormat::Interstitial && SceneCapReached()) {
        QueueDisplayFailed(format, id, {AdErrorCode::FullscreenAdNotReady, "this scene has had its interstitials"},
                           info);
        return;
    }
    // Unlike the refusals above, a failed display uses up the ad: the unit needs a new load before
    // the next try.
    if (NextUnit() < static_cast<double>(settings_.displayFailureRate)) {
        u->state = UnitState::NotLoaded;
        u->lastError = AdError{AdErrorCode::AdDisplayFailed, "the ad could not be displayed"};
        QueueDisplayFailed(format, id, *u->lastError, info);
        return;
    }
    u->state = UnitState::Showing;
    // Counted when the ad appears, so closing it early does not give the scene another one.
    if (format == AdFormat::Interstitial) ++interstitialsThisScene_;
    const float length =
        format == AdFormat::Rewarded ? settings_.rewardedLengthSeconds : settings_.interstitialLengthSeconds;
    showing_ = OnScreen{format, id, info, length, length, false};
    // Only the rewarded format announces its display; an interstitial that appears raises nothing
    // until it is hidden.
    if (format == AdFormat::Rewarded) {
        Queue("OnRewardedAdDisplayedEvent", [this, id, info] { OnRewardedAdDisplayedEvent.Raise(id, info); });
    }
}

std::optional<SimulatedAdNetwork::ShowingAd> SimulatedAdNetwork::Showing() const {
    if (!showing_) return std::nullopt;
    return ShowingAd{showing_->format, showing_->ad.networkName, showing_->length, showing_->left,
                     showing_->finished};
}

void SimulatedAdNetwork::Click() {
    // Clicks on an interstitial are ignored. On a rewarded ad every click queues its own event and
    // the ad keeps running.
    if (!showing_ || showing_->format != AdFormat::Rewarded) return;
    const std::string id = showing_->unitId;
    const AdInfo info = showing_->ad;
    Queue("OnRewardedAdClickedEvent", [this, id, info] { OnRewardedAdClickedEvent.Raise(id, info); });
}

void SimulatedAdNetwork::Close() {
    // Does nothing when no ad is on screen, so a second close queues no second hidden event.
    if (!showing_) return;
    EnsureRegistered();
    FinishShow();
}

void SimulatedAdNetwork::FinishShow() {
    // A rewarded ad closed before it finished never queued its reward.
    OnScreen shown = std::move(*showing_);
    // Cleared here so that a listener of the hidden event finds the screen free and can show the
    // next ad.
    showing_.reset();
    if (Unit* u = FindUnit(shown.format, shown.unitId); u && u->state == UnitState::Showing) {
        u->state = UnitState::NotLoaded;
    }
    const std::string id = shown.unitId;
    const AdInfo info = shown.ad;
    if (shown.format == AdFormat::Rewarded) {
        Queue("OnRewardedAdHiddenEvent", [this, id, info] { OnRewardedAdHiddenEvent.Raise(id, info); });
    } else {
        // The cooldown runs from the closing, not from the display, and a rewarded ad does not
        // start it.
        lastInterstitialClosedAt_ = clock_;
        Queue("OnInterstitialHiddenEvent", [this, id, info] { OnInterstitialHiddenEvent.Raise(id, info); });
    }
}

// --- banner ----------------------------------------------------------------------

void SimulatedAdNetwork::CreateBanner(std::string_view adUnitId, BannerPosition position) {
    EnsureRegistered();
    // A repeated call reuses the unit: it moves the banner and keeps its load state, colour and
    // visibility.
    Unit& u = UnitFor(AdFormat::Banner, adUnitId);
    u.created = true;
    u.position = position;
}

void SimulatedAdNetwork::SetBannerBackgroundColor(std::string_view adUnitId, const Color& color) {
    if (Unit* u = FindUnit(AdFormat::Banner, adUnitId)) u->background = color;
}

void SimulatedAdNetwork::ShowBanner(std::string_view adUnitId) {
    // Visibility is separate from loading, so a banner can be made visible before its ad arrives;
    // Banner() reports both. A unit that has not been created is ignored.
    if (Unit* u = FindUnit(AdFormat::Banner, adUnitId)) u->visible = true;
}

void SimulatedAdNetwork::HideBanner(std::string_view adUnitId) {
    if (Unit* u = FindUnit(AdFormat::Banner, adUnitId)) u->visible = false;
}

std::optional<SimulatedAdNetwork::BannerView> SimulatedAdNetwork::Banner(std::string_view adUnitId) const {
    const Unit* u = FindUnit(AdFormat::Banner, adUnitId);
    if (!u || !u->created) return std::nullopt;
    return BannerView{u->position, u->background, u->state == UnitState::Ready, u->visible};
}

// --- events ----------------------------------------------------------------------

void SimulatedAdNetwork::Queue(std::string what, std::function<void()> raise) {
    // The name is kept only for the log line written when a listener throws.
    outbox_.push_back(Delivery{std::move(what), std::move(raise)});
}

void SimulatedAdNetwork::QueueLoaded(const Unit& u) {
    // The event gets copies and not the unit, which may have changed by the time it is delivered,
    // for instance because the ad was shown in between.
    const std::string id = u.id;
    const AdInfo info = u.ad;
    switch (u.format) {
        case AdFormat::Rewarded:
            Queue("OnRewardedAdLoadedEvent", [this, id, info] { OnRewardedAdLoadedEvent.Raise(id, info); });
            break;
        case AdFormat::Interstitial:
            Queue("OnInterstitialLoadedEvent", [this, id, info] { OnInterstitialLoadedEvent.Raise(id, info); });
            break;
        case AdFormat::Banner:
            Queue("OnBannerAdLoadedEvent", [this, id, info] { OnBannerAdLoadedEvent.Raise(id, info); });
            break;
    }
}

void SimulatedAdNetwork::QueueLoadFailed(const Unit& u, AdError error) {
    // Records the error on the listed unit, if there is one. The temporary unit of LoadBanner
    // normally has no match and leaves no trace.
    if (Unit* known = FindUnit(u.format, u.id)) known->lastError = error;
    const std::string id = u.id;
    switch (u.format) {
        case AdFormat::Rewarded:
            Queue("OnRewardedAdLoadFailedEvent",
                  [this, id, error] { OnRewardedAdLoadFailedEvent.Raise(id, error); });
            break;
        case AdFormat::Interstitial:
            Queue("OnInterstitialLoadFailedEvent",
                  [this, id, error] { OnInterstitialLoadFailedEvent.Raise(id, error); });
            break;
        case AdFormat::Banner:
            Queue("OnBannerAdLoadFailedEvent", [this, id, error] { OnBannerAdLoadFailedEvent.Raise(id, error); });
            break;
    }
}

void SimulatedAdNetwork::QueueDisplayFailed(AdFormat format, const std::string& id, AdError error, AdInfo info) {
    // Banners do not come here: Show is called for the two full-screen formats only.
    if (format == AdFormat::Rewarded) {
        Queue("OnRewardedAdDisplayFailedEvent",
              [this, id, error, info] { OnRewardedAdDisplayFailedEvent.Raise(id, error, info); });
    } else {
        Queue("OnInterstitialAdFailedToDisplayEvent",
              [this, id, error, info] { OnInterstitialAdFailedToDisplayEvent.Raise(id, error, info); });
    }
}

// --- the clock -------------------------------------------------------------------

void SimulatedAdNetwork::PollInput() { Advance(Time::unscaledDeltaTime()); }

void SimulatedAdNetwork::Advance(float unscaledDt) {
    // NaN, infinite, zero and negative steps count as 0: no timer moves, but the waiting events
    // still go out.
    const float dt = std::isfinite(unscaledDt) && unscaledDt > 0.f ? unscaledDt : 0.f;
    // Moved first, so that an interstitial closed later in this step is stamped with the new time.
    clock_ += dt;

    // Outcomes that come due now queue behind what was asked before this
    // frame, and all of it goes out below.
    if (initializing_) {
        initTimeLeft_ -= dt;
        if (initTimeLeft_ <= 0.f) {
            initializing_ = false;
            initialized_ = true;
            Queue("OnSdkInitializedEvent", [this] { OnSdkInitializedEvent.Raise(SdkConfiguration{true}); });
        }
    }
    // FinishLoad only changes the unit and queues events, so the list does not grow under this
    // loop. Listeners, which may add units, run further down.
    for (Unit& u : units_) {
        if (u.state != UnitState::Loading) continue;
        u.loadTimeLeft -= dt;
        if (u.loadTimeLeft <= 0.f) FinishLoad(u);
    }
    if (showing_) {
        if (!showing_->finished) {
            showing_->left = std::max(0.f, showing_->left - dt);
            if (showing_->left <= 0.f) {
                // Set once per ad, which is what keeps the reward from being queued again on later
                // frames.
                showing_->finished = true;
                if (showing_->format == AdFormat::Rewarded) {
                    const std::string id = showing_->unitId;
                    const AdInfo info = showing_->ad;
                    Queue("OnRewardedAdReceivedRewardEvent", [this, id, info] {
                        OnRewardedAdReceivedRewardEvent.Raise(id, AdReward{}, info);
                    });
                }
            }
        }
        // Comes after the reward, so with automatic closing the reward event precedes the hidden
        // event in the same frame. Without it the finished ad stays up until Close().
        if (showing_->finished && autoClose_) FinishShow();
    }

    // What listeners ask for while these go out waits for the next frame.
    std::vector<Delivery> due;
    // Listeners may queue new events, which would change the list during the loop. A failure
    // listener that at once asks for another load could also keep the loop from ending.
    due.swap(outbox_);
    for (Delivery& d : due) {
        // Each delivery has its own guard, so one throwing listener does not hold back the events
        // queued after it.
        try {
            d.raise();
        } catch (const std::exception& e) {
            Debug::LogError(std::string(kLogPrefix) + "a listener of " + d.what + " threw: " + e.what());
        } catch (...) {
            Debug::LogError(std::string(kLogPrefix) + "a listener of " + d.what + " threw");
        }
    }
}

// --- debugger --------------------------------------------------------------------

void SimulatedAdNetwork::ShowMediationDebugger() {
    debuggerShowing_ = true;
    const std::string text = MediationDebuggerText();
    size_t start = 0;
    // Logs each line by itself. For "a\nb\n" the ranges start at 0 and 2, and the next start, 4,
    // equals the size, so the final newline adds no empty entry.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        Debug::Log(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
}

namespace {

std::string Percent(float rate) { return Format::F(static_cast<double>(rate) * 100.0, 0) + "%"; }
std::string Seconds(double s) { return Format::F(s, 1) + " s"; }

}  // namespace

std::string SimulatedAdNetwork::MediationDebuggerText() const {
    // Ids, the key and the user id are shown masked: this text is logged.
    std::string t = "Mediation debugger: " + settings_.mediationPlatformName + " (simulated network)\n";
    t += "SDK: ";
    t += initialized_ ? "initialised" : initializing_ ? "initialising" : "not initialised";
    t += "; SDK key " + MaskedSecret(sdkKey_) + "; user id " + MaskedSecret(userId_) + "\n";
    t += "Network: fill " + Percent(settings_.fillRate) + ", load latency " +
         Seconds(settings_.loadLatencySeconds) + ", display failures " + Percent(settings_.displayFailureRate) +
         ", revenue " + Format::Float(settings_.revenueMin) + ".." + Format::Float(settings_.revenueMax) +
         " USD, " + (settings_.networkAvailable ? "online" : "offline") + "\n";
    if (units_.empty()) t += "No ad units yet\n";
    for (const Unit& u : units_) {
        t += "  " + std::string(ToString(u.format)) + " unit " + MaskedSecret(u.id) + ": ";
        switch (u.state) {
            case UnitState::NotLoaded: t += "not loaded"; break;
            case UnitState::Loading: t += "loading, " + Seconds(std::max(0.f, u.loadTimeLeft)) + " left"; break;
            case UnitState::Ready:
                t += "ready, " + u.ad.networkName + ", " + Format::Float(u.ad.revenue) + " USD";
                break;
            case UnitState::Showing: t += "showing"; break;
        }
        // An error stays on the unit until a load succeeds. It is printed only while nothing is
        // loaded, so a load refused during a display does not look like a fault of the ad on
        // screen.
        if (u.state == UnitState::NotLoaded && u.lastError) {
            t += " (last error " + std::string(ToString(u.lastError->code)) + ": " + u.lastError->message + ")";
        }
        if (u.format == AdFormat::Banner) t += u.visible ? ", visible" : ", hidden";
        t += "\n";
    }
    if (showing_) {
        t += "On screen: " + std::string(ToString(showing_->format)) + " ad from " + showing_->ad.networkName +
             (showing_->finished ? ", finished" : ", " + Seconds(showing_->left) + " left") + "\n";
    }
    if (const float cooldown = InterstitialCooldownLeft(); cooldown > 0.f) {
        t += "Next interstitial allowed in " + Seconds(cooldown) + "\n";
    }
    return t;
}

}  // namespace eng

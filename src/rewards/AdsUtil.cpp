/*
 * Connects the mediation SDK's events to the game's ad requests. Awake() settles which instance
 * survives, reads the saved counts and calls Init(), which waits for the SDK's initialisation
 * event; that event subscribes the rewarded and interstitial handlers and starts the first loads.
 * From then on the handlers keep the cycle going: a failed load schedules another, and an ad that
 * closes or fails to display requests the next. Callbacks wait in onPlayReward and
 * onPlayInterstitial between request and event. The registered instance and the retry scheduler
 * are shared by the whole file and cleared by reset registrations. Banners stand apart and start
 * with InitializeBannerAds().
 */
#include "rewards/AdsUtil.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/ads/AdMediationSdk.h"
#include "engine/ads/AdServices.h"
#include "engine/ads/AttributionSdk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/prefs/Prefs.h"
#include "rewards/TimerManager.h"

namespace {
// What Instance() returns: the first one awake, or the one it found.
eng::Ref<AdsUtil> instance_;
const eng::ResetRegistration kResetInstance{"AdsUtil instance", [] { instance_.reset(); }};
}  // namespace

namespace {

constexpr int kMaxRetryDelaySeconds = 64;
constexpr const char* kRevenueCurrency = "USD";

// Built on first use, so it is valid whichever static initialiser reaches it first. An empty
// function means that ScheduleRetry() uses TimerManager.
AdsUtil::RetryScheduler& Scheduler() {
    static AdsUtil::RetryScheduler scheduler;
    return scheduler;
}

const eng::ResetRegistration kResetScheduler{"ad retry scheduler", [] { Scheduler() = nullptr; }};

}  // namespace

AdsUtil::AdsUtil() : AdsUtil(AdsSettings::Instance()) {}

// The settings are copied, so a later AdsSettings::Reload() does not change the key or ids of a
// manager that already exists.
AdsUtil::AdsUtil(const AdsSettings& settings)
    : sdkKey(settings.sdkKey),
      IdReward(settings.IdReward),
      IdInterstitial(settings.IdInterstitial),
      IdBannar(settings.IdBannar) {}

AdsUtil* AdsUtil::Instance() {
    if (AdsUtil* current = instance_.get()) return current;
    instance_ = eng::FindObjectOfType<AdsUtil>();
    return instance_.get();
}

AdsUtil* AdsUtil::EnsureCreated() {
    if (AdsUtil* existing = Instance()) return existing;
    eng::GameObject* holder = eng::GameObject::Create("AdsUtil");
    return holder->AddComponent<AdsUtil>();
}

eng::AdMediationSdk& AdsUtil::Sdk() { return eng::AdServices::Mediation(); }

// --- creation --------------------------------------------------------------------

void AdsUtil::Awake() {
    // Only a registered, live manager counts: one found by a scene search
    // may be a copy that has not woken yet and will remove itself.
    if (AdsUtil* existing = instance_.get(); existing && existing != this) {
        isDuplicate_ = true;
        // The object exists to carry the manager; anything else on it stays.
        if (gameObject()->componentCount() <= 2) {
            eng::Destroy(gameObject());
        } else {
            eng::Destroy(this);
        }
        return;
    }
    instance_ = this;
    eng::DontDestroyOnLoad(gameObject());
    // Read before Init(), because an ad event adds to these values and stores the sum. With 7
    // saved, the next reward stores 8; counting from the default 0 would overwrite the saved total
    // with 1.
    rewardAdWatchCount = eng::Prefs::GetInt(RewardAdCountKey, 0);
    interstitialAdWatchCount = eng::Prefs::GetInt(InterstitialAdCountKey, 0);
    Init();
}

// A duplicate is destroyed while the real manager lives on, so only the registered instance may
// clear the registration.
void AdsUtil::OnDestroy() {
    if (!isDuplicate_ && instance_.get() == this) instance_.reset();
}

void AdsUtil::Init() {
    // Without a key nothing is subscribed or initialised, so the first loads, which start from the
    // initialisation event, never happen either.
    if (sdkKey.empty()) {
        eng::Debug::LogError("ZUV SDK KEY is empty");
        return;
    }
    eng::AdMediationSdk& sdk = Sdk();
    // Subscribed before InitializeSdk(), so the event is caught even if the SDK raises it during
    // that call.
    sdkInitialized_ = sdk.OnSdkInitializedEvent.Subscribe([this](const eng::SdkConfiguration&) { OnSdkInitialized(); });
    sdk.SetUserId(eng::AdServices::DeviceUserId());
    sdk.InitializeSdk(sdkKey);
}

void AdsUtil::OnSdkInitialized() {
    eng::Debug::Log("ZUV SDK Init!!!");
    InitializeRewardedAds();
    InitializeInterstitialAds();
}

void AdsUtil::InitializeRewardedAds() {
    eng::AdMediationSdk& sdk = Sdk();
    // Reassigning a token drops the earlier subscription, so an SDK that
    // reports initialisation twice does not double the handlers.
    rewardedLoaded_ = sdk.OnRewardedAdLoadedEvent.Subscribe(
        [this](const std::string& id, const eng::AdInfo& info) { OnRewardedAdLoaded(id, info); });
    rewardedLoadFailed_ = sdk.OnRewardedAdLoadFailedEvent.Subscribe(
        [this](const std::string& id, const eng::AdError& error) { OnRewardedAdLoadFailed(id, error); });
    rewardedDisplayed_ = sdk.OnRewardedAdDisplayedEvent.Subscribe([](const std::string&, const eng::AdInfo&) {});
    rewardedClicked_ = sdk.OnRewardedAdClickedEvent.Subscribe([](const std::string&, const eng::AdInfo&) {});
    // Closing and failing to display both use up the loaded ad, so each asks for the next. Neither
    // touches onPlayReward: the callback is left to the reward event, or is replaced by the next
    // accepted request.
    rewardedHidden_ =
        sdk.OnRewardedAdHiddenEvent.Subscribe([this](const std::string&, const eng::AdInfo&) { LoadRewardedAd(); });
    rewardedDisplayFailed_ = sdk.OnRewardedAdDisplayFailedEvent.Subscribe(
        [this](const std::string&, const eng::AdError&, const eng::AdInfo&) { LoadRewardedAd(); });
    rewardedReceivedReward_ = sdk.OnRewardedAdReceivedRewardEvent.Subscribe(
        [this](const std::string& id, const eng::AdReward&, const eng::AdInfo& info) {
            OnRewardedAdReceivedReward(id, info);
        });
    // An empty id is only logged: LoadRewardedAd() then skips the SDK, and the interstitial setup
    // that follows still runs.
    if (IdReward.empty()) eng::Debug::LogError("ZUV SDK RewardId is empty");
    LoadRewardedAd();
}

void AdsUtil::InitializeInterstitialAds() {
    eng::AdMediationSdk& sdk = Sdk();
    interstitialLoaded_ =
        sdk.OnInterstitialLoadedEvent.Subscribe([this](const std::string&, const eng::AdInfo&) { OnInterstitialLoaded(); });
    interstitialLoadFailed_ = sdk.OnInterstitialLoadFailedEvent.Subscribe(
        [this](const std::string&, const eng::AdError&) { OnInterstitialLoadFailed(); });
    interstitialHidden_ = sdk.OnInterstitialHiddenEvent.Subscribe(
        [this](const std::string&, const eng::AdInfo& info) { OnInterstitialHidden(info); });
    interstitialDisplayFailed_ = sdk.OnInterstitialAdFailedToDisplayEvent.Subscribe(
        [this](const std::string&, const eng::AdError&, const eng::AdInfo&) { OnInterstitialDisplayFailed(); });
    if (IdInterstitial.empty()) eng::Debug::LogError("ZUV SDK InterstitiaId is empty");
    LoadInterstitial();
}

// --- requests --------------------------------------------------------------------

void AdsUtil::PlayRewardAds(std::function<void()> callBack, std::string sceneid) {
    if (!IsRewardReady()) return;
    // Stored before the show call, so that the events it leads to find the callback in place. The
    // readiness check comes first so that a refused request leaves the earlier callback and
    // SceneId untouched.
    onPlayReward = std::move(callBack);
    SceneId = std::move(sceneid);
    Sdk().ShowRewardedAd(IdReward);
}

void AdsUtil::PlayInterstitialAds(std::function<void()> callBack) {
    if (!IsInterstitialReady()) return;
    onPlayInterstitial = std::move(callBack);
    Sdk().ShowInterstitial(IdInterstitial);
}

// The empty-id test short-circuits, so the SDK is never queried with an empty unit id and
// PlayRewardAds() returns without effect.
bool AdsUtil::IsRewardReady() const { return !IdReward.empty() && Sdk().IsRewardedAdReady(IdReward); }

bool AdsUtil::IsInterstitialReady() const {
    return !IdInterstitial.empty() && Sdk().IsInterstitialReady(IdInterstitial);
}

void AdsUtil::LoadRewardedAd() {
    if (!IdReward.empty()) Sdk().LoadRewardedAd(IdReward);
}

void AdsUtil::LoadInterstitial() {
    if (!IdInterstitial.empty()) Sdk().LoadInterstitial(IdInterstitial);
}

void AdsUtil::InitializeBannerAds() {
    if (IdBannar.empty()) {
        // Nothing could ever load, and each failure would load again at once.
        eng::Debug::LogError("ZUV SDK BannerId is empty");
        return;
    }
    eng::AdMediationSdk& sdk = Sdk();
    sdk.CreateBanner(IdBannar, eng::BannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor(IdBannar, eng::Color(1.f, 1.f, 1.f, 1.f));
    // Both handlers are attached before LoadBanner(), so the outcome of the first load already
    // reaches isBannarReady.
    bannerLoaded_ = sdk.OnBannerAdLoadedEvent.Subscribe(
        [this](const std::string&, const eng::AdInfo&) { isBannarReady = true; });
    bannerLoadFailed_ = sdk.OnBannerAdLoadFailedEvent.Subscribe(
        [this](const std::string&, const eng::AdError&) { OnBannerLoadFailed(); });
    sdk.LoadBanner(IdBannar);
}

void AdsUtil::ShowDebugView() { Sdk().ShowMediationDebugger(); }

void AdsUtil::ReportAdWatchCount(int& counter, std::string_view key, std::string_view eventPrefix) {
    (void)eventPrefix;
    counter += 1;
    eng::Prefs::SetInt(key, counter);
}

// --- rewarded events -------------------------------------------------------------

void AdsUtil::OnRewardedAdLoaded(const std::string& adUnitId, const eng::AdInfo& info) {
    // Ends the run of failures. After five of them the wait had grown to 10 seconds; the next
    // failure after this load waits 2 seconds again.
    retryAttemptReward = 0;
    eng::Debug::Log("Zuv SDK rewardAD ready :  id:" + eng::MaskedSecret(adUnitId) + ", channel:" + info.networkName);
}

void AdsUtil::OnRewardedAdLoadFailed(const std::string&, const eng::AdError& error) {
    // Raised before scheduling, so the first failure passes 1 and waits 2 seconds rather than 0.
    retryAttemptReward += 1;
    eng::Debug::Log(eng::Format::Template("Zuv SDK rewardAD fail :{0}  {1}",
                                          {std::string(eng::ToString(error.code)), error.message}));
    ScheduleRetry(retryAttemptReward, &AdsUtil::LoadRewardedAd);
}

// The player's reward comes first, then the revenue report and the count. RunCallback() contains
// exceptions, so a failing callback does not keep the other two from happening.
void AdsUtil::OnRewardedAdReceivedReward(const std::string& adUnitId, const eng::AdInfo& info) {
    if (onPlayReward) {
        eng::Debug::Log("onPlayReward.Invoke()");
        RunCallback(onPlayReward, "reward");
    } else {
        eng::Debug::Log("onPlayReward==null");
    }
    ReportRevenue(info, "Reward收入：");
    eng::Debug::Log("Zuv SDK rewardAD Revice :  id:" + eng::MaskedSecret(adUnitId) + ", channel:" + info.networkName);
    ReportAdWatchCount(rewardAdWatchCount, RewardAdCountKey, "reward");
}

// --- interstitial events ---------------------------------------------------------

void AdsUtil::OnInterstitialLoaded() {
    eng::Debug::Log("加载完成");
    retryAttemptInterstitial = 0;
}

void AdsUtil::OnInterstitialLoadFailed() {
    retryAttemptInterstitial += 1;
    ScheduleRetry(retryAttemptInterstitial, &AdsUtil::LoadInterstitial);
}

// Revenue and the watch count are booked when the ad closes, so an interstitial that failed to
// display adds to neither. The next load is requested before the callback runs.
void AdsUtil::OnInterstitialHidden(const eng::AdInfo& info) {
    LoadInterstitial();
    if (onPlayInterstitial) RunCallback(onPlayInterstitial, "interstitial");
    ReportRevenue(info, "Interstitial收入：");
    ReportAdWatchCount(interstitialAdWatchCount, InterstitialAdCountKey, "interstitial");
}

void AdsUtil::OnInterstitialDisplayFailed() {
    LoadInterstitial();
    // Dropped without being called, so it cannot run later when some other interstitial closes.
    onPlayInterstitial = nullptr;
}

void AdsUtil::OnBannerLoadFailed() {
    isBannarReady = false;
    if (!IdBannar.empty()) Sdk().LoadBanner(IdBannar);
}

// --- helpers ---------------------------------------------------------------------

void AdsUtil::RunCallback(std::function<void()>& callback, std::string_view what) {
    // Taken out before the call: the callback may ask for the next ad and
    // leave a new callback pending, which must survive.
    std::function<void()> run = std::move(callback);
    // A moved-from std::function has an unspecified state; the explicit null makes the handlers'
    // "is a callback pending" tests reliable.
    callback = nullptr;
    try {
        run();
    } catch (const std::exception& e) {
        eng::Debug::LogError("AdsUtil: the " + std::string(what) + " callback failed: " + e.what());
    } catch (...) {
        eng::Debug::LogError("AdsUtil: the " + std::string(what) + " callback failed");
    }
}

// Only a finite amount above zero is sent: 0.02 is reported as 0.02 USD, while 0 logs the error
// and sends nothing. The callers count the watched ad in both cases.
void AdsUtil::ReportRevenue(const eng::AdInfo& info, std::string_view logPrefix) {
    const double revenue = info.revenue;
    // Not-a-number and infinities are no revenue either.
    if (!(std::isfinite(revenue) && revenue > 0.0)) {
        eng::Debug::LogError("Failed to parse valid revenue value from ad info or revenue is not greater than 0");
        return;
    }
    eng::AdServices::Attribution().ReportAdRevenue(
        eng::AdRevenueReport{Sdk().MediationPlatformName(), kRevenueCurrency, revenue});
    eng::Debug::Log(std::string(logPrefix) + eng::Format::Float(revenue));
}

// Negative attempts count as 0. Doubling in long long keeps huge counts from overflowing:
// 2147483647 becomes 4294967294 and is then capped at 64, where an int product would overflow.
float AdsUtil::RetryDelaySeconds(int attempts) {
    const long long doubled = 2LL * std::max(0, attempts);
    return static_cast<float>(std::min<long long>(doubled, kMaxRetryDelaySeconds));
}

void AdsUtil::SetRetryScheduler(RetryScheduler scheduler) { Scheduler() = std::move(scheduler); }

// The member pointer picks which unit to load, so both ad kinds share this path. The Ref, rather
// than a bare this, lets the posted step notice that the manager has been destroyed during the
// wait.
void AdsUtil::ScheduleRetry(int attempts, void (AdsUtil::*load)()) {
    const float delay = RetryDelaySeconds(attempts);
    eng::Ref<AdsUtil> self = this;
    // Runs on the timer's worker: it only hands the load to the main thread,
    // where the manager is looked up again (it may be gone by then).
    std::function<void()> action = [self, load] {
        eng::MainThreadQueue::Post([self, load] {
            if (AdsUtil* manager = self.get()) (manager->*load)();
        });
    };
    try {
        if (const RetryScheduler& custom = Scheduler()) {
            custom(delay, std::move(action));
        } else {
            // No key is passed, so a rewarded retry and an interstitial retry can be pending
            // together without one cancelling the other.
            TimerManager::RunTimeOnce(delay, std::move(action));
        }
    } catch (const std::exception& e) {
        eng::Debug::LogError(std::string("AdsUtil: cannot schedule the ad load retry: ") + e.what());
    }
}

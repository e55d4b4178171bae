/*
 * Drives the ad manager by hand through a fake mediation SDK: a test creates the manager, raises
 * SDK events in the order it wants and then reads the recorded calls, the log, the stored counters
 * and the revenue ledger. Failed loads normally hand their retry to a scheduler that records the
 * delay and keeps the action, so a test decides when a retry fires. The ad services own the fake
 * and the ledger, while the fixture holds plain pointers; both are installed before the manager is
 * created. The last test needs no fixture and checks how malformed settings are reported.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "CleanRuntime.h"
#include "FakeMediationSdk.h"
#include "engine/ads/AdServices.h"
#include "engine/ads/AttributionLedger.h"
#include "engine/assets/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/prefs/Prefs.h"
#include "rewards/AdsUtil.h"
#include "rewards/TimerManager.h"

namespace {

using eng::LogLevel;
using ::testing::ElementsAre;

// Values of the expected shape: the key has 5 + 81 = 86 characters, and the two unit ids are 16
// lower-case hexadecimal digits.
AdsSettings TestSettings() {
    AdsSettings s;
    s.sdkKey = "Test_" + std::string(81, 'K');
    s.IdReward = "aaaaaaaaaaaaaaa1";
    s.IdInterstitial = "bbbbbbbbbbbbbbb2";
    s.IdBannar = "Banner_Placeholder";
    return s;
}

// The format is Rewarded even for the interstitial and banner units; which handler runs depends on
// the event that is raised.
eng::AdInfo Ad(const std::string& unit, double revenue, std::string network = "NetA") {
    return eng::AdInfo{unit, eng::AdFormat::Rewarded, std::move(network), revenue};
}

class AdsUtilTest : public RuntimeTest {
protected:
    // Run again by the table tests in mid-test, hence the clearing of both lists. The pointers are
    // taken before the moves, and a new SetUp replaces them along with the objects.
    void SetUp() override {
        RuntimeTest::SetUp();
        auto fake = std::make_unique<FakeMediationSdk>();
        sdk = fake.get();
        eng::AdServices::InstallMediation(std::move(fake));
        auto book = eng::AttributionLedger::OpenMemory();
        ledger = book.get();
        eng::AdServices::InstallAttribution(std::move(book));
        eng::AdServices::SetDeviceUserId("0123456789abcdef0123456789abcdef");
        delays.clear();
        retries.clear();
        // Nothing fires by itself here: delays[i] and retries[i] describe the same request, and a
        // test calls the action when it wants the retry to come due.
        AdsUtil::SetRetryScheduler([this](float delay, std::function<void()> action) {
            delays.push_back(delay);
            retries.push_back(std::move(action));
        });
    }
    void TearDown() override {
        AdsUtil::SetRetryScheduler({});
        RuntimeTest::TearDown();
    }

    AdsUtil* Create(const AdsSettings& settings = TestSettings()) {
        // The component starts up during AddComponent, so its first SDK calls are recorded by the
        // time this returns.
        return eng::GameObject::Create("AdsUtil")->AddComponent<AdsUtil>(settings);
    }
    // A manager whose SDK has reported it is initialised.
    AdsUtil* CreateInitialised(const AdsSettings& settings = TestSettings()) {
        AdsUtil* ads = Create(settings);
        // The first loads are sent in answer to this event, so tests that count loads take their
        // starting number afterwards.
        sdk->OnSdkInitializedEvent.Raise(eng::SdkConfiguration{true});
        return ads;
    }

    eng::HeadlessDriver driver{1.0f / 60.0f};
    FakeMediationSdk* sdk = nullptr;
    eng::AttributionLedger* ledger = nullptr;
    std::vector<float> delays;
    std::vector<std::function<void()>> retries;
};

TEST_F(AdsUtilTest, StartsFromTheStoredCountersAndInitialisesTheSdk) {
    // Written before the manager exists, because it reads the counters as it starts.
    eng::Prefs::SetInt("Ads_RewardCount", 3);
    eng::Prefs::SetInt("Ads_InsCount", 5);
    eng::LogCapture log;
    AdsUtil* ads = Create();
    EXPECT_EQ(AdsUtil::Instance(), ads);
    EXPECT_EQ(ads->rewardAdWatchCount, 3);
    EXPECT_EQ(ads->interstitialAdWatchCount, 5);
    // The user id has to reach the SDK before the initialisation, and no load is asked for until
    // the SDK reports back.
    ASSERT_EQ(sdk->calls.size(), 2u);
    EXPECT_EQ(sdk->calls[0].name, "SetUserId");
    EXPECT_EQ(sdk->calls[0].arg, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(sdk->calls[1].name, "InitializeSdk");
    EXPECT_EQ(sdk->calls[1].arg, TestSettings().sdkKey);

    sdk->OnSdkInitializedEvent.Raise(eng::SdkConfiguration{true});
    EXPECT_TRUE(log.Contains(LogLevel::Normal, "ZUV SDK Init!!!"));
    EXPECT_EQ(sdk->Last("LoadRewardedAd").arg, "aaaaaaaaaaaaaaa1");
    EXPECT_EQ(sdk->Last("LoadInterstitial").arg, "bbbbbbbbbbbbbbb2");

    // It outlives the scene it was made in.
    eng::SceneManager::RegisterScene(1, "Menu", [] {});
    eng::SceneManager::LoadScene(1);
    // One frame carries out the scene change; a manager bound to its scene would go with it.
    driver.StepFrames(1);
    EXPECT_EQ(AdsUtil::Instance(), ads);
}

TEST_F(AdsUtilTest, MissingKeyOrIdsAreLoggedAndNothingLoadsForThem) {
    // With no key the manager makes no SDK call while starting, even though the initialised event
    // is raised. A missing unit id stops the loads of that unit and leaves the other alone.
    struct Case {
        const char* name;
        void (*blank)(AdsSettings&);
        const char* error;
        size_t rewardedLoads, interstitialLoads;
    } cases[] = {
        {"no key", [](AdsSettings& s) { s.sdkKey.clear(); }, "ZUV SDK KEY is empty", 0, 0},
        {"no rewarded id", [](AdsSettings& s) { s.IdReward.clear(); }, "ZUV SDK RewardId is empty", 0, 1},
        {"no interstitial id", [](AdsSettings& s) { s.IdInterstitial.clear(); }, "ZUV SDK InterstitiaId is empty", 1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        AdsSettings settings = TestSettings();
        c.blank(settings);
        eng::LogCapture log;
        AdsUtil* ads = CreateInitialised(settings);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        EXPECT_EQ(sdk->Count("LoadRewardedAd"), c.rewardedLoads);
        EXPECT_EQ(sdk->Count("LoadInterstitial"), c.interstitialLoads);
        if (settings.sdkKey.empty()) {
            EXPECT_TRUE(sdk->calls.empty());
        }
        // A request for a unit without an id asks the SDK nothing.
        sdk->rewardedReady = sdk->interstitialReady = true;
        // The fake has both units marked ready, so the id check alone decides. In the row without
        // a key both ids are present, and the show calls do go out.
        ads->PlayRewardAds([] {}, "0");
        ads->PlayInterstitialAds();
        EXPECT_EQ(sdk->Count("ShowRewardedAd"), settings.IdReward.empty() ? 0u : 1u);
        EXPECT_EQ(sdk->Count("ShowInterstitial"), settings.IdInterstitial.empty() ? 0u : 1u);
    }
}

TEST_F(AdsUtilTest, ASecondManagerRemovesItselfWithoutTouchingCountersOrSdk) {
    AdsUtil* first = CreateInitialised();
    first->rewardAdWatchCount = 9;  // not yet stored: a second copy must not read it back
    // Memory holds 9 and the store 4, so a second manager that read or wrote the counter would
    // change one of them.
    eng::Prefs::SetInt("Ads_RewardCount", 4);
    const size_t callsBefore = sdk->calls.size();

    // The Ref turns false once the object is destroyed, which happens in the next frame; until
    // then the extra copy must already be inert.
    eng::Ref<AdsUtil> second = Create();
    EXPECT_EQ(sdk->calls.size(), callsBefore);
    EXPECT_EQ(first->rewardAdWatchCount, 9);
    EXPECT_EQ(eng::Prefs::GetInt("Ads_RewardCount"), 4);
    EXPECT_EQ(AdsUtil::Instance(), first);
    driver.StepFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(AdsUtil::Instance(), first);

    // The first one still handles its events, once.
    sdk->OnRewardedAdLoadFailedEvent.Raise("aaaaaaaaaaaaaaa1", eng::AdError{eng::AdErrorCode::NoFill, "no fill"});
    // A second subscription left behind would have scheduled two.
    EXPECT_EQ(delays.size(), 1u);
}

// The delay is min(2 * failures, 64) seconds: the 5th waits 10 s, the 32nd reaches 64 s and the
// 33rd stays there.
TEST_F(AdsUtilTest, FailedLoadsRetryAfterLinearlyGrowingDelaysCappedAt64Seconds) {
    AdsUtil* ads = CreateInitialised();
    eng::LogCapture log;
    for (int i = 0; i < 40; ++i) {
        sdk->OnRewardedAdLoadFailedEvent.Raise("aaaaaaaaaaaaaaa1", eng::AdError{eng::AdErrorCode::NoFill, "no fill"});
    }
    ASSERT_EQ(delays.size(), 40u);
    const std::pair<int, float> expected[] = {{1, 2.f},   {2, 4.f},   {3, 6.f},   {4, 8.f},  {5, 10.f},
                                              {31, 62.f}, {32, 64.f}, {33, 64.f}, {40, 64.f}};
    for (auto [failure, delay] : expected) EXPECT_EQ(delays[static_cast<size_t>(failure - 1)], delay) << failure;
    EXPECT_EQ(ads->retryAttemptReward, 40);
    EXPECT_EQ(log.Count(LogLevel::Normal), 40u);
    EXPECT_TRUE(log.Contains(LogLevel::Normal, "Zuv SDK rewardAD fail :NoFill  no fill"));

    // A load resets the count: the next failure waits 2 s again.
    sdk->OnRewardedAdLoadedEvent.Raise("aaaaaaaaaaaaaaa1", Ad("aaaaaaaaaaaaaaa1", 0.01, "NetB"));
    EXPECT_EQ(ads->retryAttemptReward, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Normal, "Zuv SDK rewardAD ready :  id:<16 characters hidden>, channel:NetB"));
    sdk->OnRewardedAdLoadFailedEvent.Raise("aaaaaaaaaaaaaaa1", eng::AdError{eng::AdErrorCode::NetworkTimeout, "slow"});
    EXPECT_EQ(delays.back(), 2.f);

    // Interstitials follow the same schedule, without a log line.
    delays.clear();
    log.Clear();
    for (int i = 0; i < 33; ++i) {
        sdk->OnInterstitialLoadFailedEvent.Raise("bbbbbbbbbbbbbbb2", eng::AdError{eng::AdErrorCode::NoFill, ""});
    }
    EXPECT_EQ(delays[0], 2.f);
    EXPECT_EQ(delays[4], 10.f);
    EXPECT_EQ(delays[31], 64.f);
    EXPECT_EQ(delays[32], 64.f);
    EXPECT_EQ(log.Entries().size(), 0u);
    sdk->OnInterstitialLoadedEvent.Raise("bbbbbbbbbbbbbbb2", Ad("bbbbbbbbbbbbbbb2", 0.01));
    EXPECT_EQ(ads->retryAttemptInterstitial, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Normal, "加载完成"));
}

TEST_F(AdsUtilTest, ARetryLoadsOnTheMainThreadAndOnlyWhileTheManagerLives) {
    AdsUtil* ads = CreateInitialised();
    sdk->OnRewardedAdLoadFailedEvent.Raise("aaaaaaaaaaaaaaa1", eng::AdError{eng::AdErrorCode::NoFill, "no fill"});
    sdk->OnInterstitialLoadFailedEvent.Raise("bbbbbbbbbbbbbbb2", eng::AdError{eng::AdErrorCode::NoFill, ""});
    ASSERT_EQ(retries.size(), 2u);
    const size_t loads = sdk->Count("LoadRewardedAd");

    retries[0]();  // as the timer would: it only posts
    EXPECT_EQ(sdk->Count("LoadRewardedAd"), loads);
    EXPECT_EQ(eng::MainThreadQueue::Pending(), 1u);
    driver.StepFrames(1);
    EXPECT_EQ(sdk->Count("LoadRewardedAd"), loads + 1);

    // The pending retry outlives its manager. When it fires it has to notice that the manager is
    // gone and load nothing.
    eng::DestroyImmediate(ads->gameObject());
    const size_t interstitialLoads = sdk->Count("LoadInterstitial");
    retries[1]();
    // Without this frame a posted load would still be waiting and the check would pass for the
    // wrong reason.
    driver.StepFrames(1);
    EXPECT_EQ(sdk->Count("LoadInterstitial"), interstitialLoads);
}

TEST_F(AdsUtilTest, ARealTimerRetryComesBackOnTheMainThread) {
    // The real timer, with the delay shortened so the test does not wait.
    AdsUtil::SetRetryScheduler([](float delay, std::function<void()> action) {
        // Milliseconds for seconds: the first delay of 2 s becomes 2 ms.
        TimerManager::RunTimeOnce(delay / 1000.f, std::move(action));
    });
    CreateInitialised();
    const size_t loads = sdk->Count("LoadRewardedAd");
    sdk->OnRewardedAdLoadFailedEvent.Raise("aaaaaaaaaaaaaaa1", eng::AdError{eng::AdErrorCode::NoFill, "no fill"});

    // The timer runs on another thread, so the test polls for the posted action and gives up after
    // 5 s instead of hanging.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (eng::MainThreadQueue::Pending() == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(eng::MainThreadQueue::Pending(), 1u);
    EXPECT_EQ(sdk->Count("LoadRewardedAd"), loads);  // nothing from the worker
    driver.StepFrames(1);
    // Asserted, since the next line reads the thread of the last load and needs it to be the
    // retry.
    ASSERT_EQ(sdk->Count("LoadRewardedAd"), loads + 1);
    EXPECT_EQ(sdk->Last("LoadRewardedAd").thread, std::this_thread::get_id());
}

TEST_F(AdsUtilTest, TheRewardCallbackRunsOnlyOnTheRewardEvent) {
    AdsUtil* ads = CreateInitialised();
    const std::string unit = "aaaaaaaaaaaaaaa1";
    int granted = 0;
    sdk->rewardedReady = true;
    ads->PlayRewardAds([&] { ++granted; }, "0");
    EXPECT_EQ(sdk->Count("ShowRewardedAd"), 1u);
    EXPECT_EQ(ads->SceneId, "0");

    const size_t loads = sdk->Count("LoadRewardedAd");
    eng::LogCapture log;
    // Showing, clicking and closing do not pay. The hidden event may come before the reward, so it
    // must leave the pending callback in place.
    sdk->OnRewardedAdDisplayedEvent.Raise(unit, Ad(unit, 0.0125));
    sdk->OnRewardedAdClickedEvent.Raise(unit, Ad(unit, 0.0125));
    sdk->OnRewardedAdHiddenEvent.Raise(unit, Ad(unit, 0.0125));
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(sdk->Count("LoadRewardedAd"), loads + 1);  // hidden reloads
    EXPECT_EQ(ads->rewardAdWatchCount, 0);

    sdk->OnRewardedAdReceivedRewardEvent.Raise(unit, eng::AdReward{}, Ad(unit, 0.0125));
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(ads->onPlayReward);
    EXPECT_EQ(ads->rewardAdWatchCount, 1);
    EXPECT_EQ(eng::Prefs::GetInt("Ads_RewardCount"), 1);
    std::vector<std::string> lines;
    for (const auto& e : log.Entries()) lines.push_back(e.text);
    // The order is fixed: the callback runs first, then the revenue is reported, then the received
    // line is written with the id hidden.
    EXPECT_THAT(lines, ElementsAre("onPlayReward.Invoke()", "Reward收入：0.0125",
                                   "Zuv SDK rewardAD Revice :  id:<16 characters hidden>, channel:NetA"));
    const auto entries = ledger->Entries();
    ASSERT_EQ(entries.size(), 1u);
    // The ledger names the mediation platform, while the log line above names the network that
    // served the ad.
    EXPECT_EQ(entries[0].networkName, "FakeMediation");
    EXPECT_EQ(entries[0].currency, "USD");
    EXPECT_DOUBLE_EQ(entries[0].amount, 0.0125);

    // A second reward with nothing pending still counts.
    sdk->OnRewardedAdReceivedRewardEvent.Raise(unit, eng::AdReward{}, Ad(unit, 0.0125));
    EXPECT_TRUE(log.Contains(LogLevel::Normal, "onPlayReward==null"));
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(eng::Prefs::GetInt("Ads_RewardCount"), 2);
}

TEST_F(AdsUtilTest, ARequestWhileNoAdIsReadyKeepsThePendingCallback) {
    AdsUtil* ads = CreateInitialised();
    const std::string unit = "aaaaaaaaaaaaaaa1";
    std::vector<std::string> ran;
    sdk->rewardedReady = true;
    ads->PlayRewardAds([&] { ran.push_back("first"); }, "0");
    // The refused request must change nothing: neither its callback nor its scene id replaces what
    // the ad on screen was opened with.
    ads->PlayRewardAds([&] { ran.push_back("second"); }, "7");  // shown ad used up: not ready
    EXPECT_EQ(sdk->Count("ShowRewardedAd"), 1u);
    EXPECT_EQ(ads->SceneId, "0");
    EXPECT_TRUE(ran.empty());

    sdk->OnRewardedAdReceivedRewardEvent.Raise(unit, eng::AdReward{}, Ad(unit, 0.01));
    EXPECT_THAT(ran, ElementsAre("first"));
}

TEST_F(AdsUtilTest, CallbacksMayAskForTheNextAdOrFailWithoutLosingTheCount) {
    AdsUtil* ads = CreateInitialised();
    const std::string unit = "aaaaaaaaaaaaaaa1";
    int second = 0;
    sdk->rewardedReady = true;
    ads->PlayRewardAds(
        [&] {
            // The first show used up the ready flag, so it is set again to let the request from
            // inside the callback through.
            sdk->rewardedReady = true;
            ads->PlayRewardAds([&] { ++second; }, "1");
        },
        "0");
    // The manager has to empty its pending callback before running it; clearing it afterwards
    // would wipe out the request made inside.
    sdk->OnRewardedAdReceivedRewardEvent.Raise(unit, eng::AdReward{}, Ad(unit, 0.01));
    ASSERT_TRUE(ads->onPlayReward);  // the request made inside the callback stands
    sdk->OnRewardedAdReceivedRewardEvent.Raise(unit, eng::AdReward{}, Ad(unit, 0.01));
    EXPECT_EQ(second, 1);

    eng::LogCapture log;
    sdk->rewardedReady = true;
    // An exception from a callback is logged and goes no further, so the counting and the ledger
    // entry still happen: three rewards, three entries.
    ads->PlayRewardAds([] { throw std::runtime_error("panel gone"); }, "0");
    sdk->OnRewardedAdReceivedRewardEvent.Raise(unit, eng::AdReward{}, Ad(unit, 0.01));
    EXPECT_TRUE(log.ContainsPart(LogLevel::Error, "panel gone"));
    EXPECT_EQ(eng::Prefs::GetInt("Ads_RewardCount"), 3);
    EXPECT_EQ(ledger->Count(), 3u);
}

TEST_F(AdsUtilTest, InterstitialsCallBackWhenClosedAndReportOnlyRealRevenue) {
    // Closing runs the callback, reloads and counts in all three rows; just the log line and the
    // ledger depend on the revenue. NaN > 0 is false, so NaN takes the same path as 0.
    struct Case {
        double revenue;
        bool reported;
        const char* line;
        LogLevel level;
    } cases[] = {
        {0.004, true, "Interstitial收入：0.004", LogLevel::Normal},
        {0.0, false, "Failed to parse valid revenue value from ad info or revenue is not greater than 0",
         LogLevel::Error},
        {std::nan(""), false, "Failed to parse valid revenue value from ad info or revenue is not greater than 0",
         LogLevel::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.revenue);
        TearDown();
        SetUp();
        AdsUtil* ads = CreateInitialised();
        const std::string unit = "bbbbbbbbbbbbbbb2";
        int called = 0;
        sdk->interstitialReady = true;
        ads->PlayInterstitialAds([&] { ++called; });
        EXPECT_EQ(sdk->Count("ShowInterstitial"), 1u);
        const size_t loads = sdk->Count("LoadInterstitial");
        eng::LogCapture log;
        sdk->OnInterstitialHiddenEvent.Raise(unit, Ad(unit, c.revenue));
        EXPECT_EQ(called, 1);
        EXPECT_EQ(sdk->Count("LoadInterstitial"), loads + 1);
        EXPECT_EQ(eng::Prefs::GetInt("Ads_InsCount"), 1);
        EXPECT_TRUE(log.Contains(c.level, c.line));
        EXPECT_EQ(ledger->Count(), c.reported ? 1u : 0u);
    }
}

TEST_F(AdsUtilTest, AnInterstitialThatFailsToDisplayDropsItsCallback) {
    AdsUtil* ads = CreateInitialised();
    const std::string unit = "bbbbbbbbbbbbbbb2";
    int called = 0;
    sdk->interstitialReady = true;
    ads->PlayInterstitialAds([&] { ++called; });
    const size_t loads = sdk->Count("LoadInterstitial");
    sdk->OnInterstitialAdFailedToDisplayEvent.Raise(unit, eng::AdError{eng::AdErrorCode::AdDisplayFailed, "x"},
                                                    Ad(unit, 0.01));
    EXPECT_EQ(sdk->Count("LoadInterstitial"), loads + 1);
    EXPECT_FALSE(ads->onPlayInterstitial);
    // The hidden event finds no callback left, so the failed display cannot be paid for later.
    sdk->OnInterstitialHiddenEvent.Raise(unit, Ad(unit, 0.01));
    EXPECT_EQ(called, 0);
}

TEST_F(AdsUtilTest, TheBannerIsWhiteAtTheBottomAndReloadsAfterAFailure) {
    AdsUtil* ads = CreateInitialised();
    ads->InitializeBannerAds();
    EXPECT_EQ(sdk->Last("CreateBanner").arg, "Banner_Placeholder");
    EXPECT_EQ(sdk->bannerPosition, eng::BannerPosition::BottomCenter);
    EXPECT_EQ(sdk->bannerColor, eng::Color(1.f, 1.f, 1.f, 1.f));
    EXPECT_EQ(sdk->Count("LoadBanner"), 1u);

    sdk->OnBannerAdLoadedEvent.Raise("Banner_Placeholder", Ad("Banner_Placeholder", 0.0));
    EXPECT_TRUE(ads->isBannarReady);
    // A failed banner load is repeated at once, within the event, and not through the retry
    // scheduler.
    sdk->OnBannerAdLoadFailedEvent.Raise("Banner_Placeholder", eng::AdError{eng::AdErrorCode::NoFill, ""});
    EXPECT_FALSE(ads->isBannarReady);
    EXPECT_EQ(sdk->Count("LoadBanner"), 2u);

    ads->ShowDebugView();
    EXPECT_EQ(sdk->Count("ShowMediationDebugger"), 1u);
}

TEST_F(AdsUtilTest, EnsureCreatedMakesOnePersistentManagerFromTheShippedSettings) {
    eng::LogCapture log;
    AdsUtil* ads = AdsUtil::EnsureCreated();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(AdsUtil::EnsureCreated(), ads);
    // The shipped values are checked by shape and not by content, so they can be replaced without
    // touching the test.
    EXPECT_TRUE(AdsSettings::IsSdkKeyShape(ads->sdkKey));
    EXPECT_TRUE(AdsSettings::IsUnitIdShape(ads->IdReward));
    EXPECT_TRUE(AdsSettings::IsUnitIdShape(ads->IdInterstitial));
    EXPECT_NE(ads->IdReward, ads->IdInterstitial);
    EXPECT_TRUE(AdsSettings::IsBannerPlaceholderShape(ads->IdBannar));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(sdk->Last("InitializeSdk").arg, ads->sdkKey);
    EXPECT_EQ(ads->gameObject()->scene()->name(), "DontDestroyOnLoad");
}

TEST(AdsSettings, MalformedValuesAreNamedButNeverEchoed) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const auto root = std::filesystem::temp_directory_path() / ("veloq-ads-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "ads");
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is read. The key is too short; the rewarded id has 16 characters but not hexadecimal ones.
    std::ofstream(root / "ads/ads_settings.json") << R"({"type": "AdsSettings", "sdkKey": "short-key-value",
        "IdReward": "NOT-HEX-VALUE-12", "IdInterstitial": "0123456789abcdef", "IdBannar": "Banner_Placeholder"})";
    eng::Resources::SetAssetRoot(root.string());
    eng::LogCapture log;
    const AdsSettings s = AdsSettings::Instance();
    eng::Resources::SetAssetRoot("");
    std::filesystem::remove_all(root);

    EXPECT_EQ(s.IdReward, "NOT-HEX-VALUE-12");  // still used as given
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.ContainsPart(LogLevel::Warning, "field 'sdkKey' is not 86 letters"));
    EXPECT_TRUE(log.ContainsPart(LogLevel::Warning, "field 'IdReward' is not 16 lower-case hexadecimal"));
    // Searches entries of every level, since a value could slip out in a line other than the two
    // warnings.
    for (const eng::LogEntry& e : log.Entries()) {
        EXPECT_EQ(e.text.find("short-key-value"), std::string::npos);
        EXPECT_EQ(e.text.find("NOT-HEX-VALUE-12"), std::string::npos);
    }
}

}  // namespace

// The ad manager against the simulated ad network: whole ad cycles, and
// settings under which no ad can ever be watched.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "CleanRuntime.h"
#include "engine/ads/AdServices.h"
#include "engine/ads/AttributionLedger.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "rewards/AdsUtil.h"

namespace {

using eng::LogLevel;

const std::string kDeviceId = "c0ffee00c0ffee00c0ffee00c0ffee00";

// The log test reads the same values back from here, so the strings it searches for are exactly
// the ones the manager was set up with.
AdsSettings SecretSettings() {
    AdsSettings s;
    s.sdkKey = "q7Zr_Mx2pL9vKd4TnW8sYb3HcJ6fGa1EuR5oXi0Ve_NtQyBw2Lk7Dm4Sp9Zc3Fh6Jg8Ar1Ux5Oi0Te2Ny7Kb4M";
    s.IdReward = "4f1d9c2ab7e05863";
    s.IdInterstitial = "9a3e6b1c0d2f4875";
    s.IdBannar = "Banner_Placeholder";
    return s;
}

// A network on which nothing goes wrong: a unit fills 1 s after it is asked, once the 0.5 s
// start-up is over. The tests lean on the lengths, waiting 4.5 s for a 4 s rewarded ad and 2.5 s
// for a 2 s interstitial, and on the revenue range.
eng::SimulatedNetworkSettings NetworkSettings() {
    eng::SimulatedNetworkSettings s;
    s.mediationPlatformName = "TestMediation";
    s.networks = {"NetA", "NetB"};
    s.fillRate = 1.f;
    s.loadLatencySeconds = 1.f;
    s.initLatencySeconds = 0.5f;
    s.displayFailureRate = 0.f;
    s.revenueMin = 0.01;
    s.revenueMax = 0.02;
    s.rewardedLengthSeconds = 4.f;
    s.interstitialLengthSeconds = 2.f;
    s.minInterstitialIntervalSeconds = 30.f;
    return s;
}

class AdsUtilNetworkTest : public RuntimeTest {
protected:
    // The lists are cleared here because a table test calls TearDown and SetUp again on the same
    // object. The ledger pointer is taken before the move and stays usable while the ad services
    // hold the book.
    void SetUp() override {
        RuntimeTest::SetUp();
        eng::AdServices::SetDeviceUserId(kDeviceId);
        delays.clear();
        timers.clear();
        auto book = eng::AttributionLedger::OpenMemory();
        ledger = book.get();
        eng::AdServices::InstallAttribution(std::move(book));
        // Retries wait on the frame clock instead of the wall clock, so a
        // minute of failures runs in a moment; the action still only posts.
        AdsUtil::SetRetryScheduler([this](float delay, std::function<void()> action) {
            delays.push_back(delay);
            timers.push_back({eng::Time::unscaledTime() + delay, std::move(action)});
        });
    }
    // The scheduler captures this fixture, so it is dropped before the rest comes down.
    void TearDown() override {
        AdsUtil::SetRetryScheduler({});
        RuntimeTest::TearDown();
    }

    // Must come before Create, since the manager starts up the mediation it finds installed. The
    // services own the simulator and the fixture keeps a plain pointer to it. The fixed seed makes
    // runs repeat.
    eng::SimulatedAdNetwork& Install(eng::SimulatedNetworkSettings settings, uint64_t seed = 11) {
        auto sim = std::make_unique<eng::SimulatedAdNetwork>(std::move(settings), seed);
        network = sim.get();
        eng::AdServices::InstallMediation(std::move(sim));
        return *network;
    }
    AdsUtil* Create() { return eng::GameObject::Create("AdsUtil")->AddComponent<AdsUtil>(SecretSettings()); }

    // Runs frames for that many seconds, firing retries that came due.
    void Run(float seconds) {
        // Rounded to whole frames at 60 a second, which has to match the driver's step: 0.1 s
        // gives 6 frames and 4.5 s gives 270.
        const int frames = static_cast<int>(seconds * 60.f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            driver.StepFrames(1);
            // No step in the loop header: an erase moves the next timer into slot t, so t grows
            // just when the entry is kept.
            for (size_t t = 0; t < timers.size();) {
                if (timers[t].due <= eng::Time::unscaledTime()) {
                    // Moved out and erased before it runs, so a timer added during the call cannot
                    // pull the function away from under it.
                    auto action = std::move(timers[t].action);
                    timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(t));
                    action();
                } else {
                    ++t;
                }
            }
        }
    }
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        for (float t = 0.f; t < maxSeconds; t += 0.1f) {
            if (done()) return true;
            Run(0.1f);
        }
        return done();
    }

    struct Timer {
        float due;
        std::function<void()> action;
    };
    eng::HeadlessDriver driver{1.0f / 60.0f};
    eng::SimulatedAdNetwork* network = nullptr;
    eng::AttributionLedger* ledger = nullptr;
    std::vector<float> delays;
    std::vector<Timer> timers;
};

TEST_F(AdsUtilNetworkTest, AFullAdCycleKeepsTheKeyAndIdsOutOfTheLog) {
    Install(NetworkSettings());
    // Opened before the manager exists, so the lines of its start-up are searched as well.
    eng::LogCapture log;
    AdsUtil* ads = Create();

    ASSERT_TRUE(RunUntil([&] { return ads->IsRewardReady(); }, 5.f));
    int rewards = 0;
    ads->PlayRewardAds([&] { ++rewards; }, "0");
    Run(4.5f);
    EXPECT_EQ(rewards, 1);

    ASSERT_TRUE(RunUntil([&] { return ads->IsInterstitialReady(); }, 5.f));
    int closed = 0;
    ads->PlayInterstitialAds([&] { ++closed; });
    Run(2.5f);
    EXPECT_EQ(closed, 1);

    ads->InitializeBannerAds();
    ASSERT_TRUE(RunUntil([&] { return ads->isBannarReady; }, 5.f));
    ads->ShowDebugView();

    EXPECT_EQ(eng::Prefs::GetInt("Ads_RewardCount"), 1);
    EXPECT_EQ(eng::Prefs::GetInt("Ads_InsCount"), 1);
    // One entry for the rewarded ad and one for the interstitial; the banner adds none. They carry
    // the platform name from the settings, not NetA or NetB.
    const auto entries = ledger->Entries();
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& e : entries) {
        EXPECT_EQ(e.networkName, "TestMediation");
        EXPECT_EQ(e.currency, "USD");
        EXPECT_GE(e.amount, 0.01);
        EXPECT_LE(e.amount, 0.02);
    }

    // The capture saw the whole cycle ...
    EXPECT_TRUE(log.Contains(LogLevel::Normal, "ZUV SDK Init!!!"));
    EXPECT_TRUE(log.ContainsPart(LogLevel::Normal, "Reward收入："));
    EXPECT_TRUE(log.ContainsPart(LogLevel::Normal, "Interstitial收入："));
    EXPECT_TRUE(log.ContainsPart(LogLevel::Normal, "Mediation debugger"));
    // ... and no line of it holds a secret.
    const AdsSettings secrets = SecretSettings();
    for (const eng::LogEntry& e : log.Entries()) {
        for (const std::string& secret :
             {secrets.sdkKey, secrets.IdReward, secrets.IdInterstitial, secrets.IdBannar, kDeviceId}) {
            EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
        }
    }
}

TEST_F(AdsUtilNetworkTest, ClosingARewardedAdEarlyGrantsNothing) {
    Install(NetworkSettings()).SetAutoCloseWhenFinished(false);
    AdsUtil* ads = Create();
    ASSERT_TRUE(RunUntil([&] { return ads->IsRewardReady(); }, 5.f));
    int rewards = 0;
    ads->PlayRewardAds([&] { ++rewards; }, "0");
    Run(2.f);
    ASSERT_TRUE(network->IsShowingAd());
    network->Close();
    Run(10.f);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(eng::Prefs::HasKey("Ads_RewardCount"));
    EXPECT_EQ(ledger->Count(), 0u);
    EXPECT_TRUE(ads->IsRewardReady());  // hidden loaded the next one
}

TEST_F(AdsUtilNetworkTest, NothingIsGrantedWhenNoAdCanBeWatched) {
    struct Case {
        const char* name;
        float fillRate;
        float displayFailureRate;
        bool online;
    } cases[] = {
        {"nothing fills", 0.f, 0.f, true},
        {"every display fails", 1.f, 1.f, true},
        {"offline", 1.f, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto settings = NetworkSettings();
        settings.fillRate = c.fillRate;
        settings.displayFailureRate = c.displayFailureRate;
        settings.networkAvailable = c.online;
        Install(settings);
        eng::LogCapture log;
        AdsUtil* ads = Create();
        int granted = 0;
        for (int second = 0; second < 150; ++second) {
            // Asked each second whether or not an ad is ready, with one counter for both
            // callbacks, so a single stray call shows.
            ads->PlayRewardAds([&] { ++granted; }, "0");
            ads->PlayInterstitialAds([&] { ++granted; });
            Run(1.f);
        }
        EXPECT_EQ(granted, 0);
        EXPECT_FALSE(eng::Prefs::HasKey("Ads_RewardCount"));
        EXPECT_FALSE(eng::Prefs::HasKey("Ads_InsCount"));
        EXPECT_EQ(ledger->Count(), 0u);
        EXPECT_FALSE(network->IsShowingAd());
        if (c.displayFailureRate == 0.f) {
            // Loads never succeed: each unit retries after 2, 4, 6 ... seconds.
            ASSERT_GE(delays.size(), 6u);
            // Both units fail side by side, so the delays come in pairs: 2, 2, 4, 4.
            EXPECT_EQ(delays[0], 2.f);
            EXPECT_EQ(delays[1], 2.f);
            EXPECT_EQ(delays[2], 4.f);
            EXPECT_EQ(delays[3], 4.f);
            // Ten failures need waits of 2 + 4 + ... + 18 = 90 s; even with a second for each of
            // the ten loads that fits well into 150 s.
            EXPECT_GE(ads->retryAttemptReward, 10);
        } else {
            // Loads succeed and every show fails: the manager reloads each time.
            size_t readies = 0;
            for (const eng::LogEntry& e : log.Entries()) {
                // Searching backwards from position 0 can match at the start only, which makes
                // this a prefix test.
                readies += e.text.rfind("Zuv SDK rewardAD ready", 0) == 0 ? 1 : 0;
            }
            // Fifty in 150 s allows 3 s a round: the load takes one and the next request comes
            // within another.
            EXPECT_GE(readies, 50u);
            // A failed display reloads directly and does not go through the retry scheduler.
            EXPECT_TRUE(delays.empty());
        }
    }
}

}  // namespace

/*
 * Drives the simulated ad network through loading, showing, clicking and closing ads, and checks
 * the events it raises. Calls on the network only start something; the results arrive as events
 * while the headless driver steps frames, and the recorder turns them into text lines that Take
 * hands over and clears. Most tests therefore repeat one pattern: call, advance time, compare the
 * lines in order. The fixture owns the driver, network and recorder, and Start replaces the last
 * two, so one test can run several networks in turn. The last two tests check how the network's
 * settings are read from a file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "CleanRuntime.h"
#include "AdsTestSupport.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/assets/Resources.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace {

using adstest::EventRecorder;
using adstest::kBannerId;
using adstest::kInterstitialId;
using adstest::kRewardedId;
using eng::AdFormat;
using eng::SimulatedAdNetwork;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SimulatedAdNetworkTest : public RuntimeTest {
protected:
    void TearDown() override {
        // The network is destroyed while the runtime is still up, before the base class tears it
        // down.
        network.reset();
        RuntimeTest::TearDown();
    }

    // An initialised network with a recorder attached; the initialised
    // event is already taken.
    SimulatedAdNetwork& Start(eng::SimulatedNetworkSettings settings = adstest::PredictableSettings(),
                              uint64_t seed = 7) {
        // A second call replaces the running network together with its loaded ads, pending loads
        // and any ad on screen, so a test can begin afresh with other settings.
        network = std::make_unique<SimulatedAdNetwork>(std::move(settings), seed);
        recorder = std::make_unique<EventRecorder>(*network);
        network->InitializeSdk(std::string(86, 'k'));
        // One frame has to be enough for the initialised event, so settings with a longer
        // initialisation delay cannot go through Start; the first test builds its network by hand
        // for that reason.
        driver.StepFrames(1);
        EXPECT_THAT(recorder->Take(), ElementsAre("Initialized"));
        return *network;
    }
    // Loads the rewarded unit and waits for it.
    void LoadRewarded() {
        network->LoadRewardedAd(kRewardedId);
        // Just over the load latency, which the outcome test below places between 0.9 and 1.2
        // seconds. The recorder must be empty beforehand, or older lines would fail the match. A
        // failed ASSERT here leaves only this helper; the calling test goes on.
        driver.RunSeconds(1.1f);
        ASSERT_THAT(recorder->Take(), ElementsAre("RewardedLoaded"));
    }

    // Small steps keep the timing checks tight: an event can be late by about one step, which the
    // tolerances below allow for.
    eng::HeadlessDriver driver{0.05f};
    std::unique_ptr<SimulatedAdNetwork> network;
    std::unique_ptr<EventRecorder> recorder;
};

TEST_F(SimulatedAdNetworkTest, EventsComeInLaterFramesNeverInsideTheCall) {
    auto settings = adstest::PredictableSettings();
    settings.initLatencySeconds = 0.5f;
    network = std::make_unique<SimulatedAdNetwork>(settings, 1);
    recorder = std::make_unique<EventRecorder>(*network);

    // The load is not held back until the SDK is ready. It fails, and its event still waits for a
    // later frame, arriving before the initialised one.
    network->LoadRewardedAd(kRewardedId);  // before initialisation
    network->InitializeSdk(std::string(86, 'k'));
    EXPECT_THAT(recorder->lines, IsEmpty());
    // 0.4 of the 0.5 seconds have passed, so the network must not be ready yet; the further second
    // carries it well past the delay.
    driver.RunSeconds(0.4f);
    EXPECT_FALSE(network->IsInitialized());
    driver.RunSeconds(1.0f);
    EXPECT_TRUE(network->IsInitialized());
    EXPECT_THAT(recorder->Take(), ElementsAre("RewardedLoadFailed:Unspecified", "Initialized"));
}

TEST_F(SimulatedAdNetworkTest, LoadOutcomesArriveAfterTheLatency) {
    // The unit id, the connection and the fill rate can each spoil a load. The rows change one at
    // a time, so each failure reason has a single cause.
    struct Case {
        const char* name;
        float fillRate;
        bool online;
        std::string unitId;
        const char* outcome;
    } cases[] = {
        {"filled", 1.f, true, kRewardedId, "RewardedLoaded"},
        {"no fill", 0.f, true, kRewardedId, "RewardedLoadFailed:NoFill"},
        {"offline", 1.f, false, kRewardedId, "RewardedLoadFailed:NoNetwork"},
        {"malformed id", 1.f, true, "not an id!", "RewardedLoadFailed:InvalidAdUnitId"},
        {"empty id", 1.f, true, "", "RewardedLoadFailed:InvalidAdUnitId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = adstest::PredictableSettings();
        settings.fillRate = c.fillRate;
        settings.networkAvailable = c.online;
        Start(settings);
        network->LoadRewardedAd(c.unitId);
        // Two calls but one outcome: a load already under way takes in the second call without
        // restarting the wait or adding another event.
        network->LoadRewardedAd(c.unitId);  // absorbed by the pending load
        EXPECT_EQ(network->StateOf(AdFormat::Rewarded, c.unitId), SimulatedAdNetwork::UnitState::Loading);
        // The two runs bracket the latency, with silence at 0.9 seconds and the outcome by 1.2.
        // This holds for failures as well, so even a malformed id is reported only after the wait.
        driver.RunSeconds(0.9f);
        EXPECT_THAT(recorder->lines, IsEmpty());
        driver.RunSeconds(0.3f);
        EXPECT_THAT(recorder->Take(), ElementsAre(c.outcome));
        EXPECT_EQ(network->IsRewardedAdReady(c.unitId), std::string(c.outcome) == "RewardedLoaded");
    }
}

TEST_F(SimulatedAdNetworkTest, FilledAdNamesItsUnitNetworkAndRevenue) {
    Start();
    LoadRewarded();
    const eng::AdInfo& ad = recorder->lastInfo;
    EXPECT_EQ(ad.adUnitIdentifier, kRewardedId);
    EXPECT_EQ(ad.format, AdFormat::Rewarded);
    // Which network fills the ad and what it earns are drawn at random, so the test accepts either
    // name and any revenue from 0.01 to 0.02.
    EXPECT_THAT(ad.networkName, ::testing::AnyOf("NetA", "NetB"));
    EXPECT_GE(ad.revenue, 0.01);
    EXPECT_LE(ad.revenue, 0.02);

    // Loading a ready unit reports the same ad again instead of drawing anew.
    network->LoadRewardedAd(kRewardedId);
    driver.StepFrames(1);
    EXPECT_THAT(recorder->Take(), ElementsAre("RewardedLoaded"));
    EXPECT_EQ(recorder->lastInfo.revenue, ad.revenue);
}

TEST_F(SimulatedAdNetworkTest, RewardedAdPlaysInRealTimeThenRewardsThenHides) {
    Start();
    LoadRewarded();
    eng::Time::SetTimeScale(0.f);  // the game is frozen while the ad plays
    network->ShowRewardedAd(kRewardedId);
    // Showing takes the ad at once, before any frame has run, so the same ad cannot be shown
    // twice.
    EXPECT_FALSE(network->IsRewardedAdReady(kRewardedId));
    ASSERT_TRUE(network->Showing().has_value());
    EXPECT_EQ(network->Showing()->format, AdFormat::Rewarded);

    driver.RunSeconds(3.8f);
    EXPECT_THAT(recorder->Take(), ElementsAre("RewardedDisplayed"));
    // The ad lasts 4 seconds, so 0.2 are left after 3.8. The tolerance of 0.06 allows for one step
    // of 0.05 more or less.
    EXPECT_NEAR(network->Showing()->secondsLeft, 0.2f, 0.06f);
    EXPECT_EQ(network->Showing()->lengthSeconds, 4.f);

    // This passes the 4 second mark. The reward must come before the hidden event, so a game that
    // resumes on hidden already knows that the reward was earned.
    driver.RunSeconds(0.3f);
    EXPECT_THAT(recorder->Take(), ElementsAre("RewardedReward", "RewardedHidden"));
    EXPECT_FALSE(network->IsShowingAd());
    // A shown ad is spent. The unit does not load another by itself; the game has to ask.
    EXPECT_EQ(network->StateOf(AdFormat::Rewarded, kRewardedId), SimulatedAdNetwork::UnitState::NotLoaded);
}

TEST_F(SimulatedAdNetworkTest, InterstitialCompletesWithHiddenOnly) {
    Start();
    network->LoadInterstitial(kInterstitialId);
    driver.RunSeconds(1.1f);
    ASSERT_THAT(recorder->Take(), ElementsAre("InterstitialLoaded"));
    network->ShowInterstitial(kInterstitialId);
    driver.RunSeconds(2.2f);
    EXPECT_THAT(recorder->Take(), ElementsAre("InterstitialHidden"));
}

TEST_F(SimulatedAdNetworkTest, ClosingARewardedAdEarlyGrantsNothing) {
    Start();
    LoadRewarded();
    network->ShowRewardedAd(kRewardedId);
    network->Click();
    // Halfway through the 4 seconds. After the close the clock runs 5 seconds more, past the
    // moment the ad would have ended, to show that no late reward follows.
    driver.RunSeconds(2.f);
    network->Close();
    driver.RunSeconds(5.f);
    EXPECT_THAT(recorder->Take(), ElementsAre("RewardedDisplayed", "RewardedClicked", "RewardedHidden"));
}

TEST_F(SimulatedAdNetworkTest, WithoutAutoCloseAFinishedAdWaitsForTheCloseButton) {
    Start();
    network->SetAutoCloseWhenFinished(false);
    LoadRewarded();
    network->ShowRewardedAd(kRewardedId);
    // Well past the ad's length: the reward is granted when the time is up and not on closing,
    // while the ad stays on screen with its countdown held at zero.
    driver.RunSeconds(10.f);
    EXPECT_THAT(recorder->Take(), ElementsAre("RewardedDisplayed", "RewardedReward"));
    ASSERT_TRUE(network->Showing().has_value());
    EXPECT_TRUE(network->Showing()->finished);
    EXPECT_EQ(network->Showing()->secondsLeft, 0.f);

    network->Close();
    driver.StepFrames(1);
    EXPECT_THAT(recorder->Take(), ElementsAre("RewardedHidden"));
}

TEST_F(SimulatedAdNetworkTest, DisplayFailures) {
    // Not loaded at all.
    Start();
    network->ShowRewardedAd(kRewardedId);
    driver.StepFrames(1);
    EXPECT_THAT(recorder->Take(), ElementsAre("RewardedDisplayFailed:FullscreenAdNotReady"));

    // Another full-screen ad on screen: the interstitial stays loaded.
    network->LoadInterstitial(kInterstitialId);
    network->LoadRewardedAd(kRewardedId);
    driver.RunSeconds(1.1f);
    // Both loads finish in the same stretch of time, so the test does not rely on which is
    // reported first.
    ASSERT_THAT(recorder->Take(), ::testing::UnorderedElementsAre("InterstitialLoaded", "RewardedLoaded"));
    network->ShowRewardedAd(kRewardedId);
    // The rewarded ad is already on screen, so this show fails with a reason of its own. Unlike a
    // failed display, it does not use up the interstitial.
    network->ShowInterstitial(kInterstitialId);
    driver.StepFrames(1);
    EXPECT_THAT(recorder->Take(),
                ElementsAre("RewardedDisplayed", "InterstitialDisplayFailed:FullscreenAdAlreadyShowing"));
    EXPECT_TRUE(network->IsInterstitialReady(kInterstitialId));

    // Every display fails: the ad is used up.
    auto settings = adstest::PredictableSettings();
    settings.displayFailureRate = 1.f;
    Start(settings);
    LoadRewarded();
    network->ShowRewardedAd(kRewardedId);
    // Longer than a whole ad, so that a displayed, reward or hidden event following the failure
    // would be caught.
    driver.RunSeconds(5.f);
    EXPECT_THAT(recorder->Take(), ElementsAre("RewardedDisplayFailed:AdDisplayFailed"));
    EXPECT_FALSE(network->IsRewardedAdReady(kRewardedId));
    EXPECT_FALSE(network->IsShowingAd());
}

TEST_F(SimulatedAdNetworkTest, InterstitialsAreNotReadyWithinTheMinimumInterval) {
    Start();
    network->LoadInterstitial(kInterstitialId);
    driver.RunSeconds(1.1f);
    network->ShowInterstitial(kInterstitialId);
    driver.RunSeconds(2.1f);  // closes
    // Loading is allowed during the pause between interstitials; only readiness and showing are
    // held back. The loaded event therefore comes although IsInterstitialReady is still false.
    network->LoadInterstitial(kInterstitialId);
    driver.RunSeconds(1.1f);
    ASSERT_THAT(recorder->Take(), ElementsAre("InterstitialLoaded", "InterstitialHidden", "InterstitialLoaded"));

    EXPECT_FALSE(network->IsInterstitialReady(kInterstitialId));
    // The pause counts from the closing of the ad, not from its showing. With an interval of 30
    // seconds, the 1.1 seconds since the close leave about 28.9; counting from the show would
    // leave about 26.8.
    EXPECT_NEAR(network->InterstitialCooldownLeft(), 28.9f, 0.1f);
    network->ShowInterstitial(kInterstitialId);
    driver.StepFrames(1);
    EXPECT_THAT(recorder->Take(), ElementsAre("InterstitialDisplayFailed:FullscreenAdNotReady"));

    // 29 seconds cover the 28.9 that were left. The refused show above did not use up the ad, so
    // no new load is needed.
    driver.RunSeconds(29.f);
    EXPECT_TRUE(network->IsInterstitialReady(kInterstitialId));  // the same ad, kept
    network->ShowInterstitial(kInterstitialId);
    driver.RunSeconds(2.1f);
    EXPECT_THAT(recorder->Take(), ElementsAre("InterstitialHidden"));
}

TEST_F(SimulatedAdNetworkTest, AtMostTheCappedNumberOfInterstitialsPerScene) {
    eng::SimulatedNetworkSettings settings = adstest::PredictableSettings();
    // No pause between ads, so the limit per scene is the only thing that can make the second one
    // not ready.
    settings.minInterstitialIntervalSeconds = 0.f;
    settings.maxInterstitialsPerScene = 1;
    Start(settings);
    eng::SceneManager::RegisterScene(2, "Race", [] {});
    auto showOne = [this] {
        network->LoadInterstitial(kInterstitialId);
        driver.RunSeconds(1.1f);
        // Read before the show, because showing an ad takes it and would make the answer false in
        // either case.
        const bool ready = network->IsInterstitialReady(kInterstitialId);
        network->ShowInterstitial(kInterstitialId);
        driver.RunSeconds(2.1f);
        return ready;
    };
    EXPECT_TRUE(showOne());
    EXPECT_FALSE(showOne()) << "the scene has had its one";
    EXPECT_THAT(recorder->Take(), ElementsAre("InterstitialLoaded", "InterstitialHidden", "InterstitialLoaded",
                                              "InterstitialDisplayFailed:FullscreenAdNotReady"));
    // The new scene needs a frame to take effect. The count starts again there, and the
    // interstitial refused in the old scene becomes ready without another load.
    eng::SceneManager::LoadScene(2);
    driver.StepFrames(1);
    EXPECT_TRUE(network->IsInterstitialReady(kInterstitialId)) << "a new scene, a new allowance; the ad was kept";
}

TEST_F(SimulatedAdNetworkTest, TheSameSeedRepeatsTheSameAds) {
    auto settings = adstest::PredictableSettings();
    settings.fillRate = 0.5f;
    settings.displayFailureRate = 0.3f;
    // With no latency and no playing time, each round needs only a few frames: one for the load
    // result, two for the show to run to its end.
    settings.loadLatencySeconds = 0.f;
    settings.rewardedLengthSeconds = 0.f;
    auto run = [&](uint64_t seed) {
        Start(settings, seed);
        std::vector<std::string> seen;
        // At a fill rate of 0.5 and a failure rate of 0.3, 40 rounds give on average 20 unfilled
        // loads, 6 failed displays and 14 rewards, enough for each outcome to turn up. The seeds
        // are fixed, so the result does not vary between runs.
        for (int i = 0; i < 40; ++i) {
            network->LoadRewardedAd(kRewardedId);
            driver.StepFrames(1);
            if (network->IsRewardedAdReady(kRewardedId)) {
                // The revenue goes into the record too, so two runs match only if the drawn ads
                // agree and not just the order of events.
                seen.push_back(recorder->lastInfo.networkName + " " + std::to_string(recorder->lastInfo.revenue));
                network->ShowRewardedAd(kRewardedId);
                driver.StepFrames(2);
            }
            for (const auto& line : recorder->Take()) seen.push_back(line);
        }
        return seen;
    };
    const auto first = run(42);
    EXPECT_EQ(run(42), first);
    // Without this, a network that ignored its seed would pass the comparison above.
    EXPECT_NE(run(43), first);
    EXPECT_THAT(first, ::testing::Contains("RewardedLoadFailed:NoFill"));
    EXPECT_THAT(first, ::testing::Contains("RewardedDisplayFailed:AdDisplayFailed"));
    EXPECT_THAT(first, ::testing::Contains("RewardedReward"));
}

TEST_F(SimulatedAdNetworkTest, ListenersMayLoadAgainAndAThrowingListenerStopsNothing) {
    Start();
    int reloads = 0;
    // The listener calls back into the network while the network is still raising the event. The
    // new load has to survive the end of that event and finish like any other.
    eng::Subscription again = network->OnRewardedAdHiddenEvent.Subscribe([&](const std::string& id, const eng::AdInfo&) {
        ++reloads;
        network->LoadRewardedAd(id);
    });
    eng::Subscription thrower = network->OnRewardedAdReceivedRewardEvent.Subscribe(
        [](const std::string&, const eng::AdReward&, const eng::AdInfo&) { throw std::runtime_error("boom"); });
    LoadRewarded();
    eng::LogCapture log;
    network->ShowRewardedAd(kRewardedId);
    driver.RunSeconds(4.2f);
    // The recorder listens to the same reward event as the throwing listener and still gets it,
    // and the ad goes on to hide. The exception ends up in the log under the event's name.
    EXPECT_THAT(recorder->Take(), ElementsAre("RewardedDisplayed", "RewardedReward", "RewardedHidden"));
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "OnRewardedAdReceivedRewardEvent threw: boom"));
    EXPECT_EQ(reloads, 1);
    // The reload began when the ad closed at about 4 seconds, so it is still pending after 4.2 and
    // needs this further stretch to finish.
    driver.RunSeconds(1.1f);
    EXPECT_THAT(recorder->Take(), ElementsAre("RewardedLoaded"));
}

TEST_F(SimulatedAdNetworkTest, BannerLoadsAndReportsFailures) {
    Start();
    // Unlike the other formats, a banner has to be created before it is loaded. The failure comes
    // with the next frame, without the load latency, and creating the banner straight afterwards
    // does not rescue the call.
    network->LoadBanner(kBannerId);  // not created
    network->CreateBanner(kBannerId, eng::BannerPosition::BottomCenter);
    network->SetBannerBackgroundColor(kBannerId, eng::Color::white());
    driver.StepFrames(1);
    EXPECT_THAT(recorder->Take(), ElementsAre("BannerLoadFailed:InvalidAdUnitId"));

    network->LoadBanner(kBannerId);
    driver.RunSeconds(1.1f);
    EXPECT_THAT(recorder->Take(), ElementsAre("BannerLoaded"));
    auto view = network->Banner(kBannerId);
    ASSERT_TRUE(view.has_value());
    EXPECT_TRUE(view->loaded);
    EXPECT_EQ(view->background, eng::Color::white());
    EXPECT_EQ(view->position, eng::BannerPosition::BottomCenter);

    auto settings = adstest::PredictableSettings();
    settings.fillRate = 0.f;
    // Settings can change on a running network. The load started after this follows the new fill
    // rate of 0, with no second initialisation.
    network->SetSettings(settings);
    network->CreateBanner("Other_Banner_Unit_", eng::BannerPosition::TopCenter);
    network->LoadBanner("Other_Banner_Unit_");
    driver.RunSeconds(1.1f);
    EXPECT_THAT(recorder->Take(), ElementsAre("BannerLoadFailed:NoFill"));
}

TEST_F(SimulatedAdNetworkTest, DebuggerListsEveryUnitWithSecretsMasked) {
    // 4 + 82 = 86 characters, the number the masked text must give. The masks keep the length,
    // which helps to spot a cut-off key, but none of the characters.
    const std::string key = "Key_" + std::string(82, 'Q');
    const std::string user = "0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f";
    network = std::make_unique<SimulatedAdNetwork>(adstest::PredictableSettings(), 3);
    network->SetUserId(user);
    network->InitializeSdk(key);
    driver.StepFrames(1);
    network->LoadRewardedAd(kRewardedId);
    driver.RunSeconds(1.1f);
    // Started without running any time, so the debugger shows it as loading with the whole second
    // left, beside a ready unit and a banner that was never loaded.
    network->LoadInterstitial(kInterstitialId);
    network->CreateBanner(kBannerId, eng::BannerPosition::BottomCenter);

    eng::LogCapture log;
    network->ShowMediationDebugger();
    EXPECT_TRUE(network->IsMediationDebuggerShowing());
    const std::string text = network->MediationDebuggerText();
    EXPECT_THAT(text, ::testing::HasSubstr("SDK: initialised; SDK key <86 characters hidden>; user id <32 characters hidden>"));
    EXPECT_THAT(text, ::testing::HasSubstr("rewarded unit <16 characters hidden>: ready, Net"));
    EXPECT_THAT(text, ::testing::HasSubstr("interstitial unit <16 characters hidden>: loading, 1.0 s left"));
    EXPECT_THAT(text, ::testing::HasSubstr("banner unit <18 characters hidden>: not loaded, hidden"));
    // The loop below would pass on an empty log, so first make sure that the debugger wrote
    // something.
    ASSERT_FALSE(log.Entries().empty());
    for (const eng::LogEntry& e : log.Entries()) {
        for (const std::string& secret : {key, user, kRewardedId, kInterstitialId, kBannerId}) {
            EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
        }
    }
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Normal, "rewarded unit <16 characters hidden>: ready"));
    network->HideMediationDebugger();
    EXPECT_FALSE(network->IsMediationDebuggerShowing());
}

TEST(SimulatedNetworkSettings, ShippedFileLoadsCleanly) {
    eng::LogCapture log;
    const auto s = eng::SimulatedNetworkSettings::LoadOrDefault();
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
    EXPECT_FALSE(s.networks.empty());
    // Unlike the 30 seconds used when the value is missing, 120 can only come from the shipped
    // file, so this also shows that the file was found and read.
    EXPECT_EQ(s.minInterstitialIntervalSeconds, 120.f);
    EXPECT_EQ(s.maxInterstitialsPerScene, 1);
}

TEST(SimulatedNetworkSettings, ValuesOutOfRangeAreCorrectedWithAWarning) {
    adstest::ScratchDir dir;
    std::filesystem::create_directories(dir.path() / "ads");
    adstest::ScratchDir::Write(dir / "ads/simulated_network.json", R"({
        "type": "SimulatedNetworkSettings",
        "fillRate": 1.5, "displayFailureRate": -0.2, "loadLatencySeconds": -3,
        "revenueMin": 0.05, "revenueMax": 0.01, "networks": [""], "seed": 9
    })");
    eng::Resources::SetAssetRoot(dir.path().string());
    eng::LogCapture log;
    const auto s = eng::SimulatedNetworkSettings::LoadOrDefault();
    // The asset root is shared by the whole process, so it is put back at once; later tests would
    // otherwise look in the scratch folder after it is gone.
    eng::Resources::SetAssetRoot("");

    EXPECT_EQ(s.fillRate, 1.f);
    EXPECT_EQ(s.displayFailureRate, 0.f);
    EXPECT_EQ(s.loadLatencySeconds, 0.f);
    // The limits were given the wrong way round and are swapped rather than dropped, so 0.05 and
    // 0.01 become 0.01 and 0.05.
    EXPECT_FLOAT_EQ(static_cast<float>(s.revenueMin), 0.01f);
    EXPECT_FLOAT_EQ(static_cast<float>(s.revenueMax), 0.05f);
    EXPECT_THAT(s.networks, ElementsAre("SimNet"));
    EXPECT_EQ(s.seed, 9u);
    EXPECT_EQ(s.minInterstitialIntervalSeconds, 30.f);  // missing: the default
    // One each for the fill rate, the failure rate, the latency, the swapped revenue limits and
    // the blank network name. Fields that are missing fall back to their defaults without a
    // warning.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 5u);
}

}  // namespace

// Shared pieces of the ad-layer tests: a scratch folder, a recorder of every
// event a mediation SDK raises, and settings for a predictable network.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ads/AdMediationSdk.h"
#include "engine/ads/SimulatedNetworkSettings.h"

namespace adstest {

// A folder of its own for each test, removed afterwards.
class ScratchDir {
public:
    // Names the folder after the process id and the running test, so parallel test processes do
    // not share one. It needs a running test, since `current_test_info` is null outside of one.
    // Keep to one instance per test: a second would get the same path and empty it.
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            // Parameterised tests have slashes in their names, which would turn into nested
            // folders; `Net/Load` with `Fill/0` becomes `Net_Load-Fill_0`.
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::temp_directory_path() / ("veloq-ads-" + std::to_string(getpid()) + "-" + name);
        // Clears anything left under the same name by a run that ended before its destructor, so
        // the folder starts empty.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder when it goes out of scope while the original still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

    static void Write(const std::string& file, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the file is complete when
        // `Write` returns. Binary mode keeps the bytes exactly as given.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string Read(const std::string& file) {
        // Opening at the end makes `tellg` give the file size, which sets the length of the buffer
        // before seeking back to the start.
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        // A file that cannot be opened reads as an empty string, the same as an empty file, so a
        // test that cares must check for existence itself.
        if (!in) return {};
        std::string bytes(static_cast<size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }

private:
    std::filesystem::path path_;
};

// Every event of an SDK as a short line: "RewardedLoaded", "RewardedLoadFailed:NoFill" ...
class EventRecorder {
public:
    // Subscribes to the events on construction, so anything raised earlier is not recorded. The
    // handlers hold this object's address, so it must stay where it is while they are subscribed.
    explicit EventRecorder(eng::AdMediationSdk& sdk) {
        // Each helper takes the line to record and returns a handler for one event signature.
        // `what` is kept as a bare pointer, which is fine for the string literals passed below but
        // not for a temporary string.
        auto info = [this](const char* what) {
            return [this, what](const std::string&, const eng::AdInfo& i) {
                lines.push_back(what);
                lastInfo = i;
            };
        };
        // Load failures carry no ad info, so `lastInfo` keeps the value of an earlier event.
        auto failed = [this](const char* what) {
            return [this, what](const std::string&, const eng::AdError& e) {
                lines.push_back(std::string(what) + ":" + std::string(eng::ToString(e.code)));
            };
        };
        // Display failures do carry ad info, but it is ignored, so `lastInfo` does not change here
        // either.
        auto displayFailed = [this](const char* what) {
            return [this, what](const std::string&, const eng::AdError& e, const eng::AdInfo&) {
                lines.push_back(std::string(what) + ":" + std::string(eng::ToString(e.code)));
            };
        };
        subs_.push_back(sdk.OnSdkInitializedEvent.Subscribe([this](const eng::SdkConfiguration& c) {
            lines.push_back(c.isSuccessfullyInitialized ? "Initialized" : "InitFailed");
        }));
        subs_.push_back(sdk.OnRewardedAdLoadedEvent.Subscribe(info("RewardedLoaded")));
        subs_.push_back(sdk.OnRewardedAdLoadFailedEvent.Subscribe(failed("RewardedLoadFailed")));
        subs_.push_back(sdk.OnRewardedAdDisplayedEvent.Subscribe(info("RewardedDisplayed")));
        subs_.push_back(sdk.OnRewardedAdClickedEvent.Subscribe(info("RewardedClicked")));
        subs_.push_back(sdk.OnRewardedAdHiddenEvent.Subscribe(info("RewardedHidden")));
        subs_.push_back(sdk.OnRewardedAdDisplayFailedEvent.Subscribe(displayFailed("RewardedDisplayFailed")));
        subs_.push_back(sdk.OnRewardedAdReceivedRewardEvent.Subscribe(
            [this](const std::string&, const eng::AdReward&, const eng::AdInfo& i) {
                lines.push_back("RewardedReward");
                lastInfo = i;
            }));
        // Interstitials are recorded when loaded, failed to load, hidden or failed to display.
        // There is no line for being displayed or clicked, unlike rewarded ads.
        subs_.push_back(sdk.OnInterstitialLoadedEvent.Subscribe(info("InterstitialLoaded")));
        subs_.push_back(sdk.OnInterstitialLoadFailedEvent.Subscribe(failed("InterstitialLoadFailed")));
        subs_.push_back(sdk.OnInterstitialHiddenEvent.Subscribe(info("InterstitialHidden")));
        subs_.push_back(
            sdk.OnInterstitialAdFailedToDisplayEvent.Subscribe(displayFailed("InterstitialDisplayFailed")));
        subs_.push_back(sdk.OnBannerAdLoadedEvent.Subscribe(info("BannerLoaded")));
        subs_.push_back(sdk.OnBannerAdLoadFailedEvent.Subscribe(failed("BannerLoadFailed")));
    }

    // The lines recorded since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // Swapping with the empty vector hands over the lines and clears the record in one step;
        // `lastInfo` is left alone.
        out.swap(lines);
        return out;
    }

    std::vector<std::string> lines;
    eng::AdInfo lastInfo;

private:
    // Declared last and so destroyed first, while the members its handlers write to still exist.
    std::vector<eng::Subscription> subs_;
};

// Fills every request after one second, never fails to display, and plays
// ads for a few seconds: each test changes what it is about.
inline eng::SimulatedNetworkSettings PredictableSettings() {
    // Returned by value, so a test can change one field, such as `fillRate` to 0 for no fill,
    // without affecting another test.
    eng::SimulatedNetworkSettings s;
    s.mediationPlatformName = "TestMediation";
    s.networks = {"NetA", "NetB"};
    s.fillRate = 1.f;
    s.loadLatencySeconds = 1.f;
    s.initLatencySeconds = 0.f;
    s.displayFailureRate = 0.f;
    s.revenueMin = 0.01;
    s.revenueMax = 0.02;
    s.rewardedLengthSeconds = 4.f;
    s.interstitialLengthSeconds = 2.f;
    s.minInterstitialIntervalSeconds = 30.f;
    return s;
}

// `inline` gives the whole test program one copy of each id, however many files include this
// header.
inline const std::string kRewardedId = "0123456789abcdef";
inline const std::string kInterstitialId = "fedcba9876543210";
inline const std::string kBannerId = "Banner_Placeholder";

}  // namespace adstest

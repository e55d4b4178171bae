// A mediation SDK under the test's control: it records every call (with the
// thread it came from) and raises nothing by itself; tests raise its events
// directly, as the SDK would on the main thread.
#pragma once

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/ads/AdMediationSdk.h"

class FakeMediationSdk final : public eng::AdMediationSdk {
public:
    struct Call {
        std::string name;
        std::string arg;  // the unit id, key or user id it was given
        std::thread::id thread;
    };

    std::vector<Call> calls;
    bool rewardedReady = false;
    bool interstitialReady = false;
    eng::Color bannerColor;
    eng::BannerPosition bannerPosition = eng::BannerPosition::TopCenter;

    size_t Count(std::string_view name) const {
        size_t n = 0;
        for (const Call& c : calls) n += c.name == name ? 1 : 0;
        return n;
    }
    // The last call of that name; an empty call when there was none.
    Call Last(std::string_view name) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->name == name) return *it;
        }
        return Call{};
    }

    std::string MediationPlatformName() const override { return "FakeMediation"; }
    void SetUserId(std::string_view id) override { Record("SetUserId", id); }
    void InitializeSdk(std::string_view key) override { Record("InitializeSdk", key); }
    bool IsInitialized() const override { return true; }

    void LoadRewardedAd(std::string_view id) override { Record("LoadRewardedAd", id); }
    bool IsRewardedAdReady(std::string_view) const override { return rewardedReady; }
    void ShowRewardedAd(std::string_view id) override {
        Record("ShowRewardedAd", id);
        rewardedReady = false;
    }

    void LoadInterstitial(std::string_view id) override { Record("LoadInterstitial", id); }
    bool IsInterstitialReady(std::string_view) const override { return interstitialReady; }
    void ShowInterstitial(std::string_view id) override {
        Record("ShowInterstitial", id);
        interstitialReady = false;
    }

    void CreateBanner(std::string_view id, eng::BannerPosition position) override {
        Record("CreateBanner", id);
        bannerPosition = position;
    }
    void SetBannerBackgroundColor(std::string_view id, const eng::Color& color) override {
        Record("SetBannerBackgroundColor", id);
        bannerColor = color;
    }
    void LoadBanner(std::string_view id) override { Record("LoadBanner", id); }
    void ShowBanner(std::string_view id) override { Record("ShowBanner", id); }
    void HideBanner(std::string_view id) override { Record("HideBanner", id); }

    void ShowMediationDebugger() override { Record("ShowMediationDebugger", ""); }
    void HideMediationDebugger() override {}
    bool IsMediationDebuggerShowing() const override { return false; }
    std::string MediationDebuggerText() const override { return {}; }

private:
    void Record(const char* name, std::string_view arg) {
        calls.push_back(Call{name, std::string(arg), std::this_thread::get_id()});
    }
};

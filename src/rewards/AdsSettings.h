// The ad manager's configuration: the mediation SDK key and the ad unit ids
// of the rewarded, interstitial and banner units. Authored per build in
// assets/ads/ads_settings.json (resource "ads/ads_settings"); game code holds
// no key or id of its own, and none of these values is ever logged.
//
// Expected shapes (a mismatch is warned about, by field name only, and the
// value is still used): sdkKey 86 letters, digits and underscores; IdReward
// and IdInterstitial 16 lower-case hexadecimal characters; IdBannar an
// 18-character placeholder of letters and underscores.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace eng {
class AssetReader;
}

struct AdsSettings {
    static constexpr std::string_view ResourceType = "AdsSettings";
    static constexpr std::string_view ResourceName = "ads/ads_settings";

    std::string sdkKey;
    std::string IdReward;
    std::string IdInterstitial;
    std::string IdBannar;

    // The shipped settings, loaded on first call and again when the asset
    // root changes; empty settings (the ad manager then logs the missing key)
    // when the file is missing or broken.
    static const AdsSettings& Instance();
    // Loads the settings again from the resource store.
    static const AdsSettings& Reload();

    static std::unique_ptr<AdsSettings> FromJson(eng::AssetReader& reader);

    static bool IsSdkKeyShape(std::string_view key);
    static bool IsUnitIdShape(std::string_view id);
    static bool IsBannerPlaceholderShape(std::string_view id);
};

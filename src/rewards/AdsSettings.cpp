/*
 * Reads the ad settings from a JSON resource and keeps one cached copy. Instance loads it on first
 * need, Reload reads it again, and FromJson checks each field's shape but keeps the value whatever
 * the outcome.
 */
#include "rewards/AdsSettings.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

namespace {

eng::LoadedAsset<AdsSettings>& TheCache() {
    // Built on first use, so it exists whenever the registration below or another static needs it.
    static eng::LoadedAsset<AdsSettings> cache;
    return cache;
}

const eng::ResetRegistration kReset{"ad settings", [] { TheCache().Clear(); }};

// Empty settings (the ad manager then logs the missing key) stand in for a
// missing or broken file.
std::unique_ptr<AdsSettings> LoadOrEmpty() {
    auto loaded = eng::Resources::Load<AdsSettings>(AdsSettings::ResourceName);
    // The result is never null, which lets Instance and Reload dereference it. The move is
    // required: a unique_ptr cannot be copied out of the conditional.
    return loaded ? std::move(loaded) : std::make_unique<AdsSettings>();
}

// Plain ASCII ranges, so the locale has no say and accented letters fail.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void WarnShape(const std::string& file, std::string_view field, std::string_view expected) {
    // The value itself stays out of the log.
    eng::Debug::LogWarning("Resource file " + file + ": field '" + std::string(field) + "' is not " +
                           std::string(expected));
}

}  // namespace

bool AdsSettings::IsSdkKeyShape(std::string_view key) {
    return key.size() == 86 &&
           std::all_of(key.begin(), key.end(), [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; });
}

bool AdsSettings::IsUnitIdShape(std::string_view id) {
    // Upper-case A to F fails, as does any other length.
    return id.size() == 16 &&
           std::all_of(id.begin(), id.end(), [](char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); });
}

bool AdsSettings::IsBannerPlaceholderShape(std::string_view id) {
    return id.size() == 18 && std::all_of(id.begin(), id.end(), [](char c) { return IsLetter(c) || c == '_'; });
}

const AdsSettings& AdsSettings::Instance() { return *TheCache().Get(LoadOrEmpty); }

const AdsSettings& AdsSettings::Reload() { return *TheCache().Reload(LoadOrEmpty); }

std::unique_ptr<AdsSettings> AdsSettings::FromJson(eng::AssetReader& r) {
    auto s = std::make_unique<AdsSettings>();
    r.String("sdkKey", s->sdkKey);
    r.String("IdReward", s->IdReward);
    r.String("IdInterstitial", s->IdInterstitial);
    r.String("IdBannar", s->IdBannar);
    // An empty field passes without a warning here; a malformed one is reported by name and still
    // stored, so callers cannot take the shape for granted.
    if (!s->sdkKey.empty() && !IsSdkKeyShape(s->sdkKey)) {
        WarnShape(r.File(), "sdkKey", "86 letters, digits and underscores");
    }
    if (!s->IdReward.empty() && !IsUnitIdShape(s->IdReward)) {
        WarnShape(r.File(), "IdReward", "16 lower-case hexadecimal characters");
    }
    if (!s->IdInterstitial.empty() && !IsUnitIdShape(s->IdInterstitial)) {
        WarnShape(r.File(), "IdInterstitial", "16 lower-case hexadecimal characters");
    }
    if (!s->IdBannar.empty() && !IsBannerPlaceholderShape(s->IdBannar)) {
        WarnShape(r.File(), "IdBannar", "18 letters and underscores");
    }
    return s;
}

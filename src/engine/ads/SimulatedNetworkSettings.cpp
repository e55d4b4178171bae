/*
 * Fills the simulated network's settings from a JSON asset and corrects values outside their
 * range. FromJson starts from an object holding the defaults, lets the reader overwrite the fields
 * that are present, and runs Sanitize last, so the settings it returns are within range.
 * LoadOrDefault asks the resource system for them and falls back to the plain defaults.
 * Corrections only log a warning; a negative seed is refused and yields no object.
 */
#include "engine/ads/SimulatedNetworkSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {

void Warn(std::string_view source, std::string_view field, std::string_view fix) {
    Debug::LogWarning(std::string(source) + ": " + std::string(field) + " " + std::string(fix));
}

// Both bounds are allowed values. NaN has its own branch because it compares false with either
// bound and would pass the range test. Example: a fillRate of 1.5 with bounds 0 and 1 is reported
// and becomes 1.
template <typename T>
void ClampField(std::string_view source, std::string_view field, T& value, T lo, T hi) {
    if (std::isnan(static_cast<double>(value))) {
        value = lo;
        Warn(source, field, "is not a number; using " + Format::Float(static_cast<double>(lo)));
    } else if (value < lo || value > hi) {
        const T fixed = std::clamp(value, lo, hi);
        Warn(source, field,
             "is " + Format::Float(static_cast<double>(value)) + ", outside " +
                 Format::Float(static_cast<double>(lo)) + ".." + Format::Float(static_cast<double>(hi)) +
                 "; using " + Format::Float(static_cast<double>(fixed)));
        value = fixed;
    }
}

// Long enough for any ad; keeps a typo from freezing the game for days.
constexpr float kMaxSeconds = 600.0f;
constexpr double kMaxRevenue = 1000.0;

}  // namespace

void SimulatedNetworkSettings::Sanitize(std::string_view source) {
    ClampField(source, "fillRate", fillRate, 0.0f, 1.0f);
    ClampField(source, "displayFailureRate", displayFailureRate, 0.0f, 1.0f);
    ClampField(source, "loadLatencySeconds", loadLatencySeconds, 0.0f, kMaxSeconds);
    ClampField(source, "initLatencySeconds", initLatencySeconds, 0.0f, kMaxSeconds);
    ClampField(source, "rewardedLengthSeconds", rewardedLengthSeconds, 0.0f, kMaxSeconds);
    ClampField(source, "interstitialLengthSeconds", interstitialLengthSeconds, 0.0f, kMaxSeconds);
    ClampField(source, "minInterstitialIntervalSeconds", minInterstitialIntervalSeconds, 0.0f, kMaxSeconds);
    ClampField(source, "maxInterstitialsPerScene", maxInterstitialsPerScene, 0, 1000);
    ClampField(source, "revenueMin", revenueMin, 0.0, kMaxRevenue);
    ClampField(source, "revenueMax", revenueMax, 0.0, kMaxRevenue);
    // Runs after both ends are clamped, so the swap keeps them in range: 0.05 and 0.02 become 0.02
    // and 0.05.
    if (revenueMin > revenueMax) {
        Warn(source, "revenueMin", "is above revenueMax; the two are swapped");
        std::swap(revenueMin, revenueMax);
    }
    // Empty names go first, so a list of nothing but empty names also gets the fallback below.
    networks.erase(std::remove(networks.begin(), networks.end(), std::string()), networks.end());
    if (networks.empty()) {
        Warn(source, "networks", "names no network; using \"SimNet\"");
        networks = {"SimNet"};
    }
    if (mediationPlatformName.empty()) {
        Warn(source, "mediationPlatformName", "is empty; using the default");
        // Taken from a fresh object, so the default is written only once, in the struct.
        mediationPlatformName = SimulatedNetworkSettings{}.mediationPlatformName;
    }
}

// Returns a copy, so the caller may change its settings without touching the loaded resource.
SimulatedNetworkSettings SimulatedNetworkSettings::LoadOrDefault() {
    auto loaded = Resources::Load<SimulatedNetworkSettings>(ResourceName);
    if (!loaded) {
        Debug::LogWarning("Simulated ad network: using the default settings");
        return SimulatedNetworkSettings{};
    }
    return *loaded;
}

std::unique_ptr<SimulatedNetworkSettings> SimulatedNetworkSettings::FromJson(AssetReader& r) {
    auto s = std::make_unique<SimulatedNetworkSettings>();
    r.String("mediationPlatformName", s->mediationPlatformName);
    r.Strings("networks", s->networks);
    r.Float("fillRate", s->fillRate);
    r.Float("loadLatencySeconds", s->loadLatencySeconds);
    r.Float("initLatencySeconds", s->initLatencySeconds);
    r.Float("displayFailureRate", s->displayFailureRate);
    // Read as float like every asset number; a cent's fraction is plenty.
    for (auto [field, value] : {std::pair<std::string_view, double*>{"revenueMin", &s->revenueMin},
                                {"revenueMax", &s->revenueMax}}) {
        // Without this, a missing field would still send its default through float and back,
        // turning 0.002 into a slightly different double.
        if (!r.Has(field)) continue;
        float v = static_cast<float>(*value);
        r.Float(field, v);
        *value = v;
    }
    r.Float("rewardedLengthSeconds", s->rewardedLengthSeconds);
    r.Float("interstitialLengthSeconds", s->interstitialLengthSeconds);
    r.Float("minInterstitialIntervalSeconds", s->minInterstitialIntervalSeconds);
    r.Int("maxInterstitialsPerScene", s->maxInterstitialsPerScene);
    r.Bool("networkAvailable", s->networkAvailable);
    // The seed passes through a signed int, so the largest one a file can give is 2147483647, and
    // a negative one is still recognisable below.
    int seed = static_cast<int>(s->seed);
    r.Int("seed", seed);
    if (seed < 0) {
        r.Fail("seed", "must be 0 or a positive number");
        return nullptr;
    }
    s->seed = static_cast<uint32_t>(seed);
    s->Sanitize(r.File());
    return s;
}

}  // namespace eng

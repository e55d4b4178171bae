// How the simulated ad network behaves, authored in
// assets/ads/simulated_network.json (resource "ads/simulated_network").
//
// Every field is optional; a missing one keeps the default below. Values out
// of range are corrected with a warning rather than refused, so a designer's
// typo never switches ads off: rates are clamped to 0..1, times and revenues
// below 0 become 0, and a revenue range given upside down is turned round.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AssetReader;

struct SimulatedNetworkSettings {
    static constexpr std::string_view ResourceType = "SimulatedNetworkSettings";
    static constexpr std::string_view ResourceName = "ads/simulated_network";

    // The name the platform gives itself (the network name of revenue reports).
    std::string mediationPlatformName = "VeloqSimMediation";
    // The ad networks that fill requests; one is drawn per filled ad.
    std::vector<std::string> networks = {"SimNet Video", "SimNet Display"};
    // Chance that a load finds an ad (otherwise NoFill).
    float fillRate = 0.9f;
    // Seconds from a load request (or SDK initialisation) to its outcome.
    float loadLatencySeconds = 1.0f;
    float initLatencySeconds = 0.5f;
    // Chance that showing a ready ad fails (AdDisplayFailed).
    float displayFailureRate = 0.0f;
    // Revenue of one filled ad, drawn uniformly, in US dollars.
    double revenueMin = 0.002;
    double revenueMax = 0.02;
    // How long a full-screen ad plays before it can complete.
    float rewardedLengthSeconds = 5.0f;
    float interstitialLengthSeconds = 5.0f;
    // Frequency cap: no interstitial is ready within this many seconds after
    // the previous one closed.
    float minInterstitialIntervalSeconds = 30.0f;
    // Frequency cap per scene (a race, the menu): once this many
    // interstitials have been shown since the last scene load, no more is
    // ready until the next one. 0 places no cap.
    int maxInterstitialsPerScene = 0;
    // False simulates a device without connection: every load fails with
    // NoNetwork.
    bool networkAvailable = true;
    // Seed of the network's own random numbers; 0 derives one from the
    // game's random generator (so a run with --seed repeats).
    uint32_t seed = 0;

    // Clamps every value into its range, warning about each correction.
    void Sanitize(std::string_view source);

    // The shipped settings, or the defaults (logged) when the file is
    // missing or broken. Read once per call; the network keeps its copy.
    static SimulatedNetworkSettings LoadOrDefault();

    static std::unique_ptr<SimulatedNetworkSettings> FromJson(AssetReader& reader);
};

}  // namespace eng

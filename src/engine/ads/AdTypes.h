// The records the ad-mediation SDK hands to its listeners: what was shown or
// loaded (AdInfo), why something failed (AdError), the reward of a rewarded
// ad, and the formats and banner positions the SDK knows.
//
// Unit ids and the SDK key are configuration secrets of the build: nothing
// in the ad layer writes them to the log. MaskedSecret() is the one way they
// appear in text (the debugger view, log lines that name a unit).
#pragma once

#include <string>
#include <string_view>

namespace eng {

enum class AdFormat { Rewarded, Interstitial, Banner };

// Error codes as mediation SDKs report them; numbered from 0 in this order.
enum class AdErrorCode {
    NoFill,
    NetworkError,
    NoNetwork,
    NetworkTimeout,
    InvalidAdUnitId,
    FullscreenAdNotReady,
    FullscreenAdAlreadyShowing,
    FullscreenAdAlreadyLoading,
    FullscreenAdLoadWhileShowing,
    DontKeepActivitiesEnabled,
    AdLoadFailed,
    AdDisplayFailed,
    Unspecified,
};

// The code's name ("NoFill", "AdDisplayFailed" ...), as log lines print it.
std::string_view ToString(AdErrorCode code);
std::string_view ToString(AdFormat format);

// One ad as the SDK describes it with each event.
struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Rewarded;
    // The ad network that filled the request (shown as the "channel").
    std::string networkName;
    // What the impression earned, in US dollars; 0 when unknown.
    double revenue = 0.0;
};

struct AdError {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
};

// What a rewarded ad grants; the game decides the actual reward itself.
struct AdReward {
    std::string label = "reward";
    int amount = 1;
};

enum class BannerPosition { TopCenter, BottomCenter };

// The SDK's answer to initialisation.
struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
};

// A secret as text that may be shown or logged: only its length, never a
// character of it ("<16 characters hidden>", "<empty>").
std::string MaskedSecret(std::string_view secret);

}  // namespace eng

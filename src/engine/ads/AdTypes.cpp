/*
 * Turns error codes and ad formats into fixed names, and secrets into a note of their length, for
 * log lines and the debugger text.
 */
#include "engine/ads/AdTypes.h"

namespace eng {

std::string_view ToString(AdErrorCode code) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // a new code that has no name here. A value outside the enum still gets "Unspecified".
    switch (code) {
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::NetworkError: return "NetworkError";
        case AdErrorCode::NoNetwork: return "NoNetwork";
        case AdErrorCode::NetworkTimeout: return "NetworkTimeout";
        case AdErrorCode::InvalidAdUnitId: return "InvalidAdUnitId";
        case AdErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
        case AdErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
        case AdErrorCode::FullscreenAdAlreadyLoading: return "FullscreenAdAlreadyLoading";
        case AdErrorCode::FullscreenAdLoadWhileShowing: return "FullscreenAdLoadWhileShowing";
        case AdErrorCode::DontKeepActivitiesEnabled: return "DontKeepActivitiesEnabled";
        case AdErrorCode::AdLoadFailed: return "AdLoadFailed";
        case AdErrorCode::AdDisplayFailed: return "AdDisplayFailed";
        case AdErrorCode::Unspecified: break;
    }
    return "Unspecified";
}

std::string_view ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Banner: break;
    }
    return "banner";
}

std::string MaskedSecret(std::string_view secret) {
    // Empty has its own text so that a log tells a key that was never set from one that is only
    // hidden.
    if (secret.empty()) return "<empty>";
    return "<" + std::to_string(secret.size()) + " characters hidden>";
}

}  // namespace eng

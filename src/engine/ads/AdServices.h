// Where the game finds its ad-mediation and attribution SDKs and the
// device's user id.
//
// Until something else is installed, the first use of each builds the
// default: the simulated ad network from assets/ads/simulated_network.json,
// the attribution ledger beside the player's profile (attribution.db), and
// the device id from the file beside the profile (device_id). When the
// profile lives in memory (tests, or a profile that could not be opened)
// the ledger is in memory too and the device id is made for the run, so
// nothing is written where the player's files are not.
//
// A platform build or a test installs its own SDKs before the ad manager
// starts. Main thread only. The services live until the process ends.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ads/AdMediationSdk.h"
#include "engine/ads/AttributionSdk.h"

namespace eng {

class SimulatedAdNetwork;

class AdServices {
public:
    static constexpr std::string_view LedgerFileName = "attribution.db";
    static constexpr std::string_view DeviceIdFileName = "device_id";

    static AdMediationSdk& Mediation();
    static AttributionSdk& Attribution();
    static const std::string& DeviceUserId();

    // The mediation SDK (the default built if none is installed) when it is
    // the simulated network, else nullptr; the windowed build draws its
    // overlay from it.
    static SimulatedAdNetwork* SimulatedNetwork();

    // Replaces the installed service; nullptr returns to the default.
    static void InstallMediation(std::unique_ptr<AdMediationSdk> sdk);
    static void InstallAttribution(std::unique_ptr<AttributionSdk> sdk);
    static void SetDeviceUserId(std::string id);
    // Forgets everything installed (tests).
    static void Reset();

    // The folder of the profile file; "" when the profile is in memory.
    static std::string ProfileFolder();
};

}  // namespace eng

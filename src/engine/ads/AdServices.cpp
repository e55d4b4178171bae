/*
 * Builds the process-wide mediation SDK, attribution SDK and device user id on first request and
 * hands out references to them. All three sit in one shared struct, which the getters fill and the
 * install and set calls overwrite. Ledger and id location follow the profile path at first
 * request, so a later path change has no effect until a reset empties the slots.
 */
#include "engine/ads/AdServices.h"

#include <filesystem>
#include <optional>

#include "engine/ads/AttributionLedger.h"
#include "engine/ads/DeviceId.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"

namespace eng {
namespace {

struct Services {
    std::unique_ptr<AdMediationSdk> mediation;
    std::unique_ptr<AttributionSdk> attribution;
    // Optional, so an empty id that was set still counts as set and is not replaced by a generated
    // one.
    std::optional<std::string> userId;
};

Services& TheServices() {
    // Never destroyed: the network unregisters from the runtime when it
    // goes, which must not happen during static teardown.
    static auto* services = new Services();
    return *services;
}

uint64_t DefaultSeed(const SimulatedNetworkSettings& settings) {
    if (settings.seed != 0) return settings.seed;
    // Read, not drawn: the game's own random sequence stays as it was, and a
    // run started with --seed repeats its ads too.
    const RandomState s = Random::GetState();
    return s.s0 ^ (s.s1 * 0x9E3779B97F4A7C15ull);
}

}  // namespace

std::string AdServices::ProfileFolder() {
    const std::string profile = Prefs::CurrentPath();
    if (profile.empty()) return {};
    // A bare file name such as "prefs.dat" has no parent, so this is empty too and callers fall
    // back as if there were no profile.
    return std::filesystem::path(profile).parent_path().string();
}

AdMediationSdk& AdServices::Mediation() {
    Services& s = TheServices();
    if (!s.mediation) {
        SimulatedNetworkSettings settings = SimulatedNetworkSettings::LoadOrDefault();
        // Sampled at first use: without a configured seed, random draws made before this point
        // change the ads.
        const uint64_t seed = DefaultSeed(settings);
        s.mediation = std::make_unique<SimulatedAdNetwork>(std::move(settings), seed);
    }
    return *s.mediation;
}

AttributionSdk& AdServices::Attribution() {
    Services& s = TheServices();
    if (!s.attribution) {
        const std::string folder = ProfileFolder();
        if (folder.empty()) {
            s.attribution = AttributionLedger::OpenMemory();
        } else {
            const std::string path = (std::filesystem::path(folder) / LedgerFileName).string();
            Debug::Log("Attribution ledger: " + path);
            s.attribution = AttributionLedger::OpenFile(path);
        }
    }
    return *s.attribution;
}

const std::string& AdServices::DeviceUserId() {
    Services& s = TheServices();
    if (!s.userId) {
        const std::string folder = ProfileFolder();
        s.userId = folder.empty() ? DeviceId::Generate()
                                  : DeviceId::LoadOrCreate((std::filesystem::path(folder) / DeviceIdFileName).string());
    }
    // The reference points into the shared slot: SetDeviceUserId changes the string behind it and
    // Reset ends its life.
    return *s.userId;
}

SimulatedAdNetwork* AdServices::SimulatedNetwork() {
    // Creates the default network if none exists yet; null means a different implementation is
    // installed.
    return dynamic_cast<SimulatedAdNetwork*>(&Mediation());
}

// Destroys the previous SDK, so references from Mediation() dangle. Passing null makes the next
// request build the default.
void AdServices::InstallMediation(std::unique_ptr<AdMediationSdk> sdk) { TheServices().mediation = std::move(sdk); }

void AdServices::InstallAttribution(std::unique_ptr<AttributionSdk> sdk) {
    TheServices().attribution = std::move(sdk);
}

void AdServices::SetDeviceUserId(std::string id) { TheServices().userId = std::move(id); }

void AdServices::Reset() {
    Services& s = TheServices();
    s.mediation.reset();
    s.attribution.reset();
    s.userId.reset();
}

namespace {
// Restored by Runtime::Reset, as at start-up.
const ResetRegistration kReset{"ad services", [] { AdServices::Reset(); }};
}  // namespace

}  // namespace eng

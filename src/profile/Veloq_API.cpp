/*
 * Turns balance changes, score saves and ownership checks into reads and writes of the preference
 * store. A balance change runs through Change: ReadBalance reads the stored value and lifts a
 * negative one to 0, SaturatedAdd moves it within range, and the result is written back before the
 * currency's event is raised. The calls that take a vehicle index share OwnedKey, which finds the
 * flag's name through the car catalog and answers an empty string when none can be formed, so they
 * test for that before touching the store.
 */
#include "profile/Veloq_API.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_PlayerCars.h"

namespace {

// A balance near the int limit must not wrap into a negative one, and a
// balance is never below 0.
int SaturatedAdd(int a, std::int64_t b) {
    // Summed in 64 bits, where int-sized operands cannot overflow: 2147483647 + 10 is cut back to
    // 2147483647, and 50 - 80 gives -30, which becomes 0.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < 0) return 0;
    return static_cast<int>(sum);
}

// A negative balance in the store (an old save, a hand edit) reads as 0,
// said once per key and session so a frame loop reading it stays quiet.
int ReadBalance(std::string_view key, int defaultValue) {
    const int stored = eng::Prefs::GetInt(key, defaultValue);
    if (stored >= 0) return stored;
    // Kept by key, not by value: a second, different negative balance under the same key also
    // reads as 0, but without a message.
    static std::vector<std::string> reported;
    if (std::find(reported.begin(), reported.end(), key) == reported.end()) {
        reported.emplace_back(key);
        eng::Debug::LogWarning("Veloq_API: the stored balance \"" + std::string(key) + "\" is " +
                               std::to_string(stored) + "; reading it as 0");
    }
    return 0;
}

void Change(std::string_view key, int defaultValue, std::int64_t delta, eng::Event<>& changed) {
    // Starting from the cleaned balance, a stored -40 plus 100 gives 100, not 60. The write comes
    // before the event so that listeners asking for the balance get the new one.
    eng::Prefs::SetInt(key, SaturatedAdd(ReadBalance(key, defaultValue), delta));
    changed.Raise();
}

// The ownership key of catalog vehicle `index`, or "" (logged) when the index
// is outside the catalog or the entry has no template.
std::string OwnedKey(int index) {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    if (!catalog) {
        eng::Debug::LogError("Veloq_API: the car catalog is not loaded; vehicle " + std::to_string(index) +
                             " cannot be looked up");
        return {};
    }
    const Cars* car = catalog->Car(index);
    if (!car) {
        eng::Debug::LogError("Veloq_API: vehicle index " + std::to_string(index) + " is outside the car catalog (" +
                             std::to_string(catalog->Count()) + " entries)");
        return {};
    }
    if (car->playerCar.empty()) {
        // Without a template name every such entry would share the key "Owned".
        eng::Debug::LogError("Veloq_API: car catalog entry " + std::to_string(index) + " has no playerCar template");
        return {};
    }
    // Built from the template name, so two entries naming the same template share one ownership
    // flag.
    return PrefKeys::VehicleKey(car->playerCar.name, PrefKeys::Owned);
}

}  // namespace

int Veloq_API::GetCurrency() { return ReadBalance(PrefKeys::Currency, PrefKeys::CurrencyDefault); }

void Veloq_API::AddCurrency(int add) {
    Change(PrefKeys::Currency, PrefKeys::CurrencyDefault, add, OnPlayerCoinsChanged);
}

void Veloq_API::ConsumeCurrency(int consume) {
    // Widened before the minus sign, because the lowest int has no positive counterpart in an int.
    // A negative amount adds to the balance.
    Change(PrefKeys::Currency, PrefKeys::CurrencyDefault, -static_cast<std::int64_t>(consume), OnPlayerCoinsChanged);
}

int Veloq_API::GetDiamond() { return ReadBalance(PrefKeys::Diamond, PrefKeys::DiamondDefault); }

void Veloq_API::AddDiamond(int add) {
    Change(PrefKeys::Diamond, PrefKeys::DiamondDefault, add, OnPlayerDiamondsChanged);
}

void Veloq_API::ConsumeDiamond(int consume) {
    Change(PrefKeys::Diamond, PrefKeys::DiamondDefault, -static_cast<std::int64_t>(consume),
           OnPlayerDiamondsChanged);
}

std::array<int, 4> Veloq_API::GetHighScores() {
    std::array<int, 4> scores{};
    for (size_t i = 0; i < scores.size(); ++i) {
        scores[i] = eng::Prefs::GetInt(PrefKeys::BestScores[i], PrefKeys::BestScoreDefault);
    }
    return scores;
}

void Veloq_API::SaveHighScores(const std::array<int, 4>& scores) {
    // Writes without comparing, so a lower score replaces a higher one; keeping the best is up to
    // the caller.
    for (size_t i = 0; i < scores.size(); ++i) eng::Prefs::SetInt(PrefKeys::BestScores[i], scores[i]);
}

void Veloq_API::UnlockVehice(int index) {
    const std::string key = OwnedKey(index);
    if (!key.empty()) eng::Prefs::SetInt(key, PrefKeys::FlagValue);
}

void Veloq_API::LockVehice(int index) {
    const std::string key = OwnedKey(index);
    // The key is deleted, not set to 0, because ownership is read from its presence alone.
    if (!key.empty() && eng::Prefs::HasKey(key)) eng::Prefs::DeleteKey(key);
}

bool Veloq_API::OwnedVehicle(int index) {
    const std::string key = OwnedKey(index);
    return !key.empty() && eng::Prefs::HasKey(key);
}

std::vector<int> Veloq_API::UnlockedVehicles() {
    std::vector<int> owned;
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    if (!catalog) {
        eng::Debug::LogError("Veloq_API: the car catalog is not loaded; no vehicles can be listed");
        return owned;
    }
    for (int i = 0; i < catalog->Count(); ++i) {
        const Cars& car = catalog->cars[static_cast<size_t>(i)];
        if (car.playerCar.empty()) continue;  // cannot be owned; OwnedKey explains when asked
        if (eng::Prefs::HasKey(PrefKeys::VehicleKey(car.playerCar.name, PrefKeys::Owned))) owned.push_back(i);
    }
    return owned;
}

int Veloq_API::EarnedCoins(double amount) {
    if (!(amount > 0.0)) return 0;  // also NaN
    const double whole = std::floor(amount);
    // Compared before the cast, since converting a double beyond the int range is undefined. 12.9
    // gives 12, and 3e9 gives 2147483647.
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

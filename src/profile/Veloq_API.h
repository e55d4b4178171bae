// The player's profile: coins, diamonds, best scores and owned vehicles.
//
// A static front over the preference store. Nothing is cached: every call
// reads the store again, so a value written by any code path is seen at once.
// Vehicles are addressed by their index in the car catalog (Veloq_PlayerCars);
// ownership is the flag <playerCar template name>"Owned". An index outside
// the catalog, or no catalog at all, logs an error, writes nothing and answers
// false or empty.
//
// The consume operations do not check the balance: callers compare the price
// with GetCurrency / GetDiamond first. Balances saturate at 0 and INT_MAX
// instead of wrapping around; a negative balance found in the store reads
// as 0 (with a warning).
//
// Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Event.h"

class Veloq_API {
public:
    Veloq_API() = delete;

    // Raised after every change of the balance (also for a change by 0).
    static inline eng::Event<> OnPlayerCoinsChanged;
    static inline eng::Event<> OnPlayerDiamondsChanged;

    static int GetCurrency();
    static void AddCurrency(int add);
    static void ConsumeCurrency(int consume);

    // Coins earned for a figure computed in floating point (distance × rate
    // and the like): floored, and saturated to 0..INT_MAX, NaN giving 0, so
    // no figure can take coins away or wrap a balance.
    static int EarnedCoins(double amount);

    static int GetDiamond();
    static void AddDiamond(int add);
    static void ConsumeDiamond(int consume);

    // Best scores in Mode order: OneWay, TwoWay, TimeAttack, Bomb (default 0).
    static std::array<int, 4> GetHighScores();
    static void SaveHighScores(const std::array<int, 4>& scores);

    // Marks catalog vehicle `index` owned.
    static void UnlockVehice(int index);
    // Removes the ownership mark; a vehicle that is not owned is left alone.
    static void LockVehice(int index);
    static bool OwnedVehicle(int index);
    // Catalog indices of owned vehicles, ascending.
    static std::vector<int> UnlockedVehicles();
};

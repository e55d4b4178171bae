// A campaign without a window: from a fresh profile, the levels in the
// order the menu offers them (each win moves the stored level on, a loss
// offers the same level again), ridden by the autopilot, with the coins and
// diamonds earned spent in the menu between races. It is the run from the
// boot scene (FromBootRun) with a shopping list for the menu pilot:
//
//  1. the bike: the bike furthest down the shop's list (the list runs from
//     the plainest bike to the best) that is below the ridden one in the
//     list, not held back by "REOUIRES LEVEL", and paid in coins or diamonds
//     the balance covers, is bought through the shop's buttons and ridden
//     from then on; an owned bike further down the list is taken with
//     SELECT. Bikes paid with rewarded ads or unlocked by play are left;
//  2. the upgrades: on the garage's upgrade screen, the cheapest step the
//     coins cover among the ridden bike's performance rows (top speed,
//     engine, handling, nitro; the catalog's prices and caps), again and
//     again until none is left.
//
// The run ends once `levels` levels are won; or when one level has been
// lost kMostLossesInARow times in a row with nothing bought in between and
// the coins and diamonds still buy nothing on the list and no better bike
// is open to save for (a wall: the bikes within reach are at their caps);
// or after kRacesPerLevel races per level
// asked for.
//
// Every purchase is measured on the store (its balance before and after the
// press), every race's earnings likewise (the balance as the race scene
// goes minus the balance as it came); the closing figures add them up and
// set them beside the store's own balances.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/FromBootRun.h"

namespace app {

struct CampaignOptions {
    int levels = 30;
    std::optional<uint32_t> seed;
    float frameSeconds = 1.f / 60.f;
    float raceSeconds = 300.f;
    // Called after every frame, for tests that watch the run.
    std::function<void()> afterFrame;
};

struct CampaignRace {
    int number = 0;
    int level = 0;
    std::string result;      // win, fail, exploded, time-limit, stopped
    std::string bike;        // the bike ridden
    float distance = 0.f;    // metres
    float raceSeconds = 0.f;
    int endMileage = 0;      // the level's end mileage and time limit
    float timeLimit = 0.f;
    int coins = 0;           // coins and diamonds the race credited
    int diamonds = 0;
    // Credited in the menu before the race outside its purchases (the
    // first visit's welcome gift).
    int menuCoins = 0;
    int menuDiamonds = 0;
    std::vector<MenuPurchase> purchases;  // bought in the menu before the race
};

struct CampaignBike {
    int index = 0;
    std::string name;
    bool owned = false;
    // Stored levels and the catalog caps.
    int speed = 0, engine = 0, handling = 0, nos = 0, brake = 0;
    int speedCap = 0, engineCap = 0, handlingCap = 0, nosCap = 0;
};

struct CampaignSummary {
    std::string result;   // done, walled (a level lost again and again), stuck, stopped, error
    std::string error;
    std::string stuckAt;
    int levelsAsked = 0;
    int levelsWon = 0;
    int levelReached = 0;  // the level the menu offers at the end
    std::vector<CampaignRace> races;
    // Earned counts the races' credits and the menu's gifts (giftCoins,
    // giftDiamonds of them).
    int coinsAtStart = 0, coinsEarned = 0, coinsSpent = 0, giftCoins = 0;
    int diamondsAtStart = 0, diamondsEarned = 0, diamondsSpent = 0, giftDiamonds = 0;
    // The store's balances at the end.
    int coins = 0, diamonds = 0;
    std::vector<CampaignBike> bikes;

    // start + earned - spent == the store's balance, for both currencies.
    bool Balanced() const {
        return coinsAtStart + coinsEarned - coinsSpent == coins &&
               diamondsAtStart + diamondsEarned - diamondsSpent == diamonds;
    }
};

inline constexpr int kMostLossesInARow = 3;
inline constexpr int kRacesPerLevel = 4;

// Runs the campaign; `onRace` gets each race as it ends. The profile store
// must be open and fresh (nothing played, nothing bought): the run is
// refused otherwise. Call it outside a frame, as RunFromBoot.
CampaignSummary RunCampaign(const CampaignOptions& options,
                            const std::function<void(const CampaignRace&)>& onRace = {});

// One JSON line per race, and the closing table as text.
std::string CampaignRaceJson(const CampaignRace& race);
std::string CampaignTable(const CampaignSummary& summary);
// The closing figures as one JSON line.
std::string CampaignClosingJson(const CampaignSummary& summary);

}  // namespace app

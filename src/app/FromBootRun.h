// A headless run of the whole game from the boot scene: the boot screen,
// the main menu, a race and back to the menu, `races` times, played by the
// menu pilot and the race's autopilot through the game's own buttons.
//
// It loads scene 0 (the boot screen opens the menu once the interstitial
// has had its chance, or failed to show), and on every scene loaded puts
// the player in: on the menu a MenuPilot (the bike of `carIndex`, bought
// when it is not owned and can be paid for, and the mode of `mode`), on a
// race the AutopilotRider, which leaves the result panel by its MENU button
// (on the Bomb results, the pause menu's MAIN MENU). So the flow always
// comes back to the menu between races; the menu then starts the next one.
// A race still on after raceSeconds of game time (an endless TimeAttack
// race) is left as a player leaves it: the HUD's pause button, then the
// pause menu's MAIN MENU.
//
// A race's line lists its figures as the headless race summary does, plus
// "race" (1, 2, ...), "car" (the bike ridden), "menuPressed" (the menu
// pilot's presses before it) and "bikeNote" (why the wanted bike was not
// ridden, when it was not). coinsCredited is the balance as the race scene
// goes minus the balance as it came. The last line gives the balances and
// the owned bikes read back from the store, the bikes bought on the way,
// and the result: "done" when every race was ridden, "stuck" when the boot
// screen or the menu did not move on within its time (see `stuckAt`),
// "stopped" when the game quit, "error" for refused options.
//
// With spinWheel the last line also carries "wheel": the sector won, its
// entry in the prize table ("prize": kind and amount), how the spin was
// paid, and the coin, diamond and free-spin changes read from the store;
// or a "note" saying why the wheel was not spun.
//
// Call it outside a frame with the runtime set up as the game runs (the
// preference store open, the asset root set, the scenes registered).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/menu/MenuPilot.h"
#include "content/race/AutopilotRider.h"
#include "content/race/HeadlessRace.h"
#include "profile/SharedTypes.h"

namespace app {

struct FromBootOptions {
    int races = 1;
    std::optional<int> carIndex;
    std::optional<Mode> mode;
    // Written to "Level" before the boot when set.
    std::optional<int> level;
    std::optional<uint32_t> seed;
    bool slow = false;
    // On the first menu visit, spin the prize wheel through its door and
    // spin buttons before anything else.
    bool spinWheel = false;
    // On every menu visit, spend the coins in the garage's upgrade screen
    // (the menu pilot's cheapest-step shopping) before the race.
    bool buyUpgrades = false;
    // Asked on every menu visit before a race: the bike to ride (bought in
    // the shop when it is not owned); empty keeps carIndex.
    std::function<std::optional<int>()> chooseBike;
    // Asked as the menu comes back after a race: false ends the run there.
    std::function<bool()> keepGoing;
    AutopilotRider::TimeOutChoice onTimeOut = AutopilotRider::TimeOutChoice::Wait;
    float frameSeconds = 1.f / 60.f;
    // Game seconds a race may run before the rider leaves it by the pause menu.
    float raceSeconds = 300.f;
    // Real seconds the boot screen, or one visit of the menu, may take.
    float screenSeconds = 90.f;
    // Called after every frame, for tests that watch the run.
    std::function<void()> afterFrame;
};

struct FromBootRace {
    int number = 0;
    int car = 0;
    std::vector<std::string> menuPressed;
    std::string bikeNote;
    // What the menu pilot bought on the visit before this race.
    std::vector<MenuPurchase> purchases;
    // The diamond balance as the race scene goes minus the balance as it came.
    int diamondsCredited = 0;
    // The balances as the race scene came.
    int coinsBefore = 0;
    int diamondsBefore = 0;
    race_content::HeadlessRaceSummary summary;
};

struct FromBootSummary {
    std::string result;   // done, stuck, stopped, error
    std::string error;
    std::string stuckAt;  // the screen or pilot step that did not move on
    std::vector<FromBootRace> races;
    int coins = 0;
    int diamonds = 0;
    std::vector<int> owned;
    std::vector<int> bought;
    int menuVisits = 0;
    int frames = 0;
    bool wheelAsked = false;
    MenuWheelSpin wheel;
};

// Runs the game; `onRace` gets each race as it ends.
FromBootSummary RunFromBoot(const FromBootOptions& options,
                            const std::function<void(const FromBootRace&)>& onRace = {});

std::string RaceLineJson(const FromBootRace& race);
std::string ClosingLineJson(const FromBootSummary& summary);
std::string WheelJson(const MenuWheelSpin& wheel);

}  // namespace app

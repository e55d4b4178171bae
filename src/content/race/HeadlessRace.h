// One race run without a window, start to finish, with a summary.
//
// RunHeadlessRace writes the mode ("SelectedModeIndex") and level ("Level")
// into the preference store, loads the race scene (the same scene a window
// plays: HUD, panels, pause menu and touch controls included, laid out for
// a reference screen of 1280 x 720 so that presses land as on screen),
// optionally puts the autopilot rider on the bike, and runs frames with the
// headless driver at a fixed frame time until the race ends or the
// game-time limit is reached:
//   "win"        the bike reached 98 % of the level's end mileage in time;
//   "fail"       the time ran out and more time was declined (by the
//                time-out panel's button or its countdown);
//   "exploded"   the bomb of a Bomb race went off;
//   "timeout"    the limit came while the time was out, within the
//                time-out panel's countdown;
//   "time-limit" the limit came with the race still on (always, for an
//                endless TimeAttack race);
//   "stopped"    something in the scene ended the run (Application::Quit)
//                before the race ended;
//   "error"      the options were refused (see `error`); nothing ran.
//
// The end of a run. After a win, fail or explosion the run goes on for
// settleSeconds of real time, so the race controller's end-of-race work
// (the best score, 1 s later) is done; then the race's figures (score,
// distance, the object census) are taken. Without the autopilot the run
// ends there. With it, the rider has been holding its press on the result
// panel until then; it now presses the button `onResult` chooses, and the
// run ends at the end of the frame in which the scene that press asked for
// has been loaded (a race scene for next and retry, the main menu, scene 1,
// for menu and a paid x3), or after
// resultSeconds of real time when nothing loads (no panel came up; logged).
// The scene then loaded is left as it is, for inspection.
//
// Coins are what the panels credited over the whole run: the store's
// balance as the race scene goes (before the scene the press loads can
// pay anything, like the menu's first-run gift) minus before (a result panel pays when its button is
// pressed, so a run that ends before a press credits nothing but what the
// race paid itself, like the Bomb money).
//
// The summary counts the objects made and destroyed once the race started
// (see ObjectCensus): the pools must show none, apart from short-lived
// sound and effect objects, which are listed by name.
//
// Call it outside a frame, with the runtime set up as the game runs (the
// preference store open, the asset root set). The race scenes are
// registered if they are not. Without the autopilot nobody rides: the bike
// rolls on its launch speed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/race/AutopilotRider.h"
#include "profile/SharedTypes.h"

namespace race_content {

// The screen a headless run lays the race canvas out for.
inline constexpr int kReferenceScreenWidth = 1280;
inline constexpr int kReferenceScreenHeight = 720;

struct HeadlessRaceOptions {
    int scene = 2;
    Mode mode = Mode::OneWay;
    int level = 0;
    // Written to "SelectedPlayerCarIndex" when set.
    std::optional<int> carIndex;
    bool autopilot = true;
    // The autopilot's slow behaviour: after passing a speed figure of 80 it
    // holds the speed below it.
    bool slow = false;
    // The autopilot's answer to a time-out panel and its press on a result
    // panel (see AutopilotRider).
    AutopilotRider::TimeOutChoice onTimeOut = AutopilotRider::TimeOutChoice::Wait;
    AutopilotRider::ResultChoice onResult = AutopilotRider::ResultChoice::Next;
    std::optional<uint32_t> seed;
    // Game seconds from the scene load (the 4 s start delay included).
    float timeLimitSeconds = 300.f;
    float frameSeconds = 1.f / 60.f;
    float settleSeconds = 1.5f;
    // Real seconds, after the figures are taken, for the result press and
    // the scene it loads (a rewarded x3 ad included).
    float resultSeconds = 120.f;
    // Draw each frame with the null renderer (particles and trails advance
    // as in a drawn game). Off when the caller has a renderer of its own.
    bool nullRenderer = true;
    // Called after every frame, for tests that watch the race.
    std::function<void()> afterFrame;
};

struct HeadlessRaceSummary {
    std::string result;
    std::string error;
    int scene = 0;
    std::string sceneName;
    Mode mode = Mode::OneWay;
    int level = 0;
    float score = 0.f;
    float distance = 0.f;  // metres
    int nearMisses = 0;
    int maxCombo = 0;
    std::vector<int> nearMissPoints;  // as OnNearMiss announced them
    float highSpeedSeconds = 0.f;
    float oppositeLaneSeconds = 0.f;
    int coinsCredited = 0;            // balance after - before
    std::string resultButton;         // the button the autopilot pressed on the result panel
    std::vector<std::string> pressed; // every button the autopilot pressed, in order
    int winCoins = 0;                 // the coins OnWin announced
    std::array<int, 4> bombMoney{};   // the amounts OnPlayerDied announced
    int halfwayBonuses = 0;           // +15 s time bonuses seen
    int timeOuts = 0;                 // time-outs met
    int falls = 0;                    // head hits
    int revives = 0;
    int floatingOriginShifts = 0;
    int objectsCreated = 0;
    int objectsDestroyed = 0;
    int poolObjectsCreated = 0;
    int poolObjectsDestroyed = 0;
    int transientObjects = 0;          // made and gone between two frames
    std::map<std::string, int> createdObjects;  // seen being made, by name
    float raceSeconds = 0.f;          // game seconds from the start signal
    float gameSeconds = 0.f;          // game seconds from the scene load
    int frames = 0;
};

HeadlessRaceSummary RunHeadlessRace(const HeadlessRaceOptions& options);

// The summary as one line of JSON.
std::string SummaryJson(const HeadlessRaceSummary& summary);

// Text as a JSON string, quotes included (the summary lines of every run use it).
std::string JsonString(std::string_view text);

// "OneWay", "TwoWay", "TimeAttack", "Bomb"; parsing also takes the number 0..3.
const char* ModeName(Mode mode);
std::optional<Mode> ParseMode(std::string_view text);

}  // namespace race_content

// A soak run: race after race with the autopilot, over every race scene and
// every mode, until the game time ridden adds up to the hours asked for.
//
// Race n rides scene 2 + n % 9 in mode n % 4, so any 9 races in a row ride
// every scene and every mode, and any 36 each scene in each mode once; its level is drawn from the soak's seed and
// its own seed is the soak's seed + n, so any race can be ridden again alone
// (`--scene --mode --level --seed` as its line shows). The preference store
// carries over from race to race as it does for a player: the balance,
// unlocked levels and upgrades build up.
//
// While the races run the soak watches for what a long session breaks:
//  - a crash: a race that threw or answered "error";
//  - non-finite values: every 30th frame (and the last one) the world
//    position, rotation and local scale of every scene object, active or
//    not, and the figures of every race summary;
//  - the largest world coordinate seen, with the object that held it;
//  - resident memory before the first race, after the first round of 36
//    races (every scene's assets loaded) and at the end, and the peak;
//  - the engine objects alive (scene objects and components) after a race,
//    compared between the first and the last race of the same scene and
//    mode.
// A TimeAttack race has no end of its own and stops at raceSeconds; the
// others stop when they end, or at raceSeconds at the latest.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace app {

struct SoakOptions {
    double hours = 1.0;  // game time to ride, in hours
    uint32_t seed = 1;
    bool autopilot = true;
    bool slow = false;
    float frameSeconds = 1.f / 60.f;
    // Game seconds a race may run (from its scene load), 0 = the default:
    // 300 s for a TimeAttack race, 600 s for the others.
    float raceSeconds = 0.f;
    // Every race's summary as one JSON line, on `out`.
    bool verbose = false;
    // Called after every frame of every race (the soak's own scan has run).
    std::function<void()> afterFrame;
};

struct SoakSummary {
    int races = 0;
    std::map<std::string, int> results;  // count per race result
    int crashes = 0;
    std::string firstCrash;  // what the first crash said, with its race
    int nonFinite = 0;       // values (objects or summary figures) that were NaN or infinite
    std::string firstNonFinite;
    double largestCoordinate = 0.0;  // metres, the largest |x|, |y| or |z| of a world position
    std::string largestCoordinateWhere;
    int64_t residentStart = 0;       // bytes, before the first race
    // After the first 36 races (each scene in each mode once, its assets
    // loaded), or after the last race of a shorter soak.
    int64_t residentFirstRound = 0;
    int64_t residentEnd = 0;
    int64_t residentPeak = 0;
    int objectsFirstRace = 0;  // alive after the first race
    int objectsSameLater = 0;  // alive after the last race of the first race's scene and mode
    int largestObjectGrowth = 0;  // the most any scene and mode grew between its first and last race
    std::string largestObjectGrowthWhere;
    int floatingOriginShifts = 0;
    int64_t frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    bool stoppedEarly = false;  // too many crashes in a row
};

// Runs the soak, writing per-race lines (when verbose) to `out`. Call it
// outside a frame, with the runtime set up as for a headless race.
SoakSummary RunSoak(const SoakOptions& options, std::FILE* out);

// The closing block, several lines.
std::string SoakSummaryText(const SoakSummary& summary);

// Whether the soak found nothing wrong: no crash and no non-finite value.
bool SoakPassed(const SoakSummary& summary);

// The resident set of this process in bytes (0 where it cannot be read).
int64_t ResidentBytes();

}  // namespace app

// The demonstration scene the headless build runs until the race scenes
// exist: a straight road with parked cars, a rider that rides down it, and
// the race controller holding the level's state. It exercises the runtime
// the way a race will (start delay, per-frame and physics-step updates,
// timed sequences, repeating calls by name, events, the profile) and reports
// what happened.
#pragma once

#include <string>

namespace content {

struct DemoReport {
    std::string result;        // "win" or "time"
    float distance = 0.f;      // metres ridden
    float seconds = 0.f;       // game seconds since the start signal
    int nearMisses = 0;
    int maxCombo = 0;
    int hits = 0;
    int fixedSteps = 0;
    int frames = 0;
    int coinsCredited = 0;
    int coinsTotal = 0;
    int level = 0;
    int endMileage = 0;
};

// Registers the boot scene (0) and the demo race scene (2).
void RegisterDemoScenes();

// The report of the last demo race (filled when it ends).
const DemoReport& LastDemoReport();
bool DemoFinished();

}  // namespace content

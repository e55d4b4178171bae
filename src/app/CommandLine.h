// The veloq executable's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/race/AutopilotRider.h"

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    std::string profilePath;   // "" = the default under $XDG_DATA_HOME/veloq
    std::string logPath;       // "" = veloq.log next to the profile
    std::optional<unsigned> seed;
    // The scene to start in; not given: the boot scene in a window, race
    // scene 2 in a headless race.
    std::optional<int> scene;
    // Headless: start at the boot scene and go through the menu by its
    // own buttons, `races` times.
    bool fromBoot = false;
    int races = 1;
    // Headless: a campaign of this many levels from a fresh profile, with
    // the earnings spent in the garage between races (0 = no campaign).
    int campaignLevels = 0;
    std::optional<std::string> mode;  // "" = the stored choice
    std::optional<int> level;         // the stored level when not given
    std::optional<int> car;           // the stored bike when not given
    // The race camera for this run, not stored: the chase camera, or the
    // gameplay camera in its third- or first-person view.
    enum class Camera { Stored, Chase, ThirdPerson, FirstPerson };
    Camera camera = Camera::Stored;
    // Headless --from-boot: spin the prize wheel on the first menu visit.
    bool spinWheel = false;
    bool autopilot = true;            // headless runs ride themselves
    bool slow = false;
    // The autopilot's press on a result panel and its answer to a time-out.
    // A run from the boot scene always leaves a result panel by MENU.
    AutopilotRider::ResultChoice onResult = AutopilotRider::ResultChoice::Next;
    bool onResultGiven = false;
    AutopilotRider::TimeOutChoice onTimeOut = AutopilotRider::TimeOutChoice::Wait;
    float seconds = 0.f;       // 0 = until the race ends
    float frameSeconds = 1.f / 60.f;
    std::string screenshot;    // write a PNG of the last frame here
    int frames = 0;            // with --screenshot: frames to run first
    double soakHours = 0.0;    // > 0: a soak run of this many game hours
    bool verbose = false;      // every log line on the terminal; with --soak one JSON line per race
};

// Parses argv; on a bad flag returns nullopt and fills `error`.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string HelpText();

}  // namespace app

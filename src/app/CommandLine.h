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
    int scene = 2;
    std::optional<std::string> mode;  // "" = the stored choice
    std::optional<int> level;         // the stored level when not given
    std::optional<int> car;           // the stored bike when not given
    bool autopilot = true;            // headless runs ride themselves
    bool slow = false;
    // The autopilot's press on a result panel and its answer to a time-out.
    AutopilotRider::ResultChoice onResult = AutopilotRider::ResultChoice::Next;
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

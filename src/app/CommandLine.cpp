/*
 * Turns the words of the command line into an Options value or one error sentence, and holds the
 * help text. ParseCommandLine first reads the words from left to right into the options, then
 * refuses combinations that do not make a single run, and last works out whether the race's length
 * fits a frame counter. The first failure ends the parse with nullopt and its sentence in `error`;
 * on success `error` stays as it came. Combinations wait until all words are read, so flags may
 * come in any order; of repeated or opposite flags, the last one wins.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/race/HeadlessRace.h"
#include "engine/platform/Format.h"

namespace app {
namespace {

// A headless race makes room for three times its time limit (frozen
// countdowns) plus a minute and its settling; keep a margin below INT_MAX.
constexpr double kFrameReserveSeconds = 120.0;
// About 1.07 billion frames. Keeping it as a double lets an absurdly long run be compared with the
// limit before anything is converted to int.
constexpr double kMostFrames = std::numeric_limits<int>::max() / 2.0;

// At the default frame time of 1/60 s, a limit of 300 s gives 3 * 300 + 120 = 1020 s, or 61200
// frames. ParseCommandLine solves this same formula for the seconds and for the frame time when it
// words its error, so a change here must be made there too.
double FramesFor(double seconds, double frameSeconds) {
    return (3.0 * seconds + kFrameReserveSeconds) / frameSeconds;
}

}  // namespace

// The ranges and defaults are typed in by hand: a new range in ParseCommandLine, or a new default
// in Options, has to be repeated here.
std::string HelpText() {
    return "Usage: veloq [options]\n"
           "\n"
           "  --help               show this text and exit\n"
           "  --headless           run without a window (fixed frame time, null devices)\n"
           "  --profile PATH       preference store file (default: $XDG_DATA_HOME/veloq/prefs.db)\n"
           "  --log PATH           log file (default: veloq.log next to the profile)\n"
           "  --seed N             seed the random numbers (repeatable runs)\n"
           "  --scene N            the scene to start in: 0 the boot screen (the window's\n"
           "                       default), 1 the main menu, 2 to 10 a race (the default of a\n"
           "                       headless race)\n"
           "  --from-boot          headless: start at the boot screen and go through the main\n"
           "                       menu by its own buttons (the bike of --car, bought when it\n"
           "                       is affordable, the mode of --mode), race, and come back to\n"
           "                       the menu by the result panel's MENU button\n"
           "  --races N            with --from-boot: that many races, one summary line each,\n"
           "                       then a line with the balances and what was bought (default 1)\n"
           "  --campaign N         headless: from a fresh profile, play levels in order until N\n"
           "                       are won, spending the earnings in the garage between races\n"
           "                       (the best bike affordable, then the cheapest upgrade steps);\n"
           "                       one line per race, then a table of the campaign. Without\n"
           "                       --profile it keeps its profile in memory only\n"
           "  --spin-wheel         with --from-boot: first open the prize wheel by its door and\n"
           "                       spin it (a free spin, else a rewarded ad); the last line\n"
           "                       tells the sector, its prize and the balance changes\n"
           "  --camera C           the race camera for this run: chase, tps or fps (the gameplay\n"
           "                       camera's third- or first-person view); nothing is stored\n"
           "  --mode M             OneWay, TwoWay, TimeAttack or Bomb (default: the stored choice)\n"
           "  --level N            level 0 to 199 (default: the stored level)\n"
           "  --car N              catalog index of the bike (default: the stored choice)\n"
           "  --autopilot          let the autopilot ride (the default in headless runs)\n"
           "  --no-autopilot       nobody rides: the bike rolls on its launch speed\n"
           "  --slow               autopilot holds the speed below 80 once the bomb is armed\n"
           "  --on-result B        the autopilot's button on a result panel: next, menu, retry or\n"
           "                       triple (the rewarded x3 coins; default next); a headless run\n"
           "                       ends once that button's scene has loaded\n"
           "  --on-timeout A       the autopilot's answer to the time-out panel: wait (let its\n"
           "                       countdown run out; the default), decline or more-time (its ad)\n"
           "  --seconds N          stop after N seconds of game time (default: when the race ends)\n"
           "  --frame-time S       headless frame time in seconds (default 1/60)\n"
           "  --screenshot FILE    draw offscreen and write the last frame as a PNG\n"
           "  --frames N           with --screenshot: frames to run first (default 300)\n"
           "  --soak HOURS         headless: ride race after race over every scene and mode for\n"
           "                       HOURS of game time, then print a summary (--seconds caps each race)\n"
           "  --verbose            print every log line on the terminal (else warnings and\n"
           "                       errors only; the log file keeps them all); with --soak also\n"
           "                       every race's summary as a JSON line\n"
           "\n"
           "Keys: arrows or WASD ride, N fires NOS, X toggles shift, Space brakes,\n"
           "C changes the camera, G rights the bike, R twice within 2 s restarts the race,\n"
           "Esc or P pauses, F11 or Alt+Enter\n"
           "toggles fullscreen, F12 takes a screenshot, F3 shows the frame rate.\n";
}

// `args` holds the words after the program's name: the word at index 0 is already parsed as an
// option. An empty list skips the loop and goes through the closing checks with the defaults.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the word after the flag and moves `i` onto it, so the loop does not read it again
        // as an option. The word is taken whatever it looks like: `--log --slow` names a log file
        // "--slow". The pointer leads into `args`, and is null, with `error` filled, when the flag
        // was the last word.
        auto value = [&](const char* flag) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Does not end the parse: a bad option further on still turns `--help` into an error.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--from-boot") {
            o.fromBoot = true;
        } else if (a == "--races") {
            auto* v = value("--races");
            if (!v) return std::nullopt;
            auto n = eng::Format::ParseInt(*v);
            // The empty result is tested first, since reading the number of a failed parse would
            // be undefined. The same order is kept for the numeric options below.
            if (!n || *n < 1 || *n > 100000) {
                error = "--races takes a number of races from 1 to 100000";
                return std::nullopt;
            }
            o.races = static_cast<int>(*n);
        } else if (a == "--campaign") {
            auto* v = value("--campaign");
            if (!v) return std::nullopt;
            auto n = eng::Format::ParseInt(*v);
            // 0 has to be refused, as campaignLevels uses it for "no campaign" and the checks
            // after the loop would not see the flag.
            if (!n || *n < 1 || *n > 200) {
                error = "--campaign takes a number of levels from 1 to 200";
                return std::nullopt;
            }
            o.campaignLevels = static_cast<int>(*n);
        } else if (a == "--profile") {
            auto* v = value("--profile");
            if (!v) return std::nullopt;
            // An empty path is accepted and means the same as leaving the flag out: the default
            // place.
            o.profilePath = *v;
        } else if (a == "--log") {
            auto* v = value("--log");
            if (!v) return std::nullopt;
            o.logPath = *v;
        } else if (a == "--seed") {
            auto* v = value("--seed");
            if (!v) return std::nullopt;
            auto n = eng::Format::ParseInt(*v);
            // A negative seed is stopped before the cast to unsigned, which would wrap -1 into the
            // largest value.
            if (!n || *n < 0) {
                error = "--seed takes a whole number";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(*n);
        } else if (a == "--scene") {
            auto* v = value("--scene");
            if (!v) return std::nullopt;
            auto n = eng::Format::ParseInt(*v);
            if (!n || *n < 0) {
                error = "--scene takes a build index";
                return std::nullopt;
            }
            // Held as an optional so that an explicit scene 0 differs from no scene at all; the
            // checks after the loop depend on it.
            o.scene = static_cast<int>(*n);
        } else if (a == "--mode") {
            auto* v = value("--mode");
            if (!v) return std::nullopt;
            // Kept as text: turning the name into a mode happens outside this parser.
            o.mode = *v;
        } else if (a == "--level" || a == "--car") {
            // The two flags share one branch and differ in their upper bound: `--level 200` is
            // refused here, while `--car 200` passes, because the parser does not consult the bike
            // catalog.
            const bool isLevel = a == "--level";
            auto* v = value(isLevel ? "--level" : "--car");
            if (!v) return std::nullopt;
            auto n = eng::Format::ParseInt(*v);
            if (!n || *n < 0 || (isLevel && *n > 199)) {
                error = isLevel ? "--level takes a level from 0 to 199" : "--car takes a catalog index";
                return std::nullopt;
            }
            (isLevel ? o.level : o.car) = static_cast<int>(*n);
        } else if (a == "--spin-wheel") {
            o.spinWheel = true;
        } else if (a == "--camera") {
            auto* v = value("--camera");
            if (!v) return std::nullopt;
            // Camera::Stored has no word of its own; it is what remains when the flag is not
            // given.
            if (*v == "chase") o.camera = Options::Camera::Chase;
            else if (*v == "tps") o.camera = Options::Camera::ThirdPerson;
            else if (*v == "fps") o.camera = Options::Camera::FirstPerson;
            else {
                error = "--camera takes chase, tps or fps";
                return std::nullopt;
            }
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--no-autopilot") {
            o.autopilot = false;
        } else if (a == "--slow") {
            o.slow = true;
        } else if (a == "--on-result") {
            auto* v = value("--on-result");
            if (!v) return std::nullopt;
            // The parser of the choice writes straight into the options and reports an unknown
            // word by returning false.
            if (!AutopilotRider::ParseResultChoice(*v, o.onResult)) {
                error = "--on-result takes next, menu, retry or triple";
                return std::nullopt;
            }
            // Next is also the default, so the value alone cannot tell whether it was asked for.
            // With this mark `--from-boot --on-result next` is refused, while a plain
            // `--from-boot` is quietly set to Menu.
            o.onResultGiven = true;
        } else if (a == "--on-timeout") {
            auto* v = value("--on-timeout");
            if (!v) return std::nullopt;
            if (!AutopilotRider::ParseTimeOutChoice(*v, o.onTimeOut)) {
                error = "--on-timeout takes wait, decline or more-time";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            auto* v = value("--screenshot");
            if (!v) return std::nullopt;
            // An empty name would read as "no screenshot" in the later checks, so it is an error
            // instead of being ignored.
            if (v->empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            o.screenshot = *v;
        } else if (a == "--frames") {
            auto* v = value("--frames");
            if (!v) return std::nullopt;
            auto n = eng::Format::ParseInt(*v);
            if (!n || *n <= 0) {
                error = "--frames takes a positive number";
                return std::nullopt;
            }
            o.frames = static_cast<int>(*n);
        } else if (a == "--seconds") {
            auto* v = value("--seconds");
            if (!v) return std::nullopt;
            auto s = eng::Format::ParseFloat(*v);
            // Infinity and NaN are turned away by isfinite. 0 is refused because the option uses
            // it for "until the race ends", which is asked for by leaving the flag out.
            if (!s || !std::isfinite(*s) || *s <= 0.f) {
                error = "--seconds takes a positive number of seconds (leave it out to ride until the race ends)";
                return std::nullopt;
            }
            o.seconds = *s;
        } else if (a == "--frame-time") {
            auto* v = value("--frame-time");
            if (!v) return std::nullopt;
            auto s = eng::Format::ParseFloat(*v);
            // Written as the negation of the accepted range, so that NaN, which fails both
            // comparisons, is refused as well. The upper end belongs to the range: 0.5 passes.
            if (!s || !(*s > 0.f && *s <= 0.5f)) {
                error = "--frame-time takes seconds between 0 and 0.5";
                return std::nullopt;
            }
            o.frameSeconds = *s;
        } else if (a == "--soak") {
            auto* v = value("--soak");
            if (!v) return std::nullopt;
            auto h = eng::Format::ParseFloat(*v);
            // NaN is caught by the negated test and infinity by the upper bound, so isfinite is
            // not needed here.
            if (!h || !(*h > 0.f) || *h > 10000.f) {
                error = "--soak takes hours between 0 and 10000";
                return std::nullopt;
            }
            o.soakHours = *h;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // The kinds of run are tested in turn, the campaign first. It has to come before the
    // --from-boot branch, because a campaign refuses that flag and would otherwise be checked by
    // the wrong rules.
    if (o.campaignLevels > 0) {
        if (!o.headless) {
            error = "--campaign is a headless run; add --headless";
            return std::nullopt;
        }
        // races is compared with its default, so an explicit `--races 1` passes unnoticed.
        if (o.fromBoot || o.races != 1 || o.spinWheel || o.soakHours > 0.0) {
            error = "--campaign runs from the boot screen by itself; leave out --from-boot, --races, --spin-wheel and --soak";
            return std::nullopt;
        }
        // These are optionals, tested for being given and not for their value: even `--scene 0` or
        // `--level 0` is refused.
        if (o.scene || o.mode || o.level || o.car) {
            error = "--campaign plays the levels in order on the bikes it buys; leave out --scene, --mode, --level and --car";
            return std::nullopt;
        }
        if (!o.autopilot) {
            error = "--campaign needs the autopilot to ride and to work the menu";
            return std::nullopt;
        }
        if (o.onResultGiven && o.onResult != AutopilotRider::ResultChoice::Menu) {
            error = "--campaign comes back to the menu after every race: its --on-result is menu";
            return std::nullopt;
        }
        // Set after the test above, which needs the value the user gave.
        o.onResult = AutopilotRider::ResultChoice::Menu;
    } else if (o.fromBoot) {
        if (!o.headless) {
            error = "--from-boot is a headless run; a window starts at the boot screen by itself";
            return std::nullopt;
        }
        // Unlike a campaign, this run accepts `--scene 0`, since that is where it starts anyway.
        if (o.scene && *o.scene != 0) {
            error = "--from-boot starts at scene 0; leave out --scene";
            return std::nullopt;
        }
        if (o.onResultGiven && o.onResult != AutopilotRider::ResultChoice::Menu) {
            error = "--from-boot comes back to the menu after every race: its --on-result is menu";
            return std::nullopt;
        }
        o.onResult = AutopilotRider::ResultChoice::Menu;
        if (!o.autopilot) {
            error = "--from-boot needs the autopilot to ride and to work the menu";
            return std::nullopt;
        }
        if (o.soakHours > 0.0) {
            error = "--from-boot and --soak are different runs; leave out one of them";
            return std::nullopt;
        }
    } else if (o.races != 1) {
        // Reached when the run is neither a campaign nor from the boot scene; without this branch
        // the count would be dropped without a word.
        error = "--races counts the races of a --from-boot run";
        return std::nullopt;
    } else if (o.spinWheel) {
        error = "--spin-wheel is a step of a --from-boot run";
        return std::nullopt;
    }
    // Applies to every kind of run, so it stands outside the chain. Campaign and --from-boot runs
    // have been made to ask for --headless by now, and so cannot take a screenshot.
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot draws a frame, which a --headless run does not; leave out one of them";
        return std::nullopt;
    }
    // A run counts its frames in an int: refuse a length it cannot count
    // rather than wrap into a run of no frames at all.
    const double limit = o.seconds > 0.f ? o.seconds : race_content::HeadlessRaceOptions{}.timeLimitSeconds;
    // At 1/60 s, `--seconds 6000000` needs 18000120 * 60, about 1.08 billion frames, and is just
    // over the limit.
    if (FramesFor(limit, o.frameSeconds) > kMostFrames) {
        // FramesFor solved for the seconds: at 1/60 s the most is about 5.96 million. With a frame
        // time below roughly 1.1e-7 s the reserve alone is too long and this turns negative, which
        // is why the message raises it to 0.
        const double most = (kMostFrames * o.frameSeconds - kFrameReserveSeconds) / 3.0;
        // FramesFor solved for the frame time: 6000000 seconds would need at least about 0.01676
        // s.
        const double shortest = (3.0 * limit + kFrameReserveSeconds) / kMostFrames;
        const std::string limitText = eng::Format::Float(static_cast<float>(limit));
        // Names the flag when the user gave a length, and the default limit otherwise, so that
        // nobody is told about a --seconds they did not type.
        error = (o.seconds > 0.f ? "--seconds " + limitText : "the default time limit of " + limitText + " s") +
                " at --frame-time " + eng::Format::Float(o.frameSeconds) +
                " needs more frames than a run can count: at this frame time the most is " +
                eng::Format::F(std::max(0.0, std::floor(most)), 0) +
                " seconds, and this limit needs a frame time of at least " +
                eng::Format::Float(static_cast<float>(shortest));
        return std::nullopt;
    }
    return o;
}

}  // namespace app

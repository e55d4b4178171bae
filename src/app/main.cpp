// veloq: the game's executable. Parses the command line, opens the profile
// and the log, registers the content and runs the game: with a display the
// windowed game from the boot screen; headless a race with a one-line
// summary, or with --from-boot the whole game from the boot screen through
// the menu, race after race.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/CampaignRun.h"
#include "app/CommandLine.h"
#include "app/FromBootRun.h"
#include "app/GameScenes.h"
#include "app/SoakRun.h"
#include "app/WindowedGame.h"
#include "content/race/HeadlessRace.h"
#include "content/race/RaceScenes.h"
#include "content/sounds/SynthesisedSounds.h"
#include "engine/core/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "profile/PrefKeys.h"
#include "race/Veloq_GamePlayHandler.h"

namespace {

// Opens the log and the profile where the options say, and logs the paths.
void OpenProfile(const app::Options& opt) {
    const std::string profilePath = opt.profilePath.empty() ? eng::Prefs::DefaultPath() : opt.profilePath;
    const std::filesystem::path dataDir = std::filesystem::path(profilePath).parent_path();
    const std::string logPath = opt.logPath.empty() ? (dataDir / "veloq.log").string() : opt.logPath;
    if (!eng::Debug::SetLogFile(logPath)) {
        eng::Debug::LogWarning("Cannot open the log file " + logPath + "; logging to stderr only");
    }
    eng::Debug::Log("Veloq starting");
    eng::Debug::Log("Profile: " + profilePath);
    eng::Debug::Log("Log: " + logPath);
    if (!eng::Prefs::OpenFile(profilePath)) {
        eng::Debug::LogError("The profile could not be opened; this run keeps its progress in memory only");
    }
    eng::Application::SetPersistentDataPath(dataDir.string());
}

// The mode from the command line, else the stored choice; nullopt (with
// the reason on stderr) for a name that is not a mode.
std::optional<Mode> ChosenMode(const app::Options& opt) {
    if (opt.mode) {
        auto mode = race_content::ParseMode(*opt.mode);
        if (!mode) {
            std::fprintf(stderr, "veloq: unknown mode %s (OneWay, TwoWay, TimeAttack or Bomb)\n", opt.mode->c_str());
        }
        return mode;
    }
    const int stored = eng::Prefs::GetInt(PrefKeys::SelectedModeIndex, 0);
    return stored >= 0 && stored <= 3 ? static_cast<Mode>(stored) : Mode::OneWay;
}

// The level from the command line, else the stored one; a stored level
// outside the table (an old save, a hand edit) rides the default instead of
// refusing every race.
int ChosenLevel(const app::Options& opt) {
    if (opt.level) return *opt.level;
    const int stored = eng::Prefs::GetInt(PrefKeys::Level, PrefKeys::LevelDefault);
    if (stored >= 0 && stored < Veloq_GamePlayHandler::LevelCount) return stored;
    eng::Debug::LogWarning("Stored level " + std::to_string(stored) + " is outside 0 to " +
                           std::to_string(Veloq_GamePlayHandler::LevelCount - 1) + "; riding level " +
                           std::to_string(PrefKeys::LevelDefault));
    return PrefKeys::LevelDefault;
}

int RunHeadless(const app::Options& opt) {
    race_content::HeadlessRaceOptions race;
    race.scene = opt.scene.value_or(2);
    if (race.scene == 0 || race.scene == 1) {
        std::fputs("veloq: a headless run starts at the boot screen and the menu with --from-boot\n", stderr);
        return 2;
    }
    const std::optional<Mode> mode = ChosenMode(opt);
    if (!mode) return 2;
    race.mode = *mode;
    race.level = ChosenLevel(opt);
    race.carIndex = opt.car;
    race.autopilot = opt.autopilot;
    race.slow = opt.slow;
    race.onResult = opt.onResult;
    race.onTimeOut = opt.onTimeOut;
    if (opt.seed) race.seed = *opt.seed;
    if (opt.seconds > 0.f) race.timeLimitSeconds = opt.seconds;
    race.frameSeconds = opt.frameSeconds;

    race_content::HeadlessRaceSummary summary = race_content::RunHeadlessRace(race);
    std::puts(race_content::SummaryJson(summary).c_str());
    return summary.result == "error" ? 1 : 0;
}

// The whole game without a window, from the boot screen through the menu
// into races and back: one line per race, then the balances.
int RunFromBoot(const app::Options& opt) {
    app::FromBootOptions run;
    run.races = opt.races;
    run.carIndex = opt.car;
    if (opt.mode) {
        const std::optional<Mode> mode = ChosenMode(opt);
        if (!mode) return 2;
        run.mode = *mode;
    }
    run.level = opt.level;
    run.seed = opt.seed;
    run.slow = opt.slow;
    run.spinWheel = opt.spinWheel;
    run.onTimeOut = opt.onTimeOut;
    run.frameSeconds = opt.frameSeconds;
    if (opt.seconds > 0.f) run.raceSeconds = opt.seconds;
    const app::FromBootSummary summary = app::RunFromBoot(run, [](const app::FromBootRace& race) {
        std::puts(app::RaceLineJson(race).c_str());
        std::fflush(stdout);
    });
    std::puts(app::ClosingLineJson(summary).c_str());
    return summary.result == "done" ? 0 : 1;
}

// A campaign from a fresh profile: one line per race, the table, then the
// closing figures as one line.
int RunCampaign(const app::Options& opt) {
    app::CampaignOptions campaign;
    campaign.levels = opt.campaignLevels;
    campaign.seed = opt.seed;
    campaign.frameSeconds = opt.frameSeconds;
    if (opt.seconds > 0.f) campaign.raceSeconds = opt.seconds;
    const app::CampaignSummary summary = app::RunCampaign(campaign, [](const app::CampaignRace& race) {
        std::puts(app::CampaignRaceJson(race).c_str());
        std::fflush(stdout);
    });
    if (summary.result == "error") {
        std::fprintf(stderr, "veloq: %s\n", summary.error.c_str());
        return 2;
    }
    std::fputs(app::CampaignTable(summary).c_str(), stdout);
    std::puts(app::CampaignClosingJson(summary).c_str());
    return summary.result == "done" && summary.Balanced() ? 0 : 1;
}

// Race after race without a window; the summary block closes the output.
int RunSoak(const app::Options& opt) {
    if (opt.mode || opt.level || opt.car) {
        std::fputs("veloq: --soak rides every scene and mode at levels of its own; --mode, --level and --car are not used\n",
                   stderr);
    }
    app::SoakOptions soak;
    soak.hours = opt.soakHours;
    soak.seed = opt.seed ? *opt.seed : 1u;
    soak.autopilot = opt.autopilot;
    soak.slow = opt.slow;
    soak.frameSeconds = opt.frameSeconds;
    soak.raceSeconds = opt.seconds;
    soak.verbose = opt.verbose;
    const app::SoakSummary summary = app::RunSoak(soak, stdout);
    std::fputs(app::SoakSummaryText(summary).c_str(), stdout);
    return app::SoakPassed(summary) ? 0 : 1;
}

// The game in a window. Playing in a window, the player rides unless
// --autopilot is given; a screenshot run rides with the autopilot unless
// --no-autopilot is given. Without a display the game falls back to a
// headless race, as before there was a window; a screenshot run fails
// instead, since its picture cannot be made.
int RunWindowed(const app::Options& opt, const std::vector<std::string>& args) {
    const std::optional<Mode> mode = ChosenMode(opt);
    if (!mode) return 2;
    app::WindowedGameOptions w;
    w.scene = opt.scene.value_or(app::WindowedGame::kBootScene);
    w.mode = *mode;
    w.level = ChosenLevel(opt);
    w.carIndex = opt.car;
    w.screenshotPath = opt.screenshot;
    if (!opt.screenshot.empty()) w.frames = opt.frames > 0 ? opt.frames : 300;
    const bool askedForAutopilot = std::find(args.begin(), args.end(), "--autopilot") != args.end();
    w.autopilot = opt.autopilot && (askedForAutopilot || !opt.screenshot.empty());
    w.menuPilot = opt.autopilot && askedForAutopilot;
    w.slow = opt.slow;
    w.onResult = opt.onResult;
    w.onTimeOut = opt.onTimeOut;
    if (opt.seed) w.seed = *opt.seed;
    w.seconds = opt.seconds;
    w.firstPerson = opt.camera == app::Options::Camera::FirstPerson;

    app::WindowedGame game(w);
    std::string why;
    if (!game.Open(&why)) {
        if (game.badOptions()) {
            std::fprintf(stderr, "veloq: %s\n", why.c_str());
            return 1;
        }
        if (!opt.screenshot.empty()) {
            std::fprintf(stderr, "veloq: no offscreen window for the screenshot: %s\n", why.c_str());
            return 1;
        }
        eng::Debug::LogWarning("No window could be opened (" + why + "); running a headless race");
        return RunHeadless(opt);
    }
    return game.Run();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = app::ParseCommandLine(args, error);
    if (!parsed) {
        std::fprintf(stderr, "veloq: %s\n\n%s", error.c_str(), app::HelpText().c_str());
        return 2;
    }
    const app::Options& opt = *parsed;
    if (opt.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }

    // The log file keeps every line; the terminal only what needs a look.
    if (!opt.verbose) eng::Debug::SetStderrMinimumLevel(eng::LogLevel::Warning);
    OpenProfile(opt);
    if (opt.campaignLevels > 0 && opt.profilePath.empty()) {
        // A campaign starts from nothing; it must not play over the player's own save.
        eng::Debug::Log("Campaign: the profile is kept in memory only (give --profile to keep it)");
        eng::Prefs::UseMemory();
    }
    if (opt.seed) eng::Random::InitState(*opt.seed);
    // Before any content registers placeholder clips of its own.
    content::RegisterSynthesisedSounds();
    app::RegisterGameScenes();
    switch (opt.camera) {
        case app::Options::Camera::Stored: break;
        case app::Options::Camera::Chase: race_content::SetRaceCameraForRun(PrefKeys::RaceCameraChase); break;
        case app::Options::Camera::ThirdPerson:
        case app::Options::Camera::FirstPerson:
            race_content::SetRaceCameraForRun(PrefKeys::RaceCameraGameplay);
            break;
    }

    const int rc = opt.campaignLevels > 0 ? RunCampaign(opt)
                   : opt.soakHours > 0.0 ? RunSoak(opt)
                   : opt.fromBoot      ? RunFromBoot(opt)
                   : opt.headless      ? RunHeadless(opt)
                                       : RunWindowed(opt, args);
    eng::Prefs::Save();
    eng::Debug::Log("Veloq stopped");
    return rc;
}

// veloq: the game's executable. Parses the command line, opens the profile
// and the log, registers the scenes and runs frames until the run ends.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "content/DemoScene.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"

namespace {

std::string JsonSummary(const content::DemoReport& r, bool finished) {
    std::string s = "{";
    s += "\"result\":\"" + (finished ? r.result : std::string("stopped")) + "\"";
    s += ",\"level\":" + eng::Format::Int(r.level);
    s += ",\"endMileage\":" + eng::Format::Int(r.endMileage);
    s += ",\"distance\":" + eng::Format::F(r.distance, 1);
    s += ",\"seconds\":" + eng::Format::F(r.seconds, 2);
    s += ",\"nearMisses\":" + eng::Format::Int(r.nearMisses);
    s += ",\"maxCombo\":" + eng::Format::Int(r.maxCombo);
    s += ",\"hits\":" + eng::Format::Int(r.hits);
    s += ",\"frames\":" + eng::Format::Int(eng::Time::frameCount());
    s += ",\"fixedSteps\":" + eng::Format::Int(r.fixedSteps);
    s += ",\"coinsCredited\":" + eng::Format::Int(r.coinsCredited);
    s += ",\"coinsTotal\":" + eng::Format::Int(r.coinsTotal);
    s += "}";
    return s;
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
    if (opt.seed) eng::Random::InitState(*opt.seed);

    if (!opt.headless) {
        eng::Debug::LogWarning("This build has no window yet; running the headless demo race");
    }

    content::RegisterDemoScenes();
    eng::SceneManager::LoadScene(0);
    eng::SceneManager::LoadScene(opt.scene);

    eng::HeadlessDriver driver(opt.frameSeconds);
    const int maxFrames = static_cast<int>((opt.seconds > 0.f ? opt.seconds + 4.f : 600.f) / opt.frameSeconds);
    driver.RunUntil(
        [&] {
            if (content::DemoFinished()) return true;
            return opt.seconds > 0.f && eng::Time::timeSinceLevelLoad() >= opt.seconds;
        },
        maxFrames);

    std::puts(JsonSummary(content::LastDemoReport(), content::DemoFinished()).c_str());
    eng::Prefs::Save();
    eng::Debug::Log("Veloq stopped");
    return 0;
}

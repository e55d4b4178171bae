#include "app/CommandLine.h"

#include "engine/platform/Format.h"

namespace app {

std::string HelpText() {
    return "Usage: veloq [options]\n"
           "\n"
           "  --help               show this text and exit\n"
           "  --headless           run without a window (fixed frame time, null devices)\n"
           "  --profile PATH       preference store file (default: $XDG_DATA_HOME/veloq/prefs.db)\n"
           "  --log PATH           log file (default: veloq.log next to the profile)\n"
           "  --seed N             seed the random numbers (repeatable runs)\n"
           "  --scene N            scene build index to start in (default 2)\n"
           "  --seconds N          stop after N seconds of game time (default: when the race ends)\n"
           "  --frame-time S       headless frame time in seconds (default 1/60)\n";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* flag) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--profile") {
            auto* v = value("--profile");
            if (!v) return std::nullopt;
            o.profilePath = *v;
        } else if (a == "--log") {
            auto* v = value("--log");
            if (!v) return std::nullopt;
            o.logPath = *v;
        } else if (a == "--seed") {
            auto* v = value("--seed");
            if (!v) return std::nullopt;
            auto n = eng::Format::ParseInt(*v);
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
            o.scene = static_cast<int>(*n);
        } else if (a == "--seconds") {
            auto* v = value("--seconds");
            if (!v) return std::nullopt;
            auto s = eng::Format::ParseFloat(*v);
            if (!s || *s <= 0.f) {
                error = "--seconds takes a positive number";
                return std::nullopt;
            }
            o.seconds = *s;
        } else if (a == "--frame-time") {
            auto* v = value("--frame-time");
            if (!v) return std::nullopt;
            auto s = eng::Format::ParseFloat(*v);
            if (!s || *s <= 0.f || *s > 0.5f) {
                error = "--frame-time takes seconds between 0 and 0.5";
                return std::nullopt;
            }
            o.frameSeconds = *s;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app

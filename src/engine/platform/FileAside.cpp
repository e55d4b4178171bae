/*
 * Renames a damaged file and its journals to a free, time-stamped name; the main file goes first,
 * so if it cannot be moved the journals stay untouched.
 */
#include "engine/platform/FileAside.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace eng {
namespace {

namespace fs = std::filesystem;

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

}  // namespace

std::string FileAside::FreeName(const std::string& path, const std::string& tag) {
    const std::string base = path + tag + Timestamp();
    std::string name = base;
    std::error_code ec;
    // The stamp counts whole seconds, so a second call within the same one ends in "-2". A lookup
    // that fails counts as a free name.
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

std::string FileAside::MoveAside(const std::string& path, std::string& why) {
    const std::string aside = FreeName(path, ".corrupt-");
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        why = ec.message();
        return "";
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, aside + suffix, ec);
        // Removal is the fallback because a journal must not stay beside the old path.
        if (ec && !fs::remove(side, ec)) {
            why = "cannot move or remove " + side;
            return "";
        }
    }
    return aside;
}

}  // namespace eng

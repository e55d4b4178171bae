/*
 * Builds a name from the local time and probes the folder with rising attempt numbers until one is
 * not taken. The path is only looked up, not reserved, so the file has to be written before a
 * second call in the same second can see it.
 */
#include "engine/window/ScreenshotPath.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/Log.h"

namespace eng {

std::string ScreenshotPath::FileName(std::time_t when, int attempt) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    // A zero return leaves the buffer's contents unspecified, so it is made an empty string.
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) == 0) stamp[0] = '\0';
    std::string name = std::string("veloq-") + stamp;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + ".png";
}

std::string ScreenshotPath::NextFree(const std::string& dataDir, std::time_t when) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(dataDir.empty() ? "." : dataDir) / "screenshots";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        Debug::LogError("Screenshot: cannot create the folder " + folder.string());
        return {};
    }
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const fs::path candidate = folder / FileName(when, attempt);
        if (!fs::exists(candidate, ec)) return candidate.string();
    }
    Debug::LogError("Screenshot: no free file name in " + folder.string());
    return {};
}

}  // namespace eng

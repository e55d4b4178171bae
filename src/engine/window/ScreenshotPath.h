// Where the screenshot key saves: <data dir>/screenshots/veloq-YYYYmmdd-HHMMSS.png
// in local time, with "-2", "-3", ... added when that name is taken (two
// shots in one second), so a screenshot never overwrites another.
#pragma once

#include <ctime>
#include <string>

namespace eng {

class ScreenshotPath {
public:
    // The file name for that moment, without the folder.
    static std::string FileName(std::time_t when, int attempt = 1);
    // A free path in dataDir/screenshots (creating the folder); "" (logged)
    // when the folder cannot be made.
    static std::string NextFree(const std::string& dataDir, std::time_t when);
};

}  // namespace eng

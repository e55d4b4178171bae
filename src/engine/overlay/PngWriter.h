// PNG encoding for screenshots: RGBA8 pixels, top row first, as a PNG file
// or in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class PngWriter {
public:
    // False (logged) for a bad size or missing pixels.
    static bool Encode(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out);
    // Writes through a temporary file renamed into place, so a crash or a
    // full disk never leaves a half-written image under the final name.
    // The folder must exist. False (logged) on failure.
    static bool Write(const std::string& path, const uint8_t* rgba, int width, int height);
};

}  // namespace eng

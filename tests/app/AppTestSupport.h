// Shared set-up of the whole-game checks: the race world as the race tests
// reset it (in-memory preferences, the shipped assets, the synthesised sound
// bank), and a frame read back as pixels with the measures the screenshot
// checks use.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "RaceTestSupport.h"
#include "content/sounds/SynthesisedSounds.h"
#include "engine/core/Application.h"

namespace apptest {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline std::string Describe(const Rgb& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}
// How far a colour is from grey: its largest channel minus its smallest.
inline int Spread(const Rgb& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
// The largest channel difference of two colours.
inline int Distance(const Rgb& a, const Rgb& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// An RGBA8 frame, top row first as PNG and glReadPixels-to-PNG store it.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // x from the left, y from the BOTTOM (the frame's pixel convention).
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // Mean colour of the box [x0, x1) x [y0, y1), bottom-left origin.
    Rgb Mean(int x0, int y0, int x1, int y1) const {
        long r = 0, g = 0, b = 0, n = 0;
        ForEach(x0, y0, x1, y1, [&](const Rgb& c) {
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        });
        if (n == 0) return {};
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }
    template <typename Pred>
    int CountWhere(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        ForEach(x0, y0, x1, y1, [&](const Rgb& c) { n += pred(c) ? 1 : 0; });
        return n;
    }
    template <typename Fn>
    void ForEach(int x0, int y0, int x1, int y1, Fn fn) const {
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) fn(At(x, y));
    }
};

// The race world of the race tests plus what main() sets up before a run:
// the sound bank and a data folder of the test's own.
class GameWorldTest : public race_test::RaceTest {
protected:
    void SetUp() override {
        race_test::RaceTest::SetUp();
        content::RegisterSynthesisedSounds();
        eng::Application::SetPersistentDataPath(::testing::TempDir());
    }
};

}  // namespace apptest

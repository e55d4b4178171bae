// The windowed game's screenshot run, drawn offscreen at 640 x 360 after 3 s
// of autopilot in a day and a night race scene, read back from the PNG it
// writes and checked where a player would look: the sky, the asphalt and
// its lane marks, the bike, the street and car lights at night and the
// HUD's time, distance and speed read-outs.
//
// Skips when no offscreen GL context can be made; on the CI machines
// (Mesa llvmpipe) it runs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/WindowedGame.h"
#include "engine/window/WindowedDriver.h"

namespace {

using apptest::Image;
using apptest::Rgb;

constexpr int kShotWidth = 640;
constexpr int kShotHeight = 360;
constexpr int kFrames = 180;  // 3 s at the screenshot run's fixed 1/60 s

struct SceneCase {
    int scene;
    bool night;
    const char* label;
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.label << " scene " << c.scene; }

class RaceScreenshotTest : public apptest::GameWorldTest, public ::testing::WithParamInterface<SceneCase> {
protected:
    // Runs the game's screenshot mode on the scene and loads the PNG.
    bool Shoot(int scene, Image& image, std::string& why) {
        const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                             ("veloq-shot-" + std::to_string(::getpid()) + "-" + std::to_string(scene));
        const std::string path = (folder / "race.png").string();
        app::WindowedGameOptions options;
        options.scene = scene;
        options.autopilot = true;
        options.seed = 11;
        options.screenshotPath = path;
        options.frames = kFrames;
        {
            app::WindowedGame game(options);
            if (!game.Open(&why)) return false;
            game.driver()->window()->SetSize(kShotWidth, kShotHeight);
            if (game.Run() != 0) {
                why = "the screenshot run failed";
                return false;
            }
        }
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        if (!pixels) {
            why = "the PNG could not be read back";
            return false;
        }
        image.width = w;
        image.height = h;
        image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(pixels);
        return true;
    }
};

TEST_P(RaceScreenshotTest, ShowsSkyRoadBikeLightsAndHud) {
    const SceneCase c = GetParam();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Image img;
    std::string why;
    if (!Shoot(c.scene, img, why)) {
        if (why.find("the screenshot run") == std::string::npos && why.find("PNG") == std::string::npos) {
            GTEST_SKIP() << "no offscreen GL window: " << why;
        }
        FAIL() << why;
    }
    ASSERT_EQ(img.width, kShotWidth);
    ASSERT_EQ(img.height, kShotHeight);
    const int W = img.width, H = img.height;

    // The sky: the top edge straight ahead, where the street opens between
    // the buildings (above the progress bar).
    const Rgb sky = img.Mean(W / 2 - 20, H - 8, W / 2 + 20, H - 2);
    if (c.night) {
        EXPECT_LT(sky.r + sky.g + sky.b, 3 * 60) << "night sky " << apptest::Describe(sky);
    } else {
        EXPECT_GT(sky.b, sky.r + 20) << "day sky " << apptest::Describe(sky);
        EXPECT_GT(sky.b, 150) << "day sky " << apptest::Describe(sky);
    }

    // The asphalt of the other carriageway, low on the left: a dark, nearly
    // grey surface (by day still clearly lit).
    const Rgb road = img.Mean(W * 12 / 100, H * 14 / 100, W * 23 / 100, H * 22 / 100);
    const int roadSum = road.r + road.g + road.b;
    EXPECT_LT(roadSum, 3 * 110) << "road " << apptest::Describe(road);
    EXPECT_LT(apptest::Spread(road), 30) << "road is not grey " << apptest::Describe(road);
    if (!c.night) {
        EXPECT_GT(roadSum, 3 * 25) << "road " << apptest::Describe(road);
    }

    // Lane marks: paint far brighter than the asphalt, in stripes along the
    // bottom third (the bike and the speed read-out in the middle left out).
    auto isPaint = [&](const Rgb& p) { return p.r + p.g + p.b > roadSum + 100; };
    int paint = 0, paintedRows = 0;
    for (int y = 0; y < H / 3; ++y) {
        const int row = img.CountWhere(0, y, W * 2 / 5, y + 1, isPaint) + img.CountWhere(W * 3 / 5, y, W, y + 1, isPaint);
        paint += row;
        if (row >= 2) ++paintedRows;
    }
    EXPECT_GT(paint, 300) << "lane marks";
    EXPECT_GE(paintedRows, H / 6) << "lane marks in only " << paintedRows << " rows of the bottom third";

    // The bike and its rider, bottom centre above the speed read-out: many of
    // its pixels are far from the asphalt's colour.
    const int bikePixels = img.CountWhere(W / 2 - 40, H / 5, W / 2 + 40, H / 2, [&](const Rgb& p) {
        return apptest::Distance(p, road) > 40;
    });
    EXPECT_GT(bikePixels, 400) << "the bike region looks like plain road";

    // At night the street lamps, the lit windows and the traffic's lights
    // glow: bright pixels in the scene on the left, clear of the HUD.
    if (c.night) {
        const int glowing = img.CountWhere(0, H * 2 / 5, W * 7 / 10, H * 85 / 100, [](const Rgb& p) {
            return std::max({p.r, p.g, p.b}) > 200;
        });
        EXPECT_GT(glowing, 50) << "no lights at night";
    }

    // The HUD: the time top left, the distance top right and the speed
    // bottom centre show as near-white text.
    auto textPixels = [&](int x0, int y0, int x1, int y1) {
        return img.CountWhere(x0, y0, x1, y1, [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    };
    EXPECT_GT(textPixels(0, H * 85 / 100, W / 5, H), 40) << "no time read-out top left";
    EXPECT_GT(textPixels(W * 4 / 5, H * 85 / 100, W, H), 40) << "no distance read-out top right";
    EXPECT_GT(textPixels(W / 2 - W * 260 / 1920, 0, W / 2 + W * 260 / 1920, H / 6), 40)
        << "no speed read-out bottom centre";
}

INSTANTIATE_TEST_SUITE_P(Scenes, RaceScreenshotTest,
                         ::testing::Values(SceneCase{2, false, "Day"}, SceneCase{4, true, "Night"}),
                         [](const ::testing::TestParamInfo<SceneCase>& param) { return std::string(param.param.label); });

}  // namespace

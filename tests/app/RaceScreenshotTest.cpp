// The windowed game's screenshot run, drawn offscreen at 640 x 360 after 3 s
// of autopilot in a day and a night race scene, read back from the PNG it
// writes and checked where a player would look: the sky, the asphalt and
// its lane marks, the bike, the street and car lights at night and the
// HUD's time, distance and speed read-outs. At night two more frames of the
// same race, with the bike's headlight on and switched off, show the beam
// on the road ahead and a street lamp's pool on the asphalt. Each scene runs
// at the Low and at the High quality level.
//
// Skips when no offscreen GL context can be made; on the CI machines
// (Mesa llvmpipe) it runs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wconversion"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wuseless-cast"
#endif
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/WindowedGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/WorldBendController.h"
#include "engine/window/WindowedDriver.h"
#include "race/Veloq_PlayerHandler.h"
#include "vehicle/Drivo_CarControllerV3.h"

namespace {

using apptest::Image;
using apptest::Rgb;

constexpr int kShotWidth = 640;
constexpr int kShotHeight = 360;
constexpr int kFrames = 180;  // 3 s at the screenshot run's fixed 1/60 s
constexpr int kRaceOwn = -1;

struct SceneCase {
    int scene;
    bool night;
    int quality;  // 0 Low, 2 High, kRaceOwn: what the race chooses itself
    const char* label;
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.label << " scene " << c.scene; }

int Brightness(const Rgb& c) { return c.r + c.g + c.b; }

// Loads a PNG the game wrote; empty on failure.
bool LoadPng(const std::string& path, Image& image) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) return false;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

// Where a world point shows in the main camera's picture (bottom-left
// origin), bent as the renderer bends it; false when it is off screen or
// behind the camera.
bool ToPixel(const eng::Vector3& world, int& x, int& y) {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return false;
    eng::Vector3 p = world;
    if (const eng::WorldBendController* bend = eng::WorldBendController::Instance())
        p = bend->BendPoint(world, camera->transform()->position());
    const eng::Vector3 s = camera->WorldToScreenPoint(p);
    x = static_cast<int>(std::lround(s.x));
    y = static_cast<int>(std::lround(s.y));
    return s.z > 0.f && x >= 4 && y >= 4 && x < kShotWidth - 4 && y < kShotHeight - 4;
}

class RaceScreenshotTest : public apptest::GameWorldTest, public ::testing::WithParamInterface<SceneCase> {
protected:
    // Runs the game's screenshot mode on the scene at the quality level and
    // loads the PNG. At night it then draws the same moment twice more,
    // with the bike's headlight on (lit) and switched off (unlit), and
    // leaves the beam and lamp measurements in nightChecks.
    struct NightChecks {
        bool measured = false;
        std::string why;
        Rgb beamOn, beamOff;          // the road a few metres ahead of the bike
        Rgb poolOn, poolOff;          // the asphalt under a street lamp ahead
        Rgb betweenOff;               // the asphalt half-way to the next lamp
    };

    bool Shoot(const SceneCase& c, Image& image, NightChecks& night, std::string& why) {
        const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                             ("veloq-shot-" + std::to_string(::getpid()) + "-" + std::to_string(c.scene));
        const std::string path = (folder / "race.png").string();
        app::WindowedGameOptions options;
        options.scene = c.scene;
        options.autopilot = true;
        options.seed = 11;
        options.screenshotPath = path;
        options.frames = kFrames;
        bool ok = true;
        {
            app::WindowedGame game(options);
            if (!game.Open(&why)) return false;
            game.driver()->window()->SetSize(kShotWidth, kShotHeight);
            if (c.quality != kRaceOwn) eng::QualitySettings::SetQualityLevel(c.quality);
            if (game.Run() != 0) {
                why = "the screenshot run failed";
                return false;
            }
            ok = LoadPng(path, image);
            if (ok && c.night) MeasureNight(*game.driver(), c.quality, (folder / "extra.png").string(), night);
        }
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        if (!ok) {
            why = "the PNG could not be read back";
            return false;
        }
        return true;
    }

    static void MeasureNight(eng::WindowedDriver& driver, int quality, const std::string& path, NightChecks& out) {
        auto* player = eng::FindObjectOfType<Veloq_PlayerHandler>();
        Drivo_CarControllerV3* car = player ? player->carController.get() : nullptr;
        // The street lamps: the lit lights of the road pieces' lamp heads.
        std::vector<eng::Vector3> lamps;
        for (const eng::Light* light : eng::FindObjectsOfType<eng::Light>()) {
            if (light->type == eng::LightType::Point && light->intensity > 0.f &&
                light->gameObject()->name().rfind("Lamp Head", 0) == 0)
                lamps.push_back(light->transform()->position());
        }
        const eng::Camera* camera = eng::Camera::main();
        if (!car || lamps.empty() || !camera) {
            out.why = "no bike, street lamps or camera after the run";
            return;
        }
        // The frames below are drawn at the level under test whatever the
        // race chose for itself.
        if (quality != kRaceOwn) eng::QualitySettings::SetQualityLevel(quality);
        auto frame = [&](Image& img) {
            driver.RequestScreenshot(path);
            return driver.Step(1e-3f) && LoadPng(path, img);
        };
        Image on, off;
        car->lowBeamHeadLightsOn = true;
        car->highBeamHeadLightsOn = false;
        const bool drewOn = frame(on);
        car->lowBeamHeadLightsOn = false;
        const bool drewOff = frame(off);
        if (!drewOn || !drewOff) {
            out.why = "the extra frames were not drawn";
            return;
        }

        // The beam: the bike's own lane 7 m ahead, clear of the bike itself.
        const eng::Transform* bike = car->transform();
        eng::Vector3 ahead = bike->position() + bike->forward() * 7.f;
        ahead.y = 0.f;
        int bx = 0, by = 0;
        if (!ToPixel(ahead, bx, by)) {
            out.why = "the road ahead of the bike is off screen";
            return;
        }
        out.beamOn = on.Mean(bx - 4, by - 3, bx + 5, by + 4);
        out.beamOff = off.Mean(bx - 4, by - 3, bx + 5, by + 4);

        // A lamp 15-40 m ahead of the camera, under its head, and the road
        // on the same side half-way to the next lamp there.
        const float cameraZ = camera->transform()->position().z;
        for (const eng::Vector3& p : lamps) {
            if (p.z < cameraZ + 15.f || p.z > cameraZ + 40.f) continue;
            float nextZ = 1e30f;
            for (const eng::Vector3& q : lamps) {
                if (std::abs(q.x - p.x) < 1.f && q.z > p.z + 1.f) nextZ = std::min(nextZ, q.z);
            }
            if (nextZ > p.z + 100.f) continue;
            int px = 0, py = 0, mx = 0, my = 0;
            if (!ToPixel({p.x, 0.f, p.z}, px, py) || !ToPixel({p.x, 0.f, (p.z + nextZ) * 0.5f}, mx, my)) continue;
            out.poolOn = on.Mean(px - 2, py - 1, px + 3, py + 2);
            out.poolOff = off.Mean(px - 2, py - 1, px + 3, py + 2);
            out.betweenOff = off.Mean(mx - 2, my - 1, mx + 3, my + 2);
            out.measured = true;
            return;
        }
        out.why = "no street lamp 15-40 m ahead of the camera";
    }
};

TEST_P(RaceScreenshotTest, ShowsSkyRoadBikeLightsAndHud) {
    const SceneCase c = GetParam();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Image img;
    NightChecks night;
    std::string why;
    if (!Shoot(c, img, night, why)) {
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

    // Lane marks: paint far brighter than the asphalt around it, in stripes
    // along the bottom third (the bike and the speed read-out in the middle
    // left out). Each row is judged against its own asphalt, its median
    // brightness, so marks running through a building's shadow still count.
    int paint = 0, paintedRows = 0;
    std::vector<int> sums;
    for (int y = 0; y < H / 3; ++y) {
        sums.clear();
        auto collect = [&](const Rgb& p) { sums.push_back(p.r + p.g + p.b); };
        img.ForEach(0, y, W * 2 / 5, y + 1, collect);
        img.ForEach(W * 3 / 5, y, W, y + 1, collect);
        std::vector<int> sorted = sums;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        const int asphalt = sorted[sorted.size() / 2];
        const int threshold = asphalt + std::max(60, asphalt * 6 / 10);
        const int row = static_cast<int>(std::count_if(sums.begin(), sums.end(), [&](int v) { return v > threshold; }));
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

        // The headlight lights the road just ahead, the lamps their pools.
        ASSERT_TRUE(night.measured) << night.why;
        EXPECT_GT(Brightness(night.beamOn), Brightness(night.beamOff) + 60)
            << "beam " << apptest::Describe(night.beamOn) << " with the headlight off "
            << apptest::Describe(night.beamOff);
        EXPECT_GT(Brightness(night.beamOn), Brightness(road) + 60)
            << "beam " << apptest::Describe(night.beamOn) << " unlit road " << apptest::Describe(road);
        EXPECT_GT(Brightness(night.poolOff), Brightness(night.betweenOff) + 30)
            << "lamp pool " << apptest::Describe(night.poolOff) << " between lamps "
            << apptest::Describe(night.betweenOff);
        EXPECT_GT(night.poolOff.r, night.poolOff.b) << "lamp pool " << apptest::Describe(night.poolOff);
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
                         ::testing::Values(SceneCase{2, false, kRaceOwn, "Day"}, SceneCase{4, true, 2, "Night"},
                                           SceneCase{2, false, 0, "DayLow"}, SceneCase{4, true, 0, "NightLow"}),
                         [](const ::testing::TestParamInfo<SceneCase>& param) { return std::string(param.param.label); });

}  // namespace

// What the windowed game draws at start-up, offscreen (SDL's offscreen
// driver on llvmpipe; skipped without a GL context): the bikes' shop
// pictures rendered from their own templates, and the boot screen.
//
// With VELOQ_PICTURE_DIR set, the pictures and the boot screen are also
// written there as PNG files to look at.
#include <gtest/gtest.h>

#include "CleanRuntime.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/boot/BootScene.h"
#include "app/BikePictures.h"
#include "content/vehicles/BikeTemplates.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderModule.h"
#include "engine/render_gl/GlRenderer.h"
#include "engine/overlay/OverlayImage.h"
#include "engine/overlay/PngWriter.h"
#include "engine/overlay/ScreenEffects.h"
#include "engine/ads/AdServices.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui_draw/BuiltInSprites.h"
#include "engine/ui_draw/SpriteStore.h"
#include "engine/ui_draw/UiDrawer.h"
#include "engine/window/Window.h"
#include "profile/Veloq_PlayerCars.h"

namespace {

// The window, the screen and the renderer all take this size. It is a third of 1920 x 1080 each
// way, so 3 units of the boot screen's 1080-high canvas make 1 pixel.
constexpr int kWidth = 640, kHeight = 360;

// One window and its GL context serve all the tests of the process, since the statics outlive each
// fixture. A failed opening is remembered as well: later calls return null with the first reason
// and do not try again.
eng::Window* SharedWindow(std::string& why) {
    static std::unique_ptr<eng::Window> window;
    static std::string reason;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // Set before the window is opened, because SDL reads the variable when its video part
        // starts. The 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        eng::WindowSettings s;
        s.title = "start-up pictures test";
        s.width = kWidth;
        s.height = kHeight;
        s.resizable = false;
        s.vsync = false;
        s.offscreen = true;
        window = eng::Window::Open(s, &reason);
    }
    why = reason;
    // GL calls go to the current context, so it is made current on each call, before the caller
    // builds a renderer.
    if (window) window->MakeCurrent();
    return window.get();
}

// Empty when the variable is unset or set to nothing; the callers take that as "write no files".
std::string OutputDir() {
    const char* dir = std::getenv("VELOQ_PICTURE_DIR");
    return dir ? dir : "";
}

// Written as a list item shows it: over a dark panel colour. Overlay
// images are stored bottom row first; PNG files top row first.
void WritePicture(const eng::OverlayImage& image, const std::string& name) {
    const std::string dir = OutputDir();
    if (dir.empty()) return;
    std::filesystem::create_directories(dir);
    std::vector<uint8_t> rows(image.pixels().size());
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* in = image.pixels().data() + static_cast<size_t>(image.height() - 1 - y) * image.rowBytes();
        uint8_t* out = rows.data() + static_cast<size_t>(y) * image.rowBytes();
        for (int x = 0; x < image.width() * 4; x += 4) {
            const int a = in[x + 3];
            const int panel[3] = {28, 36, 52};
            // Blends by alpha in whole numbers: alpha 255 keeps the image's colour, 0 gives the
            // panel's, and red 200 at alpha 128 over panel red 28 gives (25600 + 3556) / 255 =
            // 114. The weights add up to 255, so the result fits a byte.
            for (int c = 0; c < 3; ++c) out[x + c] = static_cast<uint8_t>((in[x + c] * a + panel[c] * (255 - a)) / 255);
            out[x + 3] = 255;
        }
    }
    eng::PngWriter::Write(dir + "/" + name + ".png", rows.data(), image.width(), image.height());
}

// One flag per pixel in stored order, read from the alpha byte, so flag i belongs to the four
// bytes from i * 4. Faint edge pixels, up to alpha 128, count as background.
std::vector<bool> Coverage(const eng::OverlayImage& image) {
    std::vector<bool> covered;
    for (size_t i = 3; i < image.pixels().size(); i += 4) covered.push_back(image.pixels()[i] > 128);
    return covered;
}

class StartUpPicturesTest : public RuntimeTest {
protected:
    void SetUp() override {
        std::string why;
        // The window comes first because the renderer needs its context. A skip here still runs
        // TearDown, with module_ null.
        if (!SharedWindow(why)) GTEST_SKIP() << "no offscreen GL context: " << why;
        RuntimeTest::SetUp();
        eng::Screen::SetSize(kWidth, kHeight);
        auto renderer = std::make_unique<eng::GlRenderer>();
        // Kept before ownership moves into the module below, as the tests draw and read pixels
        // through it. It is valid only while module_ lives.
        renderer_ = renderer.get();
        ASSERT_TRUE(renderer_->ok());
        renderer_->SetOutputSize(kWidth, kHeight);
        module_ = std::make_unique<eng::RenderModule>(std::move(renderer));
        eng::Runtime::Get().AddModule(module_.get());
        BikeTemplates::Register();
    }
    void TearDown() override {
        // The runtime holds a plain pointer to the module, so it is taken out before the module is
        // destroyed, and both happen before the base class tears down. The check covers a SetUp
        // that stopped early.
        if (module_) eng::Runtime::Get().RemoveModule(module_.get());
        module_.reset();
        RuntimeTest::TearDown();
    }

    eng::GlRenderer* renderer_ = nullptr;
    std::unique_ptr<eng::RenderModule> module_;
};

TEST_F(StartUpPicturesTest, ABikePictureShowsTheBikeOnAClearBackgroundAndLeavesNothingBehind) {
    const size_t objectsBefore = eng::FindObjectsOfType<eng::Transform>(true).size();
    std::shared_ptr<eng::OverlayImage> picture = BikePictures::Render(*renderer_, "Bike_Sparrow");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), BikePictures::Width);
    EXPECT_EQ(picture->height(), BikePictures::Height);

    const std::vector<bool> covered = Coverage(*picture);
    const size_t bike = static_cast<size_t>(std::count(covered.begin(), covered.end(), true));
    // The bike fills a good part of the picture without reaching its edges.
    EXPECT_GT(bike, covered.size() / 8) << "the picture is (nearly) empty";
    EXPECT_LT(bike, covered.size() * 3 / 4) << "the background was not left clear";
    for (int x : {0, BikePictures::Width - 1}) {
        for (int y : {0, BikePictures::Height - 1}) {
            // Alpha must be exactly 0 here, which is stricter than the coverage flags: a faint
            // haze in a corner fails too.
            EXPECT_EQ(picture->row(y)[x * 4 + 3], 0) << "corner " << x << ", " << y;
        }
    }
    // Lit, not black: the bike's paint shows.
    long red = 0, count = 0;
    // Averages red over the covered pixels only; the clear background would pull the mean down.
    for (size_t i = 0; i < covered.size(); ++i) {
        if (!covered[i]) continue;
        red += picture->pixels()[i * 4];
        ++count;
    }
    // The checks above do not stop the test, so count can be 0 for an empty picture. Dividing by 1
    // then gives 0, which fails the check without a crash.
    EXPECT_GT(red / std::max(count, 1L), 40);

    EXPECT_EQ(eng::FindObjectsOfType<eng::Transform>(true).size(), objectsBefore);
    WritePicture(*picture, "Bike_Sparrow");
}

TEST_F(StartUpPicturesTest, EveryCatalogBikeGetsItsOwnOutlineUnderItsSpriteName) {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(BikePictures::RegisterAll(*renderer_), catalog->Count());

    std::vector<std::vector<bool>> outlines;
    for (const Cars& car : catalog->cars) {
        const eng::UiSprite* sprite = eng::SpriteStore::Find(car.CarSprite);
        ASSERT_NE(sprite, nullptr) << car.CarSprite;
        ASSERT_NE(sprite->image, nullptr);
        WritePicture(*sprite->image, car.CarSprite);
        outlines.push_back(Coverage(*sprite->image));
    }
    // No two bikes share a silhouette: they differ in shape, not only paint.
    for (size_t a = 0; a < outlines.size(); ++a) {
        // Starting at a + 1 compares each pair once: three bikes give 0-1, 0-2 and 1-2.
        for (size_t b = a + 1; b < outlines.size(); ++b) {
            size_t differ = 0;
            // Adds 1 for each pixel covered in one picture and clear in the other; colour plays no
            // part. Both are walked with the first one's size, so the pictures must share their
            // dimensions.
            for (size_t i = 0; i < outlines[a].size(); ++i) differ += outlines[a][i] != outlines[b][i];
            // More than 2% of the pixels must differ, for example over 2000 in a picture of
            // 100000.
            EXPECT_GT(differ, outlines[a].size() / 50)
                << catalog->cars[a].vehicleName << " and " << catalog->cars[b].vehicleName << " look alike";
        }
    }
}

TEST_F(StartUpPicturesTest, TheBootScreenDrawsItsTitleBarAndPercentage) {
    eng::RegisterBuiltInSprites();
    eng::UiDrawer drawer;
    drawer.Install();
    boot_content::RegisterBootScene();
    // Gives index 1 a scene with a single empty object, so a load of that index has something to
    // build.
    eng::SceneManager::RegisterScene(1, "Menu", [] { eng::GameObject::Create("Menu"); });
    eng::SceneManager::LoadScene(0);
    eng::HeadlessDriver(1.f / 60.f).RunSeconds(1.f);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Read while the drawer is still installed, from the last frame of the one-second run.
    ASSERT_TRUE(renderer_->ReadPixels(rgba, w, h));
    drawer.Uninstall();
    if (!OutputDir().empty()) eng::PngWriter::Write(OutputDir() + "/boot_screen.png", rgba.data(), w, h);

    // The bar is laid out 1200 wide, centred, 150 up from the bottom of a
    // 1080-high canvas; at one second it is half full with the accent colour.
    const float scale = static_cast<float>(kHeight) / 1080.f;
    // Rows count from the top here, hence the subtraction from h - 1. With a scale of 1/3, 167
    // units up become 55 pixels, which is row 304 of 360.
    const int barY = h - 1 - static_cast<int>((150.f + 17.f) * scale);
    auto at = [&](int x, int y) { return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4; };
    // At 640 wide the bar starts at 320 - 200 = 120 and ends at 520. The samples below fall at x =
    // 186 and x = 453, a sixth and five sixths along, so a frame more or less of progress does not
    // change either.
    const int left = w / 2 - static_cast<int>(600.f * scale);
    const uint8_t* filled = at(left + static_cast<int>(200.f * scale), barY);
    const uint8_t* empty = at(left + static_cast<int>(1000.f * scale), barY);
    EXPECT_GT(filled[0], 200);
    EXPECT_GT(filled[1], 120);
    EXPECT_LT(filled[2], 90);
    EXPECT_LT(empty[0], 160) << "the bar should be half empty after one second";
}

}  // namespace

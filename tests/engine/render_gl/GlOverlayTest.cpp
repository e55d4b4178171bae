// Screen overlays drawn by the OpenGL backend over the 3D frame: hook
// order, pixel placement, clipping, blending, text, the two built-in
// screen effects, and the screenshot writer.
#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "GlTestSupport.h"
#include "engine/platform/Log.h"
#include "engine/overlay/Font.h"
#include "engine/overlay/OverlayCanvas.h"
#include "engine/overlay/Overlays.h"

using eng::Color;
using eng::OverlayCanvas;
using eng::Overlays;
using eng::Rect;
using eng::Vector2;
using gltest::Describe;
using gltest::Image;
using gltest::Near;
using gltest::Rgb;

namespace {

// Registers overlay hooks or switches on the built-in screen effects, renders a frame and checks
// single pixels or counts of changed ones. The scene is an empty view cleared to mid grey, so
// untouched pixels read 128 and what differs comes from the overlay. A hook lives as long as its
// Subscription, which is why the tests keep it in a local while Frame() runs. The screenshot test
// goes further, comparing the saved file with the pixels read back from the renderer.
class GlOverlayTest : public gltest::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before the camera and renderer_ are used.
        if (IsSkipped() || HasFatalFailure()) return;
        eng::Camera* cam = MakeCamera({0, 0, 0});
        cam->clearFlags = eng::CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0.5f, 0.5f, 0.5f);
        // A fixed overlay time keeps the effects from changing between frames, which the exact
        // comparisons below depend on.
        renderer_->SetOverlayTime(1.25f);
    }
};

TEST_F(GlOverlayTest, HooksDrawInPixelsFromTheBottomLeftInOrder) {
    std::vector<int> calls;
    // The hook with order 10 is added first on purpose: the expected call list {1, 2} can then
    // come only from the order value, not from the order of adding.
    eng::Subscription top = Overlays::Add(
        [&](OverlayCanvas& c) {
            calls.push_back(2);
            c.FillRect(Rect(20, 30, 10, 10), Color::blue());
        },
        10);
    eng::Subscription bottom = Overlays::Add([&](OverlayCanvas& c) {
        calls.push_back(1);
        EXPECT_EQ(c.width(), kWidth);
        EXPECT_EQ(c.height(), kHeight);
        c.FillRect(Rect(10, 20, 30, 40), Color::red());
    });
    const Image img = Frame();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Near(img.At(12, 22), 255, 0, 0, 1)) << Describe(img.At(12, 22));
    // The red rectangle starts at (10, 20) and is 30 by 40, so it covers x 10 to 39 and y 20 to
    // 59; this is its last pixel, and the grey checks lie just past its right and top edges.
    EXPECT_TRUE(Near(img.At(39, 59), 255, 0, 0, 1));
    EXPECT_TRUE(Near(img.At(25, 35), 0, 0, 255, 1)) << "the later order draws on top";
    EXPECT_TRUE(Near(img.At(41, 30), 128, 128, 128, 1)) << "outside the rectangle";
    EXPECT_TRUE(Near(img.At(12, 61), 128, 128, 128, 1));

    bottom.Reset();
    calls.clear();
    const Image after = Frame();
    EXPECT_EQ(calls, (std::vector<int>{2}));
    EXPECT_TRUE(Near(after.At(12, 22), 128, 128, 128, 1)) << "a dropped hook draws nothing";
}

TEST_F(GlOverlayTest, ClippingAndBlendModes) {
    eng::Subscription hook = Overlays::Add([](OverlayCanvas& c) {
        c.PushClipRect(Rect(0, 0, 50, 180));
        c.FillRect(Rect(40, 10, 20, 20), Color::red());  // only x < 50 shows
        c.PopClipRect();
        c.FillRect(Rect(100, 10, 20, 20), Color(0.f, 0.f, 1.f, 0.5f));
        c.SetBlend(eng::OverlayBlend::Additive);
        c.FillRect(Rect(150, 10, 20, 20), Color(0.f, 0.4f, 0.f, 1.f));
    });
    const Image img = Frame();
    EXPECT_TRUE(Near(img.At(45, 15), 255, 0, 0, 1));
    EXPECT_TRUE(Near(img.At(55, 15), 128, 128, 128, 1)) << "clipped away";
    // Half-transparent blue over 128 grey gives 128 * 0.5 = 64 in red and green, and 64 + 127.5,
    // about 191, in blue.
    EXPECT_TRUE(Near(img.At(110, 15), 64, 64, 191, 2)) << Describe(img.At(110, 15));
    // Additive blending leaves the grey in place and adds 0.4 * 255 = 102 to green: 128 + 102 =
    // 230.
    EXPECT_TRUE(Near(img.At(160, 15), 128, 230, 128, 2)) << Describe(img.At(160, 15));
}

TEST_F(GlOverlayTest, TextIsDrawnInsideItsMeasuredBox) {
    std::shared_ptr<eng::Font> font = eng::Font::Default();
    ASSERT_TRUE(font->loaded()) << "DejaVu Sans is part of the build machine";
    const Vector2 at(20, 100);
    const float size = 24.f;
    const Vector2 extent = font->Measure("Hello 42", size);
    eng::Subscription hook = Overlays::Add([&](OverlayCanvas& c) {
        c.DrawText(*font, "Hello 42", at, size, Color::white());
    });
    const Image img = Frame();
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The threshold sits above the grey of 128, so only pixels the white text clearly
            // brightened are counted, and faint glyph edges are passed over.
            if (img.At(x, y).r < 160) continue;
            // The text position is the left end of the baseline, so the box runs from the descent
            // to the ascent around at.y instead of starting there. One pixel of slack on each side
            // allows for rounding.
            const bool in = x >= at.x - 1 && x <= at.x + extent.x + 1 && y >= at.y + font->Descent(size) - 1 &&
                            y <= at.y + font->Ascent(size) + 1;
            (in ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(GlOverlayTest, SpeedLinesAndBrokenScreenChangeThePictureOnlyWhenOn) {
    const Image plain = Frame();
    eng::ScreenEffects::SetSpeedLines(true);
    const Image lines = Frame();
    EXPECT_GT(lines.CountDifferent(plain), 300);
    // Streaks come in from the edges and keep the middle clear for the rider.
    const Image centre = lines;
    int middleChanged = 0;
    for (int y = kHeight / 2 - 15; y < kHeight / 2 + 15; ++y)
        for (int x = kWidth / 2 - 15; x < kWidth / 2 + 15; ++x)
            middleChanged += !Near(centre.At(x, y), 128, 128, 128, 8);
    EXPECT_EQ(middleChanged, 0);
    eng::ScreenEffects::SetSpeedLines(false);

    eng::ScreenEffects::SetBrokenScreen(true);
    const Image cracked = Frame();
    EXPECT_GT(cracked.CountDifferent(plain), 1000);
    EXPECT_EQ(Frame().CountDifferent(cracked), 0) << "one crash, one steady pattern";
    // Switching off and on again is what counts as a new crash; the two frames before it, with the
    // effect left on, had to match exactly.
    eng::ScreenEffects::SetBrokenScreen(false);
    eng::ScreenEffects::SetBrokenScreen(true);
    EXPECT_GT(Frame().CountDifferent(cracked), 500) << "the next crash cracks differently";
    eng::ScreenEffects::SetBrokenScreen(false);
    // The effects are set through static calls and would outlast this test, so both end switched
    // off, and the picture must return to the plain one.
    EXPECT_EQ(Frame().CountDifferent(plain), 0);
}

TEST_F(GlOverlayTest, ScreenshotIsAPngOfTheFrame) {
    eng::Subscription hook = Overlays::Add([](OverlayCanvas& c) { c.FillRect(Rect(0, 0, 10, 10), Color::green()); });
    Frame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Read before saving, with no frame in between, so that the buffer and the file show the same
    // picture.
    ASSERT_TRUE(renderer_->ReadPixels(rgba, w, h));

    // The process id keeps test runs going on at the same time from writing to one file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("veloq-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer_->SaveScreenshot(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file goes before the first check on its contents, so a failing ASSERT leaves nothing
    // behind.
    std::filesystem::remove(path);
    // The 8-byte signature and the 25-byte IHDR chunk (length 4, type 4, data 13, checksum 4) make
    // 33 bytes, which covers the fixed offsets read below.
    ASSERT_GT(bytes.size(), 33u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    // PNG stores integers with the highest byte first: 00 00 01 40 reads as 256 + 64 = 320.
    const auto be32 = [&](size_t at) {
        return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    EXPECT_EQ(be32(16), kWidth);
    EXPECT_EQ(be32(20), kHeight);

    int dw = 0, dh = 0, channels = 0;
    // Asking for 4 channels makes the decoder return RGBA whatever the file holds, so its output
    // lines up byte for byte with rgba. The buffer belongs to the caller until stbi_image_free.
    unsigned char* decoded =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &dw, &dh, &channels, 4);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(dw, kWidth);
    EXPECT_EQ(dh, kHeight);
    EXPECT_TRUE(std::equal(decoded, decoded + rgba.size(), rgba.begin())) << "the file holds the frame as shown";
    // Top row first: the green square in the bottom-left corner is at the end.
    const size_t bottomLeft = static_cast<size_t>(kHeight - 1) * kWidth * 4;
    EXPECT_EQ(decoded[bottomLeft + 1], 255);
    EXPECT_EQ(decoded[bottomLeft + 0], 0);
    stbi_image_free(decoded);

    // The capture has to exist before the failing save, as it is there to catch the error logged
    // during that call.
    eng::LogCapture log;
    EXPECT_FALSE(renderer_->SaveScreenshot("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "cannot create"));
}

}  // namespace

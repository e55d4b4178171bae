// UI canvases drawn by the OpenGL backend into a small offscreen frame and
// read back pixel by pixel. Skips (with the reason) when no GL context can
// be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CleanRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render_gl/GlRenderer.h"
#include "engine/overlay/ScreenEffects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui_draw/UiDrawer.h"
#include "engine/window/Window.h"

namespace {

constexpr int kWidth = 320, kHeight = 180;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// One frame read back from the renderer. Coordinates passed to its methods must lie inside the
// frame, as they index the buffer directly.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
    // x from the left, y from the bottom, as the UI places things.
    Rgb At(int x, int y) const {
        // Flips the row, since the buffer starts at the top: in a 180-high frame y = 0 is row 179
        // and y = 22 is row 157. Each pixel takes four bytes, and alpha is left out of the result.
        const size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // x1 and y1 are excluded, so areas that share an edge don't count a pixel twice.
    int CountWhite(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb c = At(x, y);
                // All three channels must be bright, so red or green shapes never count, and
                // neither do the darker, partly covered pixels at a glyph's edge on black.
                n += c.r > 200 && c.g > 200 && c.b > 200;
            }
        return n;
    }
};

::testing::AssertionResult Near(const Rgb& c, int r, int g, int b, int tolerance = 12) {
    // Each channel is compared on its own. The tolerance absorbs rounding, such as 127.5 becoming
    // 127 or 128 for half-transparent white.
    if (std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << c.r << ", " << c.g << ", " << c.b << ") is not near (" << r << ", "
                                         << g << ", " << b << ")";
}

// Opens one window for the whole process and tries only once: a failure is remembered with its
// reason, so later tests skip at once instead of trying again. Returns null in that case. Being
// static, the window outlives the renderer of each test.
eng::Window* SharedWindow(std::string& why) {
    static std::unique_ptr<eng::Window> window;
    static std::string reason;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // Must be set before the window is opened, because SDL picks its video driver when video
        // is initialized.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        eng::WindowSettings s;
        s.title = "ui draw test";
        s.width = kWidth;
        s.height = kHeight;
        s.resizable = false;
        s.vsync = false;
        s.offscreen = true;
        window = eng::Window::Open(s, &reason);
    }
    why = reason;
    // GL calls act on whichever context is current, so it is made current for each test and not
    // just when the window is opened.
    if (window) window->MakeCurrent();
    return window.get();
}

class UiDrawGlTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        std::string why;
        // Skipping returns from SetUp here, but GoogleTest still calls TearDown, which therefore
        // runs with no module made and the drawer not installed.
        if (!SharedWindow(why)) GTEST_SKIP() << "no offscreen GL context: " << why;
        eng::Screen::SetSize(kWidth, kHeight);
        auto renderer = std::make_unique<eng::GlRenderer>();
        // Keeps a plain pointer before ownership moves to the module below; ReadPixels is called
        // through it later.
        renderer_ = renderer.get();
        ASSERT_TRUE(renderer_->ok());
        renderer_->SetOutputSize(kWidth, kHeight);
        module_ = std::make_unique<eng::RenderModule>(std::move(renderer));

        auto* camera = eng::GameObject::Create("Camera")->AddComponent<eng::Camera>();
        camera->clearFlags = eng::CameraClearFlags::SolidColor;
        // Black is the background the tests count on: "nothing drawn here" is checked as black,
        // and half-transparent white comes out as mid grey.
        camera->backgroundColor = eng::Color::black();
        root_ = eng::CreateRectObject("Canvas");
        auto* canvas = root_->AddComponent<eng::Canvas>();
        canvas->SetScaleMode(eng::Canvas::ScaleMode::ConstantPixelSize);  // canvas units are pixels
        drawer_.Install();
    }
    void TearDown() override {
        // The drawer comes out while the module still exists, and the module goes before the base
        // class cleans up. The renderer goes with the module, so renderer_ must not be used after
        // that.
        drawer_.Uninstall();
        module_.reset();
        RuntimeTest::TearDown();
    }

    // A rectangle at (x, y) from the bottom-left of its parent, w x h.
    static eng::GameObject* Place(const char* name, eng::Transform* parent, float x, float y, float w, float h) {
        eng::GameObject* go = eng::CreateRectObject(name, parent);
        auto* rt = go->GetComponent<eng::RectTransform>();
        // With both anchors in one point the size delta is the size itself, and with the pivot in
        // the same corner the anchored position is the rectangle's bottom-left corner.
        rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt->SetPivot({0.f, 0.f});
        rt->SetAnchoredPosition({x, y});
        rt->SetSizeDelta({w, h});
        return go;
    }
    eng::Image* AddImage(const char* name, eng::Transform* parent, float x, float y, float w, float h,
                         eng::Color color) {
        auto* image = Place(name, parent, x, y, w, h)->AddComponent<eng::Image>();
        image->SetColor(color);
        return image;
    }
    eng::Transform* root() const { return root_->transform(); }

    Frame Draw() {
        // Goes through the whole render module, not the drawer alone, so the tests also cover the
        // drawer being called as part of a frame.
        module_->DrawFrame(1.f / 60.f, 1.f / 60.f);
        Frame f;
        EXPECT_TRUE(renderer_->ReadPixels(f.rgba, f.width, f.height));
        return f;
    }

    // Not owned; valid only as long as module_ is.
    eng::GlRenderer* renderer_ = nullptr;
    std::unique_ptr<eng::RenderModule> module_;
    eng::GameObject* root_ = nullptr;
    eng::UiDrawer drawer_;
};

TEST_F(UiDrawGlTest, RedImageAndWhiteLabelLandWhereTheyArePlaced) {
    AddImage("Red", root(), 20.f, 20.f, 100.f, 60.f, eng::Color::red());
    auto* label = Place("Label", root(), 150.f, 60.f, 150.f, 60.f)->AddComponent<eng::Text>();
    label->SetText("Veloq 88");
    label->SetFontSize(32);
    label->SetAlignment(eng::TextAnchor::MiddleCenter);

    const Frame f = Draw();
    ASSERT_EQ(f.width, kWidth);
    // The image covers x 20 to 120 and y 20 to 80. The samples are its middle, a point 2 px inside
    // its corner, and one 5 px beyond its right edge.
    EXPECT_TRUE(Near(f.At(70, 50), 255, 0, 0));
    EXPECT_TRUE(Near(f.At(22, 22), 255, 0, 0));
    EXPECT_TRUE(Near(f.At(125, 50), 0, 0, 0)) << "the image stops at its edge";
    // The label's rectangle has 150 x 60 = 9000 pixels. More than 150 white ones show that text
    // was drawn, and fewer than 4500 that it isn't a filled block.
    const int inLabel = f.CountWhite(150, 60, 300, 120);
    EXPECT_GT(inLabel, 150) << "the label's glyphs are drawn in white";
    EXPECT_LT(inLabel, 150 * 60 / 2) << "glyphs, not a white block";
    // The strips below and above the label, over the full width. The red image lies partly in the
    // lower one but isn't white, so it doesn't disturb the count.
    EXPECT_EQ(f.CountWhite(0, 0, kWidth, 60) + f.CountWhite(0, 120, kWidth, kHeight), 0)
        << "centred text stays within its rectangle's height";
    EXPECT_EQ(drawer_.lastFrame().images, 1);
    EXPECT_EQ(drawer_.lastFrame().texts, 1);
}

TEST_F(UiDrawGlTest, FillsMasksGroupAlphaAndUnknownSprites) {
    const eng::Color green{0.f, 1.f, 0.f, 1.f};
    // Left half of a horizontal fill.
    eng::Image* half = AddImage("Half", root(), 10.f, 100.f, 60.f, 60.f, green);
    half->SetType(eng::Image::Type::Filled);
    half->SetFillMethod(eng::Image::FillMethod::Horizontal);
    // The image runs from x = 10 to 70, so half of it ends at x = 40; the samples at 20 and 60 lie
    // on either side.
    half->SetFillAmount(0.5f);
    // A quarter of a radial fill from the top, clockwise: the top-right quadrant.
    eng::Image* radial = AddImage("Radial", root(), 90.f, 100.f, 60.f, 60.f, green);
    radial->SetType(eng::Image::Type::Filled);
    radial->SetFillMethod(eng::Image::FillMethod::Radial360);
    radial->SetFillOrigin(2);
    // The image's centre is (120, 130), and the four samples sit 15 px from it both ways, one in
    // each quadrant and well clear of the edges between them.
    radial->SetFillAmount(0.25f);
    // An image twice as wide as the mask above it.
    eng::GameObject* mask = Place("Mask", root(), 170.f, 100.f, 40.f, 60.f);
    // The mask spans x 170 to 210 and its child 170 to 250. The sample at 230 is inside the child,
    // so only clipping can make it black.
    mask->AddComponent<eng::RectMask2D>();
    AddImage("Masked", mask->transform(), 0.f, 0.f, 80.f, 60.f, green);
    // White at half the group's alpha.
    eng::GameObject* group = Place("Group", root(), 260.f, 100.f, 50.f, 60.f);
    // The image itself is opaque white, so the grey can only come from the parent's alpha: 0.5 x
    // 255 is about 128 over black.
    group->AddComponent<eng::CanvasGroup>()->SetAlpha(0.5f);
    AddImage("Faded", group->transform(), 0.f, 0.f, 50.f, 60.f, eng::Color::white());
    // A sprite with no picture: its colour in a rounded rectangle.
    AddImage("Unknown", root(), 10.f, 10.f, 80.f, 60.f, eng::Color::blue())->SetSprite("no_such_sprite");

    const Frame f = Draw();
    EXPECT_TRUE(Near(f.At(20, 130), 0, 255, 0));
    EXPECT_TRUE(Near(f.At(60, 130), 0, 0, 0)) << "beyond the fill amount";

    EXPECT_TRUE(Near(f.At(135, 145), 0, 255, 0)) << "top-right quadrant";
    EXPECT_TRUE(Near(f.At(105, 145), 0, 0, 0)) << "top-left quadrant";
    EXPECT_TRUE(Near(f.At(135, 115), 0, 0, 0)) << "bottom-right quadrant";
    EXPECT_TRUE(Near(f.At(105, 115), 0, 0, 0)) << "bottom-left quadrant";

    EXPECT_TRUE(Near(f.At(190, 130), 0, 255, 0));
    EXPECT_TRUE(Near(f.At(230, 130), 0, 0, 0)) << "outside the mask";

    EXPECT_TRUE(Near(f.At(285, 130), 128, 128, 128));

    EXPECT_TRUE(Near(f.At(50, 40), 0, 0, 255));
    // This is the rectangle's outermost corner pixel. The wider tolerance allows a trace of blue
    // there, while a square corner, at full blue, would still fail.
    EXPECT_TRUE(Near(f.At(10, 10), 0, 0, 0, 40)) << "the corner is rounded off";
}

}  // namespace

// What the UI drawer decides without a GPU: how labels wrap and where their
// lines go, and how the HUD's effect images switch the screen effects.
#include <gtest/gtest.h>

#include <cmath>

#include "CleanRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/overlay/Font.h"
#include "engine/overlay/OverlayCanvas.h"
#include "engine/overlay/ScreenEffects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui_draw/UiDrawer.h"
#include "engine/ui_draw/UiTextLayout.h"

namespace {

using eng::Rect;
using eng::TextAnchor;

// Two fixtures check UI drawing through plain values. The text tests measure strings with the
// default font, then compare the lines that WrapText and LayOutText return with those
// measurements, so no glyph width is written into a test. The effects tests build a root canvas
// with one stretched image and call Draw, which empties the overlay canvas and runs the drawer
// over the scene. The outcome is read from the frame's statistics, the overlay canvas and the
// shared ScreenEffects state.
class UiTextLayoutTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        font = eng::Font::Default();
        // A skip here also keeps the test body from running, so the bodies can use the font's
        // metrics without checking again.
        if (!font->loaded()) GTEST_SKIP() << "the default font is not installed";
    }
    std::shared_ptr<eng::Font> font;
    static constexpr float kSize = 20.f;
};

TEST_F(UiTextLayoutTest, WrapsAtSpacesKeepsLongWordsAndHonoursNewlines) {
    // The limit is exactly the width of the first two words, so they must still fit on one line
    // while "gamma" has to move to the next.
    const float fits = font->MeasureLine("alpha beta", kSize);
    auto lines = eng::WrapText(*font, "alpha beta gamma", kSize, fits);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "alpha beta");
    EXPECT_EQ(lines[1].text, "gamma");
    EXPECT_FLOAT_EQ(lines[1].width, font->MeasureLine("gamma", kSize));

    lines = eng::WrapText(*font, "unbreakable", kSize, 10.f);
    ASSERT_EQ(lines.size(), 1u) << "a word wider than the label overflows whole";
    EXPECT_EQ(lines[0].text, "unbreakable");

    // A width of 0 turns wrapping off, leaving only the newlines to split. The doubled newline
    // gives an empty middle line, hence three lines, and the double space survives.
    lines = eng::WrapText(*font, "one\n\ntwo  three", kSize, 0.f);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "");
    EXPECT_EQ(lines[2].text, "two  three") << "no wrapping width: lines stay as written";
}

TEST_F(UiTextLayoutTest, AnchorsPlaceTheBlockInsideTheRectangle) {
    const Rect rect(10.f, 20.f, 400.f, 200.f);
    const float ascent = font->Ascent(kSize), descent = font->Descent(kSize);

    auto upper = eng::LayOutText(*font, "a\nb", kSize, 1.f, TextAnchor::UpperLeft, rect);
    ASSERT_EQ(upper.lines.size(), 2u);
    EXPECT_EQ(upper.align, eng::TextAlign::Left);
    // Y grows upwards here: a line's top is its baseline plus the ascent, and later lines have
    // smaller y values.
    EXPECT_NEAR(upper.lines[0].baseline.y + ascent, rect.yMax(), 1.f);
    EXPECT_FLOAT_EQ(upper.lines[0].baseline.x, rect.xMin());
    EXPECT_NEAR(upper.lines[0].baseline.y - upper.lines[1].baseline.y, font->LineHeight(kSize), 1.f);

    auto lower = eng::LayOutText(*font, "a\nb", kSize, 1.5f, TextAnchor::LowerRight, rect);
    EXPECT_EQ(lower.align, eng::TextAlign::Right);
    EXPECT_NEAR(lower.lines[1].baseline.y + descent, rect.yMin(), 1.f);
    EXPECT_NEAR(lower.lines[0].baseline.y - lower.lines[1].baseline.y, 1.5f * font->LineHeight(kSize), 1.f);
    EXPECT_FLOAT_EQ(lower.lines[0].baseline.x, rect.xMax());

    auto middle = eng::LayOutText(*font, "a\nb\nc", kSize, 1.f, TextAnchor::MiddleCenter, rect);
    // For a centred block, the gap over the first line's ascent must match the gap under the last
    // line's descent, whatever the font's own proportions.
    const float above = rect.yMax() - (middle.lines.front().baseline.y + ascent);
    const float below = (middle.lines.back().baseline.y + descent) - rect.yMin();
    EXPECT_NEAR(above, below, 1.5f);
    EXPECT_FLOAT_EQ(middle.lines[0].baseline.x, rect.center().x);
}

class UiDrawerEffectsTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        eng::Screen::SetSize(320, 180);
        eng::GameObject* root = eng::CreateRectObject("Canvas");
        root->AddComponent<eng::Canvas>();
        eng::GameObject* lines = eng::CreateRectObject("sudu", root->transform());
        lines->GetComponent<eng::RectTransform>()->Stretch();
        image = lines->AddComponent<eng::Image>();
        image->SetSprite("fx_speed_lines");
        image->SetColor({1.f, 1.f, 1.f, 0.12f});
    }
    eng::UiDrawer::FrameStats Draw() {
        // Emptying the canvas first means canvas.empty() speaks only for the draw that follows.
        canvas.Reset(320, 180);
        return drawer.Draw(canvas);
    }
    eng::Image* image = nullptr;
    eng::UiDrawer drawer;
    eng::OverlayCanvas canvas{320, 180};
};

TEST_F(UiDrawerEffectsTest, SpeedLineImageDrivesTheBuiltInEffectInsteadOfAPicture) {
    auto stats = Draw();
    EXPECT_TRUE(eng::ScreenEffects::speedLines().enabled);
    EXPECT_EQ(stats.effectImages, 1);
    EXPECT_EQ(stats.images, 0);
    EXPECT_TRUE(canvas.empty());

    image->gameObject()->SetActive(false);
    // The effect follows the image only when a frame is drawn, so hiding the image needs another
    // Draw before the switch can be read.
    Draw();
    EXPECT_FALSE(eng::ScreenEffects::speedLines().enabled) << "hiding the image switches the effect off";

    // With no such image the drawer leaves effects others switched alone.
    eng::ScreenEffects::SetBrokenScreen(true);
    Draw();
    EXPECT_TRUE(eng::ScreenEffects::brokenScreen().enabled);
}

}  // namespace

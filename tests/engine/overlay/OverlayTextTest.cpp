// The overlay layer without a GPU: UTF-8 decoding, the font and its glyph
// atlas, canvas batching, the hook list and the PNG encoder.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CleanRuntime.h"
#include "engine/platform/Log.h"
#include "engine/overlay/Font.h"
#include "engine/overlay/OverlayCanvas.h"
#include "engine/overlay/Overlays.h"
#include "engine/overlay/PngWriter.h"
#include "engine/overlay/ScreenEffects.h"
#include "engine/platform/Utf8.h"

using eng::Color;
using eng::Font;
using eng::OverlayCanvas;
using eng::Overlays;
using eng::Rect;
using eng::Vector2;

namespace {

// Gathers every code point that NextOrReplacement yields. That call moves pos forward and returns
// false once the text is used up, so malformed bytes show up in the result as replacement
// characters and do not end the loop.
std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    size_t pos = 0;
    char32_t cp = 0;
    while (eng::utf8::NextOrReplacement(text, pos, cp)) out.push_back(cp);
    return out;
}

TEST(Utf8Test, DecodesValidTextAndReplacesMalformedBytesOneByOne) {
    constexpr char32_t R = eng::utf8::kReplacement;
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
    // Each malformed byte costs exactly one replacement: the two bytes C0 AF give two, the three
    // bytes of the surrogate give three. Decoding picks up again at the very next byte, which is
    // why the A after the stray 80 survives. That literal is split in two because A is a hex digit
    // and would otherwise be read as part of the escape.
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},                       // é
        {"\xE8\xB7\x9D\xE7\xA6\xBB", {0x8DDD, 0x79BB}},  // 距离
        {"\xF0\x9F\x8F\x8D", {0x1F3CD}},            // a motorbike
        {"\xC0\xAF", {R, R}},                       // overlong '/'
        {"\xED\xA0\x80", {R, R, R}},                // a surrogate
        {"\xE8\xB7", {R, R}},                       // cut off at the end
        {"\x80" "A", {R, 'A'}},                     // a stray continuation byte, then text again
        {"\xF4\x90\x80\x80", {R, R, R, R}},         // above U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.text), c.expected) << c.text;
}

TEST(FontTest, MeasuresLinesAndDrawsMissingCharactersAsBoxes) {
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_TRUE(font->loaded());
    const float px = 20.f;
    // The width of "AB" is kept for the multi-line check below, where it has to come out as the
    // width of the whole block.
    const float a = font->MeasureLine("A", px), ab = font->MeasureLine("AB", px);
    EXPECT_GT(a, 5.f);
    EXPECT_GT(ab, a);
    // A block is as wide as its widest line and as tall as its line count times LineHeight, so
    // "AB\nA" has the width of "AB" and two line heights.
    EXPECT_NEAR(font->Measure("AB\nA", px).x, ab, 1e-4f);
    EXPECT_NEAR(font->Measure("AB\nA", px).y, 2.f * font->LineHeight(px), 1e-4f);
    // Ascent is positive and descent negative: both are measured from the baseline, with up as
    // positive. Code that wants the full extent has to subtract the descent, not add it.
    EXPECT_GT(font->Ascent(px), 0.f);
    EXPECT_LT(font->Descent(px), 0.f);

    // DejaVu Sans has no CJK ideographs: full-width boxes, with pixels.
    ASSERT_FALSE(font->HasGlyph(0x8DDD));
    // The size of a missing character's box depends on the code point. An ideograph advances by
    // the full 20 px, a private use character by 12 px, which is 0.6 of the size. Layout therefore
    // stays plausible even when the font lacks the script.
    const eng::GlyphInfo cjk = font->Glyph(0x8DDD, px);
    EXPECT_TRUE(cjk.missing);
    EXPECT_TRUE(cjk.visible);
    EXPECT_FLOAT_EQ(cjk.advance, px);
    const eng::GlyphInfo privateUse = font->Glyph(0xE000, px);
    EXPECT_TRUE(privateUse.missing);
    EXPECT_FLOAT_EQ(privateUse.advance, 12.f);  // narrow box
    // A space has no pixels to draw, so it is reported as not visible, while the boxes above count
    // as visible although their glyphs are missing.
    EXPECT_FALSE(font->Glyph(' ', px).visible);
    EXPECT_FALSE(font->Glyph('A', px).missing);
}

TEST(FontTest, AFontThatCannotLoadStillDrawsBoxes) {
    // The capture has to exist before Load runs, because the warning is logged during the call.
    eng::LogCapture log;
    // A failed load still returns a usable object, so callers can measure and draw without a null
    // check. loaded() is what tells the two cases apart.
    std::shared_ptr<Font> font = Font::Load("/nonexistent/font.ttf");
    EXPECT_FALSE(font->loaded());
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Warning, "font"));
    EXPECT_TRUE(font->Glyph('A', 16.f).missing);
    EXPECT_GT(font->MeasureLine("AB", 16.f), 0.f);
    OverlayCanvas canvas(100, 100);
    canvas.DrawText(*font, "AB", Vector2(5, 50), 16.f, Color::white());
    // Two boxes, one quad each, two triangles per quad: 2 * 6 = 12 indices.
    EXPECT_EQ(canvas.indices().size(), 12u);
}

TEST(FontTest, AFullAtlasStartsAgainAndKeepsWorking) {
    eng::LogCapture log;
    // With no font data every character becomes a box, so the test controls the glyph size without
    // depending on a font file.
    std::shared_ptr<Font> font = Font::FromMemory({}, "boxes");
    // Full-width boxes at 256 px: about a hundred fill the atlas.
    for (char32_t c = 0x4E00; c < 0x4E00 + 150; ++c) font->Glyph(c, 256.f);
    // The 150 code points are all different, so none can be served from an earlier entry, and the
    // atlas must run out of room at least once. Running out clears it and logs a warning instead
    // of failing the request.
    EXPECT_GE(font->atlasResets(), 1);
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Warning, "atlas"));
    // Asked for again after the reset, the glyph must still be visible and its texture coordinates
    // must stay inside the atlas, that is, at most 1.
    const eng::GlyphInfo last = font->Glyph(0x4E00 + 149, 256.f);
    EXPECT_TRUE(last.visible);
    EXPECT_LE(last.u1, 1.f);
    EXPECT_LE(last.v1, 1.f);
}

// The draws fall into four batches: two plain rectangles, the image, the additive rectangle and
// the clipped one. Any change of image, blend mode or clip starts a new batch, and draw order is
// kept.
TEST(OverlayCanvasTest, BatchesByImageBlendAndClip) {
    auto image = std::make_shared<eng::OverlayImage>(4, 4);
    OverlayCanvas canvas(200, 100);
    canvas.FillRect(Rect(0, 0, 10, 10), Color::red());
    canvas.FillRect(Rect(20, 0, 10, 10), Color::green());  // same state: same batch
    canvas.DrawImage(Rect(40, 0, 10, 10), image);
    canvas.SetBlend(eng::OverlayBlend::Additive);
    canvas.FillRect(Rect(60, 0, 10, 10), Color::blue());
    canvas.PushClipRect(Rect(0, 0, 50, 50));
    // The outer clip spans 0 to 50 and this one 25 to 125 on both axes, so what remains runs from
    // 25 to 50: origin 25, 25 and size 25 by 25.
    canvas.PushClipRect(Rect(25, 25, 100, 100));  // intersected with the outer clip
    canvas.FillRect(Rect(0, 0, 200, 100), Color::white());
    canvas.PopClipRect();
    canvas.PopClipRect();
    // Both clips are popped by now, so a recorded rectangle would open a fifth batch and raise the
    // vertex count to 24. Zero alpha drops it before either happens.
    canvas.FillRect(Rect(0, 0, 5, 5), Color(1, 1, 1, 0));  // invisible: nothing recorded

    const auto& b = canvas.batches();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].indexCount, 12u);
    EXPECT_EQ(b[1].image, image);
    EXPECT_EQ(b[2].blend, eng::OverlayBlend::Additive);
    EXPECT_TRUE(b[3].clipped);
    EXPECT_EQ(b[3].clipX, 25);
    EXPECT_EQ(b[3].clipY, 25);
    EXPECT_EQ(b[3].clipWidth, 25);
    EXPECT_EQ(b[3].clipHeight, 25);
    // Five visible quads with four vertices each. The clipped rectangle still counts as one quad,
    // since its clip is stored on the batch.
    EXPECT_EQ(canvas.vertices().size(), 20u);
    for (uint32_t i : canvas.indices()) EXPECT_LT(i, canvas.vertices().size());

    // Reset drops the recorded geometry and takes the new size, so one canvas can serve frame
    // after frame.
    canvas.Reset(300, 150);
    EXPECT_TRUE(canvas.empty());
    EXPECT_EQ(canvas.width(), 300);
}

TEST(OverlayCanvasTest, TextWidthMatchesTheFontsMeasure) {
    std::shared_ptr<Font> font = Font::Default();
    OverlayCanvas canvas(400, 100);
    const float width = canvas.DrawText(*font, "Speed 120\nkm/h", Vector2(200, 60), 18.f, Color::white(),
                                        eng::TextAlign::Center);
    // DrawText returns the width of the widest line, the same figure Measure gives, so callers can
    // lay out around text they have just drawn.
    EXPECT_FLOAT_EQ(width, font->Measure("Speed 120\nkm/h", 18.f).x);
    // Centred: the glyphs straddle x = 200.
    float minX = 1e9f, maxX = -1e9f;
    for (const eng::OverlayVertex& v : canvas.vertices()) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    // The tolerance of 3 px is there because the outermost glyphs do not fill their advance
    // exactly, so the drawn pixels are centred a little less precisely than the measured width.
    EXPECT_NEAR((minX + maxX) * 0.5f, 200.f, 3.f);
}

// Lower order runs first: c at -1, a at 5, the thrower at 6, b at 7. The hooks refer to calls,
// late and b by reference, so those are declared before the hooks that use them.
TEST(OverlaysTest, HooksRunByOrderAndSurviveChangesWhileRunning) {
    std::vector<std::string> calls;
    eng::Subscription late;
    eng::Subscription a = Overlays::Add([&](OverlayCanvas&) { calls.push_back("a"); }, 5);
    eng::Subscription b;
    eng::Subscription c = Overlays::Add(
        [&](OverlayCanvas&) {
            calls.push_back("c");
            b.Reset();  // removed before it ran: skipped
            // The check keeps the second DrawAll from registering another copy. Although -5 sorts
            // ahead of everything, the new hook waits for the next pass because the current one is
            // already under way.
            if (!late) late = Overlays::Add([&](OverlayCanvas&) { calls.push_back("late"); }, -5);
        },
        -1);
    b = Overlays::Add([&](OverlayCanvas&) { calls.push_back("b"); }, 7);
    eng::Subscription thrower = Overlays::Add([](OverlayCanvas&) { throw std::runtime_error("boom"); }, 6);

    OverlayCanvas canvas;
    eng::LogCapture log;
    Overlays::DrawAll(canvas);
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "a"}));
    // The exception stays inside DrawAll: its text goes to the error log and the caller carries on
    // normally.
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "boom"));
    calls.clear();
    Overlays::DrawAll(canvas);
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "c", "a"})) << "added during a frame, sorted for the next";
    // Left are late, c, a and the thrower. A hook that throws stays registered, while b is gone
    // for good.
    EXPECT_EQ(Overlays::count(), 4u);
}

class ScreenEffectsTest : public RuntimeTest {};

TEST_F(ScreenEffectsTest, PatternsFollowTheSwitchesAndTheSeed) {
    OverlayCanvas canvas(320, 180);
    eng::ScreenEffects::DrawAll(canvas, 0.f);
    EXPECT_TRUE(canvas.empty());

    // This is a copy of the current settings, so raising the seed further down changes only what
    // this test passes in.
    eng::ScreenEffects::BrokenScreen crack = eng::ScreenEffects::brokenScreen();
    OverlayCanvas first(320, 180), again(320, 180), other(320, 180);
    eng::ScreenEffects::DrawBrokenScreen(first, crack);
    eng::ScreenEffects::DrawBrokenScreen(again, crack);
    crack.seed += 1;
    eng::ScreenEffects::DrawBrokenScreen(other, crack);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.vertices().size(), again.vertices().size());
    EXPECT_EQ(first.vertices()[10].x, again.vertices()[10].x);
    // The size comparison comes first, so vertex 10 of the other canvas is read only when both
    // hold equally many vertices. A different count alone already proves a different pattern.
    const bool same =
        first.vertices().size() == other.vertices().size() && first.vertices()[10].x == other.vertices()[10].x;
    EXPECT_FALSE(same) << "another seed, another pattern";

    eng::ScreenEffects::SpeedLines lines;
    lines.enabled = true;
    // Zero intensity draws nothing even though the effect is enabled.
    lines.intensity = 0.f;
    OverlayCanvas none(320, 180), full(320, 180), half(320, 180);
    eng::ScreenEffects::DrawSpeedLines(none, lines, 1.f);
    EXPECT_TRUE(none.empty());
    lines.intensity = 1.f;
    eng::ScreenEffects::DrawSpeedLines(full, lines, 1.f);
    lines.intensity = 0.5f;
    eng::ScreenEffects::DrawSpeedLines(half, lines, 1.f);
    // Intensity governs how much geometry is produced, not just how strong it looks: half
    // intensity gives fewer vertices than full, but not none.
    EXPECT_GT(full.vertices().size(), half.vertices().size());
    EXPECT_GT(half.vertices().size(), 0u);
}

TEST(PngWriterTest, EncodesAndRefusesBadInput) {
    // Four bytes per pixel, so a 3 by 2 image takes 24 bytes.
    const std::vector<uint8_t> pixels(3 * 2 * 4, 200);
    std::vector<uint8_t> png;
    ASSERT_TRUE(eng::PngWriter::Encode(pixels.data(), 3, 2, png));
    // A PNG opens with an 8-byte signature, then the header chunk's length and type, 4 bytes each.
    // Width therefore fills bytes 16 to 19 and height 20 to 23, and small values sit in the last
    // byte of each.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(png[19], 3);  // width, big-endian
    EXPECT_EQ(png[23], 2);  // height
    eng::LogCapture log;
    EXPECT_FALSE(eng::PngWriter::Encode(nullptr, 3, 2, png));
    EXPECT_FALSE(eng::PngWriter::Encode(pixels.data(), 0, 2, png));
    // The vector still held the first image before the refused calls, so empty here shows that a
    // failure clears the output and leaves no stale data behind.
    EXPECT_TRUE(png.empty());
}

}  // namespace

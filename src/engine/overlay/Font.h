// A TrueType font rasterised into a glyph atlas on demand, for the overlay
// text of the HUD, the UI and the FPS read-out.
//
// Glyphs are rasterised the first time a character is asked for at a pixel
// size (sizes are rounded to whole pixels, 1..256) and kept in one Alpha8
// atlas image shared by every size; OverlayCanvas::DrawText draws from it.
// Characters the font lacks (DejaVu Sans has no CJK ideographs, and the
// game's log and a few labels are Chinese) are drawn as hollow boxes, a full
// em wide for double-width characters, so a missing glyph is visible rather
// than silently dropped. A font that could not be loaded draws every
// character that way and logs once; it never fails a caller.
//
// When the atlas fills up it is cleared and refilled with what is asked for
// next (logged): text drawn earlier in that same frame may show wrong
// glyphs for one frame.
//
// Layout metrics are in pixels with y up from the baseline: ascent above,
// descent below (negative), line height baseline to baseline.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/overlay/OverlayImage.h"

namespace eng {

struct GlyphInfo {
    // Quad relative to the pen on the baseline, pixels, y up.
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    // Where the quad reads the atlas (0..1, v up).
    float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;
    float advance = 0.f;
    int glyphIndex = 0;    // the font's own index, 0 when missing
    bool missing = false;  // drawn as a box
    bool visible = false;  // has pixels (a space has none)
};

class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kAtlasSize = 2048;

    // Reads a .ttf file. A file that is missing or not a font gives a font of
    // boxes, with the reason logged.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> ttf, std::string name);
    // DejaVu Sans (and Bold), loaded once per run.
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> DefaultBold();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    // False for a font of boxes.
    bool loaded() const { return loaded_; }
    bool HasGlyph(char32_t codePoint) const;

    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;
    float LineHeight(float pixelSize) const;
    // The kerning adjustment between two glyphs (pixels, usually <= 0).
    float Kerning(const GlyphInfo& left, const GlyphInfo& right, float pixelSize) const;

    // The glyph at a pixel size, rasterised on first use. The reference stays
    // valid until the next Glyph() call.
    const GlyphInfo& Glyph(char32_t codePoint, float pixelSize);

    // Width of one line (no '\n' handling).
    float MeasureLine(std::string_view utf8, float pixelSize);
    // Width of the widest line and the height of all lines ('\n' breaks):
    // lineSpacing line heights per line.
    Vector2 Measure(std::string_view utf8, float pixelSize, float lineSpacing = 1.f);

    const std::shared_ptr<OverlayImage>& atlas() const { return atlas_; }
    size_t glyphCount() const { return glyphs_.size(); }
    // How many times a full atlas was cleared.
    int atlasResets() const { return atlasResets_; }

private:
    struct Impl;
    Font(std::vector<uint8_t> ttf, std::string name);

    static int SizeKey(float pixelSize);
    GlyphInfo Rasterise(char32_t codePoint, int sizeKey);
    // Finds room for a w x h block; false when the atlas is full.
    bool Allocate(int w, int h, int& x, int& y);
    void ResetAtlas();

    std::string name_;
    std::vector<uint8_t> data_;
    std::unique_ptr<Impl> impl_;
    bool loaded_ = false;
    std::shared_ptr<OverlayImage> atlas_;
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;
    // Shelf packing: the current shelf's bottom row, height and pen.
    int shelfY_ = 1;
    int shelfHeight_ = 0;
    int shelfX_ = 1;
    int atlasResets_ = 0;
    std::vector<uint8_t> scratch_;
};

}  // namespace eng

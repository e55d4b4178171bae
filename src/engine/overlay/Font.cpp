/*
 * Turns TrueType data into glyph bitmaps packed in one atlas image, and answers the metric
 * questions that text layout asks. Glyph() is the centre: it rounds the size to a key, looks in
 * the glyph cache, and on a miss rasterises into a scratch buffer, finds room on a shelf of the
 * atlas and copies the pixels there. Cache and atlas belong together, because cached entries hold
 * atlas coordinates, so both are emptied at once when space runs out. Measuring goes through
 * Glyph() as well, so it can rasterise and even reset the atlas.
 */
#include "engine/overlay/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/platform/Log.h"
#include "engine/platform/Utf8.h"

namespace eng {

// Metrics are stored per em, so multiplying by a pixel size gives pixels. The initial values
// remain in use when no font could be parsed, which gives box text a sensible line height.
struct Font::Impl {
    stbtt_fontinfo info{};
    float ascent = 0.8f;    // per em
    float descent = -0.2f;  // per em
    float lineGap = 0.17f;  // per em
    float emScale = 1.f;    // font units to one pixel em
};

namespace {

constexpr int kPadding = 1;  // empty texels around each glyph for filtering

// Packs both values into one key: the size sits in the low 16 bits, where the 1..256 from SizeKey
// fits without touching the code point. 'A' (0x41) at size 16 gives 0x410010.
uint64_t GlyphKey(char32_t codePoint, int sizeKey) {
    return (static_cast<uint64_t>(codePoint) << 16) | static_cast<uint64_t>(sizeKey);
}

std::shared_ptr<Font> LoadShared(const char* path) {
    // Loaded on first use and kept for the run: every label shares one atlas.
    return Font::Load(path);
}

}  // namespace

Font::Font(std::vector<uint8_t> ttf, std::string name)
    : name_(std::move(name)), data_(std::move(ttf)), impl_(std::make_unique<Impl>()) {
    atlas_ = std::make_shared<OverlayImage>(kAtlasSize, kAtlasSize, OverlayImageFormat::Alpha8);
    if (!data_.empty()) {
        // stb_truetype keeps a pointer into data_ rather than a copy, so data_ must stay unchanged
        // for as long as the font is used.
        const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
        if (offset >= 0 && stbtt_InitFont(&impl_->info, data_.data(), offset)) {
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
            // The scale for an em of one pixel, i.e. 1 / units per em. With 2048 units per em, an
            // ascent of 1901 becomes about 0.928.
            impl_->emScale = stbtt_ScaleForMappingEmToPixels(&impl_->info, 1.f);
            impl_->ascent = static_cast<float>(ascent) * impl_->emScale;
            impl_->descent = static_cast<float>(descent) * impl_->emScale;
            impl_->lineGap = static_cast<float>(gap) * impl_->emScale;
            loaded_ = true;
        }
    }
    if (!loaded_) Debug::LogWarning("Font " + name_ + " is not a usable TrueType font; its text is drawn as boxes");
}

// Defined here because unique_ptr needs the complete Impl type to delete it, and the header only
// declares it.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> ttf, std::string name) {
    // Uses new directly because the constructor is private, out of reach of make_shared.
    return std::shared_ptr<Font>(new Font(std::move(ttf), std::move(name)));
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so tellg() is the file size. A failed open gives -1, which
    // skips the read and leaves bytes empty.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    // Fonts of the game are a few hundred kilobytes; refuse anything absurd.
    if (size > 0 && size < (64 << 20)) {
        bytes.resize(static_cast<size_t>(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) bytes.clear();
    }
    if (bytes.empty()) Debug::LogWarning("Cannot read the font file " + path);
    // Empty data is passed on too: the constructor then makes a font of boxes, so callers get a
    // usable object instead of null.
    return FromMemory(std::move(bytes), path);
}

std::shared_ptr<Font> Font::Default() {
    // The static is initialised once, on the first call. A failed load is kept as well, and is not
    // tried again later.
    static std::shared_ptr<Font> font = LoadShared(kDefaultPath);
    return font;
}

std::shared_ptr<Font> Font::DefaultBold() {
    static std::shared_ptr<Font> font = LoadShared(kDefaultBoldPath);
    return font;
}

bool Font::HasGlyph(char32_t codePoint) const {
    // Index 0 is TrueType's "missing glyph", hence the comparison.
    return loaded_ && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codePoint)) != 0;
}

float Font::Ascent(float pixelSize) const { return impl_->ascent * pixelSize; }
float Font::Descent(float pixelSize) const { return impl_->descent * pixelSize; }
float Font::LineHeight(float pixelSize) const {
    // Descent is negative, so subtracting it adds its depth. With the initial metrics this is 0.8
    // + 0.2 + 0.17 = 1.17 em, or 23.4 pixels at size 20.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * pixelSize;
}

float Font::Kerning(const GlyphInfo& left, const GlyphInfo& right, float pixelSize) const {
    if (!loaded_ || left.glyphIndex == 0 || right.glyphIndex == 0) return 0.f;
    const int k = stbtt_GetGlyphKernAdvance(&impl_->info, left.glyphIndex, right.glyphIndex);
    return static_cast<float>(k) * impl_->emScale * pixelSize;
}

int Font::SizeKey(float pixelSize) {
    // Tested before rounding, since lround has no defined result for NaN or infinity. Otherwise
    // 12.5 rounds to 13, 0.3 is raised to 1 and 300 is lowered to 256.
    if (!std::isfinite(pixelSize)) return 16;
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 256);
}

const GlyphInfo& Font::Glyph(char32_t codePoint, float pixelSize) {
    const int sizeKey = SizeKey(pixelSize);
    const uint64_t key = GlyphKey(codePoint, sizeKey);
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) {
        GlyphInfo g = Rasterise(codePoint, sizeKey);
        // Rasterise may have cleared glyphs_ through ResetAtlas, so the entry is inserted only
        // afterwards and the iterator is taken anew.
        it = glyphs_.emplace(key, g).first;
    }
    // Cached at the rounded size; scaled to the exact one asked for.
    static GlyphInfo scaled;
    // At 300 pixels the key is 256 and s is about 1.17. Only the quad and the advance are scaled;
    // the atlas coordinates still point at the same texels.
    const float s = std::isfinite(pixelSize) && pixelSize > 0.f ? pixelSize / static_cast<float>(sizeKey) : 1.f;
    if (s == 1.f) return it->second;
    scaled = it->second;
    scaled.x0 *= s;
    scaled.y0 *= s;
    scaled.x1 *= s;
    scaled.y1 *= s;
    scaled.advance *= s;
    return scaled;
}

// Fills the current shelf from left to right and opens a new one when the width runs out. A block
// that could not fit even an empty atlas is refused before any state changes. From the start
// position, a block 10 wide lands at x = 1 and moves the pen to 12, leaving one empty texel
// between neighbours.
bool Font::Allocate(int w, int h, int& x, int& y) {
    if (w + 2 * kPadding > kAtlasSize || h + 2 * kPadding > kAtlasSize) return false;
    if (shelfX_ + w + kPadding > kAtlasSize) {
        // Next shelf above this one.
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = kPadding;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// Cache, pixels and shelf position must be reset together. A surviving entry would point at
// another glyph's texels, and leftover pixels would show up in the padding around new glyphs.
void Font::ResetAtlas() {
    glyphs_.clear();
    std::fill(atlas_->pixels().begin(), atlas_->pixels().end(), uint8_t{0});
    atlas_->MarkModified();
    shelfX_ = kPadding;
    shelfY_ = kPadding;
    shelfHeight_ = 0;
    ++atlasResets_;
    Debug::LogWarning("The glyph atlas of font " + name_ + " is full; it starts again");
}

GlyphInfo Font::Rasterise(char32_t codePoint, int sizeKey) {
    GlyphInfo g;
    const float px = static_cast<float>(sizeKey);
    int glyph = loaded_ ? stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codePoint)) : 0;
    g.glyphIndex = glyph;

    int w = 0, h = 0, left = 0, bottom = 0;  // bitmap size and placement, y up
    if (glyph != 0) {
        const float scale = impl_->emScale * px;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
        stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &ix0, &iy0, &ix1, &iy1);
        w = ix1 - ix0;
        h = iy1 - iy0;
        left = ix0;
        // stb_truetype's box has y pointing down, so its lower edge is negated. A 'g' with iy0 =
        // -9 and iy1 = 4 is 13 high and starts at -4, below the baseline.
        bottom = -iy1;
        if (w <= 0 || h <= 0) return g;  // a space: advance only
        scratch_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        stbtt_MakeGlyphBitmap(&impl_->info, scratch_.data(), w, h, w, scale, scale, glyph);
    } else {
        // A hollow box where the font has nothing to show.
        g.missing = true;
        const float em = utf8::IsWide(codePoint) ? 1.f : 0.6f;
        g.advance = std::round(em * px);
        // The same margin is left on both sides. At size 20 a narrow box advances 12 with pad 2,
        // width 8, height 14 and a border 1 thick. The minimum of 3 keeps the centre hollow at
        // tiny sizes.
        const int pad = std::max(1, static_cast<int>(std::lround(0.08f * px)));
        w = std::max(3, static_cast<int>(g.advance) - 2 * pad);
        h = std::max(3, static_cast<int>(std::lround(0.72f * px)));
        left = pad;
        bottom = 0;
        const int t = std::max(1, sizeKey / 14);
        scratch_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        for (int yy = 0; yy < h; ++yy) {
            for (int xx = 0; xx < w; ++xx) {
                if (xx < t || yy < t || xx >= w - t || yy >= h - t)
                    scratch_[static_cast<size_t>(yy) * static_cast<size_t>(w) + static_cast<size_t>(xx)] = 255;
            }
        }
    }

    int ax = 0, ay = 0;
    if (!Allocate(w, h, ax, ay)) {
        ResetAtlas();
        // One retry is enough: after the reset the atlas is empty, and scratch_ still holds the
        // bitmap.
        if (!Allocate(w, h, ax, ay)) return g;  // larger than the whole atlas: advance only
    }
    // The bitmap is top row first; the atlas keeps the bottom row first.
    for (int row = 0; row < h; ++row) {
        const uint8_t* src = scratch_.data() + static_cast<size_t>(row) * static_cast<size_t>(w);
        // With ay = 10 and h = 13, source row 0 goes to atlas row 22 and row 12 to row 10.
        uint8_t* dst = atlas_->row(ay + h - 1 - row) + ax;
        std::copy(src, src + w, dst);
    }
    atlas_->MarkRowsModified(ay, ay + h);

    const float inv = 1.f / static_cast<float>(kAtlasSize);
    g.visible = true;
    g.x0 = static_cast<float>(left);
    g.x1 = static_cast<float>(left + w);
    g.y0 = static_cast<float>(bottom);
    g.y1 = static_cast<float>(bottom + h);
    g.u0 = static_cast<float>(ax) * inv;
    g.u1 = static_cast<float>(ax + w) * inv;
    g.v0 = static_cast<float>(ay) * inv;
    g.v1 = static_cast<float>(ay + h) * inv;
    return g;
}

// The character rules must stay in step with the loop in OverlayCanvas::DrawText, which aligns
// lines by this width. Tabs count as one space, and other control characters, such as the '\r' of
// a "\r\n" break, take no room.
float Font::MeasureLine(std::string_view utf8, float pixelSize) {
    float width = 0.f;
    GlyphInfo previous;
    bool hasPrevious = false;
    size_t pos = 0;
    char32_t cp = 0;
    while (utf8::NextOrReplacement(utf8, pos, cp)) {
        if (cp == '\n') break;
        if (cp == '\t') cp = ' ';
        if (cp < 0x20) continue;
        GlyphInfo g = Glyph(cp, pixelSize);
        if (hasPrevious) width += Kerning(previous, g, pixelSize);
        width += g.advance;
        previous = g;
        hasPrevious = true;
    }
    return width;
}

// Each '\n' starts another line even if nothing follows: "ab\ncd\n" counts as three lines, and
// empty text as one.
Vector2 Font::Measure(std::string_view utf8, float pixelSize, float lineSpacing) {
    float widest = 0.f;
    int lines = 0;
    size_t start = 0;
    while (true) {
        size_t end = utf8.find('\n', start);
        std::string_view line = utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        widest = std::max(widest, MeasureLine(line, pixelSize));
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const float spacing = std::isfinite(lineSpacing) ? lineSpacing : 1.f;
    return {widest, static_cast<float>(lines) * LineHeight(pixelSize) * spacing};
}

}  // namespace eng

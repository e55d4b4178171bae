/*
 * Decodes UTF-8 one code point per call and tells which code points take double width. Next keeps
 * no state beyond the caller's pos, so a loop calls it until it returns false; codePoint is set
 * whenever it returns true.
 */
#include "engine/overlay/TextUtf8.h"

namespace eng::textutf8 {

bool Next(std::string_view text, size_t& pos, char32_t& codePoint) {
    if (pos >= text.size()) return false;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        codePoint = lead;
        ++pos;
        return true;
    }
    int extra = 0;
    char32_t value = 0;
    // Smallest value that needs this sequence length. C1 BF decodes to 0x7F, below 0x80, so it is
    // rejected as overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        codePoint = kReplacement;
        ++pos;
        return true;
    }
    // The last byte needed sits at pos + extra: a text ending in E2 82 wants two more bytes after
    // E2 and has one.
    if (pos + static_cast<size_t>(extra) >= text.size()) {  // truncated at the end
        codePoint = kReplacement;
        ++pos;
        return true;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char cont = byte(pos + static_cast<size_t>(i));
        if ((cont & 0xC0) != 0x80) {
            codePoint = kReplacement;
            ++pos;
            return true;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (cont & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        codePoint = kReplacement;
        ++pos;
        return true;
    }
    codePoint = value;
    pos += static_cast<size_t>(extra) + 1;
    return true;
}

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace eng::textutf8

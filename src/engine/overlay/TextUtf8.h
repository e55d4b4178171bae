// UTF-8 decoding for text drawing. Kept here rather than borrowed from the
// UI toolkit so the drawing layer depends on nothing above it.
#pragma once

#include <cstddef>
#include <string_view>

namespace eng::textutf8 {

// The replacement character drawn for malformed input.
inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the character at pos and moves pos past it. A malformed sequence
// (bad lead or continuation byte, overlong form, surrogate, value above
// U+10FFFF, truncated at the end) yields kReplacement and moves one byte, so
// decoding never reads past the text and resynchronises on the next byte.
// Returns false at the end of the text.
bool Next(std::string_view text, size_t& pos, char32_t& codePoint);

// Double-width characters (CJK ideographs, kana, hangul, full-width forms):
// the box drawn for them when the font lacks them is a full em wide.
bool IsWide(char32_t codePoint);

}  // namespace eng::textutf8

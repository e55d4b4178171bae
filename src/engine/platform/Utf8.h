// The one UTF-8 decoder of the engine, with the helpers built on it. Text
// widgets count characters (code points), not bytes: a character limit of 5
// holds five Chinese characters. Text drawing shows a replacement character
// for each malformed byte.
//
// Malformed input never makes these read out of range: each byte of a
// malformed sequence counts as one character and is kept as it is, so valid
// text around it is never cut in the middle of a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng::utf8 {

// The replacement character drawn for malformed input.
inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the character at `pos` and moves `pos` past it. Returns false (and
// moves one byte) for a malformed sequence (bad lead or continuation byte,
// truncated at the end), an overlong form, a surrogate or a value above
// U+10FFFF, and at or past the end of the text (moving nothing).
bool Next(std::string_view text, size_t& pos, char32_t& codePoint);

// For drawing: like Next, but a malformed byte yields kReplacement, so the
// text is walked to its end one character at a time. False only at the end.
bool NextOrReplacement(std::string_view text, size_t& pos, char32_t& codePoint);

// Double-width characters (CJK ideographs, kana, hangul, full-width forms):
// the box drawn for them when the font lacks them is a full em wide.
bool IsWide(char32_t codePoint);

size_t Length(std::string_view text);
// The first `maxChars` characters.
std::string Truncate(std::string_view text, size_t maxChars);
// Removes the last character (a whole multi-byte one).
void PopBack(std::string& text);
void Append(std::string& out, char32_t codePoint);

}  // namespace eng::utf8

// UTF-8 helpers for text widgets, which count characters (code points), not
// bytes: a character limit of 5 holds five Chinese characters.
//
// Malformed input never makes these read out of range: each byte of a
// malformed sequence counts as one character and is kept as it is, so valid
// text around it is never cut in the middle of a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng::utf8 {

// Decodes the character at `pos` and moves `pos` past it. Returns false (and
// moves one byte) for a malformed sequence, an overlong form, a surrogate or
// a value above U+10FFFF.
bool Next(std::string_view text, size_t& pos, char32_t& codePoint);

size_t Length(std::string_view text);
// The first `maxChars` characters.
std::string Truncate(std::string_view text, size_t maxChars);
// Removes the last character (a whole multi-byte one).
void PopBack(std::string& text);
void Append(std::string& out, char32_t codePoint);

}  // namespace eng::utf8

/*
 * Decodes and encodes UTF-8 one code point at a time. Next is the core: Length, Truncate and
 * PopBack step through the text with it, so they agree on where characters begin, malformed bytes
 * included. Append goes the other way, from code point to bytes.
 */
#include "engine/platform/Utf8.h"

namespace eng::utf8 {

namespace {
bool Continuation(unsigned char c) { return (c & 0xC0u) == 0x80u; }
}  // namespace

bool Next(std::string_view text, size_t& pos, char32_t& codePoint) {
    if (pos >= text.size()) return false;
    const auto lead = static_cast<unsigned char>(text[pos]);
    size_t len = 0;
    char32_t cp = 0;
    // The smallest value that needs this many bytes; anything below it is an overlong form. The
    // bytes C0 80 decode to 0, under the two-byte minimum 0x80, and are rejected.
    char32_t minimum = 0;
    if (lead < 0x80u) {
        codePoint = lead;
        ++pos;
        return true;
    } else if ((lead & 0xE0u) == 0xC0u) {
        len = 2, cp = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
        len = 3, cp = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
        len = 4, cp = lead & 0x07u, minimum = 0x10000;
    } else {
        ++pos;
        return false;
    }
    if (pos + len > text.size()) {
        ++pos;
        return false;
    }
    for (size_t i = 1; i < len; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        if (!Continuation(c)) {
            // Skips the lead byte only, so the byte that broke the sequence is decoded afresh: in
            // E2 41 the E2 fails alone and 41 still reads as "A".
            ++pos;
            return false;
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return false;
    }
    codePoint = cp;
    pos += len;
    return true;
}

bool NextOrReplacement(std::string_view text, size_t& pos, char32_t& codePoint) {
    if (pos >= text.size()) return false;
    // A failed Next leaves codePoint unset but has moved one byte, since the end was ruled out
    // above.
    if (!Next(text, pos, codePoint)) codePoint = kReplacement;
    return true;
}

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

size_t Length(std::string_view text) {
    size_t count = 0;
    char32_t cp;
    // The result can be ignored: inside the text Next advances at least one byte even on failure,
    // so the loop ends and each bad byte counts as one.
    for (size_t pos = 0; pos < text.size(); ++count) Next(text, pos, cp);
    return count;
}

std::string Truncate(std::string_view text, size_t maxChars) {
    size_t pos = 0;
    char32_t cp;
    for (size_t n = 0; n < maxChars && pos < text.size(); ++n) Next(text, pos, cp);
    return std::string(text.substr(0, pos));
}

void PopBack(std::string& text) {
    if (text.empty()) return;
    // Walk from the front so a malformed tail loses one byte, not more.
    size_t pos = 0, last = 0;
    char32_t cp;
    while (pos < text.size()) {
        last = pos;
        Next(text, pos, cp);
    }
    // Last holds the start of the final character: for 61 C3 A9 it is 1, so both bytes of the "é"
    // go and "a" stays.
    text.erase(last);
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // The lead byte takes the top bits and each following byte six more: 0x20AC gives E2, 82,
        // AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace eng::utf8

/*
 * Converts bytes to padded Base64 text and back. Encode packs three bytes into a 24-bit number and
 * cuts it into four 6-bit indexes; Decode strips whitespace, then reverses this four characters at
 * a time, giving up at the first character that does not fit. The two directions share no state,
 * only the mapping held in kAlphabet and mirrored by ValueOf.
 */
#include "engine/prefs/Base64.h"

namespace eng {
namespace {

// The position of a character is its 6-bit value. ValueOf spells out the inverse by ranges, so the
// two must change together.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for a character outside the alphabet, '=' included, so Decode must deal with padding
// before it calls this.
int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

std::string Base64::Encode(const uint8_t* data, size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        uint32_t n = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // One byte left: its 8 bits fill two characters, the low four bits of the second being zero.
    // The byte 0x4D gives indexes 19 and 16, hence "TQ==".
    if (size - i == 1) {
        uint32_t n = uint32_t{data[i]} << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (size - i == 2) {
        uint32_t n = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (!IsSpace(c)) clean += c;
    }
    // Length zero passes this test, so empty or all-whitespace text gives an empty vector, not
    // nullopt.
    if (clean.size() % 4 != 0) return std::nullopt;

    std::vector<uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        const bool last = i + 4 == clean.size();
        int v[4];
        int padding = 0;
        for (int j = 0; j < 4; ++j) {
            char c = clean[i + static_cast<size_t>(j)];
            if (c == '=') {
                // Padding only at the end of the last quantum, at most two.
                if (!last || j < 2) return std::nullopt;
                ++padding;
                v[j] = 0;
            } else {
                if (padding > 0) return std::nullopt;  // data after padding
                v[j] = ValueOf(c);
                if (v[j] < 0) return std::nullopt;
            }
        }
        // Padding counted as zero bits keeps the shifts the same for a short group. "TQ==" gives n
        // = 0x4D0000 with padding 2, so just the top byte, 0x4D, is written.
        uint32_t n = (static_cast<uint32_t>(v[0]) << 18) | (static_cast<uint32_t>(v[1]) << 12) |
                     (static_cast<uint32_t>(v[2]) << 6) | static_cast<uint32_t>(v[3]);
        out.push_back(static_cast<uint8_t>(n >> 16));
        if (padding < 2) out.push_back(static_cast<uint8_t>(n >> 8));
        if (padding < 1) out.push_back(static_cast<uint8_t>(n));
    }
    return out;
}

}  // namespace eng

/*
 * Turns numbers into text and back without regard to the locale, and fills numbered placeholders
 * in patterns. Code reads a short format code and passes the value on to F for fixed places, D for
 * padded integers, or Float for the shortest text that reads back as the same number. Parsing goes
 * through one template that accepts a text only as a whole. The one shared state is the set of
 * format codes already warned about, guarded by a mutex.
 */
#include "engine/platform/Format.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <set>
#include <vector>

namespace eng {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Drops one leading '+' (from_chars accepts only '-'), refusing "+-1".
bool StripPlus(std::string_view& s) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) return false;
    }
    return !s.empty();
}

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    std::string_view s = Trim(text);
    if (!StripPlus(s)) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must use up the whole trimmed text: " +12 " gives 12, while "12px" and values out
    // of range give nothing.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Digits after the point in the exact decimal expansion of a finite double.
int ExactFractionDigits(double magnitude) {
    if (magnitude == 0.0) return 0;
    int exp = 0;
    double m = std::frexp(magnitude, &exp);
    auto mantissa = static_cast<uint64_t>(std::ldexp(m, 53));
    int e = exp - 53;
    while (e < 0 && (mantissa & 1u) == 0) {
        mantissa >>= 1;
        ++e;
    }
    return e < 0 ? -e : 0;
}

template <typename T>
std::string Shortest(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which loses its sign.
    if (value == 0) return "0";
    char buf[64];
    // Without a precision, to_chars gives the fewest digits that read back as the same value of
    // type T. This is why float has its own overload: 0.1f gives "0.1", not the longer digits of
    // its double.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    // "-d.ddde+XX": split into sign, digits and decimal exponent.
    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos)) {
        if (c != '.') digits += c;
    }
    int exp10 = std::atoi(std::string(sci.substr(ePos + 1)).c_str());

    std::string out = negative ? "-" : "";
    // Plain notation covers exponents -4 to 14: 0.0001 stays as it is, 0.00001 becomes "1E-05" and
    // 1e15 becomes "1E+15".
    if (exp10 <= -5 || exp10 >= 15) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += exp10 < 0 ? "E-" : "E+";
        std::string e = std::to_string(std::abs(exp10));
        if (e.size() < 2) e = "0" + e;
        return out + e;
    }
    // 0.0025 has digits "25" and exponent -3, so two zeros go between the point and the digits.
    if (exp10 < 0) return out + "0." + std::string(static_cast<size_t>(-exp10 - 1), '0') + digits;
    auto intDigits = static_cast<size_t>(exp10) + 1;
    // 1200 has digits "12" and exponent 3, so it is filled up to four digits. 123.5 has more
    // digits than its three integer places and is split by the next line.
    if (digits.size() <= intDigits) return out + digits + std::string(intDigits - digits.size(), '0');
    return out + digits.substr(0, intDigits) + "." + digits.substr(intDigits);
}

}  // namespace

std::string Format::F(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Past 1100 places every digit of a double is zero; the cap keeps the
    // buffer bounded for absurd requests.
    decimals = std::clamp(decimals, 0, 1100);
    const auto places = static_cast<size_t>(decimals);
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);

    // The exact expansion (a double has at most 1074 fraction digits) plus
    // one more place, so the rounding decision sees the true digits.
    const int precision = std::max(decimals + 1, ExactFractionDigits(magnitude));
    // On the stack: the HUD formats its figures every frame, and a frame
    // allocates nothing. 309 integer digits, the point and 1101 places fit.
    char buf[1536];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, precision);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    // The precision is at least 1, so the point is there, and so is the digit after the last kept
    // place.
    const size_t dot = text.find('.');

    std::string digits(text.substr(0, dot));
    // The point is left out so that a carry can run straight from the decimals into the integer
    // digits.
    digits += text.substr(dot + 1, places);
    // Round half away from zero: the expansion is exact, so a next digit of
    // 5 or more means at least half.
    if (text[dot + 1 + places] >= '5') {
        // Nines turn to zero until a digit can take the carry. 9.996 at two places goes from "999"
        // to "000", gets a leading 1, and ends as "10.00".
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) digits.insert(digits.begin(), '1');
        else ++digits[i - 1];
    }
    // A negative value that rounds to zero loses its sign: -0.001 at two places gives "0.00".
    const bool zero = std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
    if (places > 0) digits.insert(digits.size() - places, ".");
    return negative && !zero ? "-" + digits : digits;
}

std::string Format::D(long long value, int digits) {
    // Through unsigned so the most negative value has a magnitude too.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::string text = std::to_string(magnitude);
    // The width counts digits only, not the sign: -7 at width 3 gives "-007".
    if (digits > 0 && text.size() < static_cast<size_t>(digits)) {
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    }
    return value < 0 ? "-" + text : text;
}

namespace {

struct CodeWarnings {
    std::mutex mutex;
    std::set<std::string, std::less<>> warned;
};

// Built on first use, which the language makes thread-safe.
CodeWarnings& Warnings() {
    static CodeWarnings warnings;
    return warnings;
}

}  // namespace

// After this, an unknown code is logged again the next time it turns up.
void Format::ResetWarnings() {
    CodeWarnings& w = Warnings();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.warned.clear();
}

std::string Format::Code(double value, std::string_view code) {
    if (code.empty()) return Float(value);
    const char kind = code.front();
    std::string_view count = code.substr(1);
    // One letter and at most two digits: "F", "d4" and "F12" pass, "F100" does not.
    bool valid = (kind == 'F' || kind == 'f' || kind == 'D' || kind == 'd') && count.size() <= 2 &&
                 std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!valid) {
        CodeWarnings& w = Warnings();
        std::lock_guard<std::mutex> lock(w.mutex);
        // The second member tells whether the code was new, so a code used every frame is logged
        // once.
        if (w.warned.insert(std::string(code)).second) {
            Debug::LogWarning("Unknown number format code \"" + std::string(code) + "\"");
        }
        return Float(value);
    }
    const bool fixed = kind == 'F' || kind == 'f';
    // Without a count, F means two places and D means no padding.
    const int n = count.empty() ? (fixed ? 2 : 0) : std::atoi(std::string(count).c_str());
    if (fixed) return F(value, n);
    // Integers beyond what a long long holds (or NaN) cannot be padded.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return F(value, 0);
    // llround takes halves away from zero: 2.5 with "D3" gives "003".
    return D(std::llround(value), n);
}

std::string Format::Int(long long value) { return std::to_string(value); }

std::string Format::Float(double value) { return Shortest(value); }
std::string Format::Float(float value) { return Shortest(value); }

std::optional<float> Format::ParseFloat(std::string_view text) { return ParseNumber<float>(text); }
std::optional<double> Format::ParseDouble(std::string_view text) { return ParseNumber<double>(text); }
std::optional<int> Format::ParseInt(std::string_view text) { return ParseNumber<int>(text); }

// "{0}/{1}" with "3" and "10" gives "3/10". Inserted text is not scanned again, so braces in an
// argument stay as they are.
std::string Format::Template(std::string_view pattern, std::initializer_list<std::string> args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A doubled brace stands for a single one and is dealt with before placeholders, so
        // "{{0}}" gives "{0}".
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i + 1);
            std::string_view inside =
                close == std::string_view::npos ? std::string_view() : pattern.substr(i + 1, close - i - 1);
            size_t index = 0;
            auto [end, ec] = std::from_chars(inside.data(), inside.data() + inside.size(), index);
            // Anything but a whole number within the arguments falls through and is copied as it
            // stands: "{5}" with two arguments stays "{5}".
            if (!inside.empty() && ec == std::errc() && end == inside.data() + inside.size() &&
                index < args.size()) {
                out += *(args.begin() + index);
                // Set to the closing brace; the loop's own step then moves past it.
                i = close;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace eng

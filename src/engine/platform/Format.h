// Numbers as text, the one place the game turns numbers into strings and
// back.
//
// Always '.' as the decimal separator and never the C locale's idea of one.
// Fixed point ("F<n>") rounds halves away from zero on the exact binary value
// of the number (2.5 -> "3", -2.5 -> "-3", 0.125 -> "0.13", and 1.005 ->
// "1.00" because the double nearest 1.005 lies below it); printf rounds
// halves to even and must not be used for shown numbers. A result that
// rounds to zero has no minus sign ("0.00", never "-0.00").
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Format {
public:
    // Fixed point with that many decimals (negative counts as 0, at most
    // 1100, past which a double has only zeros). NaN and
    // infinities print as "NaN", "Infinity" and "-Infinity".
    static std::string F(double value, int decimals);
    // An integer with at least that many digits, zero-padded after the sign.
    static std::string D(long long value, int digits);
    // Dispatches a format code: "F0".."F99", "D1".."D99" (either case), "F"
    // (two decimals) and "D" (no padding); "" prints Float(value). A "D" code
    // on a fractional value rounds it half away from zero. An unknown code
    // logs a warning (once per code) and prints Float(value).
    static std::string Code(double value, std::string_view code);
    // Unknown codes are warned about once each; this forgets which were.
    static void ResetWarnings();
    static std::string Int(long long value);
    // The shortest text that reads back as the same number: "0.35", "1",
    // "125.25"; exponent form ("1E+15", "1E-05") only outside 1e-5..1e15.
    // The float overload keeps 0.35f as "0.35".
    static std::string Float(double value);
    static std::string Float(float value);

    // The whole text (surrounding whitespace allowed, a leading '+' too) as a
    // number, or empty.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
    static std::optional<int> ParseInt(std::string_view text);

    // Replaces "{0}", "{1}", ... with the arguments; "{{" and "}}" are
    // literal braces. A placeholder without an argument stays as written.
    static std::string Template(std::string_view pattern, std::initializer_list<std::string> args);
};

}  // namespace eng

// Numbers as text: fixed point rounding on the exact binary value, padding,
// format codes, shortest round-trip text, parsing and templates.
#include "CleanRuntime.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <random>
#include <string>
#include <vector>

namespace eng {
namespace {

TEST(Format, FixedPointRoundsHalvesAwayFromZeroOnTheExactValue) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Values such as 0.125 and 0.0625 are exact in binary, so they are true halves and must round
    // away from zero, where printf commonly rounds to even and gives 0.12. By contrast, 1.005 is
    // stored slightly below its decimal text. A result that rounds to zero loses its minus sign,
    // and negative decimals count as zero.
    const std::vector<Case> cases = {
        {2.5, 0, "3"},        {-2.5, 0, "-3"},       {0.5, 0, "1"},          {1.5, 0, "2"},
        {-0.5, 0, "-1"},      {0.125, 2, "0.13"},    {0.0625, 3, "0.063"},   {-0.125, 2, "-0.13"},
        // Below the half in binary, so they round down whatever the decimal text suggests.
        {1.005, 2, "1.00"},   {2.675, 2, "2.67"},    {0.35, 1, "0.3"},       {9.995, 2, "9.99"},
        // Carries through every digit.
        {9.9996, 3, "10.000"}, {999.5, 0, "1000"},   {-99.95, 1, "-100.0"},
        {0, 2, "0.00"},       {-0.0, 0, "0"},        {-0.001, 2, "0.00"},    {123.456, 3, "123.456"},
        {1, 3, "1.000"},      {0.1, 1, "0.1"},       {42, -1, "42"},         {1e21, 0, "1000000000000000000000"},
        {5e-324, 3, "0.000"}, {0.35f, 2, "0.35"},    {0.999, 1, "1.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format::F(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;
    }
    // Values that are not finite become words, and the number of decimals has no effect on them.
    EXPECT_EQ(Format::F(std::nan(""), 2), "NaN");
    EXPECT_EQ(Format::F(-std::numeric_limits<double>::infinity(), 2), "-Infinity");
}

TEST(Format, PadsIntegersAfterTheSign) {
    EXPECT_EQ(Format::D(5, 2), "05");
    // The width counts digits only, so the sign comes on top: -5 at width 2 takes three
    // characters.
    EXPECT_EQ(Format::D(-5, 2), "-05");
    EXPECT_EQ(Format::D(0, 2), "00");
    EXPECT_EQ(Format::D(123, 2), "123");
    EXPECT_EQ(Format::D(7, 0), "7");
    // The smallest long long has no positive counterpart, so code that simply negates it before
    // printing would overflow.
    EXPECT_EQ(Format::D(std::numeric_limits<long long>::min(), 2), "-9223372036854775808");
    EXPECT_EQ(Format::Int(-42), "-42");
}

// Unknown codes are warned about once per run, so this one needs a clean process.
class FormatCodes : public RuntimeTest {};

TEST_F(FormatCodes, CodesDispatchToTheirFormats) {
    struct Case {
        double value;
        const char* code;
        const char* text;
    };
    // F without a number means two decimals, and lower case works too. D rounds to a whole number
    // before padding, so 2.5 with D3 becomes 3 and then 003. An empty code gives the shortest
    // text.
    const std::vector<Case> cases = {
        {3.14159, "F0", "3"}, {3.14159, "F2", "3.14"}, {2.25, "f1", "2.3"}, {1, "F", "1.00"},
        {0.5, "F9", "0.500000000"}, {5, "D2", "05"}, {-5, "D2", "-05"}, {2.5, "D3", "003"},
        {42, "D", "42"}, {0.35, "", "0.35"}, {1, "", "1"}, {1.25, "F12", "1.250000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format::Code(c.value, c.code), c.text) << c.code;

    LogCapture log;
    EXPECT_EQ(Format::Code(0.5, "X7"), "0.5");
    EXPECT_EQ(Format::Code(0.5, "X7"), "0.5");
    // F1 would also print 0.5, so the text alone cannot show that the trailing x was rejected. The
    // warning count below does.
    EXPECT_EQ(Format::Code(0.5, "F1x"), "0.5");
    // Three calls but two distinct codes: the repeated X7 adds no second warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);  // once per unknown code
}

TEST(Format, FloatTextIsShortestAndReadsBack) {
    EXPECT_EQ(Format::Float(0.35), "0.35");
    // Widened to double, 0.35f is about 0.34999999404, so the shortest text has to be searched for
    // at float precision.
    EXPECT_EQ(Format::Float(0.35f), "0.35");
    EXPECT_EQ(Format::Float(1.0), "1");
    EXPECT_EQ(Format::Float(125.25), "125.25");
    EXPECT_EQ(Format::Float(-0.0), "0");
    EXPECT_EQ(Format::Float(-300.0), "-300");
    EXPECT_EQ(Format::Float(1e14), "100000000000000");
    // Large values switch to an exponent between 1e14 and 1e15, small ones between 0.0001 and
    // 1.5e-5. The exponent has a sign and at least two digits.
    EXPECT_EQ(Format::Float(1e15), "1E+15");
    EXPECT_EQ(Format::Float(0.0001), "0.0001");
    EXPECT_EQ(Format::Float(1.5e-5), "1.5E-05");
    EXPECT_EQ(Format::Float(1.0 / 3.0), "0.3333333333333333");

    std::mt19937_64 gen(7);
    for (int i = 0; i < 2000; ++i) {
        // A fraction between -1 and 1 is scaled by a power of two from -60 to 59. This covers many
        // magnitudes while staying well inside float range, so the cast below cannot overflow.
        double v = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(gen), static_cast<int>(gen() % 120) - 60);
        // Equality is exact on purpose: the text must lead back to the same double, not a near
        // one.
        EXPECT_EQ(Format::ParseDouble(Format::Float(v)), v) << Format::Float(v);
        auto f = static_cast<float>(v);
        EXPECT_EQ(Format::ParseFloat(Format::Float(f)), f) << Format::Float(f);
    }
}

TEST(Format, ParsesWholeTextOnly) {
    EXPECT_EQ(Format::ParseFloat("1.5"), 1.5f);
    EXPECT_EQ(Format::ParseFloat(" -2 "), -2.f);
    EXPECT_EQ(Format::ParseFloat("+3e2"), 300.f);
    EXPECT_EQ(Format::ParseDouble("0.35"), 0.35);
    // Overflow counts as failure, so 1e999 gives no value rather than infinity. Hex, doubled signs
    // and trailing characters are refused as well.
    for (const char* bad : {"", "  ", "1,5", "abc", "1.5x", "+-1", "++1", "1e999", "0x10"}) {
        EXPECT_FALSE(Format::ParseFloat(bad).has_value()) << bad;
    }
    EXPECT_EQ(Format::ParseInt("42"), 42);
    EXPECT_EQ(Format::ParseInt("\t-7\n"), -7);
    EXPECT_EQ(Format::ParseInt("+8"), 8);
    // 2147483648 is one past the largest 32-bit int and must be refused, not wrapped. Blanks may
    // surround a number but not split the sign from its digits.
    for (const char* bad : {"", "4.2", "2147483648", "12abc", "- 1"}) {
        EXPECT_FALSE(Format::ParseInt(bad).has_value()) << bad;
    }
}

TEST(Format, TemplatesFillNumberedPlaceholders) {
    EXPECT_EQ(Format::Template("RGBA({0}, {1}, {2}, {3})",
                               {Format::F(1, 3), Format::F(0, 3), Format::F(0, 3), Format::F(1, 3)}),
              "RGBA(1.000, 0.000, 0.000, 1.000)");
    EXPECT_EQ(Format::Template("{1}-{0}-{1}", {"a", "b"}), "b-a-b");
    // Doubled braces stand for literal ones, so the 0 inside them is not replaced.
    EXPECT_EQ(Format::Template("{{0}} {0}", {"x"}), "{0} x");
    // With one argument, index 2 is out of range. Like the named, empty and unclosed placeholders,
    // it stays in the text as written.
    EXPECT_EQ(Format::Template("{2} {x} {} {0", {"a"}), "{2} {x} {} {0");
}

// A C++ locale whose numbers use a decimal comma, as many players' do.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits, so a stream using this locale would write 1234.5 as 1.234,5.
    std::string do_grouping() const override { return "\3"; }
};

// Shared by both locale tests. It uses only EXPECT checks, which do not return early, so the
// callers still reach the line that restores the locale.
void ExpectPointText() {
    EXPECT_EQ(Format::F(1234.5, 1), "1234.5");
    EXPECT_EQ(Format::Float(0.35), "0.35");
    EXPECT_EQ(Format::Code(2.25, "F2"), "2.25");
    EXPECT_EQ(Format::ParseFloat("0.5"), 0.5f);
    EXPECT_FALSE(Format::ParseFloat("0,5").has_value());
}

TEST(Format, IgnoresAStreamLocaleWithADecimalComma) {
    // The new locale owns the facet and deletes it. A locale built this way has no name, so the
    // standard does not promise that the C locale changes with it; the next test covers that one.
    std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    ExpectPointText();
    std::locale::global(saved);
}

TEST(Format, IgnoresACLocaleWithADecimalComma) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because later setlocale calls may overwrite the string that old points to.
    std::string saved = old ? old : "C";
    const char* comma = nullptr;
    // Locale names vary between systems, so several are tried. A failed setlocale returns null and
    // changes nothing, which means the skip below has nothing to restore.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_ALL, name)) {
            comma = name;
            break;
        }
    }
    if (!comma) GTEST_SKIP() << "no C locale with a decimal comma installed";
    ExpectPointText();
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace eng

// Booleans and colours over the store, and the Base64 text colours use.
#include "CleanRuntime.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Base64.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/TypedPrefs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace eng {
namespace {

// Stores booleans and colours through TypedPrefs and checks both the typed result and the plain
// int or string left in Prefs. A colour becomes one type byte followed by four-byte floats,
// written as Base64 text. A helper builds such text by hand, so damaged or foreign arrays can be
// placed under a key. The Base64 functions are then tested alone, for exact output and for what
// they refuse.
class TypedPrefsTest : public RuntimeTest {};

TEST_F(TypedPrefsTest, BooleansAreOneAndZero) {
    TypedPrefs::SetBool("AntiAliasing", true);
    TypedPrefs::SetBool("Shadows", false);
    // With -1 as the default, a 0 or 1 can only have come from the store.
    EXPECT_EQ(Prefs::GetInt("AntiAliasing", -1), 1);
    EXPECT_EQ(Prefs::GetInt("Shadows", -1), 0);
    EXPECT_TRUE(TypedPrefs::GetBool("AntiAliasing", false));
    EXPECT_FALSE(TypedPrefs::GetBool("Shadows", true));

    // Only exactly 1 is true; missing or another kind reads the default.
    Prefs::SetInt("two", 2);
    Prefs::SetFloat("float", 1.f);
    EXPECT_FALSE(TypedPrefs::GetBool("two", true));
    EXPECT_TRUE(TypedPrefs::GetBool("missing", true));
    EXPECT_FALSE(TypedPrefs::GetBool("missing"));
    EXPECT_TRUE(TypedPrefs::GetBool("float", true));
}

TEST_F(TypedPrefsTest, ColourTextIsTheTypedFloatArray) {
    TypedPrefs::SetColor("Bike_ABodyColor", Color(1, 0, 0, 1));
    // 17 bytes: type byte 0, then 1, 0, 0, 1 as floats, where 1 is 00 00 80 3F. They make 24
    // characters with one padding sign.
    EXPECT_EQ(Prefs::GetString("Bike_ABodyColor"), "AAAAgD8AAAAAAAAAAAAAgD8=");
    EXPECT_EQ(TypedPrefs::GetColor("Bike_ABodyColor", Color::gray()), Color(1, 0, 0, 1));

    // Any float comes back bit for bit.
    const Color odd(0.1f, -2.5f, std::numeric_limits<float>::denorm_min(), 1e30f);
    TypedPrefs::SetColor("odd", odd);
    EXPECT_EQ(TypedPrefs::GetColor("odd"), odd);
}

// Encodes a type byte, the floats in memory order and then extraBytes filler bytes. Blob(0, {1, 0,
// 0}, 3) has 15 bytes after the type, which is not a multiple of four.
std::string Blob(uint8_t type, std::vector<float> floats, size_t extraBytes = 0) {
    std::vector<uint8_t> bytes{type};
    for (float f : floats) {
        uint8_t b[4];
        std::memcpy(b, &f, 4);  // this suite runs on little-endian machines only
        bytes.insert(bytes.end(), b, b + 4);
    }
    bytes.insert(bytes.end(), extraBytes, 0x11);
    return Base64::Encode(bytes);
}

TEST_F(TypedPrefsTest, UnreadableColoursGiveTheDefaultWithTheRightLine) {
    const Color fallback(0.2f, 0.3f, 0.4f, 0.5f);
    const std::string corrupt = "Corrupt preference file for paint";
    const std::string notFloats = "paint is not a Float array";
    struct Case {
        const char* name;
        std::optional<std::string> text;  // empty: stored as an int instead
        Color expected;
        std::string line;  // "" when nothing is logged
    };
    // Text that cannot be decoded or split into whole floats logs the corrupt line, and type byte
    // 1 or 7 logs the other. A valid array with fewer than four floats gives the default without a
    // line, and a fifth float is ignored.
    const std::vector<Case> cases = {
        {"length not whole floats", Blob(0, {1, 0, 0}, 3), fallback, corrupt},
        {"empty text", "", fallback, corrupt},
        {"not Base64", "@@@@not*base64", fallback, corrupt},
        {"bad padding", "AAAAgD8=AAAAAAAAAAAAAgD8", fallback, corrupt},
        {"an int under the key", std::nullopt, fallback, corrupt},
        {"int array", Blob(1, {1, 0, 0, 1}), fallback, notFloats},
        {"colour array", Blob(7, {1, 0, 0, 1}), fallback, notFloats},
        {"three floats", Blob(0, {1, 0, 0}), fallback, ""},
        {"type byte only", Blob(0, {}), fallback, ""},
        {"five floats", Blob(0, {0.25f, 0.5f, 0.75f, 1.f, 9.f}), Color(0.25f, 0.5f, 0.75f, 1.f), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) Prefs::SetString("paint", *c.text); else Prefs::SetInt("paint", 1);
        // Created after the write, so only lines logged by the read are counted.
        LogCapture log;
        EXPECT_EQ(TypedPrefs::GetColor("paint", fallback), c.expected);
        if (c.line.empty()) {
            EXPECT_TRUE(log.Entries().empty());
        } else {
            // Has to stop the test on failure, because the next check's message reads the first
            // entry.
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << log.Entries()[0].text;
        }
    }

    // A key that was never written is not damage, so nothing is logged.
    LogCapture log;
    EXPECT_EQ(TypedPrefs::GetColor("never-written", fallback), fallback);
    EXPECT_EQ(TypedPrefs::GetColor("never-written"), Color(0, 0, 0, 0));
    EXPECT_TRUE(log.Entries().empty());
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // Lengths 0 to 6 go through each padding form twice. The last row holds a zero byte, so its
    // length is given explicitly; otherwise the string would end there.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00?", 4), "//4APw=="},
    };
    for (const auto& [plain, text] : vectors) {
        std::vector<uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(Base64::Encode(bytes), text) << text;
        EXPECT_EQ(Base64::Decode(text), bytes) << text;
    }
    // Spaces and line breaks are skipped, both around the text and inside it.
    EXPECT_EQ(Base64::Decode(" Zm9v\r\nYmFy "), (std::vector<uint8_t>{'f', 'o', 'o', 'b', 'a', 'r'}));
}

TEST(Base64, RejectsMalformedText) {
    // Missing or excess padding, padding before the end, and characters outside the standard
    // alphabet: '-' belongs to the URL variant.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v!", "Zm-v", "=Zm9"}) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace eng

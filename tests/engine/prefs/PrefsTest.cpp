// The facade's behaviour on the memory store and on a file read back after
// reopening: every kind round-trips, kinds are strict, deletes stick, and
// keys are data, never SQL.
#include "PrefsTestUtil.h"

#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace eng {
namespace {

using test::PrefsFileFixture;

// Writes values through the static Prefs facade and reads them back, from memory in the plain
// tests and from a file opened a second time in the fixture's tests. Two helpers write and check
// the same sample tables, so both stores face the same data. The current store outlives a test, so
// plain tests that use it begin by switching to a memory store. Floats are compared by the bit
// pattern this function returns, because == would treat -0 and 0 as equal.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

const std::vector<std::pair<std::string, int>> kInts = {
    {"zero", 0}, {"minus", -1}, {"min", std::numeric_limits<int>::min()}, {"max", std::numeric_limits<int>::max()}};
// The smallest denormal, the infinity and the negative zero are easily lost when a float passes
// through text or rounding.
const std::vector<std::pair<std::string, float>> kFloats = {
    {"f.music", 0.35f},
    {"f.third", 1.f / 3.f},
    {"f.tiny", std::numeric_limits<float>::denorm_min()},
    {"f.huge", -std::numeric_limits<float>::max()},
    {"f.inf", std::numeric_limits<float>::infinity()},
    {"f.negzero", -0.f},
};
const std::vector<std::pair<std::string, std::string>> kStrings = {
    {"s.empty", ""},
    {"s.utf8", "Ünïcødé – バイク 🏍"},
    {"s.quotes", "it's \"quoted\"; -- not SQL"},
    {"s.long", std::string(20000, 'x')},
};

void WriteSamples() {
    for (const auto& [k, v] : kInts) Prefs::SetInt(k, v);
    for (const auto& [k, v] : kFloats) Prefs::SetFloat(k, v);
    for (const auto& [k, v] : kStrings) Prefs::SetString(k, v);
    // Kept out of the table because the check only asks for some NaN, not for its exact bits.
    // SQLite turns a NaN bound as a real into NULL, so it needs a test of its own.
    Prefs::SetFloat("f.nan", std::numeric_limits<float>::quiet_NaN());
}

void ExpectSamples() {
    // 12345 is not among the samples, so a lost key cannot pass by reading its default.
    for (const auto& [k, v] : kInts) EXPECT_EQ(Prefs::GetInt(k, 12345), v) << k;
    // Bit for bit: a float must come back exactly, sign of zero included.
    for (const auto& [k, v] : kFloats) EXPECT_EQ(Bits(Prefs::GetFloat(k, 9.f)), Bits(v)) << k;
    // The empty sample must come back empty; getting "default" would mean it was treated as
    // missing.
    for (const auto& [k, v] : kStrings) EXPECT_EQ(Prefs::GetString(k, "default"), v) << k;
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("f.nan", 1.f)));
}

TEST(Prefs, EveryKindRoundTripsInMemory) {
    Prefs::UseMemory();
    WriteSamples();
    ExpectSamples();
    EXPECT_EQ(Prefs::CurrentPath(), "");
}

class PrefsFile : public PrefsFileFixture {};

TEST_F(PrefsFile, EveryKindRoundTripsThroughTheFile) {
    const std::string path = PathOf("nested/folder/prefs.db");  // folders are created
    ASSERT_TRUE(Prefs::OpenFile(path));
    EXPECT_EQ(Prefs::CurrentPath(), path);
    WriteSamples();
    // Drops the file store, so the later reads cannot be answered from values it still held in
    // memory.
    Prefs::UseMemory();
    EXPECT_FALSE(Prefs::HasKey("zero"));  // really a fresh store

    ASSERT_TRUE(Prefs::OpenFile(path));
    ExpectSamples();
}

TEST(Prefs, MissingKeysReadTheCallersDefault) {
    Prefs::UseMemory();
    EXPECT_EQ(Prefs::GetInt("nothing"), 0);
    EXPECT_EQ(Prefs::GetInt("nothing", 300), 300);
    EXPECT_EQ(Prefs::GetFloat("nothing", 0.35f), 0.35f);
    EXPECT_EQ(Prefs::GetString("NickName", "NickName"), "NickName");
    EXPECT_FALSE(Prefs::HasKey("nothing"));
}

TEST(Prefs, AValueOfAnotherKindReadsAsTheDefault) {
    Prefs::UseMemory();
    Prefs::SetFloat("a", 1.f);
    Prefs::SetInt("b", 3);
    Prefs::SetString("c", "5");

    // No conversion is made even where one looks easy: the float 1 is not read as an int, nor the
    // text "5" as 5. The key still counts as present.
    EXPECT_EQ(Prefs::GetInt("a", 7), 7);
    EXPECT_EQ(Prefs::GetString("a", "d"), "d");
    EXPECT_EQ(Prefs::GetFloat("b", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetString("b", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("c", 9), 9);
    EXPECT_EQ(Prefs::GetFloat("c", 9.f), 9.f);
    for (const char* key : {"a", "b", "c"}) EXPECT_TRUE(Prefs::HasKey(key)) << key;

    // Writing another kind replaces the value and its kind.
    Prefs::SetInt("a", 4);
    EXPECT_EQ(Prefs::GetInt("a", 7), 4);
    EXPECT_EQ(Prefs::GetFloat("a", 8.f), 8.f);
}

TEST_F(PrefsFile, DeletesAreDurable) {
    const std::string path = PathOf("prefs.db");
    ASSERT_TRUE(Prefs::OpenFile(path));
    Prefs::SetInt("keep", 1);
    Prefs::SetInt("drop", 2);
    Prefs::DeleteKey("drop");
    Prefs::DeleteKey("never-there");  // harmless
    EXPECT_FALSE(Prefs::HasKey("drop"));
    EXPECT_EQ(Prefs::GetInt("drop", -1), -1);

    // The first checks could be met by the session alone; opening again shows that the delete
    // reached the file.
    ASSERT_TRUE(Prefs::OpenFile(path));
    EXPECT_TRUE(Prefs::HasKey("keep"));
    EXPECT_FALSE(Prefs::HasKey("drop"));

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("keep"));
    Prefs::SetInt("after", 3);  // the store still works after wiping it
    ASSERT_TRUE(Prefs::OpenFile(path));
    EXPECT_FALSE(Prefs::HasKey("keep"));
    EXPECT_EQ(Prefs::GetInt("after"), 3);
    // The full key list also rules out leftovers that were not asked for by name.
    EXPECT_EQ(Prefs::Store().Keys(), std::vector<std::string>{"after"});
}

TEST_F(PrefsFile, KeysAndValuesThatLookLikeSqlAreJustText) {
    const std::string path = PathOf("prefs.db");
    ASSERT_TRUE(Prefs::OpenFile(path));
    const std::vector<std::string> keys = {
        "x'); DROP TABLE prefs;--", "a\"b", "semi;colon", "it's", "%_*", "", "' OR '1'='1",
    };
    Prefs::SetInt("Currency", 500);
    // Values start at 1 because GetInt gives 0 for a missing key. The empty string is an ordinary
    // key here and gets 6.
    for (size_t i = 0; i < keys.size(); ++i) Prefs::SetInt(keys[i], static_cast<int>(i) + 1);
    Prefs::SetString("value", "'); DELETE FROM prefs;--");

    ASSERT_TRUE(Prefs::OpenFile(path));
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(Prefs::GetInt(keys[i]), static_cast<int>(i) + 1) << keys[i];
    EXPECT_EQ(Prefs::GetInt("Currency"), 500);
    EXPECT_EQ(Prefs::GetString("value"), "'); DELETE FROM prefs;--");
    // "%_*" is no pattern: deleting it leaves its neighbours alone.
    Prefs::DeleteKey("%_*");
    // Seven listed keys plus "Currency" and "value" make nine; one delete leaves eight, which is
    // keys.size() + 1.
    EXPECT_EQ(Prefs::Store().Keys().size(), keys.size() + 1);
}

// Sets an environment variable for one scope, or unsets it when value is null, and puts the
// earlier state back at the end, including not having been set at all. Only the name's pointer is
// kept, so the name must outlive the object, as the literals used here do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, because setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Prefs, DefaultPathFollowsTheDataFolderConvention) {
    ScopedEnv home("HOME", "/home/rider");
    {
        // The block ends this override before the next one begins, so the two values never nest.
        ScopedEnv xdg("XDG_DATA_HOME", "/data/share");
        EXPECT_EQ(Prefs::DefaultPath(), "/data/share/veloq/prefs.db");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/share");  // ignored, as the convention says
        EXPECT_EQ(Prefs::DefaultPath(), "/home/rider/.local/share/veloq/prefs.db");
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(Prefs::DefaultPath(), "/home/rider/.local/share/veloq/prefs.db");
}

}  // namespace
}  // namespace eng

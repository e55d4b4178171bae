// The command line refuses what it cannot run: lengths a run cannot count
// in frames, numbers that are not numbers, and screenshots that would
// silently not be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

TEST(CommandLine, RefusesValuesItCannotRunWithAClearMessage) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--headless", "--seconds", "2e7"}, "needs more frames than a run can count"},
        {{"--headless", "--seconds", "1e30"}, "needs more frames than a run can count"},
        {{"--headless", "--frame-time", "1e-9"}, "needs more frames than a run can count"},
        {{"--headless", "--seconds", "nan"}, "--seconds takes a positive number"},
        {{"--headless", "--seconds", "inf"}, "--seconds takes a positive number"},
        {{"--headless", "--seconds", "-1"}, "--seconds takes a positive number"},
        {{"--headless", "--frame-time", "nan"}, "--frame-time takes seconds"},
        {{"--headless", "--screenshot", "f.png"}, "--screenshot draws a frame, which a --headless run does not"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        std::string error;
        EXPECT_FALSE(app::ParseCommandLine(c.args, error).has_value());
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(CommandLine, AcceptsLongRunsThatFitAndNamesTheLongestThatWould) {
    std::string error;
    auto week = app::ParseCommandLine({"--headless", "--seconds", "604800"}, error);
    ASSERT_TRUE(week.has_value()) << error;
    EXPECT_FLOAT_EQ(week->seconds, 604800.f);
    auto fine = app::ParseCommandLine({"--headless", "--seconds", "60", "--frame-time", "0.0001"}, error);
    ASSERT_TRUE(fine.has_value()) << error;
    EXPECT_TRUE(app::ParseCommandLine({"--screenshot", "shot.png"}, error).has_value()) << error;

    EXPECT_FALSE(app::ParseCommandLine({"--headless", "--seconds", "1.2e7"}, error).has_value());
    EXPECT_NE(error.find("the most is 5965192 seconds"), std::string::npos) << error;
}

}  // namespace

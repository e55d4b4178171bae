// The command line: the autopilot's choices and what each flag sets; and
// what it refuses: lengths a run cannot count in frames, numbers that are
// not numbers, and screenshots that would silently not be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

using Result = AutopilotRider::ResultChoice;
using Answer = AutopilotRider::TimeOutChoice;

}  // namespace

// Each row is parsed on its own and both choices are compared, so a flag that disturbed the other
// one's choice would show up.
TEST(CommandLineTest, TheAutopilotsButtonsComeFromTheirFlags) {
    struct Case {
        std::vector<std::string> args;
        Result result;
        Answer answer;
    };
    // The empty row pins the defaults, Next and Wait, and a row with one flag expects the other
    // choice to stay at its default. The last row swaps the order of the flags, which must make no
    // difference.
    const Case cases[] = {
        {{}, Result::Next, Answer::Wait},
        {{"--on-result", "menu"}, Result::Menu, Answer::Wait},
        {{"--on-result", "retry"}, Result::Retry, Answer::Wait},
        {{"--on-result", "triple", "--on-timeout", "more-time"}, Result::Triple, Answer::MoreTime},
        {{"--on-timeout", "decline", "--on-result", "next"}, Result::Next, Answer::Decline},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = app::ParseCommandLine(c.args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->onResult, c.result);
        EXPECT_EQ(options->onTimeOut, c.answer);
    }
    const std::string help = app::HelpText();
    EXPECT_NE(help.find("--on-result"), std::string::npos);
    EXPECT_NE(help.find("--on-timeout"), std::string::npos);
}

TEST(CommandLineTest, AnUnknownChoiceOrAMissingOneIsRefused) {
    // NEXT is refused although next is accepted above, so the match is case-sensitive. A flag with
    // nothing after it is refused as well.
    const std::vector<std::vector<std::string>> refused = {
        {"--on-result", "x3"}, {"--on-result", "NEXT"}, {"--on-result"}, {"--on-timeout", "later"}, {"--on-timeout"},
    };
    for (const auto& args : refused) {
        std::string error;
        EXPECT_FALSE(app::ParseCommandLine(args, error)) << args[0];
        // args[0] is the flag in each row: the message has to say which one was wrong.
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

namespace {

TEST(CommandLine, RefusesValuesItCannotRunWithAClearMessage) {
    // A huge --seconds and a tiny --frame-time get the same message, because either one drives up
    // the number of frames. 1e30 is finite and fails on that count, while inf already fails as a
    // number. nan compares false with everything, so a plain check for values at or below zero
    // would let it through.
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
        // The brackets keep an empty argument visible: the last row reads [--screenshot][].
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
    // 60 seconds at 0.0001 s a frame is 600000 frames, which fits.
    auto fine = app::ParseCommandLine({"--headless", "--seconds", "60", "--frame-time", "0.0001"}, error);
    ASSERT_TRUE(fine.has_value()) << error;
    EXPECT_TRUE(app::ParseCommandLine({"--screenshot", "shot.png"}, error).has_value()) << error;

    // 1.2e7 is above the 5965192 seconds the message must name; the week accepted above, 7 x 86400
    // = 604800, is below it.
    EXPECT_FALSE(app::ParseCommandLine({"--headless", "--seconds", "1.2e7"}, error).has_value());
    EXPECT_NE(error.find("the most is 5965192 seconds"), std::string::npos) << error;
}

}  // namespace

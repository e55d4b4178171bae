// The autopilot's choices on the command line: what each flag sets, and the
// words it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

using Result = AutopilotRider::ResultChoice;
using Answer = AutopilotRider::TimeOutChoice;

}  // namespace

TEST(CommandLineTest, TheAutopilotsButtonsComeFromTheirFlags) {
    struct Case {
        std::vector<std::string> args;
        Result result;
        Answer answer;
    };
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
    const std::vector<std::vector<std::string>> refused = {
        {"--on-result", "x3"}, {"--on-result", "NEXT"}, {"--on-result"}, {"--on-timeout", "later"}, {"--on-timeout"},
    };
    for (const auto& args : refused) {
        std::string error;
        EXPECT_FALSE(app::ParseCommandLine(args, error)) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

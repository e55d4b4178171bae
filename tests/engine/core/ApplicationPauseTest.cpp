// The background notification: raised once per change, with the new state.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"

TEST(ApplicationPause, RaisedOncePerChangeWithTheNewState) {
    eng::Application::ResetState();
    std::vector<bool> seen;
    auto sub = eng::Application::applicationPaused.Subscribe([&](bool paused) { seen.push_back(paused); });
    eng::Application::SetPaused(false);  // already in the foreground
    eng::Application::SetPaused(true);
    eng::Application::SetPaused(true);  // still minimised, polled again
    EXPECT_TRUE(eng::Application::isPaused());
    eng::Application::SetPaused(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(eng::Application::isPaused());
    eng::Application::SetPaused(true);
    eng::Application::ResetState();
    EXPECT_FALSE(eng::Application::isPaused()) << "a reset starts in the foreground";
}

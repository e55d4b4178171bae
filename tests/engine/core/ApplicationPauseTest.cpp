// The background notification: raised once per change, with the new state.
#include <gtest/gtest.h>

#include <vector>

#include "CleanRuntime.h"
#include "engine/core/Application.h"

class ApplicationPause : public RuntimeTest {};

TEST_F(ApplicationPause, RaisedOncePerChangeWithTheNewState) {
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
    eng::Runtime::Get().Reset();
    EXPECT_FALSE(eng::Application::isPaused()) << "a reset starts in the foreground";
}

// A game window for tests that look at whole frames: SDL's offscreen
// driver, the GL renderer and the UI drawer at 1280x720, stepped at a fixed
// 1/60 s. Each shot is written to a PNG in a folder of its own (the one the
// named environment variable gives, for looking at, else the test's
// temporary folder).
//
//   OffscreenShots shots("VELOQ_MENU_SHOTS");
//   std::string why;
//   if (!shots.Open(why)) GTEST_SKIP() << why;   // no GL context here
//   shots.Step(30);
//   shots.Shoot("menu_main.png");
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/ui_draw/UiDrawer.h"
#include "engine/window/WindowedDriver.h"

class OffscreenShots {
public:
    explicit OffscreenShots(const char* keepVariable) : window_(Options()) {
        const char* keep = std::getenv(keepVariable);
        folder_ = keep ? keep : ::testing::TempDir();
    }

    // Opens the window and installs the UI drawer; false (with why) when no
    // GL context can be made.
    bool Open(std::string& why) {
        if (!window_.Open(&why)) return false;
        ui_.emplace();
        ui_->Install();
        std::filesystem::create_directories(folder_);
        return true;
    }

    eng::WindowedDriver& window() { return window_; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) window_.Step(kFrame);
    }

    // Draws one frame into <folder>/<name> and checks the file was written.
    void Shoot(const char* name) {
        const std::string path = (folder_ / name).string();
        window_.RequestScreenshot(path);
        window_.Step(kFrame);
        EXPECT_EQ(window_.lastScreenshot(), path);
        EXPECT_TRUE(std::filesystem::exists(path));
    }

private:
    static constexpr float kFrame = 1.f / 60.f;

    static eng::WindowedDriverOptions Options() {
        eng::WindowedDriverOptions options;
        options.window.width = 1280;
        options.window.height = 720;
        options.window.offscreen = true;
        options.fixedFrameSeconds = kFrame;
        options.handleSignals = false;
        return options;
    }

    eng::WindowedDriver window_;
    // Made after the window opens and gone before it closes.
    std::optional<eng::UiDrawer> ui_;
    std::filesystem::path folder_;
};

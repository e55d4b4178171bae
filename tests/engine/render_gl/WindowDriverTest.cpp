// The window driver: frame pacing, screenshot names, the FPS figure, and a
// real offscreen window run with pushed SDL events (keys, close, resize)
// and signals.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "CleanRuntime.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/Screen.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/render_gl/GlRenderer.h"
#include "engine/overlay/Overlays.h"
#include "engine/window/FpsCounter.h"
#include "engine/window/FrameLimiter.h"
#include "engine/window/ScreenshotPath.h"
#include "engine/window/WindowedDriver.h"

using namespace std::chrono_literals;
using eng::FrameLimiter;

namespace {

// Checks the timing and naming helpers with made-up times, then runs the real windowed driver on
// an offscreen window. In the driver tests Open creates the window, the Push helpers put events
// into SDL's queue, and the next Step handles them and runs one frame. Outcomes are read from the
// shared engine state: Screen, Input, Application and Overlays. That state outlives a driver, so
// the fixture destroys the driver before the runtime is cleaned up.
TEST(FrameLimiterTest, KeepsAFixedGridAndRestartsAfterAStall) {
    FrameLimiter limiter;
    // Times are invented offsets from a zero point, so nothing sleeps and the results do not
    // depend on the machine's speed.
    const FrameLimiter::Clock::time_point t0{};
    struct Step {
        std::chrono::milliseconds now;
        std::chrono::milliseconds wait;
    };
    // 50 fps: slots every 20 ms.
    const Step steps[] = {
        {0ms, 0ms},     // the first frame starts at once
        {5ms, 15ms},    // early: wait for the 20 ms slot
        {25ms, 15ms},   // the 40 ms slot
        {70ms, 0ms},    // late by 10 ms (less than a period): go at once, grid kept
        {75ms, 5ms},    // back on the grid at 80 ms
        {300ms, 0ms},   // stalled: start again from here
        {305ms, 15ms},  // the new grid: 320 ms
    };
    // One limiter serves all steps, so their order matters. After the 40 ms slot the next is 60:
    // arriving at 70 is late but keeps the grid, and 75 waits for 80. Arriving at 300, far past
    // the slot at 100, starts a new grid there.
    for (const Step& s : steps) {
        const auto wait = limiter.Next(t0 + s.now, 50);
        // duration_cast cuts off fractions; adding half a millisecond first rounds to the nearest
        // one, so 14.9999 ms still counts as 15.
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(wait + 500us), s.wait) << s.now.count();
    }
    EXPECT_EQ(limiter.Next(t0 + 310ms, -1), FrameLimiter::Clock::duration::zero()) << "no target: no waiting";
    EXPECT_EQ(limiter.Next(t0 + 311ms, 0), FrameLimiter::Clock::duration::zero());
}

TEST(ScreenshotPathTest, NamesByLocalTimeAndNeverOverwrites) {
    // File names use local time, so the zone is fixed to get a known name. tzset makes the C
    // library read the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t when = 1704164645;  // 2024-01-02 03:04:05 UTC
    EXPECT_EQ(eng::ScreenshotPath::FileName(when), "veloq-20240102-030405.png");
    EXPECT_EQ(eng::ScreenshotPath::FileName(when, 3), "veloq-20240102-030405-3.png");

    // The process id keeps test programs that run at the same time out of each other's folders.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("veloq-shots-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string first = eng::ScreenshotPath::NextFree(dir.string(), when);
    EXPECT_EQ(first, (dir / "screenshots" / "veloq-20240102-030405.png").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "screenshots"));
    // NextFree just picks a name, so the test creates the file itself. One byte is enough to make
    // the name taken, and the next call for the same second moves on to the suffix 2.
    std::ofstream(first).put('x');
    EXPECT_EQ(eng::ScreenshotPath::NextFree(dir.string(), when),
              (dir / "screenshots" / "veloq-20240102-030405-2.png").string());
    std::filesystem::remove_all(dir);
}

TEST(FpsCounterTest, AveragesOverHalfSecondWindows) {
    eng::FpsCounter fps;
    EXPECT_EQ(fps.fps(), 0.f);
    // 31 frames last about 0.517 s, clearly past the half second; 30 would sit right on the limit,
    // where rounding decides.
    for (int i = 0; i < 31; ++i) fps.Frame(1.0 / 60.0);
    EXPECT_NEAR(fps.fps(), 60.f, 0.5f);
    EXPECT_NEAR(fps.worstFrameMs(), 16.7f, 0.1f);
    for (int i = 0; i < 10; ++i) fps.Frame(1.0 / 60.0);
    fps.Frame(0.4);  // one hitch closes the next window
    EXPECT_NEAR(fps.worstFrameMs(), 400.f, 0.5f);
    // The rate is frames divided by time, not a mean of the single rates: ten short frames and the
    // hitch make 11 in about 0.567 s, roughly 19.4. Nothing is carried over from the first window.
    EXPECT_NEAR(fps.fps(), 11.0 / (10.0 / 60.0 + 0.4), 0.1f);
}

// Counts the frames the runtime ran and quits after a given one.
class FrameCounter final : public eng::RuntimeModule {
public:
    void Draw() override {
        // The count is raised before the comparison, so quitAfter = 5 quits during the fifth
        // frame, which is itself counted.
        if (++frames == quitAfter) eng::Application::Quit();
    }
    int frames = 0;
    // The count starts at 1 in the first Draw, so -1 does not match and the module just counts.
    int quitAfter = -1;
};

class WindowedDriverTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        dataDir_ = std::filesystem::temp_directory_path() / ("veloq-driver-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
        // Sends the driver's screenshots into this test's own folder, which TearDown removes.
        eng::Application::SetPersistentDataPath(dataDir_.string());
    }
    void TearDown() override {
        // The driver goes first: it must not outlive the folder it writes to or the runtime it
        // drives.
        driver_.reset();
        std::filesystem::remove_all(dataDir_);
        RuntimeTest::TearDown();
    }
    // An offscreen driver; skips the test when no GL window can be made.
    bool Open(eng::WindowedDriverOptions options = {}) {
        // Size, vsync and offscreen are forced here, whatever the caller passed; the other options
        // are kept.
        options.window.offscreen = true;
        options.window.width = 320;
        options.window.height = 180;
        options.window.vsync = false;
        driver_ = std::make_unique<eng::WindowedDriver>(options);
        std::string why;
        if (!driver_->Open(&why)) {
            driver_.reset();
            reason_ = why;
            return false;
        }
        return true;
    }
    void PushKey(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // The event carries the id of the driver's own window, so Open must have succeeded before
        // this is called. The key takes effect at the next Step.
        e.key.windowID = driver_->window()->id();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.keysym.mod = mod;
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative value on failure.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void PushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = driver_->window()->id();
        e.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    bool Step() { return driver_->Step(1.f / 60.f); }

    std::filesystem::path dataDir_;
    std::unique_ptr<eng::WindowedDriver> driver_;
    std::string reason_;
};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave the helper and the test would carry on without a driver.
#define OPEN_OR_SKIP(...)                                           \
    if (!Open(__VA_ARGS__)) GTEST_SKIP() << "no offscreen GL window: " << reason_

TEST_F(WindowedDriverTest, OffscreenRunDrawsFixedFramesAndSavesTheLast) {
    eng::WindowedDriverOptions options;
    options.frames = 3;
    // Each frame advances the clock by this amount whatever the real time, so three frames give
    // exactly the 0.15 s checked below.
    options.fixedFrameSeconds = 0.05f;
    options.screenshotPath = (dataDir_ / "last.png").string();
    // SetUp removed the folder, so it is made again before the screenshot is written into it.
    std::filesystem::create_directories(dataDir_);
    OPEN_OR_SKIP(options);
    EXPECT_EQ(eng::Screen::width(), 320);
    EXPECT_EQ(eng::Screen::height(), 180);

    EXPECT_EQ(driver_->Run(), 3);
    EXPECT_EQ(eng::Time::frameCount(), 3);
    EXPECT_NEAR(eng::Time::unscaledTime(), 0.15f, 1e-4f);
    EXPECT_EQ(driver_->lastScreenshot(), options.screenshotPath);
    std::ifstream png(options.screenshotPath, std::ios::binary);
    unsigned char header[24] = {};
    ASSERT_TRUE(png.read(reinterpret_cast<char*>(header), sizeof header));
    EXPECT_EQ(header[1], 'P');
    // A PNG stores its width big-endian in bytes 16 to 19 and its height in 20 to 23. The lower
    // two bytes are enough here: 320 is 1 * 256 + 64.
    EXPECT_EQ((header[18] << 8) | header[19], 320);
    EXPECT_EQ((header[22] << 8) | header[23], 180);
    EXPECT_GT(driver_->renderModule()->lastFrameStats().frame, 0);
    // Opening the window chose the run's first level for its renderer.
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(),
              eng::QualitySettings::MachineLevel(driver_->renderer()->rendererName()));
}

TEST_F(WindowedDriverTest, DriverKeysAreHandledAndOtherKeysReachTheGame) {
    OPEN_OR_SKIP();
    // Taken as a baseline, since other overlays may already be registered; the FPS display adds
    // one and removes it again.
    const size_t hooks = eng::Overlays::count();

    PushKey(SDLK_F3, true);
    PushKey(SDLK_a, true);
    ASSERT_TRUE(Step());
    EXPECT_TRUE(driver_->fpsVisible());
    EXPECT_EQ(eng::Overlays::count(), hooks + 1);
    EXPECT_FALSE(eng::Input::GetKey(eng::KeyCode::F3)) << "the driver's own key is not the game's";
    EXPECT_TRUE(eng::Input::GetKey(eng::KeyCode::A));
    // Release and second press are handled in the same Step and together switch the display once.
    PushKey(SDLK_F3, false);
    PushKey(SDLK_F3, true);
    ASSERT_TRUE(Step());
    EXPECT_FALSE(driver_->fpsVisible());
    EXPECT_EQ(eng::Overlays::count(), hooks);

    PushKey(SDLK_F12, true);
    ASSERT_TRUE(Step());
    const std::string shot = driver_->lastScreenshot();
    EXPECT_EQ(std::filesystem::path(shot).parent_path(), dataDir_ / "screenshots");
    EXPECT_EQ(std::filesystem::path(shot).filename().string().rfind("veloq-", 0), 0u) << shot;
    EXPECT_TRUE(std::filesystem::exists(shot));

    PushKey(SDLK_F11, true);
    ASSERT_TRUE(Step());
    EXPECT_TRUE(driver_->window()->fullscreen());
    int w = 0, h = 0;
    // Fullscreen may give any size, so the window is asked for it; Screen and the renderer's
    // output both have to follow within that Step.
    driver_->window()->DrawableSize(w, h);
    EXPECT_EQ(eng::Screen::width(), w);
    EXPECT_EQ(eng::Screen::height(), h);
    EXPECT_EQ(driver_->renderer()->outputWidth(), w);
    // Alt with Return is a second way to switch fullscreen, and leaves it here. The game must not
    // see that Return as a key press.
    PushKey(SDLK_RETURN, true, KMOD_LALT);
    ASSERT_TRUE(Step());
    EXPECT_FALSE(driver_->window()->fullscreen());
    EXPECT_FALSE(eng::Input::GetKey(eng::KeyCode::Return));
}

TEST_F(WindowedDriverTest, ResizingKeepsTheScreenSizeInStep) {
    OPEN_OR_SKIP();
    driver_->window()->SetSize(640, 360);
    ASSERT_TRUE(Step());
    EXPECT_EQ(eng::Screen::width(), 640);
    EXPECT_EQ(eng::Screen::height(), 360);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Reads the frame drawn in that same Step, so the picture itself has the new size and not just
    // the Screen values.
    ASSERT_TRUE(driver_->renderer()->ReadPixels(rgba, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
}

TEST_F(WindowedDriverTest, ClosingTheWindowQuitsThroughTheGame) {
    OPEN_OR_SKIP();
    int quittingRaised = 0;
    // The counter is declared before the subscription and so outlives it, which keeps the captured
    // reference valid.
    eng::Subscription sub = eng::Application::quitting.Subscribe([&] { ++quittingRaised; });
    ASSERT_TRUE(Step());
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // Step returns false once the game is quitting, which is how a caller's loop knows to stop.
    EXPECT_FALSE(Step());
    EXPECT_TRUE(eng::Application::isQuitting());
    EXPECT_EQ(quittingRaised, 1);
    EXPECT_EQ(driver_->Run(), 0) << "nothing more runs once quitting";
}

TEST_F(WindowedDriverTest, TermAndInterruptSignalsQuitCleanly) {
    for (int signal : {SIGTERM, SIGINT}) {
        // The first pass leaves the application quitting, so the runtime is reset before the
        // second signal is tried.
        eng::Runtime::Get().Reset();
        OPEN_OR_SKIP();
        ASSERT_TRUE(Step());
        // raise returns after the handler has run, so the next line sees the state right behind
        // it: the request is noted, and the following Step acts on it.
        std::raise(signal);
        EXPECT_FALSE(eng::Application::isQuitting()) << "handled between frames, not in the handler";
        EXPECT_FALSE(Step());
        EXPECT_TRUE(eng::Application::isQuitting()) << signal;
        driver_.reset();
    }
}

TEST_F(WindowedDriverTest, RunGoesOnUntilTheGameQuits) {
    OPEN_OR_SKIP();
    FrameCounter counter;
    counter.quitAfter = 5;
    eng::Runtime::Get().AddModule(&counter);
    // About 4.2 ms per frame, so the five frames go through the limiter and still take only around
    // 20 ms.
    eng::Application::SetTargetFrameRate(240);  // paced, but quick
    EXPECT_EQ(driver_->Run(), 5);
    EXPECT_EQ(counter.frames, 5);
    // The counter lives on this function's stack, so the runtime has to let go of it before the
    // test returns.
    eng::Runtime::Get().RemoveModule(&counter);
}

}  // namespace

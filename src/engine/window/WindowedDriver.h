// Runs the game in a window: opens it with its GL context, installs the
// OpenGL renderer (its own RenderModule, added to the runtime) and the SDL
// input backend, then runs one runtime frame per displayed frame with the
// wall-clock time that passed. Opening sets the run's first quality level
// from the renderer (QualitySettings::ApplyMachineLevel: Low on a software
// rasteriser, High on a GPU).
//
// Each frame, in order:
//  1. SDL's events: closing the window quits (Application::Quit); size
//     changes keep Screen's size equal to the drawable size; the driver's
//     keys are handled and not passed on (F11 and Alt+Enter toggle
//     fullscreen, F12 saves a screenshot, F3 shows or hides the FPS
//     read-out); every other event goes to the SDL input backend.
//  2. A pending SIGINT/SIGTERM becomes Application::Quit().
//  3. Runtime::RunFrame(dt), which draws through the renderer (overlays
//     and the FPS read-out included).
//  4. A requested screenshot is read back and written as PNG.
//  5. The buffers are swapped (waiting for vsync when it is on), then
//     the frame limiter waits out the rest of the frame when
//     Application::targetFrameRate() is set.
// Run() stops after the frame in which Application::isQuitting() became
// true, so the quitting event has run and the game has saved.
//
// Offscreen runs (tests, `--screenshot FILE --frames N` style tools): with
// window.offscreen the window lives on SDL's offscreen driver, frames
// advance by fixedFrameSeconds and, once `frames` have run, the last one
// is written to screenshotPath.
//
// F12 screenshots go to Application::persistentDataPath()/screenshots as
// veloq-YYYYmmdd-HHMMSS.png (see ScreenshotPath.h).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/window/FpsCounter.h"
#include "engine/window/FrameLimiter.h"
#include "engine/window/Window.h"

namespace eng {

class GlRenderer;
class RenderModule;
class OverlayCanvas;

struct WindowedDriverOptions {
    WindowSettings window;
    // Frames to run before Run() returns; 0 = until the game quits.
    int frames = 0;
    // Above 0: every frame advances exactly this much (repeatable offscreen
    // runs); otherwise the wall clock decides.
    float fixedFrameSeconds = 0.f;
    // When set, the last frame of Run() is saved here as PNG.
    std::string screenshotPath;
    bool showFps = false;
    // Catch SIGINT/SIGTERM and quit through the game.
    bool handleSignals = true;
};

class WindowedDriver {
public:
    explicit WindowedDriver(WindowedDriverOptions options = {});
    ~WindowedDriver();
    WindowedDriver(const WindowedDriver&) = delete;
    WindowedDriver& operator=(const WindowedDriver&) = delete;

    // The window, the renderer and the input backend. False (with the
    // reason) when no GL window can be made or the renderer cannot start.
    bool Open(std::string* error = nullptr);
    bool isOpen() const { return window_ != nullptr; }

    // Runs frames as described above; returns how many ran.
    int Run();
    // One frame of dt seconds of real time (steps 1-5 above). Returns false
    // once the game is quitting.
    bool Step(float realDeltaSeconds);

    void ToggleFullscreen();
    void SetFpsVisible(bool visible);
    bool fpsVisible() const { return fpsVisible_; }
    // Saves the frame drawn by the next Step (after its overlays) to path,
    // or to the user's screenshot folder when path is empty.
    void RequestScreenshot(std::string path = {});
    // Where the last screenshot went ("" before the first or when it failed).
    const std::string& lastScreenshot() const { return lastScreenshot_; }

    float fps() const { return fpsCounter_.fps(); }
    Window* window() const { return window_.get(); }
    GlRenderer* renderer() const;
    RenderModule* renderModule() const { return renderModule_.get(); }

private:
    void PumpEvents();
    // Returns true when the event was the driver's own key and is consumed.
    bool HandleKey(const void* sdlEvent);
    void SyncScreenSize();
    void DrawFps(OverlayCanvas& canvas);
    void Close();

    WindowedDriverOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderModule> renderModule_;
    GlRenderer* renderer_ = nullptr;  // owned by renderModule_
    bool ownsInputBackend_ = false;
    bool signalsInstalled_ = false;
    bool fpsVisible_ = false;
    bool screenshotWanted_ = false;
    std::string screenshotTarget_;
    std::string lastScreenshot_;
    Subscription fpsOverlay_;
    FpsCounter fpsCounter_;
    FrameLimiter limiter_;
    FrameLimiter::Clock::time_point lastStep_{};
    bool hasLastStep_ = false;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    // Keys whose press the driver consumed; their release is consumed too.
    int swallowedKeys_[4] = {0, 0, 0, 0};
};

}  // namespace eng

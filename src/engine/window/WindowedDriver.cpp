/*
 * Owns the window, the render module and the input backend, and drives the runtime one frame at a
 * time. Run works out each frame's time and repeats Step, which pumps events, runs the frame, then
 * captures and swaps. The drawable size flows from the window through SyncScreenSize to the
 * viewport and the renderer. The window holds the GL context, so it is made first and destroyed
 * last.
 */
#include "engine/window/WindowedDriver.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputModule.h"
#include "engine/input/Screen.h"
#include "engine/input_sdl/SdlInputBackend.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/overlay/Font.h"
#include "engine/render_gl/GlRenderer.h"
#include "engine/overlay/OverlayCanvas.h"
#include "engine/overlay/Overlays.h"
#include "engine/window/QuitSignals.h"
#include "engine/window/ScreenshotPath.h"

namespace eng {

namespace {

using WallClock = std::chrono::steady_clock;

double Seconds(WallClock::duration d) { return std::chrono::duration<double>(d).count(); }

// Gives nullptr when the installed backend is of another kind, so callers use it both to find the
// SDL backend and to test for it.
SdlInputBackend* InstalledSdlInput() { return dynamic_cast<SdlInputBackend*>(&InputModule::Get().backend()); }

// The static is set by the first call and shared by the whole process, so overlay time does not
// restart with a second driver.
WallClock::time_point StartTime() {
    static const WallClock::time_point start = WallClock::now();
    return start;
}

}  // namespace

WindowedDriver::WindowedDriver(WindowedDriverOptions options) : options_(std::move(options)) {}

WindowedDriver::~WindowedDriver() { Close(); }

GlRenderer* WindowedDriver::renderer() const { return renderer_; }

bool WindowedDriver::Open(std::string* error) {
    if (isOpen()) return true;
    window_ = Window::Open(options_.window, error);
    if (!window_) return false;

    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->ok()) {
        const std::string why = "the OpenGL renderer cannot start on " + window_->contextDescription();
        Debug::LogError("Window driver: " + why);
        if (error) *error = why;
        // The renderer goes while its context still exists. Clearing window_ makes isOpen() false
        // again, so Open can be retried.
        renderer.reset();
        window_.reset();
        return false;
    }
    // The run's first quality level suits the machine (see QualitySettings.h).
    QualitySettings::ApplyMachineLevel(renderer->rendererName());
    // The raw pointer is taken before the move on the next line empties `renderer`; from then on
    // the module owns the object.
    renderer_ = renderer.get();
    renderModule_ = std::make_unique<RenderModule>(std::move(renderer));
    Runtime::Get().AddModule(renderModule_.get());

    auto input = std::make_unique<SdlInputBackend>();
    if (input->ok()) {
        InputModule::Get().SetBackend(std::move(input));
        ownsInputBackend_ = true;
    } else {
        Debug::LogWarning("Window driver: no SDL input; keyboard, mouse and gamepad are not read");
    }
    InputModule::Get().EnsureRegistered();

    if (options_.handleSignals) {
        QuitSignals::Clear();
        QuitSignals::Install();
        signalsInstalled_ = true;
    }
    // Runs after renderer_ is set: SyncScreenSize remembers the size it saw, so an earlier call
    // would leave the renderer without it until the next resize.
    SyncScreenSize();
    SetFpsVisible(options_.showFps);
    limiter_.Reset();
    return true;
}

// Each step checks what Open achieved, so this also runs on a driver that never opened. The FPS
// overlay goes first because its callback holds `this`.
void WindowedDriver::Close() {
    fpsOverlay_.Reset();
    // A backend of another kind installed since Open is left in place.
    if (ownsInputBackend_ && InstalledSdlInput()) InputModule::Get().SetBackend(nullptr);
    ownsInputBackend_ = false;
    if (renderModule_) {
        // The runtime holds a plain pointer to the module, so it must let go before the module is
        // destroyed.
        Runtime::Get().RemoveModule(renderModule_.get());
        if (window_) window_->MakeCurrent();  // the renderer frees GL objects
        renderModule_.reset();
        renderer_ = nullptr;
    }
    if (signalsInstalled_) {
        QuitSignals::Uninstall();
        signalsInstalled_ = false;
    }
    window_.reset();
}

int WindowedDriver::Run() {
    if (!isOpen()) return 0;
    int ran = 0;
    WallClock::time_point previous = WallClock::now();
    // The first frame has no earlier one to measure, so it gets 1/60 s. If it then takes 0.020 s,
    // the second frame gets 0.020; a fixed step overrides both.
    float dt = options_.fixedFrameSeconds > 0.f ? options_.fixedFrameSeconds : 1.f / 60.f;
    while (!Application::isQuitting() && (options_.frames <= 0 || ran < options_.frames)) {
        const bool last = options_.frames > 0 && ran == options_.frames - 1;
        // Asked for before Step, because Step saves the frame it draws. With frames = 3 this
        // happens when ran is 2.
        if (last && !options_.screenshotPath.empty()) RequestScreenshot(options_.screenshotPath);
        const bool more = Step(dt);
        ++ran;
        const WallClock::time_point now = WallClock::now();
        if (options_.fixedFrameSeconds <= 0.f) dt = static_cast<float>(Seconds(now - previous));
        previous = now;
        if (!more) break;
    }
    return ran;
}

bool WindowedDriver::Step(float realDeltaSeconds) {
    if (!isOpen()) return false;
    const WallClock::time_point frameStart = WallClock::now();
    PumpEvents();
    if (signalsInstalled_ && QuitSignals::Pending()) {
        QuitSignals::Clear();
        Debug::Log("Quit requested by a signal");
        Application::Quit();
    }
    // A quit from events or a signal ends here, before anything is drawn. One raised inside
    // RunFrame still gets its screenshot and swap, and shows in the return value below.
    if (Application::isQuitting()) return false;

    // Also catches a size change that no pumped event reported.
    SyncScreenSize();
    // The runtime forgets its modules when it is reset; put ours back.
    Runtime::Get().AddModule(renderModule_.get());
    InputModule::Get().EnsureRegistered();
    renderer_->SetOverlayTime(static_cast<float>(Seconds(frameStart - StartTime())));
    Runtime::Get().RunFrame(realDeltaSeconds);

    // Read back before Swap, since OpenGL leaves the back buffer undefined afterwards. The flag is
    // cleared first, so a failed save is not retried on each frame.
    if (screenshotWanted_) {
        screenshotWanted_ = false;
        std::string path = screenshotTarget_;
        if (path.empty()) path = ScreenshotPath::NextFree(Application::persistentDataPath(), std::time(nullptr));
        if (!path.empty() && renderer_->SaveScreenshot(path)) {
            lastScreenshot_ = path;
            Debug::Log("Screenshot saved to " + path);
        } else {
            lastScreenshot_.clear();
            Debug::LogError("Screenshot failed" + (path.empty() ? std::string() : ": " + path));
        }
    }
    window_->Swap();

    // Measured from the start of one Step to the start of the next, so the swap and the limiter's
    // wait count. The first Step only records its start.
    if (hasLastStep_) fpsCounter_.Frame(Seconds(frameStart - lastStep_));
    lastStep_ = frameStart;
    hasLastStep_ = true;
    // Fixed-step and offscreen runs are not held to a frame rate.
    if (options_.fixedFrameSeconds <= 0.f && !window_->offscreen()) limiter_.Wait(Application::targetFrameRate());
    return !Application::isQuitting();
}

void WindowedDriver::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        bool consumed = false;
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID == window_->id()) {
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreenSize();
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: consumed = HandleKey(&e); break;
            default: break;
        }
        if (consumed) continue;
        // Looked up for each event because the backend can be replaced between frames. Quit and
        // window events get here too, as only the driver's own keys are consumed.
        if (SdlInputBackend* input = InstalledSdlInput()) input->HandleEvent(&e);
    }
}

bool WindowedDriver::HandleKey(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    const int sym = e.key.keysym.sym;
    int* slot = std::find(std::begin(swallowedKeys_), std::end(swallowedKeys_), sym);
    if (e.type == SDL_KEYUP) {
        // A release is consumed only if its press was, whatever the modifiers are now: after
        // Alt+Enter, letting go of Alt first still swallows Enter's release. Zero marks a free
        // slot, so a key code of 0 would match one by mistake.
        if (slot == std::end(swallowedKeys_) || sym == 0) return false;
        *slot = 0;
        return true;
    }
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    const bool fullscreenKey = sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER));
    if (!fullscreenKey && sym != SDLK_F12 && sym != SDLK_F3) return false;
    if (slot == std::end(swallowedKeys_)) {
        int* free = std::find(std::begin(swallowedKeys_), std::end(swallowedKeys_), 0);
        if (free != std::end(swallowedKeys_)) *free = sym;
    }
    // Auto-repeat is swallowed without acting, or holding F11 would keep switching modes.
    if (e.key.repeat) return true;
    if (fullscreenKey) ToggleFullscreen();
    else if (sym == SDLK_F12) RequestScreenshot();
    else SetFpsVisible(!fpsVisible_);
    return true;
}

void WindowedDriver::ToggleFullscreen() {
    if (!window_) return;
    window_->ToggleFullscreen();
    SyncScreenSize();
}

void WindowedDriver::SetFpsVisible(bool visible) {
    fpsVisible_ = visible;
    // The overlay is registered only while visible, and the check keeps a repeated call from
    // adding it twice.
    if (visible && !fpsOverlay_) {
        fpsOverlay_ = Overlays::Add([this](OverlayCanvas& canvas) { DrawFps(canvas); }, Overlays::kTopOrder);
    } else if (!visible) {
        fpsOverlay_.Reset();
    }
}

void WindowedDriver::RequestScreenshot(std::string path) {
    // There is one pending request: a second one before the next capture replaces the first one's
    // path.
    screenshotWanted_ = true;
    screenshotTarget_ = std::move(path);
}

void WindowedDriver::SyncScreenSize() {
    if (!window_) return;
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    if (w <= 0 || h <= 0) return;  // minimised: keep the last size
    // Compared with Screen's present value, so the viewport is also put right if something else
    // changed it. The renderer is told only when the drawable size itself changes.
    if (w != Screen::width() || h != Screen::height()) RenderModule::SetViewportSize(w, h);
    if (w != drawableWidth_ || h != drawableHeight_) {
        drawableWidth_ = w;
        drawableHeight_ = h;
        if (renderer_) renderer_->SetOutputSize(w, h);
    }
}

void WindowedDriver::DrawFps(OverlayCanvas& canvas) {
    const std::shared_ptr<Font> font = Font::Default();
    // Text scales with the canvas height: 16 at 720, 24 at 1080, and no less than 12, which is
    // reached at 540.
    const float size = std::max(12.f, 16.f * static_cast<float>(canvas.height()) / 720.f);
    const float shown = fpsCounter_.fps();
    const std::string text = "FPS " + (shown > 0.f ? Format::F(shown, 1) : std::string("--")) + "  " +
                             Format::F(fpsCounter_.worstFrameMs(), 1) + " ms";
    const Vector2 extent = font->Measure(text, size);
    const float pad = size * 0.4f;
    // y grows upwards here, so the box hangs down from `top`. At size 16 pad is 6.4: the box
    // starts at x = 3.2 and the text at 9.6, one pad inside it.
    const float top = static_cast<float>(canvas.height()) - pad;
    canvas.FillRect(Rect(pad * 0.5f, top - extent.y - pad, extent.x + 2.f * pad, extent.y + pad),
                    Color(0.f, 0.f, 0.f, 0.55f));
    canvas.DrawText(*font, text, Vector2(pad * 1.5f, top - pad * 0.5f - font->Ascent(size)), size,
                    Color(1.f, 1.f, 0.4f, 1.f));
}

}  // namespace eng

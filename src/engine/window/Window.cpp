/*
 * Opens an SDL window with an OpenGL or OpenGL ES context, trying the allowed kinds in order until
 * one works, and wraps the SDL calls made on it afterwards. Order matters when opening: the driver
 * hint comes before SDL video starts, and the context attributes before each window is created,
 * because SDL reads them at those steps. An open Window holds one reference on the video
 * subsystem, which its destructor gives back after the context and the window are gone.
 */
#include "engine/window/Window.h"

#include <SDL.h>

#include <cstring>

#include "engine/platform/Log.h"

namespace eng {

namespace {

SDL_Window* AsWindow(void* w) { return static_cast<SDL_Window*>(w); }

struct ContextKind {
    int profile;
    int major;
    int minor;
    const char* description;
    bool gles;
};

// Tried from the top, so desktop OpenGL is preferred and ES is the fallback when the settings name
// neither API.
constexpr ContextKind kKinds[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core", false},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0", true},
};

// Logs the reason and also hands it to the caller, who may pass null for error.
bool Fail(std::string* error, const std::string& why) {
    Debug::LogError("Window: " + why);
    if (error) *error = why;
    return false;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
    if (settings.offscreen) {
        // The driver is chosen once, when video starts. If it already runs, opening goes on with
        // the current driver after a warning.
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            const char* current = SDL_GetCurrentVideoDriver();
            if (!current || std::strcmp(current, "offscreen") != 0)
                Debug::LogWarning("Window: SDL video already runs on another driver; the offscreen one cannot be chosen now");
        } else {
            // Read when video starts; overrides SDL_VIDEODRIVER in the environment.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        }
    } else if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // an earlier offscreen window's choice
    }
    // The window driver catches SIGINT/SIGTERM itself, to quit through the game.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL counts these calls, so each success needs exactly one SDL_QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail(error, std::string("cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }

    std::unique_ptr<Window> w(new Window());
    w->offscreen_ = settings.offscreen;
    // Each side falls back separately: a width of 800 with a height of 0 opens 800 x 720.
    const int width = settings.width > 0 ? settings.width : 1280;
    const int height = settings.height > 0 ? settings.height : 720;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    std::string reasons;
    for (const ContextKind& kind : kKinds) {
        if ((settings.api == GraphicsApi::OpenGL && kind.gles) || (settings.api == GraphicsApi::OpenGLES && !kind.gles))
            continue;
        // Attributes persist between attempts, so each kind starts from SDL's defaults.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        // A fresh window per attempt: on some platforms the window's pixel
        // format is fixed by the first context kind tried on it.
        SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                              SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!window) {
            reasons += std::string(kind.description) + ": " + SDL_GetError() + "; ";
            continue;
        }
        // Creating the context also makes it current, which SetVsync below depends on.
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            reasons += std::string(kind.description) + ": " + SDL_GetError() + "; ";
            SDL_DestroyWindow(window);
            continue;
        }
        // Window and context are stored together and only on success, so a null window_ after the
        // loop means that every kind tried has failed.
        w->window_ = window;
        w->context_ = context;
        w->gles_ = kind.gles;
        w->contextDescription_ = kind.description;
        break;
    }
    if (!w->window_) {
        Fail(error, "no suitable OpenGL context (" + reasons + ")");
        // The destructor releases the subsystem only when window_ is set, so this path must do it
        // here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Offscreen windows ask for no vsync, whatever the settings say.
    w->SetVsync(settings.vsync && !settings.offscreen);
    // The drawable is measured in pixels and can be larger than the requested size on a high-DPI
    // display.
    int dw = 0, dh = 0;
    w->DrawableSize(dw, dh);
    const char* driver = SDL_GetCurrentVideoDriver();
    Debug::Log("Window " + std::to_string(dw) + " x " + std::to_string(dh) + " on " + (driver ? driver : "?") +
               " with " + w->contextDescription_);
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(AsWindow(window_));
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In SDL's window units, which need not be pixels; DrawableSize gives the size to render at.
int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(AsWindow(window_), &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(AsWindow(window_), &w, &h);
    return h;
}

void Window::DrawableSize(int& width, int& height) const {
    width = height = 0;
    SDL_GL_GetDrawableSize(AsWindow(window_), &width, &height);
}

void Window::SetSize(int width, int height) {
    // A size that is not positive on both sides is ignored.
    if (width > 0 && height > 0) SDL_SetWindowSize(AsWindow(window_), width, height);
}

bool Window::SetVsync(bool on) {
    bool accepted;
    // -1 asks for adaptive vsync, where a late frame is shown at once instead of waiting for the
    // next refresh; drivers without it get plain vsync.
    if (on) accepted = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else accepted = SDL_GL_SetSwapInterval(0) == 0;
    vsync_ = on && accepted;
    if (!accepted) Debug::LogWarning(std::string("Window: the driver refuses to switch vsync ") + (on ? "on" : "off"));
    return accepted;
}

bool Window::SetFullscreen(bool on) {
    // Desktop fullscreen covers the screen without changing the display mode.
    const bool ok = SDL_SetWindowFullscreen(AsWindow(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    if (!ok) Debug::LogWarning(std::string("Window: cannot change fullscreen: ") + SDL_GetError());
    return ok;
}

bool Window::fullscreen() const {
    // The desktop flag contains the plain fullscreen bit, so either kind of fullscreen counts.
    return (SDL_GetWindowFlags(AsWindow(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool Window::hasFocus() const { return (SDL_GetWindowFlags(AsWindow(window_)) & SDL_WINDOW_INPUT_FOCUS) != 0; }

bool Window::minimised() const { return (SDL_GetWindowFlags(AsWindow(window_)) & SDL_WINDOW_MINIMIZED) != 0; }

bool Window::hidden() const { return (SDL_GetWindowFlags(AsWindow(window_)) & SDL_WINDOW_HIDDEN) != 0; }

std::string Window::videoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null while video is not running, which becomes an empty name here.
    return driver ? driver : "";
}

bool Window::headlessVideoDriver() {
    const std::string driver = videoDriver();
    return driver == "offscreen" || driver == "dummy";
}

// OpenGL calls go to the context that is current on the calling thread, so this must come before
// drawing when another one was in use.
void Window::MakeCurrent() { SDL_GL_MakeCurrent(AsWindow(window_), static_cast<SDL_GLContext>(context_)); }

// Shows the finished back buffer; with vsync on this can block until the display refreshes.
void Window::Swap() { SDL_GL_SwapWindow(AsWindow(window_)); }

// The same number SDL puts in its window events, so events can be matched to this window.
uint32_t Window::id() const { return SDL_GetWindowID(AsWindow(window_)); }

}  // namespace eng

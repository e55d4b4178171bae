// The game's window: an SDL window with an OpenGL context on it.
//
// Open() asks for OpenGL 3.3 core and, when the driver has none, for
// OpenGL ES 3.0 (the backend's shaders build for both). The window's own
// framebuffer has no multisampling: the renderer multisamples offscreen,
// so anti-aliasing can change without re-creating the window.
//
// With `offscreen` the window uses SDL's offscreen video driver (an EGL
// context, no display or X server needed) for screenshot runs and tests.
// It must be chosen before SDL's video starts, so it applies when this is
// the first window of the process.
//
// Fullscreen is the desktop-sized borderless kind: switching is quick and
// does not change the display mode. The drawable size (pixels) can differ
// from the window size (points) on high-density displays; the renderer and
// the Screen size use the drawable one.
//
// The window owns the context; everything drawn with it (the renderer)
// must be destroyed first. This header includes no SDL or GL header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

// Which context to ask for: Auto tries OpenGL 3.3 core, then OpenGL ES 3.0.
enum class GraphicsApi { Auto, OpenGL, OpenGLES };

struct WindowSettings {
    std::string title = "Veloq";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    bool offscreen = false;
    GraphicsApi api = GraphicsApi::Auto;
};

class Window {
public:
    // nullptr when no window or context could be made; the reason goes to
    // `error` (when given) and the log.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Window size in points and framebuffer size in pixels.
    int width() const;
    int height() const;
    void DrawableSize(int& width, int& height) const;
    void SetSize(int width, int height);

    bool gles() const { return gles_; }
    bool offscreen() const { return offscreen_; }
    // "OpenGL 3.3" / "OpenGL ES 3.0": what was asked for and granted.
    const std::string& contextDescription() const { return contextDescription_; }

    // Vsync on tries adaptive sync first (a late frame tears instead of
    // waiting a whole refresh), then plain sync. Returns whether the
    // driver accepted the setting.
    bool SetVsync(bool on);
    bool vsync() const { return vsync_; }

    bool SetFullscreen(bool on);
    bool fullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }

    // Whether the window has the keyboard focus, is minimised, or is hidden
    // (never shown, or unmapped by the window manager).
    bool hasFocus() const;
    bool minimised() const;
    bool hidden() const;
    // The name of SDL's video driver in use ("x11", "wayland", "offscreen",
    // "dummy", ...); "" before SDL's video has started.
    static std::string videoDriver();
    // Whether that driver shows nothing a player could see or close.
    static bool headlessVideoDriver();

    void MakeCurrent();
    void Swap();

    // SDL's id of this window (events carry it) and the SDL_Window itself
    // for code that links SDL.
    uint32_t id() const;
    void* sdlWindow() const { return window_; }

private:
    Window() = default;

    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    bool gles_ = false;
    bool offscreen_ = false;
    bool vsync_ = false;
    std::string contextDescription_;
};

}  // namespace eng

// The game in a window: the boot screen, the main menu and the races, played
// with keyboard, mouse (as touch) and gamepad, the UI drawn over the 3D
// frame, the simulated ads full screen, and sound through OpenAL.
//
// Open() makes the 1280 x 720 resizable window with vsync (SDL, OpenGL
// renderer, SDL input; see WindowedDriver.h) and puts OpenAL behind the
// audio system (the null device, with a warning, where there is no sound
// driver). Run() then registers every scene (boot, menu, races), draws the
// shop's bike pictures with the GL renderer, stores the mode, level and
// bike as the headless race does, loads the start scene (the boot screen
// by default, which opens the menu; scene 1 the menu at once; a race scene
// for a quick ride, whose MENU button leads to the menu) and runs frames at
// up to 60 per second until the window is closed, the game quits (the
// menu's QUIT), or the --seconds limit of game time is reached. Progress is never at risk when the window closes: the
// preference store writes every change through at once.
//
// The race scenes bring the whole race, its HUD, panels, pause menu (Esc
// pauses) and keyboard and gamepad manager included; the window adds only
// its devices: the GL renderer, OpenAL, the overlay drawing of the canvases
// and the ads, focus and background handling. Every race scene loaded, the
// first and every replay, gets the autopilot rider when asked for (it rides
// and works the HUD's buttons as a player would, pressing the onResult
// button on a result panel); with menuPilot the menu gets the MenuPilot,
// which picks the bike and mode and starts a race. A race in progress pauses when the window
// loses the focus; minimising or hiding the window also tells the game it
// went to the background (Application::applicationPaused).
//
// Screenshot runs (screenshotPath set) draw offscreen with SDL's offscreen
// video driver (no display needed), advance a fixed 1/60 s per frame for
// `frames` frames with the autopilot riding unless it is switched off, and
// write the last frame as PNG; Run() returns 0 only when the file was
// written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "content/race/AutopilotRider.h"
#include "engine/core/Event.h"
#include "profile/SharedTypes.h"

namespace eng {
class AdOverlay;
class UiDrawer;
class WindowedDriver;
}  // namespace eng

namespace app {

struct WindowedGameOptions {
    int scene = 0;
    Mode mode = Mode::OneWay;
    int level = 0;
    std::optional<int> carIndex;
    bool autopilot = false;
    bool menuPilot = false;
    bool slow = false;
    AutopilotRider::ResultChoice onResult = AutopilotRider::ResultChoice::Next;
    AutopilotRider::TimeOutChoice onTimeOut = AutopilotRider::TimeOutChoice::Wait;
    std::optional<uint32_t> seed;
    // Game seconds before the run ends by itself; 0 = never.
    float seconds = 0.f;
    // Offscreen screenshot run: where the PNG goes, and the frames first.
    std::string screenshotPath;
    int frames = 300;
    bool showFps = false;
    // Races open in the gameplay camera's first-person view (with
    // --camera fps): the view toggle is flipped once as the race loads.
    bool firstPerson = false;
};

class WindowedGame {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr int kTargetFrameRate = 60;
    static constexpr int kBootScene = 0;
    static constexpr int kMenuScene = 1;

    explicit WindowedGame(WindowedGameOptions options);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // Checks the options, then opens the window and the devices. False
    // with the reason when the options are refused (badOptions() true) or
    // no window could be made.
    bool Open(std::string* error = nullptr);
    bool badOptions() const { return badOptions_; }

    // Plays until the end (see above). Returns the process exit code.
    int Run();

    eng::WindowedDriver* driver() const { return driver_.get(); }

private:
    bool CheckOptions(std::string& error) const;
    // The autopilot on a loaded race scene, when asked for (see above).
    void PrepareScene(int buildIndex);
    // Switching to another window mid-race pauses it, as players expect;
    // only a change from focused to unfocused counts, so a window that
    // never had the focus (a bare X server) is left alone.
    void PauseWhenFocusIsLost();
    // A minimised or hidden window puts the game in the background
    // (Application::applicationPaused), and restoring it brings it back.
    void ReportBackground();

    WindowedGameOptions options_;
    std::unique_ptr<eng::WindowedDriver> driver_;
    std::unique_ptr<eng::UiDrawer> ui_;
    std::unique_ptr<eng::AdOverlay> ads_;
    eng::Subscription sceneLoaded_;
    bool badOptions_ = false;
    bool hadFocus_ = false;
};

}  // namespace app

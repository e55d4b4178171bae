// Application-wide settings and the quit request.
//
// Quit() only raises a flag (and the quitting event once); the drivers check
// isQuitting() after each frame and stop. persistentDataPath() is where
// saves live: $XDG_DATA_HOME/veloq, else ~/.local/share/veloq, unless set.
#pragma once

#include <string>

#include "engine/core/Event.h"

namespace eng {

class Application {
public:
    // -1 means no limit (the windowed driver's vsync/default pacing).
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    static void Quit();
    static bool isQuitting();

    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // Raised once, when Quit() is first called.
    static inline Event<> quitting;

    // Whether the game is in the background: its window minimised or
    // hidden (a window merely without the focus is not). The driver that
    // owns the window reports it; applicationPaused is raised with true on
    // going to the background and with false on coming back, once per
    // change, so listeners never see the same state twice in a row.
    static bool isPaused();
    static void SetPaused(bool paused);
    static inline Event<bool> applicationPaused;

    // Back to defaults (the runtime's Reset uses this).
    static void ResetState();
};

}  // namespace eng

/*
 * Keeps the process-wide settings in one state object, built on first use, without locking. Quit
 * and SetPaused store the new value before raising their event, so a listener that asks sees the
 * new state and a nested call with the same value raises nothing.
 */
#include "engine/core/Application.h"

#include <cstdlib>

namespace eng {

namespace {

struct AppState {
    int targetFrameRate = -1;
    bool quitting = false;
    bool paused = false;
    bool pathSet = false;
    std::string dataPath;
};

AppState& App() {
    static AppState state;
    return state;
}

std::string DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset.
    if (xdg && *xdg) return std::string(xdg) + "/veloq";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/veloq";
    return "./veloq-data";
}

}  // namespace

int Application::targetFrameRate() { return App().targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) {
    App().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

void Application::Quit() {
    if (App().quitting) return;
    App().quitting = true;
    quitting.Raise();
}

bool Application::isQuitting() { return App().quitting; }

bool Application::isPaused() { return App().paused; }

void Application::SetPaused(bool paused) {
    if (App().paused == paused) return;
    App().paused = paused;
    applicationPaused.Raise(paused);
}

const std::string& Application::persistentDataPath() {
    AppState& s = App();
    // The flag, not an empty string, marks an unset path, so the environment is read once until a
    // reset.
    if (!s.pathSet) {
        s.dataPath = DefaultDataPath();
        s.pathSet = true;
    }
    return s.dataPath;
}

void Application::SetPersistentDataPath(std::string path) {
    App().dataPath = std::move(path);
    App().pathSet = true;
}

// Clears the quit flag too, so Quit can raise its event again; the events' listeners are
// untouched.
void Application::ResetState() { App() = AppState{}; }

}  // namespace eng

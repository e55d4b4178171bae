// SIGINT and SIGTERM as a quit request: the window driver turns a pending
// signal into Application::Quit() between frames, so the game shuts down
// through its normal path (saving on the quitting event) instead of dying
// mid-write. A second signal while the first is still pending ends the
// process the default way, so a hung game can still be stopped.
#pragma once

namespace eng {

class QuitSignals {
public:
    // Installs the handlers (again: harmless), remembering the previous ones.
    static void Install();
    // Puts the previous handlers back.
    static void Uninstall();
    // A signal arrived since the last Clear().
    static bool Pending();
    static void Clear();
};

}  // namespace eng

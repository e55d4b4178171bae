#include "engine/window/QuitSignals.h"

#include <csignal>

#include "engine/core/Runtime.h"

namespace eng {

namespace {

volatile std::sig_atomic_t g_pending = 0;
bool g_installed = false;
struct sigaction g_previousInt {};
struct sigaction g_previousTerm {};

void OnQuitSignal(int signal) {
    if (g_pending) {
        // Asked twice: stop the default way.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_pending = 1;
}

}  // namespace

void QuitSignals::Install() {
    if (g_installed) return;
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &g_previousInt);
    sigaction(SIGTERM, &action, &g_previousTerm);
    g_installed = true;
}

void QuitSignals::Uninstall() {
    if (!g_installed) return;
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    g_installed = false;
}

bool QuitSignals::Pending() { return g_pending != 0; }

void QuitSignals::Clear() { g_pending = 0; }

namespace {
// A signal caught in one run must not end the next; the handlers stay.
const ResetRegistration kReset{"pending quit signal", [] { QuitSignals::Clear(); }};
}  // namespace

}  // namespace eng

/*
 * Keeps one logical screen size for the whole process, in pixels. ResetState restores the default
 * and also runs on a runtime reset.
 */
#include "engine/input/Screen.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
int g_width = kDefaultWidth;
int g_height = kDefaultHeight;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::SetSize(int width, int height) {
    // A bad value in either dimension leaves both unchanged. Width and height thus stay at least
    // 1, which matters because pointer mapping may divide by them.
    if (width < 1 || height < 1) {
        Debug::LogWarning("Screen::SetSize refused " + std::to_string(width) + " x " +
                          std::to_string(height));
        return;
    }
    g_width = width;
    g_height = height;
}

void Screen::ResetState() {
    g_width = kDefaultWidth;
    g_height = kDefaultHeight;
}

namespace {
// Restored by Runtime::Reset, as at start-up.
const ResetRegistration kReset{"screen size", [] { Screen::ResetState(); }};
}  // namespace

}  // namespace eng

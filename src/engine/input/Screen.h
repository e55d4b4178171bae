// The logical screen size in pixels that input positions and the UI use.
// The window driver sets it from the window's drawable size; headless runs
// keep the default of 1280 x 720.
#pragma once

namespace eng {

class Screen {
public:
    static int width();
    static int height();
    // Sizes below 1 are refused with a warning.
    static void SetSize(int width, int height);
    static void ResetState();  // back to 1280 x 720
};

}  // namespace eng

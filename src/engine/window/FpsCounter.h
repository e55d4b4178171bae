// The frames-per-second figure of the FPS read-out: frames counted over
// half-second windows, so the number is steady enough to read and still
// follows a change within a second.
#pragma once

namespace eng {

class FpsCounter {
public:
    // One frame that took `seconds` of wall-clock time.
    void Frame(double seconds);
    // Frames per second over the last whole window (0 until the first one
    // has passed).
    float fps() const { return fps_; }
    // The slowest frame of the last window, in milliseconds.
    float worstFrameMs() const { return worstMs_; }

    static constexpr double kWindowSeconds = 0.5;

private:
    double elapsed_ = 0.0;
    int frames_ = 0;
    double worst_ = 0.0;
    float fps_ = 0.f;
    float worstMs_ = 0.f;
};

}  // namespace eng

// Paces frames to a target rate on the wall clock, for when vsync is off or
// the game asks for fewer frames than the display shows
// (Application::targetFrameRate).
//
// Frames are scheduled on a fixed grid of 1/rate: a frame that finishes
// early waits for its slot, so the average rate is exact even though each
// sleep is a little off. A frame that ran late by more than a whole period
// restarts the grid from now instead of rushing to catch up, so a stall is
// never followed by a burst of frames.
#pragma once

#include <chrono>

namespace eng {

class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // Called when a frame is done: how long to wait before starting the next
    // one at targetFps (zero for no limit, a rate of 0 or less).
    Clock::duration Next(Clock::time_point now, int targetFps);
    // Sleeps for Next(now, targetFps).
    void Wait(int targetFps);
    void Reset() { started_ = false; }

private:
    Clock::time_point slot_{};  // the next start time on the grid
    Clock::duration period_{};
    bool started_ = false;
};

}  // namespace eng

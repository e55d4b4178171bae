#include "engine/window/FrameLimiter.h"

#include <thread>

namespace eng {

FrameLimiter::Clock::duration FrameLimiter::Next(Clock::time_point now, int targetFps) {
    if (targetFps <= 0) {
        started_ = false;
        return Clock::duration::zero();
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    if (!started_ || period != period_) {
        // First frame, or a new rate: the next frame starts now and the grid
        // from there.
        started_ = true;
        period_ = period;
        slot_ = now + period;
        return Clock::duration::zero();
    }
    if (now > slot_ + period) {
        // Stalled: start again from here rather than catch up.
        slot_ = now + period;
        return Clock::duration::zero();
    }
    const Clock::time_point start = slot_;
    slot_ += period;
    return start > now ? start - now : Clock::duration::zero();
}

void FrameLimiter::Wait(int targetFps) {
    const Clock::time_point now = Clock::now();
    const Clock::duration wait = Next(now, targetFps);
    if (wait > Clock::duration::zero()) std::this_thread::sleep_until(now + wait);
}

}  // namespace eng

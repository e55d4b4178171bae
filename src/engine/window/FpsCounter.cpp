/*
 * Sums finite, non-negative frame times until the window is full, then publishes the rate and the
 * longest frame together and starts again from zero.
 */
#include "engine/window/FpsCounter.h"

#include <algorithm>
#include <cmath>

namespace eng {

void FpsCounter::Frame(double seconds) {
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) return;
    elapsed_ += seconds;
    ++frames_;
    worst_ = std::max(worst_, seconds);
    if (elapsed_ >= kWindowSeconds) {
        fps_ = static_cast<float>(frames_ / elapsed_);
        worstMs_ = static_cast<float>(worst_ * 1000.0);
        elapsed_ = 0.0;
        frames_ = 0;
        worst_ = 0.0;
    }
}

}  // namespace eng

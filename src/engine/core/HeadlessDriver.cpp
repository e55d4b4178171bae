/*
 * Runs the runtime frame by frame at a fixed frame length, for a count, a span of time or until a
 * condition holds. Application::isQuitting() is asked before each frame, so a frame that requests
 * the quit still finishes and is counted.
 */
#include "engine/core/HeadlessDriver.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace eng {

// The member starts at 1/60 because SetFrameSeconds returns without assigning when it rejects the
// argument.
HeadlessDriver::HeadlessDriver(float frameSeconds) : frameSeconds_(1.0f / 60.0f) { SetFrameSeconds(frameSeconds); }

void HeadlessDriver::SetFrameSeconds(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Debug::LogError("HeadlessDriver: the frame time must be above 0");
        return;
    }
    frameSeconds_ = seconds;
}

int HeadlessDriver::StepFrames(int count) {
    int ran = 0;
    for (; ran < count && !Application::isQuitting(); ++ran) Runtime::Get().RunFrame(frameSeconds_);
    return ran;
}

int HeadlessDriver::RunSeconds(float seconds, Clock clock, int maxFrames) {
    if (clock == Clock::Real) {
        // The frame count that covers the span; the small margin keeps 1.0 s
        // at 60 fps at 60 frames despite rounding.
        int frames = static_cast<int>(std::ceil(static_cast<double>(seconds) / frameSeconds_ - 1e-6));
        if (frames > maxFrames) frames = maxFrames;
        return StepFrames(frames);
    }
    const double end = Time::timeAsDouble() + seconds;
    int ran = 0;
    // How far game time moves per frame is known only after the frame, so the clock is read again
    // each time. The margin avoids an extra frame when rounding leaves the sum just short of the
    // end.
    while (ran < maxFrames && !Application::isQuitting() && Time::timeAsDouble() + 1e-6 < end) {
        Runtime::Get().RunFrame(frameSeconds_);
        ++ran;
    }
    return ran;
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& done, int maxFrames) {
    // Calling an empty std::function would throw.
    if (!done) return false;
    if (done()) return true;
    for (int i = 0; i < maxFrames && !Application::isQuitting(); ++i) {
        Runtime::Get().RunFrame(frameSeconds_);
        if (done()) return true;
    }
    return false;
}

}  // namespace eng

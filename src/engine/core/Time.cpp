/*
 * Gives read access to the clocks held in RuntimeState and checks the few settings that may be
 * changed. Nothing here advances time. During fixed steps some getters switch to the fixed-step
 * values, so the same gameplay code works in both kinds of update.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/RuntimeInternal.h"
#include "engine/platform/Log.h"

namespace eng {

float Time::deltaTime() {
    const auto& rt = detail::State();
    return rt.inFixedStep ? rt.fixedDeltaTime : rt.deltaTime;
}
float Time::unscaledDeltaTime() { return detail::State().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return detail::State().fixedDeltaTime; }

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    // The old step then stays in force.
    if (!(seconds >= 0.0001f) || !std::isfinite(seconds)) {
        Debug::LogError("Time::SetFixedDeltaTime: the fixed step must be at least 0.0001 s");
        return;
    }
    detail::State().fixedDeltaTime = seconds;
}

float Time::timeScale() { return detail::State().timeScale; }

void Time::SetTimeScale(float scale) {
    // Tested before the sign, because NaN is not below 0 and would otherwise be stored.
    if (!std::isfinite(scale)) {
        Debug::LogError("Time::SetTimeScale: the time scale must be a finite number");
        return;
    }
    if (scale < 0.0f) {
        Debug::LogWarning("Time::SetTimeScale: negative time scales are not supported; using 0");
        scale = 0.0f;
    }
    detail::State().timeScale = scale;
}

float Time::time() {
    const auto& rt = detail::State();
    return static_cast<float>(rt.inFixedStep ? rt.fixedTime : rt.time);
}
float Time::unscaledTime() { return static_cast<float>(detail::State().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(detail::State().fixedTime); }
float Time::timeSinceLevelLoad() {
    const auto& rt = detail::State();
    // Subtracted in double and narrowed last, which keeps small differences exact when the clocks
    // have grown large.
    return static_cast<float>((rt.inFixedStep ? rt.fixedTime : rt.time) - rt.levelLoadTime);
}
int Time::frameCount() { return detail::State().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(detail::State().realtime); }
float Time::maximumDeltaTime() { return detail::State().maximumDeltaTime; }

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Debug::LogError("Time::SetMaximumDeltaTime: the limit must be above 0");
        return;
    }
    detail::State().maximumDeltaTime = seconds;
}

bool Time::inFixedTimeStep() { return detail::State().inFixedStep; }
// Unlike time(), this does not switch clocks: inside a fixed step it still gives the frame's game
// time.
double Time::timeAsDouble() { return detail::State().time; }
double Time::unscaledTimeAsDouble() { return detail::State().unscaledTime; }

}  // namespace eng

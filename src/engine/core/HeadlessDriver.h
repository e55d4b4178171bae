// Runs frames without a window at a fixed virtual frame time, so that runs
// (tests, soak runs, headless races) are repeatable. Every loop stops early
// once Application::Quit() has been called.
#pragma once

#include <functional>

namespace eng {

class HeadlessDriver {
public:
    enum class Clock { Real, Game };

    explicit HeadlessDriver(float frameSeconds = 1.0f / 60.0f);

    float frameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(float seconds);

    // Returns the number of frames run.
    int StepFrames(int count);
    // Runs until that many seconds have passed on the chosen clock: real
    // (virtual frame time) or game (scaled; stops after maxFrames, so a time
    // scale of 0 cannot hang the run).
    int RunSeconds(float seconds, Clock clock = Clock::Real, int maxFrames = 1000000);
    // Runs frames until done() holds (checked before the first frame and
    // after each one). Returns whether it did within maxFrames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

private:
    float frameSeconds_;
};

}  // namespace eng

// The system's timer facility: one-shot timers whose expiry runs on a
// worker thread, never on the main thread.
//
// One worker thread serves every timer, in due order; an expiry that takes
// long delays the ones due after it. Work that must touch the game goes
// through MainThreadQueue. The worker starts with the first timer and ends
// with the process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace eng {

class OneShotTimer {
public:
    explicit OneShotTimer(std::function<void()> onExpiry);
    ~OneShotTimer();  // stops the timer; an expiry already running finishes
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    // Arms the timer to expire once, dueMilliseconds from now (0 = as soon
    // as the worker gets to it). Arming again re-arms it. A due time too far
    // off for the clock never expires. A negative due time throws
    // std::invalid_argument.
    void Start(int64_t dueMilliseconds);
    // Disarms it; returns true when it was armed and had not expired yet.
    bool Stop();
    bool armed() const;

    struct State;  // shared with the timer worker

private:
    std::shared_ptr<State> state_;
};

}  // namespace eng

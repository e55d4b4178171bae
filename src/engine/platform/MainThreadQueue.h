// Work handed to the main thread from other threads (the timer worker).
//
// Post() may be called from any thread; Drain() runs on the main thread once
// per frame and runs everything posted before it started, in posting order.
// Work posted while draining waits for the next frame.
#pragma once

#include <functional>

namespace eng {

class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Runs the queued work; returns how many items ran.
    static size_t Drain();
    static size_t Pending();
    // Drops everything queued (used when the runtime is torn down).
    static void Clear();
};

}  // namespace eng

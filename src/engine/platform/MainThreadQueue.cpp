/*
 * Collects callables from any thread and runs them in batches on the thread that calls Drain. Post
 * and Drain share two vectors: the mutex guards pending, while running is touched only by Drain,
 * outside the lock.
 */
#include "engine/platform/MainThreadQueue.h"

#include <mutex>
#include <vector>

#include "engine/platform/Log.h"

namespace eng {
namespace {

struct QueueState {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::vector<std::function<void()>> running;  // reused so steady frames do not allocate
};

QueueState& State() {
    static QueueState* state = new QueueState();
    return *state;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    // An empty std::function would throw when called, so it is never queued.
    if (!work) return;
    QueueState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.pending.push_back(std::move(work));
}

size_t MainThreadQueue::Drain() {
    QueueState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.pending.empty()) return 0;
        // Running was cleared by the previous Drain, so pending becomes empty but keeps that
        // vector's capacity. Executing after the lock is released lets work call Post without
        // deadlocking.
        s.running.swap(s.pending);
    }
    size_t ran = 0;
    for (auto& work : s.running) {
        try {
            work();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Main-thread task failed: ") + e.what());
        } catch (...) {
            Debug::LogError("Main-thread task failed");
        }
        ++ran;
    }
    s.running.clear();
    return ran;
}

size_t MainThreadQueue::Pending() {
    QueueState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.pending.size();
}

void MainThreadQueue::Clear() {
    QueueState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.pending.clear();
}

}  // namespace eng

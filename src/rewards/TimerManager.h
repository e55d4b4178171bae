// Runs an action once after a delay on the system's timer facility,
// optionally under a key: a newer request with the same key cancels the
// older one. The ad manager retries failed ad loads through it.
//
// Actions run on the timer worker thread, not on the main thread; anything
// that touches the game must hand itself over with eng::MainThreadQueue.
// The key map is the only shared state and is only touched under its lock;
// actions run outside the lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {
class OneShotTimer;
}

// Thrown for a missing argument; paramName names it.
class ArgumentNullError : public std::invalid_argument {
public:
    ArgumentNullError(std::string param, const std::string& message)
        : std::invalid_argument(message), paramName(std::move(param)) {}
    std::string paramName;
};

class TimerManager {
public:
    // Runs `action` once after `delaySeconds` (due time: delaySeconds × 1000
    // ms, truncated, saturating at the largest due time). With a non-empty
    // key the pending request under that key is cancelled first. A missing
    // action throws ArgumentNullError for "action" ("操作不能为空"); a
    // negative or non-finite delay throws std::invalid_argument and changes
    // nothing. An action that throws still gives up its key; the timer
    // worker logs the error.
    static void RunTimeOnce(float delaySeconds, std::function<void()> action,
                            const std::string& timerKey = "");

    // The due time in milliseconds a delay becomes; saturates instead of
    // overflowing.
    static int64_t DueTimeMilliseconds(float delaySeconds);

    // Stops every pending request, keyed or not; none of their actions runs
    // (one already running finishes). Runtime::Reset calls it.
    static void StopAll();

    // For tests and diagnostics: keys with a pending request.
    static size_t PendingKeyCount();
    static bool HasPendingKey(const std::string& timerKey);

private:
    struct Request;
    static std::map<std::string, std::shared_ptr<Request>>& timers();
    static std::mutex& timersLock();
    // Every request started, to find the pending ones; under timersLock.
    static std::vector<std::weak_ptr<Request>>& started();
};

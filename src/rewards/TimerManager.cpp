#include "rewards/TimerManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/platform/SystemTimer.h"

struct TimerManager::Request {
    std::function<void()> action;
    std::string timerKey;
    std::unique_ptr<eng::OneShotTimer> timer;
    // Set when a newer request under the same key replaced this one; an
    // expiry that was already under way then skips the action.
    std::atomic<bool> cancelled{false};
    // Keeps a started request alive until it has expired or was stopped
    // before expiring; exactly one of the two drops it.
    std::shared_ptr<Request> selfRef;
};

std::map<std::string, std::shared_ptr<TimerManager::Request>>& TimerManager::timers() {
    static auto* map = new std::map<std::string, std::shared_ptr<Request>>();
    return *map;
}

std::vector<std::weak_ptr<TimerManager::Request>>& TimerManager::started() {
    static auto* list = new std::vector<std::weak_ptr<Request>>();
    return *list;
}

std::mutex& TimerManager::timersLock() {
    static auto* lock = new std::mutex();
    return *lock;
}

int64_t TimerManager::DueTimeMilliseconds(float delaySeconds) {
    const double ms = static_cast<double>(delaySeconds) * 1000.0;
    // 2^63 is exactly representable as a double; anything at or above it
    // (or not a number at all) would overflow the conversion.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(ms < kLimit)) return std::numeric_limits<int64_t>::max();
    if (ms <= -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(ms);
}

namespace {

// Whatever way the action ends, a finished request gives up its key and the
// reference that kept it alive; a throwing action is then logged by the
// timer worker.
struct FinishRequest {
    std::function<void()> finish;
    ~FinishRequest() { finish(); }
};

}  // namespace

void TimerManager::RunTimeOnce(float delaySeconds, std::function<void()> action,
                               const std::string& timerKey) {
    if (!action) throw ArgumentNullError("action", "操作不能为空");
    // Checked and converted before anything is registered or cancelled, so
    // a bad request leaves the pending ones alone.
    if (!std::isfinite(delaySeconds) || delaySeconds < 0.f) {
        throw std::invalid_argument("delaySeconds must be a finite, non-negative number of seconds");
    }
    const int64_t dueMilliseconds = DueTimeMilliseconds(delaySeconds);

    auto request = std::make_shared<Request>();
    request->action = std::move(action);
    request->timerKey = timerKey;
    std::weak_ptr<Request> weak = request;
    request->timer = std::make_unique<eng::OneShotTimer>([weak] {
        std::shared_ptr<Request> self = weak.lock();
        if (!self) return;
        FinishRequest finish{[&self] {
            if (!self->timerKey.empty()) {
                std::lock_guard<std::mutex> lock(timersLock());
                auto it = timers().find(self->timerKey);
                if (it != timers().end() && it->second == self) timers().erase(it);
            }
            self->selfRef.reset();
        }};
        if (!self->cancelled.load()) self->action();
    });
    request->selfRef = request;

    std::shared_ptr<Request> replaced;
    {
        // Armed under the lock: a newer request under the key then always
        // finds this one armed, and stopping it really stops it.
        std::lock_guard<std::mutex> lock(timersLock());
        // Every request is remembered (weakly) so that StopAll can reach the
        // unkeyed ones too.
        auto& all = started();
        all.erase(std::remove_if(all.begin(), all.end(), [](const auto& w) { return w.expired(); }), all.end());
        all.push_back(request);
        if (!timerKey.empty()) {
            auto it = timers().find(timerKey);
            if (it != timers().end()) {
                replaced = std::move(it->second);
                replaced->cancelled.store(true);
            }
            timers()[timerKey] = request;
        }
        request->timer->Start(dueMilliseconds);
    }
    if (replaced && replaced->timer->Stop()) {
        // Stopped before it expired: its expiry will never run, so drop the
        // reference the expiry would have dropped.
        replaced->selfRef.reset();
    }
}

void TimerManager::StopAll() {
    std::vector<std::shared_ptr<Request>> pending;
    {
        std::lock_guard<std::mutex> lock(timersLock());
        for (const auto& w : started()) {
            if (auto r = w.lock()) pending.push_back(std::move(r));
        }
        started().clear();
        timers().clear();
    }
    for (const auto& r : pending) {
        r->cancelled.store(true);
        // Stopped before it expired: drop the reference its expiry would have.
        if (r->timer->Stop()) r->selfRef.reset();
    }
}

size_t TimerManager::PendingKeyCount() {
    std::lock_guard<std::mutex> lock(timersLock());
    return timers().size();
}

bool TimerManager::HasPendingKey(const std::string& timerKey) {
    std::lock_guard<std::mutex> lock(timersLock());
    return timers().count(timerKey) > 0;
}

namespace {
const eng::ResetRegistration kReset{"run-once timers", [] { TimerManager::StopAll(); }};
}  // namespace

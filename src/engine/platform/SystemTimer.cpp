#include "engine/platform/SystemTimer.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/platform/Log.h"

namespace eng {

using Clock = std::chrono::steady_clock;

struct OneShotTimer::State {
    std::function<void()> onExpiry;
    uint64_t armedId = 0;  // the queue entry it is armed under, 0 when not armed
};

namespace {

// The worker and its queue of (due time, sequence) -> timer.
class TimerService {
public:
    static TimerService& Get() {
        // Never destroyed: timers held by other statics may still be stopped
        // during process teardown.
        static TimerService* service = new TimerService();
        return *service;
    }

    uint64_t Arm(const std::shared_ptr<OneShotTimer::State>& timer, Clock::time_point due) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
        if (timer->armedId != 0) queue_.erase(Find(timer->armedId));
        uint64_t id = ++nextId_;
        queue_.emplace(Key{due, id}, timer);
        timer->armedId = id;
        wake_.notify_one();
        return id;
    }

    bool Disarm(const std::shared_ptr<OneShotTimer::State>& timer) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (timer->armedId == 0) return false;
        auto it = Find(timer->armedId);
        if (it != queue_.end()) queue_.erase(it);
        timer->armedId = 0;
        return true;
    }

    bool Armed(const std::shared_ptr<OneShotTimer::State>& timer) {
        std::lock_guard<std::mutex> lock(mutex_);
        return timer->armedId != 0;
    }

private:
    struct Key {
        Clock::time_point due;
        uint64_t id;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : id < o.id; }
    };
    using Queue = std::map<Key, std::shared_ptr<OneShotTimer::State>>;

    Queue::iterator Find(uint64_t id) {
        for (auto it = queue_.begin(); it != queue_.end(); ++it)
            if (it->first.id == id) return it;
        return queue_.end();
    }

    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            if (queue_.empty()) {
                wake_.wait(lock);
                continue;
            }
            auto first = queue_.begin();
            // A copy: the wait releases the lock, and a Start or Stop on
            // another thread may erase this entry while the worker sleeps.
            const Clock::time_point due = first->first.due;
            if (Clock::now() < due) {
                if (due == Clock::time_point::max()) {
                    wake_.wait(lock);  // too far off to ever expire
                } else {
                    wake_.wait_until(lock, due);
                }
                continue;
            }
            std::shared_ptr<OneShotTimer::State> timer = first->second;
            queue_.erase(first);
            timer->armedId = 0;
            std::function<void()> expiry = timer->onExpiry;
            lock.unlock();
            try {
                if (expiry) expiry();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Timer action failed: ") + e.what());
            } catch (...) {
                Debug::LogError("Timer action failed");
            }
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    Queue queue_;
    uint64_t nextId_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace

OneShotTimer::OneShotTimer(std::function<void()> onExpiry) : state_(std::make_shared<State>()) {
    state_->onExpiry = std::move(onExpiry);
}

OneShotTimer::~OneShotTimer() { Stop(); }

void OneShotTimer::Start(int64_t dueMilliseconds) {
    if (dueMilliseconds < 0) throw std::invalid_argument("due time must not be negative");
    // The clock counts nanoseconds in 64 bits, so a due time beyond about
    // 292 years would wrap into the past and expire at once: saturate it.
    const Clock::time_point now = Clock::now();
    const auto headroom = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - now);
    const Clock::time_point due = dueMilliseconds >= headroom.count()
                                      ? Clock::time_point::max()
                                      : now + std::chrono::milliseconds(dueMilliseconds);
    TimerService::Get().Arm(state_, due);
}

bool OneShotTimer::Stop() { return TimerService::Get().Disarm(state_); }

bool OneShotTimer::armed() const { return TimerService::Get().Armed(state_); }

}  // namespace eng

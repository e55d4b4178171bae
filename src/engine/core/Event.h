// Typed multicast events with subscription tokens.
//
//   static inline eng::Event<int> OnScore;                     // the event
//   eng::Subscription sub = OnScore.Subscribe([](int s) {...}); // kept as a member
//   sub.Reset();                                               // in OnDisable
//
// Rules (what listeners may rely on):
//  - Raising with no listeners does nothing.
//  - A listener removed during a raise is skipped if it has not run yet.
//  - A listener added during a raise waits for the next raise.
//  - A Subscription unsubscribes when reset, reassigned or destroyed; it may
//    outlive its event (static teardown) safely.
//  - Raising does not allocate.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

namespace detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void Remove(uint64_t id) = 0;
};
}  // namespace detail

// A move-only token: while it lives, its listener stays subscribed.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, uint64_t id)
        : state_(std::move(state)), id_(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            state_ = std::move(other.state_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (id_ != 0) {
            if (auto s = state_.lock()) s->Remove(id_);
        }
        state_.reset();
        id_ = 0;
    }
    bool Active() const { return id_ != 0 && !state_.expired(); }
    explicit operator bool() const { return Active(); }

private:
    std::weak_ptr<detail::EventStateBase> state_;
    uint64_t id_ = 0;
};

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Listener listener) {
        if (!listener) return {};
        uint64_t id = ++state_->nextId;
        state_->entries.push_back(Entry{id, std::move(listener), true});
        ++state_->alive;
        return Subscription(state_, id);
    }

    void Raise(Args... args) {
        State& s = *state_;
        if (s.alive == 0) return;
        auto keep = state_;  // a listener may not destroy the state under us
        ++s.depth;
        const size_t count = s.entries.size();  // later additions wait for the next raise
        for (size_t i = 0; i < count; ++i) {
            Entry& e = s.entries[i];
            if (e.alive) e.fn(args...);
        }
        if (--s.depth == 0) s.Compact();
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    bool HasSubscribers() const { return state_->alive > 0; }
    size_t SubscriberCount() const { return state_->alive; }
    void Clear() {
        for (auto& e : state_->entries) e.alive = false;
        state_->alive = 0;
        state_->Compact();
    }

private:
    struct Entry {
        uint64_t id;
        Listener fn;
        bool alive;
    };
    struct State : detail::EventStateBase {
        std::deque<Entry> entries;  // push_back keeps references to running listeners valid
        uint64_t nextId = 0;
        size_t alive = 0;
        int depth = 0;
        void Remove(uint64_t id) override {
            for (auto& e : entries) {
                if (e.id == id && e.alive) {
                    e.alive = false;
                    --alive;
                    break;
                }
            }
            Compact();
        }
        void Compact() {
            if (depth > 0) return;
            for (auto it = entries.begin(); it != entries.end();) {
                if (!it->alive) it = entries.erase(it);
                else ++it;
            }
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace eng

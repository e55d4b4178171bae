// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   eng::Coroutine Veloq_Example::Blink() {
//       while (true) {
//           light->SetEnabled(!light->enabled());
//           co_await eng::WaitForSeconds{0.5f};
//       }
//   }
//   ...  handle_ = StartCoroutine(Blink());
//
// A sequence does nothing until StartCoroutine; it then runs at once up to
// its first co_await. What it can wait for:
//   WaitForSeconds{s}          s seconds of game time (scaled; time scale 0
//                              pauses it); resumes in the frame's sequences
//                              slot, never in the frame it started waiting
//   WaitForSecondsRealtime{s}  s seconds of unscaled time
//   NextFrame{}                the next frame's sequences slot
//   WaitForFixedUpdate{}       after the next physics step
//   WaitForEndOfFrame{}        after drawing, in this frame
//   WaitUntil{pred}            until pred() is true (checked once per frame
//   WaitWhile{pred}            in the sequences slot; not suspended at all if
//                              the condition already holds)
//   another Coroutine          runs it as a nested sequence to its end
//
// Ownership: the runtime owns a started sequence. It ends (its frames are
// destroyed, locals run their destructors) when it returns, when stopped,
// when its object is deactivated or destroyed, or when its behaviour is
// destroyed. Disabling the behaviour alone does not stop it. An exception
// escaping a sequence is logged as an error and ends that sequence.
//
// Write sequences as member functions: a lambda coroutine's captures die
// with the lambda object, before the sequence resumes.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

namespace detail {
struct CoroutineTask;
}

class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::CoroutineTask* task = nullptr;
        std::coroutine_handle<> parent;  // the sequence awaiting this one

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Hands the frame over (used by StartCoroutine).
    Handle release() { return std::exchange(handle_, {}); }

    // co_await of a nested sequence: transfer straight into it; it resumes
    // the awaiting sequence when it returns.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Identifies a started sequence, for StopCoroutine. Empty when nothing was
// started.
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, FixedStep, EndOfFrame, Until, While };
void SuspendTask(Coroutine::Handle h, WaitKind kind, double seconds,
                 const std::function<bool()>* predicate);
}  // namespace detail

struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        detail::SuspendTask(h, detail::WaitKind::GameTime, seconds, nullptr);
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        detail::SuspendTask(h, detail::WaitKind::RealTime, seconds, nullptr);
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        detail::SuspendTask(h, detail::WaitKind::NextFrame, 0.0, nullptr);
    }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        detail::SuspendTask(h, detail::WaitKind::FixedStep, 0.0, nullptr);
    }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        detail::SuspendTask(h, detail::WaitKind::EndOfFrame, 0.0, nullptr);
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Coroutine::Handle h) const {
        detail::SuspendTask(h, detail::WaitKind::Until, 0.0, &predicate);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || !predicate(); }
    void await_suspend(Coroutine::Handle h) const {
        detail::SuspendTask(h, detail::WaitKind::While, 0.0, &predicate);
    }
    void await_resume() const noexcept {}
};

}  // namespace eng

// Sequences (coroutines) and timed calls.
//
// A started sequence is a task: its root frame, the innermost frame to
// resume next, and what it waits for. Tasks are resumed only from here, so a
// task that is running when it is stopped (it deactivated its own object,
// say) is only marked, and its frames are destroyed once it has suspended.
#include <algorithm>

#include "engine/core/RuntimeInternal.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {
// Clocks accumulate rounding; a wait due within this much counts as due, so
// that "4 s at 60 frames per second" is always 240 frames.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// --- the coroutine type ---------------------------------------------------------

std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // Runs when a coroutine's body has ended. A nested one hands control straight to its parent,
    // which becomes the leaf again, so the parent goes on within the same Resume. After a failure
    // the parent is not resumed: control returns to Resume, which sees the failed flag and
    // destroys the whole task.
    promise_type& p = h.promise();
    if (p.parent && !(p.task && p.task->failed)) {
        if (p.task) p.task->leaf = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

// Rethrows the exception in flight just to learn its type for the log. The failed flag set at the
// end is what FinalAwaiter and Resume read, so an exception in a nested sequence ends every
// sequence that awaits it.
void Coroutine::promise_type::unhandled_exception() noexcept {
    const Object* owner = task ? task->owner : nullptr;
    try {
        throw;
    } catch (const std::exception& e) {
        detail::LogCallbackFailure("a sequence", owner, e.what());
    } catch (...) {
        detail::LogCallbackFailure("a sequence", owner, "unknown exception");
    }
    if (task) task->failed = true;
}

// Awaiting a sequence adds it to the awaiting one's task rather than making a new task. The child
// becomes the leaf, and returning its handle starts it at once, without waiting for a frame.
std::coroutine_handle<> Coroutine::await_suspend(Handle awaiting) noexcept {
    promise_type& child = handle_.promise();
    child.task = awaiting.promise().task;
    child.parent = awaiting;
    if (child.task) child.task->leaf = handle_;
    return handle_;
}

namespace detail {

// Called while the leaf is suspending, inside Resume. It overwrites the WaitKind::None that Resume
// put there, which is how Resume knows that the wait is one of ours.
void SuspendTask(Coroutine::Handle h, WaitKind kind, double seconds,
                 const std::function<bool()>* predicate) {
    CoroutineTask* t = h.promise().task;
    if (!t) return;  // not started by a behaviour: nothing will resume it
    RuntimeState& rt = State();
    t->leaf = h;
    t->kind = kind;
    t->predicate = predicate;
    // The tag records when the wait began, in fixed steps or in frames. A wait begun in frame 10
    // has tag 10, so ResumeFrameTasks passes over it until frame 11.
    t->tag = kind == WaitKind::FixedStep ? rt.fixedStepCount : static_cast<uint64_t>(rt.frameCount);
    if (kind == WaitKind::GameTime) t->wakeAt = rt.time + seconds;
    else if (kind == WaitKind::RealTime) t->wakeAt = rt.unscaledTime + seconds;
}

// --- tasks -------------------------------------------------------------------------

CoroutineHandle RuntimeState::StartTask(Behaviour& owner, Coroutine sequence) {
    CoroutineTask* t;
    // A recycled record is reset in full, since leftover finished, failed or stopRequested flags
    // would end the new sequence at once.
    if (!freeTasks.empty()) {
        t = freeTasks.back();
        freeTasks.pop_back();
        *t = CoroutineTask{};
    } else {
        taskPool.push_back(std::make_unique<CoroutineTask>());
        t = taskPool.back().get();
    }
    // Ids keep counting up when records are reused, so a handle kept from an earlier sequence does
    // not match the new one.
    t->id = ++nextTaskId;
    t->owner = &owner;
    t->root = sequence.release();
    t->root.promise().task = t;
    t->leaf = t->root;
    t->tag = static_cast<uint64_t>(frameCount);
    ++owner.taskCount_;
    // Listed before the first Resume, so that StopTasksOf can find the task while its opening
    // stretch runs. That stretch runs inside this call: a sequence that never waits is already
    // finished when the handle is returned.
    tasks.push_back(t);
    CoroutineHandle handle{t->id};
    Resume(*t);
    return handle;
}

// The wait is cleared before resuming, so that afterwards None means the coroutine suspended
// without calling SuspendTask. The running flag blocks re-entry and makes StopTask defer to the
// check below.
void RuntimeState::Resume(CoroutineTask& t) {
    if (t.finished || t.running) return;
    t.running = true;
    t.kind = WaitKind::None;
    t.predicate = nullptr;
    t.leaf.resume();
    t.running = false;
    if (t.failed || t.stopRequested || t.root.done()) {
        FinishTask(t);
    } else if (t.kind == WaitKind::None) {
        // Suspended on something that is not ours: look again next frame.
        t.kind = WaitKind::NextFrame;
        t.tag = static_cast<uint64_t>(frameCount);
    }
}

// The record is marked finished and its handles are emptied before the frames are destroyed,
// because destructors of their locals may call back in here. The record itself stays in the list
// until CompactTasks, as a loop may be indexing it.
void RuntimeState::FinishTask(CoroutineTask& t) {
    if (t.finished) return;
    t.finished = true;
    tasksFinished = true;
    if (t.owner && t.owner->taskCount_ > 0) --t.owner->taskCount_;
    Coroutine::Handle root = std::exchange(t.root, {});
    t.leaf = {};
    t.predicate = nullptr;
    if (root) root.destroy();  // nested frames go with the root's locals
}

void RuntimeState::StopTask(CoroutineTask& t) {
    if (t.finished) return;
    if (t.running) t.stopRequested = true;
    else FinishTask(t);
}

void RuntimeState::StopTasksOf(Behaviour& b) {
    if (b.taskCount_ == 0) return;
    // Goes by index and rereads the size, since destroying a frame can run code that starts
    // sequences and grows the list.
    for (size_t i = 0; i < tasks.size(); ++i) {
        CoroutineTask* t = tasks[i];
        if (t->owner == &b && !t->finished) StopTask(*t);
    }
}

// Keeps the order of the live tasks and hands finished records to StartTask for reuse: A, B
// (finished), C becomes A, C, and B goes to freeTasks.
void RuntimeState::CompactTasks() {
    if (!tasksFinished) return;
    size_t out = 0;
    for (size_t i = 0; i < tasks.size(); ++i) {
        CoroutineTask* t = tasks[i];
        if (t->finished) freeTasks.push_back(t);
        else tasks[out++] = t;
    }
    tasks.resize(out);
    tasksFinished = false;
}

void RuntimeState::ResumeFixedStepTasks() {
    // The count is taken up front, so tasks started by a resumed sequence are left for a later
    // pass. The tag test below likewise makes a wait begun in this step last until a later one.
    const size_t count = tasks.size();
    for (size_t i = 0; i < count; ++i) {
        CoroutineTask* t = tasks[i];
        if (t->finished || t->running || t->kind != WaitKind::FixedStep) continue;
        if (t->tag < fixedStepCount) Resume(*t);
    }
    CompactTasks();
}

void RuntimeState::ResumeFrameTasks() {
    const size_t count = tasks.size();
    const uint64_t frame = static_cast<uint64_t>(frameCount);
    for (size_t i = 0; i < count; ++i) {
        CoroutineTask* t = tasks[i];
        if (t->finished || t->running || t->tag >= frame) continue;
        bool ready = false;
        switch (t->kind) {
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::GameTime: ready = time + kTimeEpsilon >= t->wakeAt; break;
            case WaitKind::RealTime: ready = unscaledTime + kTimeEpsilon >= t->wakeAt; break;
            case WaitKind::Until:
            // Until resumes once the predicate is true, While once it is false, and a missing
            // predicate resumes at once. If SafeCall reports failure, the task is stopped rather
            // than asked again each frame.
            case WaitKind::While: {
                bool holds = false;
                bool ok = SafeCall("a sequence's wait condition", t->owner,
                                   [&] { holds = t->predicate && (*t->predicate)(); });
                if (!ok) {
                    StopTask(*t);
                    continue;
                }
                ready = !t->predicate || (t->kind == WaitKind::Until ? holds : !holds);
                break;
            }
            // FixedStep and EndOfFrame waits stay asleep here; their own passes resume them.
            default: break;
        }
        if (ready) Resume(*t);
    }
    CompactTasks();
}

// There is no tag test, so a wait begun earlier in this frame ends in this same frame. A sequence
// that waits for the end of frame again is not resumed twice, as each index is visited once.
void RuntimeState::ResumeEndOfFrameTasks() {
    const size_t count = tasks.size();
    for (size_t i = 0; i < count; ++i) {
        CoroutineTask* t = tasks[i];
        if (!t->finished && !t->running && t->kind == WaitKind::EndOfFrame) Resume(*t);
    }
    CompactTasks();
}

// --- timed calls -------------------------------------------------------------------

void RuntimeState::ScheduleInvoke(Behaviour& b, int call, float delay, float rate, bool repeating) {
    InvokeEntry e;
    e.owner = &b;
    e.call = call;
    // A negative delay counts as zero, making the call due at the current game time.
    e.due = time + static_cast<double>(std::max(0.0f, delay));
    e.rate = rate;
    e.repeating = repeating;
    invokes.push_back(e);
    ++b.invokeCount_;
}

// A negative call number cancels all of the behaviour's entries. They are only marked, because
// RunInvokes may be walking the list; it erases them when its loop is over.
void RuntimeState::CancelInvokesOf(Behaviour& b, int call) {
    if (b.invokeCount_ == 0) return;
    for (auto& e : invokes) {
        if (e.owner != &b || e.cancelled || (call >= 0 && e.call != call)) continue;
        e.cancelled = true;
        --b.invokeCount_;
        invokesCancelled = true;
    }
}

void RuntimeState::RunInvokes() {
    const size_t count = invokes.size();
    for (size_t i = 0; i < count; ++i) {
        // By index and by copy: a call may schedule more and grow the list.
        InvokeEntry e = invokes[i];
        if (e.cancelled || time + kTimeEpsilon < e.due) continue;
        if (e.repeating) {
            // The next due time is counted from the last one, not from the clock, so late frames
            // cause no drift: due at 5.0 with rate 0.5 and run at 5.01, it is next due at 5.5.
            invokes[i].due = e.due + e.rate;
        } else {
            // A one-shot entry is closed before its call runs, so that a CancelInvokesOf made from
            // within the call skips it and does not lower invokeCount_ a second time.
            invokes[i].cancelled = true;
            --e.owner->invokeCount_;
            invokesCancelled = true;
        }
        e.owner->RunCall(e.call, std::any());
    }
    if (invokesCancelled) {
        invokes.erase(std::remove_if(invokes.begin(), invokes.end(),
                                     [](const InvokeEntry& x) { return x.cancelled; }),
                      invokes.end());
        invokesCancelled = false;
    }
}

}  // namespace detail
}  // namespace eng

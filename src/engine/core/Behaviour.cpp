/*
 * Checks whether a behaviour may still take a request, then passes enable changes, coroutines and
 * delayed calls to the shared runtime state. Named calls live in calls_ and are known to the
 * scheduler by index, not name: Invoke resolves the name once, and RunCall takes an index. Entries
 * are therefore replaced in place and not removed here. Tasks and pending invokes sit in lists
 * shared by all behaviours, so searches match the owner as well, and the per-behaviour counts let
 * them skip the walk.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/RuntimeInternal.h"
#include "engine/platform/Log.h"

namespace eng {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The flag is stored even without a game object or during destruction; only the runtime's
    // refresh is skipped then.
    if (gameObject() && !destroying_) detail::State().RefreshBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

// --- sequences -----------------------------------------------------------------

CoroutineHandle Behaviour::StartCoroutine(Coroutine sequence) {
    if (!sequence.valid()) return {};
    if (destroying_ || isDestroyed() || !gameObject() || gameObject()->destroying_) {
        Debug::LogError("Coroutine couldn't be started because '" + name() + "' is being destroyed");
        return {};
    }
    // Only the game object's activity is tested, not enabled_, so a disabled behaviour on an
    // active object passes this check.
    if (!gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() +
                        "' is inactive!");
        return {};
    }
    return detail::State().StartTask(*this, std::move(sequence));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) {
    if (!handle || taskCount_ == 0) return;
    for (detail::CoroutineTask* t : detail::State().tasks) {
        // A handle from another behaviour matches nothing here. The loop is left right after
        // StopTask, so it does not depend on what that call does to the list.
        if (t->id == handle.id && t->owner == this && !t->finished) {
            detail::State().StopTask(*t);
            return;
        }
    }
}

void Behaviour::StopAllCoroutines() { detail::State().StopTasksOf(*this); }

bool Behaviour::IsCoroutineRunning(CoroutineHandle handle) const {
    if (!handle || taskCount_ == 0) return false;
    for (const detail::CoroutineTask* t : detail::State().tasks) {
        // A task asked to stop may still be in the list, but it already counts as not running.
        if (t->id == handle.id && t->owner == this) return !t->finished && !t->stopRequested;
    }
    return false;
}

// --- calls by name ---------------------------------------------------------------

int Behaviour::FindCall(std::string_view name) const {
    for (size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i]->name == name) return static_cast<int>(i);
    }
    return -1;
}

void Behaviour::RegisterCall(std::string name, std::function<void()> call) {
    auto entry = std::make_shared<const NamedCall>(NamedCall{name, std::move(call), {}});
    int i = FindCall(name);
    // Reusing the slot keeps its index, so an invoke already scheduled under this name refers to
    // the new function. Appending instead would leave the old one reachable by index.
    if (i < 0) calls_.push_back(std::move(entry));
    else calls_[static_cast<size_t>(i)] = std::move(entry);
}

void Behaviour::RegisterCall(std::string name, std::function<void(const std::any&)> call) {
    auto entry = std::make_shared<const NamedCall>(NamedCall{name, {}, std::move(call)});
    int i = FindCall(name);
    if (i < 0) calls_.push_back(std::move(entry));
    else calls_[static_cast<size_t>(i)] = std::move(entry);
}

bool Behaviour::HasCall(std::string_view name) const { return FindCall(name) >= 0; }

bool Behaviour::RunCall(int index, const std::any& arg) {
    if (index < 0 || static_cast<size_t>(index) >= calls_.size()) return false;
    // This copy of the pointer keeps the entry alive while it runs: a call that registers its own
    // name again replaces the slot, and would otherwise destroy the function being executed.
    std::shared_ptr<const NamedCall> c = calls_[static_cast<size_t>(index)];
    return detail::SafeCall(c->name.c_str(), this, [&] {
        // A call registered without a parameter drops the argument.
        if (c->plain) c->plain();
        else if (c->withArg) c->withArg(arg);
    });
}

void Behaviour::Invoke(std::string_view name, float delaySeconds) {
    int call = FindCall(name);
    if (call < 0) {
        Debug::LogError("Trying to Invoke method: '" + std::string(name) + "' of '" + this->name() +
                        "' couldn't be called.");
        return;
    }
    // The name is looked up first, so an unknown one is logged even for a behaviour being
    // destroyed; a known one is then ignored quietly.
    if (destroying_ || isDestroyed()) return;
    detail::State().ScheduleInvoke(*this, call, delaySeconds, 0.0f, false);
}

void Behaviour::InvokeRepeating(std::string_view name, float delaySeconds, float repeatRateSeconds) {
    int call = FindCall(name);
    if (call < 0) {
        Debug::LogError("Trying to Invoke method: '" + std::string(name) + "' of '" + this->name() +
                        "' couldn't be called.");
        return;
    }
    if (destroying_ || isDestroyed()) return;
    // Written as a negation so that NaN is caught along with 0 and negative rates; NaN <= 0 would
    // be false and let it through.
    if (!(repeatRateSeconds > 0.0f)) {
        Debug::LogWarning("InvokeRepeating '" + std::string(name) +
                          "': the repeat rate must be above 0; calling once");
        detail::State().ScheduleInvoke(*this, call, delaySeconds, 0.0f, false);
        return;
    }
    detail::State().ScheduleInvoke(*this, call, delaySeconds, repeatRateSeconds, true);
}

void Behaviour::CancelInvoke() { detail::State().CancelInvokesOf(*this, -1); }

void Behaviour::CancelInvoke(std::string_view name) {
    int call = FindCall(name);
    // An unknown name has to stop here: its index is -1, the very value the overload without a
    // name passes for this owner.
    if (call >= 0) detail::State().CancelInvokesOf(*this, call);
}

bool Behaviour::IsInvoking() const { return invokeCount_ > 0; }

bool Behaviour::IsInvoking(std::string_view name) const {
    if (invokeCount_ == 0) return false;
    int call = FindCall(name);
    if (call < 0) return false;
    for (const auto& e : detail::State().invokes) {
        // Cancelled entries can still be in the list, so they are skipped explicitly.
        if (e.owner == this && e.call == call && !e.cancelled) return true;
    }
    return false;
}

}  // namespace eng

// The event a widget raises (a button's click, a slider's new value ...).
//
// Two ways to listen:
//   button->onClick.AddListener(panel, [panel] { panel->OnClickClose(); });
//       kept for the widget's whole life; skipped once `panel` (any engine
//       Object) is destroyed, so a listener never reaches a dead target;
//   eng::Subscription s = slider->onValueChanged.Subscribe(...);
//       kept while the token lives (drop it in OnDisable).
// Invoke calls the listeners in the order they were added; the rules of
// eng::Event apply (listeners added during an invoke wait for the next one).
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace eng {

template <typename... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    void AddListener(Listener listener) {
        if (listener) persistent_.push_back(event_.Subscribe(std::move(listener)));
    }
    void AddListener(Object* target, Listener listener) {
        if (!listener) return;
        Ref<Object> ref(target);
        persistent_.push_back(event_.Subscribe([ref, fn = std::move(listener)](Args... args) {
            if (ref) fn(args...);
        }));
    }
    [[nodiscard]] Subscription Subscribe(Listener listener) { return event_.Subscribe(std::move(listener)); }

    // Removes the listeners added with AddListener (tokens stay theirs).
    void RemoveAllListeners() { persistent_.clear(); }
    size_t listenerCount() const { return event_.SubscriberCount(); }

    void Invoke(Args... args) { event_.Raise(args...); }

private:
    Event<Args...> event_;
    std::vector<Subscription> persistent_;
};

}  // namespace eng

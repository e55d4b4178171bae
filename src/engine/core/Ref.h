// A checked reference to an Object (a GameObject or any component).
//
// Keep a Ref<T> wherever an object must be remembered across frames: it holds
// the target's handle slot and generation, so get() returns nullptr as soon as
// the target is destroyed (or was never set). Two Refs compare equal when they
// resolve to the same live object; every empty Ref equals nullptr.
//
//   eng::Ref<Veloq_TrafficCar> car = hit->GetComponent<Veloq_TrafficCar>();
//   if (car) car->SpeedUp();
//
// Raw pointers are fine for parameters and locals within one callback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            slot_ = target->handleSlot();
            generation_ = target->handleGeneration();
        }
    }
    template <typename U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        Object* o = detail::ResolveHandle(slot_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() {
        slot_ = 0;
        generation_ = 0;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace eng

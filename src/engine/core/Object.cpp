/*
 * Gives each object an instance id and a slot in the handle table, reusing freed slots first.
 * Releasing the handle raises the slot's generation, which empties all older references at once
 * without having to find them. Destroy and DestroyImmediate drop null and already destroyed
 * objects, then pass the rest to the runtime state.
 */
#include "engine/core/Object.h"

#include "engine/core/RuntimeInternal.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {

int g_nextInstanceId = 0;

// Slots whose object is gone, for reuse; their generation has moved on, so
// old references stay empty.
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : name_(std::move(name)), instanceId_(++g_nextInstanceId) {
    auto& slots = detail::HandleSlots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[slot_].object = this;
    generation_ = slots[slot_].generation;
}

Object::~Object() { ReleaseHandle(); }

void Object::ReleaseHandle() {
    // The destructor calls this again after an earlier release; the check keeps the slot from
    // entering the free list twice.
    if (generation_ == 0) return;
    auto& slots = detail::HandleSlots();
    detail::HandleSlot& s = slots[slot_];
    s.object = nullptr;
    // On wrap-around 0 is skipped, as it marks a destroyed object.
    if (++s.generation == 0) s.generation = 1;
    generation_ = 0;
    FreeSlots().push_back(slot_);
}

void Destroy(Object* object, float delaySeconds) {
    if (!object || object->isDestroyed()) return;
    detail::State().QueueDestroy(*object, delaySeconds);
}

void DestroyImmediate(Object* object) {
    if (!object || object->isDestroyed()) return;
    detail::State().DestroyNow(*object);
}

}  // namespace eng

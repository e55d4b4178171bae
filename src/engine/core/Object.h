// The base of everything the engine owns and hands out by reference: scene
// objects and their components.
//
// Every Object holds a handle slot in a process-wide table. A checked
// reference (Ref<T>, see Ref.h) stores the slot and its generation; when the
// object is destroyed the generation moves on and every reference to it reads
// as empty. Raw Object pointers are for parameters and locals only.
//
// Destruction is deferred: Destroy() marks the object and the runtime
// destroys it after the frame's last callbacks (see Runtime.h for the frame
// order). Until then it is still alive and still gets its callbacks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Object;

namespace detail {

class RuntimeState;

struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 1;  // 0 never names a live object
};

// The table lives in an inline function so every translation unit sees the
// same one; only the main thread touches it.
inline std::vector<HandleSlot>& HandleSlots() {
    static std::vector<HandleSlot> slots;
    return slots;
}

inline Object* ResolveHandle(uint32_t slot, uint32_t generation) {
    const auto& slots = HandleSlots();
    if (generation == 0 || slot >= slots.size()) return nullptr;
    const HandleSlot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // A component's name is its object's name.
    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string newName) { name_ = std::move(newName); }

    // Unique for the run; never reused.
    int GetInstanceID() const { return instanceId_; }

    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }

    // True once destruction has begun (the object may still be in memory
    // until the end of the frame, but every Ref to it reads empty).
    bool isDestroyed() const { return generation_ == 0; }

protected:
    Object();
    explicit Object(std::string name);

private:
    friend class detail::RuntimeState;
    // Invalidates every Ref to this object; called when destruction begins.
    void ReleaseHandle();

    std::string name_;
    int instanceId_ = 0;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// Destroys an object (a GameObject with its children and components, or a
// single component) at the end of the current frame (of the next frame when
// called between frames), or at the end of the first frame at least
// delaySeconds of game time later. OnDisable and then OnDestroy run at that
// moment. Destroying the Transform is refused.
void Destroy(Object* object, float delaySeconds = 0.0f);

// Destroys at once (OnDisable, OnDestroy, references empty). The memory is
// kept until the end of the frame, so a callback that destroys its own
// object this way can still return safely.
void DestroyImmediate(Object* object);

}  // namespace eng

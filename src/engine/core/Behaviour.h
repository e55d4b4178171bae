// A component with an enabled flag and the engine's callbacks: the base of
// all game components.
//
// Callbacks (override what you need; the runtime skips per-frame callbacks a
// class does not override, so they cost nothing):
//   Awake        once, when first attached to (or first activated with) an
//                active object, even if the behaviour is disabled
//   OnEnable     each time it becomes enabled on an active object
//   Start        once, before the first Update or FixedUpdate
//   FixedUpdate  each physics step; Time::deltaTime() is the fixed step here
//   Update       each frame
//   LateUpdate   each frame after Update, sequences and timed calls
//   OnDisable    when disabled, deactivated, or before OnDestroy
//   OnDestroy    when destroyed (only if Awake ran)
//   OnCollision* / OnTrigger*  dispatched by the physics module
// A disabled behaviour, or one on an inactive object, gets no frame callbacks.
//
// Sequences (see Coroutine.h) stop when the object is deactivated or
// destroyed, or the behaviour destroyed; disabling the behaviour leaves them
// running.
//
// Calls by name: RegisterCall() makes a named operation reachable from
// SendMessage/BroadcastMessage (delivered to enabled behaviours of active
// objects) and from Invoke/InvokeRepeating. Timed calls use game time (a time
// scale of 0 freezes them), run in the frame's "sequences and timed calls"
// slot, at most once per frame each, keep running while the behaviour is
// disabled or its object inactive, and are cancelled when it is destroyed.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace eng {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // --- callbacks -------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // --- sequences ---------------------------------------------------------
    // Starts the sequence and runs it up to its first wait. Refused (error
    // log, empty handle) while the object is inactive or being destroyed.
    CoroutineHandle StartCoroutine(Coroutine sequence);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();
    bool IsCoroutineRunning(CoroutineHandle handle) const;

    // --- calls by name -----------------------------------------------------
    // Registering a name again replaces the earlier operation.
    void RegisterCall(std::string name, std::function<void()> call);
    void RegisterCall(std::string name, std::function<void(const std::any&)> call);
    bool HasCall(std::string_view name) const;

    // An unknown name logs an error and schedules nothing. A repeat rate of
    // 0 or less logs a warning and calls once.
    void Invoke(std::string_view name, float delaySeconds);
    void InvokeRepeating(std::string_view name, float delaySeconds, float repeatRateSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

protected:
    Behaviour() = default;

private:
    friend class detail::RuntimeState;
    friend class GameObject;

    struct NamedCall {
        std::string name;
        std::function<void()> plain;
        std::function<void(const std::any&)> withArg;
    };
    int FindCall(std::string_view name) const;
    // Runs call `index` with arg; returns false if it threw (already logged).
    bool RunCall(int index, const std::any& arg);

    // Shared so that a call that re-registers names while it runs keeps
    // its own function alive until it returns.
    std::vector<std::shared_ptr<const NamedCall>> calls_;
    int listIndex_[4] = {-1, -1, -1, -1};  // positions in the runtime's callback lists
    uint32_t taskCount_ = 0;                // running sequences
    uint32_t invokeCount_ = 0;              // scheduled timed calls
    uint8_t overrides_ = 0;                 // which per-frame callbacks the class overrides
    bool enabled_ = true;
    bool awakened_ = false;
    bool running_ = false;  // OnEnable has run and OnDisable has not since
    bool started_ = false;
};

}  // namespace eng

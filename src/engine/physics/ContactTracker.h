// Turns the contact manifolds of a physics step into the callbacks
// OnCollisionEnter/Stay/Exit and OnTriggerEnter/Stay/Exit (internal).
//
// Pairs are tracked per pair of colliders (a compound body touching a wall
// with two of its colliders makes two pairs). A pair begins the first step it
// has contact points (for triggers: overlapping points), stays while it keeps
// them and ends the first step without. Callbacks go to every behaviour of
// the collider's object and of its rigid body's object, including disabled
// behaviours, as long as the object is active; a callback may destroy or
// disable anything, and later callbacks of the step skip what is gone.
// Pairs of a collider that leaves the world are forgotten without an exit.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"

class btDispatcher;

namespace eng::detail {

class ColliderData;

class ContactTracker {
public:
    ContactTracker();

    // Reads this step's manifolds (after the Bullet tick).
    void Collect(btDispatcher& dispatcher);
    // Calls the callbacks for pairs that began, stayed and ended.
    void Dispatch();
    // Drops every pair with this collider.
    void Forget(uint32_t colliderId);
    void Clear();

    size_t pairCount() const { return previous_.size(); }

private:
    struct PointRecord {
        uint64_t key = 0;
        ColliderData* a = nullptr;  // the collider with the lower id
        ColliderData* b = nullptr;
        Vector3 point;
        Vector3 normalOnA;  // from b towards a
        float separation = 0.0f;
        float impulse = 0.0f;
        uint32_t order = 0;
        bool trigger = false;
    };
    struct Pair {
        uint64_t key = 0;
        Ref<Collider> a, b;
        uint32_t firstPoint = 0, pointCount = 0;
        Vector3 impulseOnA;
        Vector3 relativeVelocityOfB;  // b's velocity minus a's, before the step
        bool trigger = false;
    };
    enum class Phase : uint8_t { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        bool trigger;
        uint32_t index;  // into current_ (enter, stay) or previous_ (exit)
    };

    void Send(const Pair& pair, Phase phase, bool withPoints);
    void SendTrigger(Collider& self, Collider& other, Phase phase);
    void SendCollision(Collider& self, const Collision& collision, Phase phase);
    void CollectTargets(Collider& self);

    std::vector<PointRecord> points_;
    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    std::vector<Event> events_;
    std::vector<uint32_t> forgotten_;
    std::vector<Ref<Behaviour>> targets_;
    Collision scratch_;
    bool dispatching_ = false;
};

}  // namespace eng::detail

/*
 * Turns Bullet's contact manifolds into enter, stay and exit callbacks. Collect runs first: it
 * flattens the manifolds into points_, sorts them and groups them into one entry per collider pair
 * in current_. Dispatch then compares current_ with previous_, the pairs of the last dispatch, and
 * sends the resulting events to behaviours on both sides, after which current_ becomes previous_.
 * The comparison depends on both lists being sorted by pair key. Forget drops a collider's pairs,
 * and waits until the callbacks are done when called from within one.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/Log.h"

namespace eng::detail {

namespace {

// The first id fills the high 32 bits, so ids 3 and 7 give 0x0000000300000007. Callers pass the
// smaller id first, otherwise one pair could have two keys.
uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

Vector3 VelocityOf(const ColliderData* c) { return c->body ? c->body->snapV : Vector3::zero(); }

const char* PhaseName(bool trigger, int phase) {
    // The columns are indexed by the numeric value of Phase, so their order must match that enum.
    static const char* const names[2][3] = {
        {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
        {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"},
    };
    return names[trigger ? 1 : 0][phase];
}

void LogFailure(const char* what, const Behaviour& b, const char* message) {
    Debug::LogError(std::string("Exception in ") + what + " of '" + b.name() + "': " + message);
}

}  // namespace

ContactTracker::ContactTracker() {
    // These are starting capacities, not limits; they spare ordinary steps from growing the
    // vectors.
    points_.reserve(256);
    current_.reserve(64);
    previous_.reserve(64);
    events_.reserve(128);
    targets_.reserve(16);
    scratch_.contacts.reserve(16);
}

void ContactTracker::Clear() {
    points_.clear();
    current_.clear();
    previous_.clear();
    events_.clear();
    forgotten_.clear();
}

void ContactTracker::Forget(uint32_t id) {
    // Queued events hold indices into previous_, so erasing during dispatch would shift them. The
    // id is parked and Dispatch handles it after the callbacks.
    if (dispatching_) {
        forgotten_.push_back(id);
        return;
    }
    auto gone = [id](const Pair& p) {
        return static_cast<uint32_t>(p.key >> 32) == id || static_cast<uint32_t>(p.key) == id;
    };
    // Removed pairs produce no exit event later. remove_if keeps the others in order, so previous_
    // stays sorted for the merge.
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), gone), previous_.end());
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    points_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int n = manifold->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        const auto* t0 = static_cast<const ObjectTag*>(o0->getUserPointer());
        const auto* t1 = static_cast<const ObjectTag*>(o1->getUserPointer());
        if (!t0 || !t1) continue;
        const bool trigger = t0->trigger || t1->trigger;
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            // Bullet can keep points whose shapes are still slightly apart. A trigger counts only
            // points that touch or overlap, while solid contacts keep the separated ones too.
            if (trigger && pt.getDistance() > 0.0f) continue;
            ColliderData* c0 = WorldImpl::ResolveCollider(o0, pt.m_index0);
            ColliderData* c1 = WorldImpl::ResolveCollider(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (!Settings().LayersCollide(c0->layer, c1->layer)) continue;
            PointRecord rec;
            rec.trigger = trigger;
            const Vector3 n01 = FromBt(pt.m_normalWorldOnB);  // from body1 towards body0
            // Side a is the collider with the smaller id, whichever order Bullet reports. With ids
            // 7 and 3 the two are swapped, and the normal, which pointed towards 7, is negated to
            // point towards 3.
            const bool swap = c1->id < c0->id;
            rec.a = swap ? c1 : c0;
            rec.b = swap ? c0 : c1;
            rec.key = PairKey(rec.a->id, rec.b->id);
            rec.normalOnA = swap ? -n01 : n01;
            rec.point = FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
            rec.separation = pt.getDistance();
            rec.impulse = trigger ? 0.0f : pt.getAppliedImpulse();
            rec.order = static_cast<uint32_t>(points_.size());
            points_.push_back(rec);
        }
    }
    // Sorted by pair, keeping Bullet's order within a pair (std::sort with the
    // arrival order as tie-break: stable_sort would allocate every step).
    std::sort(points_.begin(), points_.end(), [](const PointRecord& x, const PointRecord& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });

    current_.clear();
    // Sorting has put points of one pair next to each other, even from different manifolds. Keys
    // K, K, L give a pair with firstPoint 0 and pointCount 2, then one with firstPoint 2 and
    // pointCount 1.
    for (uint32_t i = 0; i < points_.size();) {
        const PointRecord& first = points_[i];
        Pair pair;
        pair.key = first.key;
        pair.a = first.a->owner;
        pair.b = first.b->owner;
        pair.trigger = first.trigger;
        pair.firstPoint = i;
        // Impulse and velocity are stored as seen from side a; Send flips their sign for side b.
        pair.relativeVelocityOfB = VelocityOf(first.b) - VelocityOf(first.a);
        uint32_t j = i;
        for (; j < points_.size() && points_[j].key == first.key; ++j) {
            pair.impulseOnA += points_[j].normalOnA * points_[j].impulse;
        }
        pair.pointCount = j - i;
        current_.push_back(pair);
        i = j;
    }
}

void ContactTracker::Dispatch() {
    // Merge the sorted lists: enter / stay for current pairs, exit for the rest.
    events_.clear();
    size_t i = 0, j = 0;
    while (i < current_.size() || j < previous_.size()) {
        // Example: current keys 1, 3 against previous keys 1, 2 give Stay for 1, Exit for 2 and
        // Enter for 3.
        if (j == previous_.size() || (i < current_.size() && current_[i].key < previous_[j].key)) {
            events_.push_back({Phase::Enter, current_[i].trigger, static_cast<uint32_t>(i)});
            ++i;
        } else if (i == current_.size() || previous_[j].key < current_[i].key) {
            events_.push_back({Phase::Exit, previous_[j].trigger, static_cast<uint32_t>(j)});
            ++j;
        } else {
            // A pair that turned from trigger to solid (or back) starts over.
            if (current_[i].trigger != previous_[j].trigger) {
                events_.push_back({Phase::Exit, previous_[j].trigger, static_cast<uint32_t>(j)});
                events_.push_back({Phase::Enter, current_[i].trigger, static_cast<uint32_t>(i)});
            } else {
                events_.push_back({Phase::Stay, current_[i].trigger, static_cast<uint32_t>(i)});
            }
            ++i;
            ++j;
        }
    }

    dispatching_ = true;
    forgotten_.clear();
    // Triggers first, then contacts.
    for (int pass = 0; pass < 2; ++pass) {
        const bool wantTrigger = pass == 0;
        for (const Event& e : events_) {
            if (e.trigger != wantTrigger) continue;
            // An exit pair comes from the previous step, and its firstPoint refers to a points_
            // array that Collect has since refilled, so it must be sent without points.
            if (e.phase == Phase::Exit) Send(previous_[e.index], e.phase, false);
            else Send(current_[e.index], e.phase, true);
        }
    }
    dispatching_ = false;

    // The pairs just sent become the baseline for the next merge. This has to come before the
    // parked ids are handled, because Forget erases from previous_.
    previous_.swap(current_);
    current_.clear();
    std::vector<uint32_t> gone;
    // With dispatching_ now false, Forget erases at once. The swaps move the list out for the loop
    // and then hand its buffer back for reuse.
    gone.swap(forgotten_);
    for (uint32_t id : gone) Forget(id);
    gone.clear();
    forgotten_.swap(gone);
}

void ContactTracker::Send(const Pair& pair, Phase phase, bool withPoints) {
    const uint32_t idA = static_cast<uint32_t>(pair.key >> 32);
    const uint32_t idB = static_cast<uint32_t>(pair.key);
    auto forgotten = [&] {
        for (uint32_t id : forgotten_)
            if (id == idA || id == idB) return true;
        return false;
    };
    for (int side = 0; side < 2; ++side) {
        // Tested again for the second side, because callbacks on the first may have led to a
        // Forget of either collider.
        if (forgotten()) return;
        Collider* self = (side == 0 ? pair.a : pair.b).get();
        Collider* other = (side == 0 ? pair.b : pair.a).get();
        if (!self || !other) return;
        if (pair.trigger) {
            SendTrigger(*self, *other, phase);
            continue;
        }
        const float sign = side == 0 ? 1.0f : -1.0f;
        Collision& c = scratch_;
        c.collider = other;
        c.rigidbody = other->attachedRigidbody();
        c.gameObject = c.rigidbody ? c.rigidbody->gameObject() : other->gameObject();
        c.transform = c.gameObject ? c.gameObject->transform() : nullptr;
        // scratch_ is reused between sends, so clearing keeps the capacity of its contact list.
        c.contacts.clear();
        // For an exit the impulse is zero, but relativeVelocity below is still the one recorded
        // when the pair was last in contact.
        c.impulse = withPoints ? pair.impulseOnA * sign : Vector3::zero();
        c.relativeVelocity = pair.relativeVelocityOfB * sign;
        if (withPoints) {
            for (uint32_t k = 0; k < pair.pointCount; ++k) {
                const PointRecord& p = points_[pair.firstPoint + k];
                ContactPoint cp;
                cp.point = p.point;
                cp.normal = p.normalOnA * sign;
                cp.separation = p.separation;
                cp.thisCollider = self;
                cp.otherCollider = other;
                c.contacts.push_back(cp);
            }
        }
        SendCollision(*self, c, phase);
    }
}

void ContactTracker::CollectTargets(Collider& self) {
    targets_.clear();
    GameObject* own = self.gameObject();
    Rigidbody* body = self.attachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    // When the body sits on the collider's own object the second entry is null; otherwise its
    // behaviours would be called twice.
    for (GameObject* go : {own, bodyObject == own ? nullptr : bodyObject}) {
        if (!go || !go->activeInHierarchy()) continue;
        for (size_t i = 0; i < go->componentCount(); ++i) {
            // The targets are gathered as Refs before any callback runs, so a callback that
            // changes the component list does not disturb the loop over them.
            if (auto* b = dynamic_cast<Behaviour*>(go->GetComponentAt(i))) targets_.emplace_back(b);
        }
    }
}

void ContactTracker::SendTrigger(Collider& self, Collider& other, Phase phase) {
    CollectTargets(self);
    Ref<Collider> otherRef(&other);
    const char* what = PhaseName(true, static_cast<int>(phase));
    for (const Ref<Behaviour>& ref : targets_) {
        Behaviour* b = ref.get();
        Collider* o = otherRef.get();
        // Both Refs are read anew for each target, since an earlier callback may have destroyed
        // the behaviour or the other collider.
        if (!b || !o) continue;
        try {
            switch (phase) {
                case Phase::Enter: b->OnTriggerEnter(*o); break;
                case Phase::Stay: b->OnTriggerStay(*o); break;
                case Phase::Exit: b->OnTriggerExit(*o); break;
            }
        } catch (const std::exception& e) {
            LogFailure(what, *b, e.what());
        } catch (...) {
            // An exception is logged and goes no further, so the remaining targets still get their
            // call and Dispatch reaches its closing steps, where dispatching_ is reset.
            LogFailure(what, *b, "unknown exception");
        }
    }
}

void ContactTracker::SendCollision(Collider& self, const Collision& collision, Phase phase) {
    CollectTargets(self);
    Ref<Collider> otherRef(collision.collider);
    const char* what = PhaseName(false, static_cast<int>(phase));
    for (const Ref<Behaviour>& ref : targets_) {
        Behaviour* b = ref.get();
        // As in SendTrigger, a target is skipped once it or the other collider is gone; the raw
        // pointers in collision could not show that.
        if (!b || !otherRef) continue;
        try {
            switch (phase) {
                case Phase::Enter: b->OnCollisionEnter(collision); break;
                case Phase::Stay: b->OnCollisionStay(collision); break;
                case Phase::Exit: b->OnCollisionExit(collision); break;
            }
        } catch (const std::exception& e) {
            LogFailure(what, *b, e.what());
        } catch (...) {
            LogFailure(what, *b, "unknown exception");
        }
    }
}

}  // namespace eng::detail

/*
 * Counts engine objects by comparing instance ids with two probes, one made in Begin and one in
 * Finish. Begin records what is alive and what lies under the pool roots, Sample files newly found
 * ids after it, and Finish takes a last sample and works out the totals. Sample does nothing
 * before Begin, and Finish closes the count, so a new one needs Begin again.
 */
#include "content/race/ObjectCensus.h"

#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "world/Veloq_RoadPooling.h"
#include "world/traffic/Veloq_TrafficPooling.h"

namespace {

// Calls f(id, owner, isOwner) for every scene object (inactive ones too) of
// the active and persistent scenes and for each of its components.
template <typename F>
void ForEveryObject(F&& f) {
    using Visitor = std::remove_reference_t<F>;
    eng::detail::ForEachSceneObject(
        true,
        [](eng::GameObject& go, void* ctx) {
            Visitor& visit = *static_cast<Visitor*>(ctx);
            visit(go.GetInstanceID(), go, true);
            for (size_t i = 0; i < go.componentCount(); ++i) {
                if (const eng::Component* c = go.GetComponentAt(i)) visit(c->GetInstanceID(), go, false);
            }
            return true;
        },
        &f);
}

// With no roots the answer is false, so nothing counts as a pool object while neither pool exists.
bool Under(const eng::Transform* t, const std::vector<eng::Transform*>& roots) {
    for (const eng::Transform* root : roots) {
        if (t == root || t->IsChildOf(root)) return true;
    }
    return false;
}

}  // namespace

int ObjectCensus::IssuedUpTo(int& probeFirst) {
    eng::GameObject* probe = eng::GameObject::Create("Object Census Probe");
    // A probe takes two ids, its own and its transform's; the lower bounds what came before it,
    // the higher what comes after.
    const int a = probe->GetInstanceID();
    const int b = probe->transform()->GetInstanceID();
    eng::DestroyImmediate(probe);
    probeFirst = a < b ? a : b;
    return a > b ? a : b;
}

std::vector<eng::Transform*> ObjectCensus::PoolRoots() const {
    std::vector<eng::Transform*> roots;
    if (const Veloq_RoadPooling* roads = Veloq_RoadPooling::Instance()) {
        if (const eng::GameObject* all = roads->allRoadsRoot.get()) roots.push_back(all->transform());
    }
    if (const Veloq_TrafficPooling* traffic = Veloq_TrafficPooling::Instance()) {
        if (eng::Transform* container = traffic->container.get()) roots.push_back(container);
    }
    return roots;
}

void ObjectCensus::Begin() {
    counts_ = Counts{};
    aliveAtBegin_.clear();
    poolAtBegin_.clear();
    seenMade_.clear();
    int probeFirst = 0;
    firstId_ = IssuedUpTo(probeFirst);
    lastSeen_ = firstId_;
    const std::vector<eng::Transform*> roots = PoolRoots();
    ForEveryObject([&](int id, eng::GameObject& owner, bool) {
        aliveAtBegin_.insert(id);
        if (Under(owner.transform(), roots)) poolAtBegin_.insert(id);
    });
    begun_ = true;
}

void ObjectCensus::Sample() {
    if (!begun_) return;
    // The new maximum is kept apart until the walk ends: raising lastSeen_ midway would skip a new
    // object with a lower id visited later.
    int newest = lastSeen_;
    std::vector<eng::Transform*> roots;
    bool rootsKnown = false;
    ForEveryObject([&](int id, eng::GameObject& owner, bool isOwner) {
        if (id <= lastSeen_) return;
        if (id > newest) newest = id;
        seenMade_.insert(id);
        if (isOwner) ++counts_.createdByName[owner.name()];
        // Pool roots are looked up only once a new id turns up, so a frame that made nothing skips
        // the search.
        if (!rootsKnown) {
            roots = PoolRoots();
            rootsKnown = true;
        }
        if (Under(owner.transform(), roots)) ++counts_.poolCreated;
    });
    lastSeen_ = newest;
}

ObjectCensus::Counts ObjectCensus::Finish() {
    if (!begun_) return counts_;
    Sample();
    int probeFirst = 0;
    // Probing after the last sample keeps the probe out of seenMade_. With firstId_ 100 and a
    // probe starting at 104, ids 101 to 103 give created = 3.
    IssuedUpTo(probeFirst);
    // Ids from firstId_ + 1 up to the probe's were issued to the race.
    counts_.created = probeFirst - 1 - firstId_;
    int aliveMade = 0;
    std::unordered_set<int> alive;
    ForEveryObject([&](int id, eng::GameObject&, bool) {
        alive.insert(id);
        if (id > firstId_ && id < probeFirst) ++aliveMade;
    });
    int goneOld = 0;
    for (int id : aliveAtBegin_) goneOld += alive.count(id) ? 0 : 1;
    int gonePool = 0;
    for (int id : poolAtBegin_) gonePool += alive.count(id) ? 0 : 1;
    // If one of those 3 is still alive and 2 older objects are gone, destroyed is 2 + (3 - 1) = 4.
    counts_.destroyed = goneOld + (counts_.created - aliveMade);
    counts_.poolDestroyed = gonePool;
    counts_.unseen = counts_.created - static_cast<int>(seenMade_.size());
    begun_ = false;
    return counts_;
}

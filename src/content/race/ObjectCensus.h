// Counts the engine objects (scene objects and their components) made and
// destroyed from a starting moment on, so a run can show that the road and
// traffic pools create nothing while racing.
//
// Instance ids come from one counter that only grows, so the objects made
// between two moments are exactly the ids issued in between. Begin() and
// Finish() read the counter by making a probe object and destroying it at
// once (the probe's own ids are left out). Destroyed objects are those
// alive at Begin(), or made since, that are gone at Finish().
//
// Sample(), called after every frame, sees the objects made since the last
// sample and files them: pool objects (under the road pool's "All Roads" or
// the traffic container) and the others by the name of their scene object.
// Objects made and destroyed between two samples (the floating origin's
// temporary parent, for one) are counted by Finish() but never seen; they
// show as `unseen`.
//
// Begin() and Finish() must run outside a frame.
#pragma once

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace eng {
class Transform;
}

class ObjectCensus {
public:
    struct Counts {
        int created = 0;
        int destroyed = 0;
        int poolCreated = 0;    // seen under a pool container
        int poolDestroyed = 0;  // pool objects alive at Begin() that are gone
        int unseen = 0;         // made and destroyed between two samples
        // Scene objects seen being made, by name (components are counted
        // in `created` only).
        std::map<std::string, int> createdByName;
    };

    void Begin();
    void Sample();
    Counts Finish();
    bool begun() const { return begun_; }

private:
    // The highest instance id issued so far (a probe is made and destroyed).
    static int IssuedUpTo(int& probeFirst);
    std::vector<eng::Transform*> PoolRoots() const;

    bool begun_ = false;
    int firstId_ = 0;  // ids above this were issued after Begin()
    int lastSeen_ = 0;
    std::unordered_set<int> aliveAtBegin_;
    std::unordered_set<int> poolAtBegin_;
    std::unordered_set<int> seenMade_;
    Counts counts_;
};

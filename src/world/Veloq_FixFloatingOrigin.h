// Keeps world coordinates small on an endless road: once the player vehicle
// has driven zLimit units forward, the road, the traffic, the player vehicle
// and the chase camera are shifted back by zLimit in one step. Everything
// else keeps its world position. The road and traffic pools compare world
// positions with the camera, so they carry on without a jump.
//
// The shifted objects, in order:
//   1. the traffic pool's container        (Veloq_TrafficPooling::container,
//                                           through SetTrafficContainerQuery)
//   2. the road pool's "All Roads"         (Veloq_RoadPooling::allRoadsRoot)
//   3. the player vehicle's object         (Drivo_SceneManager's active player)
//   4. the race camera's object
// The race camera in use (the chase camera or the gameplay camera) registers
// its object with RegisterFollower() while it is enabled. Until one is registered the rig of the main camera (the root of
// Camera::main()'s object) is shifted instead, so a scene whose camera does
// not register still moves its camera with the world.
//
// A shift parents the listed objects under a temporary "Parent" at the
// origin, moves it back and takes them out again. Each object returns to
// the parent it had (for a root object: no parent); an object that lies
// under another listed object moves with it and is not taken out of it.
// Rigid bodies keep their velocities: the physics layer teleports a body
// whose transform was moved at its next step. Trails under the shifted
// objects are shifted with them so no streak is drawn across the jump.
//
// A scene lacking one of the objects shifts the others and logs a warning
// once per missing kind. Without a registered player vehicle nothing is
// shifted.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class Veloq_FixFloatingOrigin : public eng::Behaviour {
public:
    float zLimit = 1000.f;
    // The objects moved by the last shift, in the order above.
    std::vector<eng::Ref<eng::GameObject>> movedObjects;

    // The race camera's object; null unregisters. Unregistering only clears
    // the follower if it is the one given.
    static void RegisterFollower(eng::Transform* follower);
    static void UnregisterFollower(eng::Transform* follower);
    static eng::Transform* follower();

    // The traffic pool's container, asked for at each shift. Traffic sits
    // above the world, so the pool hands this query over when it wakes.
    using TrafficContainerQuery = eng::Transform* (*)();
    static void SetTrafficContainerQuery(TrafficContainerQuery query) { trafficQuery_ = query; }

    // One shift back by zLimit.
    void ResetBack();
    // Shifts completed by this component.
    int shiftCount() const { return shiftCount_; }

protected:
    void Update() override;

private:
    enum Missing : unsigned { kTraffic = 1, kRoads = 2, kCamera = 4 };
    void WarnOnce(Missing what, const char* text);

    static inline TrafficContainerQuery trafficQuery_ = nullptr;
    unsigned warned_ = 0;
    int shiftCount_ = 0;
};

// The physics step of the running game, as a runtime module.
//
// One world serves the loaded scenes (the active one and the objects kept
// across loads). It comes into being when the first rigid body, collider or
// wheel is enabled and registers itself with the runtime then; when the last
// of them leaves (a scene unload destroys them, and so does Runtime::Reset)
// the Bullet world is torn down with its contact and trigger state, and the
// next component builds a fresh one. The module object itself stays and
// re-registers whenever it is needed again.
//
// Each fixed step (Runtime calls FixedStep after every FixedUpdate):
//   1. sync: colliders and wheels find their rigid body, changed shapes are
//      rebuilt, transforms moved by game code are pushed to their bodies and
//      colliders (a pose compare per object; no physics work when unchanged)
//   2. one Bullet tick of dt (Time::fixedDeltaTime()):
//      pre-tick  - snapshot of every body's velocities; forces added during
//                  the step; wheel colliders (ray casts and sub-steps);
//                  drag, the angular-velocity limit and the axis locks
//      Bullet    - gravity, contacts, integration
//      post-tick - axis locks again; contacts and trigger overlaps collected
//   3. moved bodies write their pose back to their transforms (parents first)
//   4. trigger callbacks, then collision callbacks (enter, stay, exit)
// Nothing is allocated per step once the contact buffers have grown.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/RuntimeModule.h"

namespace eng {

namespace detail {
class WorldImpl;
struct WorldAccess;
}  // namespace detail

class PhysicsWorld final : public RuntimeModule {
public:
    // The module (registered with the runtime on first use of the world).
    static PhysicsWorld& Get();

    // True while a Bullet world exists (some physics component is enabled).
    bool exists() const { return impl_ != nullptr; }
    int bodyCount() const;
    int colliderCount() const;
    // Physics steps run by the current world.
    uint64_t stepCount() const;

    void PollInput() override;
    void FixedStep(float dt) override;

    ~PhysicsWorld() override;

private:
    PhysicsWorld();
    friend struct detail::WorldAccess;

    std::unique_ptr<detail::WorldImpl> impl_;
    bool inStep_ = false;
    bool tearDownPending_ = false;
};

}  // namespace eng

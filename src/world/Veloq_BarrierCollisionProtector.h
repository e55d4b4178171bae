// Sits on a trigger volume along one side of the road and pushes a car that
// touches it back towards the road: each physics step while the car stays
// inside, its sideways speed is cancelled, yaw and roll spin stop, and an
// acceleration of pushAcceleration points it away from the barrier.
//
// Only vehicles whose root object carries a Drivo_CarControllerV3 (with a
// rigid body) are pushed; traffic and loose objects are left alone.
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {
class Collider;
}

enum class CollisionSide { Left = 0, Right = 1 };

class Veloq_BarrierCollisionProtector : public eng::Behaviour {
public:
    static constexpr float pushAcceleration = 50.f;  // units/s^2 along world x

    // Which road side this barrier guards: a Right barrier pushes towards
    // -x, a Left one towards +x.
    CollisionSide collisionSide = CollisionSide::Left;

    // The push for one collider inside the trigger (what OnTriggerStay does).
    void Push(eng::Collider& other) const;

protected:
    void OnTriggerStay(eng::Collider& other) override;
};

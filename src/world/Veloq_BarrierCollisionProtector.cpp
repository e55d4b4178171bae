/*
 * Keeps cars off a barrier: on each trigger-stay call it pushes the touching car along world x,
 * away from collisionSide, and cancels its sideways motion and spin.
 */
#include "world/Veloq_BarrierCollisionProtector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/Drivo_CarControllerV3.h"

void Veloq_BarrierCollisionProtector::OnTriggerStay(eng::Collider& other) { Push(other); }

void Veloq_BarrierCollisionProtector::Push(eng::Collider& other) const {
    // Any collider of the vehicle may touch the trigger, but the controller is looked for on the
    // root only.
    eng::GameObject* root = other.transform()->root()->gameObject();
    const Drivo_CarControllerV3* car = root->GetComponent<Drivo_CarControllerV3>();
    if (!car) return;
    eng::Rigidbody* body = car->rigid();
    if (!body) body = root->GetComponent<eng::Rigidbody>();
    if (!body) return;

    const float direction = collisionSide == CollisionSide::Right ? -1.f : 1.f;
    body->AddForce(eng::Vector3::right() * (direction * pushAcceleration), eng::ForceMode::Acceleration);
    eng::Vector3 v = body->velocity();
    // Height and forward speed (y and z) are kept.
    v.x = 0.f;
    body->SetVelocity(v);
    // Only rotation about x survives; turning about y and z stops.
    body->SetAngularVelocity({body->angularVelocity().x, 0.f, 0.f});
}

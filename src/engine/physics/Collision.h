// What a contact callback receives: the other collider of the pair, its
// rigid body, object and transform, the contact points, the impulse of the
// step and the relative velocity of the two bodies.
//
// Seen from "this" side of the pair (the object whose behaviour is called):
//  - collider is the other collider; rigidbody is the body it belongs to
//    (nullptr for a static collider); gameObject and transform are those of
//    that body when there is one, else of the collider.
//  - a contact normal points from the other collider towards this one;
//    separation is negative while the shapes overlap.
//  - impulse is the total normal impulse the solver applied to this side
//    during the step (sum over the points of normal * applied impulse).
//  - relativeVelocity is the other body's velocity minus this body's, taken
//    before the step that produced the contact (static colliders count as 0).
//    Its magnitude is the impact speed.
// The pointers are valid during the callback; keep Refs to hold on to them.
// Exit callbacks carry no contact points and a zero impulse.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    Vector3 impulse;
    Vector3 relativeVelocity;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Index clamped into range; a collision with no points gives a default point.
    ContactPoint GetContact(int index) const {
        if (contacts.empty()) return {};
        if (index < 0) index = 0;
        if (index >= contactCount()) index = contactCount() - 1;
        return contacts[static_cast<size_t>(index)];
    }
};

}  // namespace eng

// The result of a ray or sphere cast: where it hit, the surface normal there,
// how far along the ray, and what was hit.
//
// transform is the hit rigid body's transform when the collider belongs to
// one, else the collider's. The pointers stay valid while the hit collider
// lives; keep a Ref to hold on to one across frames.
#pragma once

#include "engine/math/Vector3.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;  // unit length
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

}  // namespace eng

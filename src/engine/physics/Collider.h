// The base of every collider: the shape a physics body or a static piece of
// the world presents to contacts, triggers and queries.
//
// Attachment: a collider belongs to the nearest enabled Rigidbody on its own
// object or among its parents (attachedRigidbody); all colliders of a body
// form one compound shape that moves with it. A collider with no Rigidbody
// above it is static. Attachment is resolved again whenever a body or a
// collider is enabled or disabled.
//
// Placement: the shape sits at the collider's transform, offset by center
// (in the transform's local, scaled space) and scaled by the transform's
// lossy scale. Moving a static collider's transform moves it at the next
// physics step (or query); a child collider of a body may move relative to
// the body as well.
//
// enabled: a disabled collider (or one on an inactive object) is removed
// from the physics world; its contacts and trigger overlaps end without exit
// callbacks, as they do when the collider is destroyed.
//
// isTrigger: the collider reports overlaps (OnTriggerEnter/Stay/Exit) instead
// of colliding. Overlaps need a rigid body on at least one side; contacts
// need a non-kinematic body on at least one side.
//
// Callbacks go to every behaviour on the collider's object and on its rigid
// body's object while the object is active, disabled behaviours included
// (so a contact can switch one on).
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"

namespace eng {

class Rigidbody;

namespace detail {
class ColliderData;
struct ShapeDesc;
struct ColliderAccess;
}  // namespace detail

class Collider : public Behaviour {
public:
    ~Collider() override;

    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    // Offset of the shape in the transform's local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value);

    // The surface; nullptr means the default material (friction 0.6,
    // bounciness 0, averaged).
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material);

    // World-space box around the shape; empty (zero size at the origin)
    // while the collider is disabled or its object inactive.
    Bounds bounds() const;

protected:
    Collider() = default;

    void OnEnable() override;
    void OnDisable() override;

    // Subclasses describe their shape for the physics backend; a collider
    // with no shape of its own (the wheel) returns false.
    virtual bool DescribeShape(detail::ShapeDesc& out) const = 0;
    // Called by setters whose change needs a new shape.
    void ShapeChanged();
    bool registered() const { return data_ != nullptr; }

private:
    friend struct detail::ColliderAccess;

    detail::ColliderData* data_ = nullptr;  // owned by the physics world while registered
    std::shared_ptr<PhysicMaterial> material_;
    Vector3 center_;
    bool isTrigger_ = false;
};

}  // namespace eng

/*
 * Ties a collider component to the physics world: enabling registers a ColliderData record,
 * disabling removes it, and setters in between flag the record for later work. A null data_ means
 * the collider is not registered, so setters then only store their value.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ShapeDesc.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

Collider::~Collider() {
    // Normally gone already (OnDisable runs before destruction).
    if (data_) {
        if (detail::WorldImpl* w = detail::CurrentWorld()) w->RemoveCollider(data_);
        data_ = nullptr;
        detail::ReleaseWorldIfEmpty();
    }
}

void Collider::OnEnable() {
    if (data_) return;
    data_ = detail::AcquireWorld().AddCollider(*this, dynamic_cast<WheelCollider*>(this) != nullptr);
}

void Collider::OnDisable() {
    if (!data_) return;
    if (detail::WorldImpl* w = detail::CurrentWorld()) w->RemoveCollider(data_);
    // The record belongs to the world, so the pointer is dropped, not deleted, before the world
    // gets its chance to go away.
    data_ = nullptr;
    detail::ReleaseWorldIfEmpty();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!data_) return nullptr;
    // Bodies enabled or disabled since the last sync change the answer.
    if (detail::WorldImpl* w = detail::CurrentWorld(); w && w->attachmentsDirty() && !w->stepping()) w->SyncStructure();
    // Once attachment is settled the record answers, and a record without a body means static.
    // While it is pending, or when a step prevents the sync, the walk below starts at the
    // collider's own object and goes up. The nearest Rigidbody with backend data wins; one without
    // is passed over.
    if (data_ && !data_->attachPending) return data_->body ? data_->body->owner : nullptr;
    if (!data_ || !gameObject()) return nullptr;
    // Not placed yet: the body it is about to join.
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        for (size_t i = 0; i < go->componentCount(); ++i) {
            if (auto* rb = dynamic_cast<Rigidbody*>(go->GetComponentAt(i))) {
                if (detail::BodyAccess::Data(*rb)) return rb;
            }
        }
    }
    return nullptr;
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    if (!data_) return;
    data_->shapeDirty = true;
    // A trigger change goes further than ShapeChanged: attachments are marked dirty as well.
    if (detail::WorldImpl* w = detail::CurrentWorld()) w->MarkAttachmentsDirty();
}

void Collider::SetCenter(const Vector3& value) {
    if (detail::Same(value, center_)) return;
    center_ = value;
    ShapeChanged();
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) { material_ = std::move(material); }

void Collider::ShapeChanged() {
    if (data_) data_->shapeDirty = true;
}

Bounds Collider::bounds() const {
    if (!gameObject() || !isActiveAndEnabled()) return Bounds();
    detail::ShapeDesc d;
    DescribeShape(d);
    return detail::ShapeBounds(d, transform()->localToWorldMatrix());
}

}  // namespace eng

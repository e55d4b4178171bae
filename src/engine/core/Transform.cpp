/*
 * Stores each object's local position, rotation and scale and derives its world values on demand.
 * Setters change the local values and mark the subtree stale; a getter calls UpdateWorld, which
 * refreshes the chain of ancestors first and caches the result. World setters convert their
 * argument into the parent's space and go through the local setters, so there is one path for
 * changes. The hierarchy part keeps parent pointers, child lists and the scene's root list in
 * step, with Relink doing the actual move for SetParent.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RuntimeInternal.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {
// Gives 0 for a divisor at or near zero, so that a parent flattened on one axis does not put
// infinities or NaN into a child's scale.
float SafeDivide(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; }
}  // namespace

Transform::~Transform() = default;

// Invariant: a transform whose world values are stale has stale descendants
// too, so marking can stop at the first node that is already stale. The
// change version moves on at each clean-to-stale step: a reader that kept
// the version right after reading the world values sees every later change.
void Transform::MarkDirty() {
    if (worldDirty_) return;
    ++changeVersion_;
    ++changeCount_;
    worldDirty_ = true;
    inverseDirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

// Refreshes stale ancestors first, then combines them with the local values. Siblings are left
// stale until someone reads them, so moving a large tree costs little until its world values are
// needed.
void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        parent_->UpdateWorld();
        localToWorld_ = parent_->localToWorld_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // A product per axis that takes no account of rotation: a child scaled (3,1,1) under a
        // parent scaled (2,1,1) gives (6,1,1). With rotated, unevenly scaled parents it only
        // approximates the matrix.
        lossyScale_ = Vector3::Scale(parent_->lossyScale_, localScale_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    worldDirty_ = false;
    inverseDirty_ = true;
}

// --- local ---------------------------------------------------------------------

void Transform::SetLocalPosition(const Vector3& value) {
    localPosition_ = value;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    // Normalised on every change, so that rounding from repeated Rotate calls does not build up
    // into a quaternion that is no longer a pure rotation.
    localRotation_ = value.normalized();
    MarkDirty();
}

Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }

void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

void Transform::SetLocalScale(const Vector3& value) {
    localScale_ = value;
    MarkDirty();
}

// --- world ---------------------------------------------------------------------

Vector3 Transform::position() const {
    UpdateWorld();
    return localToWorld_.GetPosition();
}

void Transform::SetPosition(const Vector3& value) {
    SetLocalPosition(parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(value) : value);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& value) {
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // wanted world rotation, in that order.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * value : value);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    // Both conversions depend on the parent alone, so setting the rotation does not disturb the
    // position set after it.
    SetRotation(rotation);
    SetPosition(position);
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return lossyScale_;
}

Vector3 Transform::forward() const { return rotation() * Vector3::forward(); }
Vector3 Transform::right() const { return rotation() * Vector3::right(); }
Vector3 Transform::up() const { return rotation() * Vector3::up(); }

void Transform::SetForward(const Vector3& direction) {
    // A direction of nearly zero length points nowhere, so the current rotation is kept.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, Vector3::up()));
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
    // The world matrix must be fresh before it is inverted. The inverse has its own flag, so it is
    // worked out only when asked for and then reused until the next change. The reference returned
    // is to this cache, so its contents change once the transform has moved and is read again.
    UpdateWorld();
    if (inverseDirty_) {
        worldToLocal_ = localToWorld_.inverse();
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

// --- conversions ---------------------------------------------------------------

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return localToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return worldToLocalMatrix().MultiplyPoint3x4(point);
}

// Uses the rotation alone, so the length is kept whatever the scale; TransformVector applies the
// scale as well, and only TransformPoint adds the position.
Vector3 Transform::TransformDirection(const Vector3& direction) const { return rotation() * direction; }

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    return localToWorldMatrix().MultiplyVector(vector);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return worldToLocalMatrix().MultiplyVector(vector);
}

// --- motion ----------------------------------------------------------------------

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // In Self space the offset follows the object's own axes but is measured in world units: the
    // scale does not stretch it.
    if (relativeTo == Space::Self) SetPosition(position() + TransformDirection(translation));
    else SetPosition(position() + translation);
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // The overload with an axis and an angle follows the same rule.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angleDegrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angleDegrees, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angleDegrees, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees) {
    Quaternion q = Quaternion::AngleAxis(angleDegrees, axis);
    // The offset from the pivot is turned and added back, then the object is turned by the same
    // amount so that it keeps facing the pivot in the same way. Half a turn about the y axis
    // through the origin takes (1,0,0) to (-1,0,0).
    Vector3 offset = position() - point;
    SetPosition(point + q * offset);
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 direction = worldPosition - position();
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.position(), worldUp); }

// --- hierarchy ---------------------------------------------------------------------

Transform* Transform::root() const {
    // An object without a parent is its own root, so the result is never null.
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Walks down one level per segment: "Body/Wheel" looks for a child Body, then for Wheel among that
// child's children. The first match at each level is taken with no going back, so a second child
// named Body is not tried. Empty segments are skipped, so "Body//Wheel" finds the same object.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (segment.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* c : current->children_) {
            if (c->gameObject()->name() == segment) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    // Still at the start means the path had no names in it, which counts as not found.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// A transform counts as a child of itself. SetParent relies on this to refuse both itself and its
// descendants as the new parent, which would close a loop.
bool Transform::IsChildOf(const Transform* parent) const {
    if (!parent) return false;
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == parent) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    Scene* scene = gameObject()->scene();
    return scene ? scene->RootIndex(gameObject()) : 0;
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        // The transform is taken out first, so the index refers to the list without it. Moving A
        // in A, B, C to index 5 leaves B, C, clamps 5 to 2 and gives B, C, A.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
    } else if (Scene* scene = gameObject()->scene()) {
        scene->RemoveRoot(gameObject());
        scene->AddRoot(gameObject(), std::max(0, index));
    }
}

void Transform::SetAsLastSibling() {
    // For a child this size still includes the transform itself, so it is one too many after the
    // removal; the clamp in SetSiblingIndex brings it back to the end.
    SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size())
                            : (gameObject()->scene() ? gameObject()->scene()->rootCount() : 0));
}

// Moves the transform between lists without adjusting its local values. A transform is listed
// either among its parent's children or among its scene's roots, so it leaves the one before it
// joins the other.
void Transform::Relink(Transform* newParent) {
    GameObject* go = gameObject();
    Scene* scene = go->scene();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (scene) {
        scene->RemoveRoot(go);
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        Scene* target = newParent->gameObject()->scene();
        // A parent in a different scene takes the whole subtree along with it.
        if (target && target != scene) detail::State().MoveSubtree(*go, *target);
    } else if (scene) {
        scene->AddRoot(go);
    }
    MarkDirty();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    GameObject* go = gameObject();
    if (go->destroying_ || (newParent && newParent->gameObject()->destroying_)) {
        Debug::LogError("Cannot change the parent of '" + go->name() + "' while it or its new parent is being destroyed");
        return;
    }
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("Cannot make '" + newParent->gameObject()->name() + "' the parent of '" + go->name() +
                        "': it is that object or one of its children");
        return;
    }
    Vector3 worldPosition;
    Quaternion worldRotation;
    Vector3 worldScale;
    // Read before Relink, because afterwards the world values would be worked out from the new
    // parent.
    if (worldPositionStays) {
        worldPosition = position();
        worldRotation = rotation();
        worldScale = lossyScale();
    }
    Relink(newParent);
    if (worldPositionStays) {
        if (newParent) {
            Vector3 parentScale = newParent->lossyScale();
            // Divides the new parent's scale out on each axis: a world scale of 2 under a parent
            // scaled 4 becomes a local 0.5.
            localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                           SafeDivide(worldScale.z, parentScale.z)};
            localRotation_ = (Quaternion::Inverse(newParent->rotation()) * worldRotation).normalized();
            localPosition_ = newParent->worldToLocalMatrix().MultiplyPoint3x4(worldPosition);
        } else {
            localScale_ = worldScale;
            localRotation_ = worldRotation;
            localPosition_ = worldPosition;
        }
        MarkDirty();
    }
    // Comes last, since the object's active state can depend on its new ancestors and any callback
    // this sets off should see the final parent and pose.
    detail::State().RefreshActive(*go);
}

void Transform::DetachChildren() {
    // Works on a copy, because each SetParent call removes the child from children_ during the
    // loop.
    std::vector<Transform*> children = children_;
    for (Transform* c : children) c->SetParent(nullptr, true);
}

}  // namespace eng

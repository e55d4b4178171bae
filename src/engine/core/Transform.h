// Position, rotation and scale of a scene object, and its place in the
// hierarchy. Every GameObject has exactly one, made with the object.
//
// Frame: left-handed, +x right, +y up, +z forward. Euler angles are degrees
// applied z, then x, then y; eulerAngles read back in [0, 360).
// World values are derived from the local ones through the parents; the
// world matrix is cached and recomputed only after something above or at
// this transform changed, so reading position() every frame is cheap.
// lossyScale is the product of the local scales (exact without rotated,
// non-uniformly scaled parents, an approximation otherwise).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // --- local placement ---------------------------------------------------
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& value);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& value);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& value);

    // --- world placement ---------------------------------------------------
    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 lossyScale() const;

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    // Turns the transform so that its forward axis points along direction.
    void SetForward(const Vector3& direction);

    const Matrix4x4& localToWorldMatrix() const;
    const Matrix4x4& worldToLocalMatrix() const;

    // Changes whenever the world placement (position, rotation or scale,
    // through this transform or any parent) may have changed since the
    // world values were last read. A system that mirrors the placement
    // keeps the number it saw right after reading the world values and
    // skips the transform while the number is the same.
    uint32_t changeVersion() const { return changeVersion_; }
    // The number of such changes over all transforms: while it holds, no
    // transform anywhere has moved.
    static uint64_t changeCount() { return changeCount_; }

    // --- hierarchy ---------------------------------------------------------
    Transform* parent() const { return parent_; }
    // Parenting to a descendant (or to itself) is refused with an error.
    // With worldPositionStays the world placement is kept (the local values
    // change); otherwise the local values are kept. Moving under a parent in
    // another scene moves the whole subtree to that scene.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A direct child by name, active or not; "a/b" walks down a path.
    Transform* Find(std::string_view name) const;
    // True when this is parent or one of its descendants (itself included).
    bool IsChildOf(const Transform* parent) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Unparents every child, keeping their world placement.
    void DetachChildren();

    // --- conversions -------------------------------------------------------
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    // Directions are rotated only; vectors are rotated and scaled.
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    // --- motion ------------------------------------------------------------
    // In Space::Self the translation follows the transform's own axes.
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angleDegrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up());

private:
    friend class GameObject;
    friend class detail::RuntimeState;

    void MarkDirty();
    void UpdateWorld() const;
    // Places this transform in the new parent's child list (or the scene's
    // roots) without touching the placement.
    void Relink(Transform* newParent);

    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Matrix4x4 localToWorld_;
    mutable Matrix4x4 worldToLocal_;
    mutable Quaternion worldRotation_ = Quaternion::identity();
    mutable Vector3 lossyScale_ = Vector3::one();
    static inline uint64_t changeCount_ = 0;
    uint32_t changeVersion_ = 1;
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
};

}  // namespace eng

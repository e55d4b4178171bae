/*
 * Keeps a yaw and a pitch and turns them into a camera pose around a pivot. Drags and other
 * movement change just the stored angles; LateUpdate limits the pitch and writes the transform, so
 * several inputs in one frame add up before a single move.
 */
#include "camera/Veloq_ShowroomCamera.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Log.h"
#include "engine/ui/PointerEventData.h"

namespace {
// Drag pixels to degrees, on top of dragSpeed.
constexpr float kDragScale = 0.02f;
// Easing rate of the smooth follow, per unscaled second.
constexpr float kEase = 10.f;
}  // namespace

// One wrap covers angles within a turn of the range: with [5, 35], 370 becomes 10, but 800 becomes
// 440 and is cut to 35. min must not exceed max, as std::clamp requires.
float Veloq_ShowroomCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return std::clamp(angle, min, max);
}

void Veloq_ShowroomCamera::OnDrag(const eng::PointerEventData& pointerData) { OrbitBy(pointerData.delta); }

void Veloq_ShowroomCamera::OrbitBy(eng::Vector2 delta) {
    // At the default dragSpeed, 50 pixels give 50 * 10 * 0.02 = 10 degrees.
    orbitX += delta.x * dragSpeed * kDragScale;
    orbitY -= delta.y * dragSpeed * kDragScale;
}

void Veloq_ShowroomCamera::LateUpdate() {
    eng::Transform* pivot = target.get();
    if (!pivot) {
        eng::Debug::LogWarning("Camera target not found!");
        SetEnabled(false);
        return;
    }
    if (orbitingNow) orbitX += eng::Time::deltaTime() * orbitSpeed;
    orbitY = ClampAngle(orbitY, minY, maxY);

    const eng::Quaternion rotation = eng::Quaternion::Euler(orbitY, orbitX, 0.f);
    const eng::Vector3 position = pivot->position() + rotation * eng::Vector3{0.f, 0.f, -distance};
    eng::Transform* self = transform();
    if (smooth) {
        const float t = kEase * eng::Time::unscaledDeltaTime();
        self->SetRotation(eng::Quaternion::Slerp(self->rotation(), rotation, t));
        // The clamp makes a frame longer than 0.1 s land on the orbit point instead of
        // overshooting it.
        self->SetPosition(self->position() + (position - self->position()) * std::clamp(t, 0.f, 1.f));
    } else {
        self->SetRotation(rotation);
        self->SetPosition(position);
    }
}

// The main menu's camera: it circles the showroom bike at a fixed distance,
// turning slowly by itself, and the player turns the view by dragging on
// the screen (Veloq_UIMobileDrag passes the drags on). The garage screens
// set the orbit angles and the automatic turning directly.
//
// After all per-frame updates: without a target it logs "Camera target not
// found!" once and disables itself (it stays off until enabled from
// outside); otherwise the yaw advances by orbitSpeed degrees per second
// while orbitingNow, the pitch is held inside [minY, maxY], and the camera
// eases (smooth) or jumps to the orbit point target + Euler(pitch, yaw, 0) x
// (0, 0, -distance), looking at the target. Easing uses the unscaled frame
// time, so the showroom keeps turning while the game's time scale is 0.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace eng {
class Transform;
struct PointerEventData;
}  // namespace eng

class Veloq_ShowroomCamera : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> target;
    float distance = 8.f;
    bool orbitingNow = true;
    float orbitSpeed = 5.f;  // degrees per second
    bool smooth = true;
    float minY = 5.f;
    float maxY = 35.f;
    float dragSpeed = 10.f;
    float orbitX = 0.f;  // yaw, degrees
    float orbitY = 0.f;  // pitch, degrees

    void ToggleAutoRotation(bool state) { orbitingNow = state; }
    // Orbits by the pointer's movement since its last event (screen pixels):
    // right turns the view right, up lowers the camera.
    void OnDrag(const eng::PointerEventData& pointerData);
    // The same from a plain movement (keys, a gamepad stick).
    void OrbitBy(eng::Vector2 delta);
    // Wraps once by 360 towards the range, then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);

protected:
    void LateUpdate() override;
};

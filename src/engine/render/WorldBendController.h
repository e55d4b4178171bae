// The scene's world-bending controller: the whole drawn world curves away
// from the camera, sideways and down (or up), without any geometry bending.
// The road pool requests new parameters as it recycles road pieces; the
// vertex shader bends every vertex with the applied ones.
//
// The curve, for a point p and the camera position c, with
// d = max(0, p.z - c.z) (the distance ahead; points behind the camera stay
// put so the view never folds back on itself) and k = curvature:
//     x' = p.x + appliedHorizontalOffset * k * d^2
//     y' = p.y - appliedVerticalSize      * k * d^2
// so a positive vertical size makes the road drop away over a horizon and a
// negative one makes it climb. BendPoint() is this formula on the CPU; the
// shader uses the same, and culling bends bounds with it.
//
// Requested vs applied: horizontalOffset and verticalSize are what was asked
// for. ApplyNow() copies them into the applied values at once (the picture
// changes in that frame). Otherwise, each frame (LateUpdate) the applied
// values follow the requested ones by the update mode:
//   Manual     - only ApplyNow() changes them;
//   Immediate  - they jump to the requested values every frame;
//   Eased      - they move towards them exponentially, closing the fraction
//                1 - e^(-easingSpeed x dt) of the gap per frame (game time)
//                and snapping once within 1e-5, so the picture never jumps.
//
// One per scene: Instance() is the registered controller (the first one
// awake; a second logs a warning and is not registered), else the first
// one found in the scene, remembered; nullptr when there is none.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace eng {

enum class BendUpdateMode { Manual, Immediate, Eased };

class WorldBendController final : public Behaviour {
public:
    WorldBendController() = default;
    ~WorldBendController() override;

    static WorldBendController* Instance();

    // Requested parameters.
    float horizontalOffset = 0.f;
    float verticalSize = 0.f;
    // Bend per unit of parameter per squared world unit ahead.
    float curvature = 0.001f;
    BendUpdateMode updateMode = BendUpdateMode::Manual;
    float easingSpeed = 2.f;  // 1/s, for Eased

    // Copies the requested parameters into the applied ones now.
    void ApplyNow();
    float appliedHorizontalOffset() const { return appliedHorizontal_; }
    float appliedVerticalSize() const { return appliedVertical_; }
    // True when the applied values equal the requested ones.
    bool settled() const {
        return appliedHorizontal_ == horizontalOffset && appliedVertical_ == verticalSize;
    }

    // The curve with the applied parameters (see above).
    Vector3 BendPoint(const Vector3& worldPos, const Vector3& cameraPos) const;
    // The same curve with explicit parameters.
    static Vector3 BendPoint(const Vector3& worldPos, const Vector3& cameraPos,
                             float horizontal, float vertical, float curvature);
    // A box around where the shader moves everything inside `box`.
    Bounds BendBounds(const Bounds& box, const Vector3& cameraPos) const;

    // Moves the applied values one frame of dt seconds by the update mode
    // (LateUpdate calls it with the frame time).
    void Step(float dt);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    float appliedHorizontal_ = 0.f;
    float appliedVertical_ = 0.f;
};

}  // namespace eng

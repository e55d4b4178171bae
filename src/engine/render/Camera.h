// A view into the world: projection (perspective field of view, or
// orthographic size), clip planes, viewport rectangle, clear settings and
// the layers it draws, plus the conversions between world, viewport and
// screen positions.
//
// Conventions:
//  - The camera looks along its transform's +z; its scale is ignored.
//  - Screen points are in pixels from the bottom-left corner of the output
//    (the Screen size, see RenderModule.h); viewport points are
//    0..1 across the camera's rect. The z of a screen or viewport point is
//    the distance in world units in front of the camera, measured along its
//    forward axis (negative behind it).
//  - aspect follows the camera's pixel size unless SetAspect() fixed it
//    (ResetAspect() goes back to following).
//  - Camera::main() is the first enabled camera, on an object active in the
//    hierarchy and tagged "MainCamera", in creation order; nullptr if none.
//    It is looked up on every call, so it follows enabling and tagging.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace eng {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Behaviour {
public:
    Camera();
    ~Camera() override;

    static Camera* main();
    // Enabled cameras on active objects, by depth (creation order among
    // equal depths): the order they draw in.
    static std::vector<Camera*> allCameras();
    // The same into the caller's list (cleared first), for per-frame use.
    static void GetAllCameras(std::vector<Camera*>& out);
    static int allCamerasCount();

    // --- projection --------------------------------------------------------
    // Plain fields; the matrices sanitise them (near kept above 0, far kept
    // beyond near, field of view within 1e-3..179.9) rather than refusing
    // values that animation code passes through on its way elsewhere.
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    // The game's draw distance lands here: nothing beyond it is drawn.
    float farClipPlane = 1000.f;
    float aspect() const;
    void SetAspect(float value);
    void ResetAspect();
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view height in world units

    // --- output --------------------------------------------------------------
    float depth = 0.f;  // cameras draw in increasing depth
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.2f, 0.3f, 0.45f, 0.f};  // a clear-day sky
    int cullingMask = -1;
    // Normalised viewport rectangle on the output.
    Rect rect{0.f, 0.f, 1.f, 1.f};
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // --- matrices ------------------------------------------------------------
    // World -> view (GL convention, see Matrix4x4.h).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // Projection x view.
    Matrix4x4 viewProjectionMatrix() const;
    // The six planes (left, right, bottom, top, near, far), normals pointing
    // into the frustum.
    std::array<Plane, 6> CalculateFrustumPlanes() const;
    // True when the box is at least partly on the inner side of every plane.
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& box);

    // --- conversions -----------------------------------------------------------
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // A ray from the near plane through the point, in world space.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3(screen, 0.f)); }
    Ray ViewportPointToRay(const Vector3& viewport) const;

private:
    float aspect_ = 0.f;  // 0: follow the pixel size
    uint64_t order_ = 0;
};

}  // namespace eng

/*
 * Turns a camera's public settings and its transform into matrices, frustum planes and point
 * conversions. Nothing derived is cached: each call reads the fields again and passes them through
 * Resolve, so the matrices and the direct conversions work from the same corrected values. Cameras
 * enter a shared registry on construction and leave it on destruction, and the static lookups
 * filter that registry on each call. Screen conversions go through viewport space, using the pixel
 * rectangle computed from the render module's current viewport size.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

namespace {

uint64_t& NextOrder() {
    static uint64_t next = 0;
    return next;
}

// The order of the tests matters: null and destroyed cameras drop out before the enabled state is
// asked for.
bool Usable(const Camera* c) {
    return c && !c->isDestroyed() && c->isActiveAndEnabled();
}

// The values the projection really uses: degenerate settings are nudged to
// the nearest usable ones.
struct Projection {
    // tanHalf is half the view height at distance 1, so a 60 degree field of view gives about
    // 0.577.
    float nearPlane, farPlane, fov, aspect, tanHalf;
};

}  // namespace

Camera::Camera() : order_(NextOrder()++) { detail::Cameras().Add(this); }

// The registry holds plain pointers, so a camera that stayed listed would leave the lookups
// following a dangling one.
Camera::~Camera() { detail::Cameras().Remove(this); }

Camera* Camera::main() {
    for (Camera* c : detail::Cameras().items) {
        if (Usable(c) && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    GetAllCameras(out);
    return out;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : detail::Cameras().items) {
        if (Usable(c)) out.push_back(c);
    }
    // An insertion sort: stable like the order of creation, and unlike
    // std::stable_sort it needs no scratch buffer.
    for (size_t i = 1; i < out.size(); ++i) {
        Camera* item = out[i];
        size_t j = i;
        // The strict comparison keeps equal depths in registry order: depths 1, 0, 0 become 0, 0,
        // 1 with the two zeros unswapped.
        for (; j > 0 && out[j - 1]->depth > item->depth; --j) out[j] = out[j - 1];
        out[j] = item;
    }
}

// Goes through the full list so that the count follows the same filter, at the cost of building
// and sorting it.
int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

// --- projection ------------------------------------------------------------------

float Camera::aspect() const {
    // Zero is the marker for following the viewport, which is why SetAspect refuses zero, negative
    // and non-finite values and keeps the previous setting instead.
    if (aspect_ > 0.f) return aspect_;
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.f;
}

void Camera::SetAspect(float value) {
    if (std::isfinite(value) && value > 0.f) aspect_ = value;
}

void Camera::ResetAspect() { aspect_ = 0.f; }

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(RenderModule::viewportWidth());
    const float h = static_cast<float>(RenderModule::viewportHeight());
    // The edges are clamped, not the width, so a rect hanging off the output is cut rather than
    // shifted: x -0.5 with width 1 on a 1920 pixel output keeps 0 to 0.5, which is 960 pixels.
    float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
    float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }

int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

namespace {
Projection Resolve(const Camera& c) {
    Projection p{};
    p.nearPlane = std::isfinite(c.nearClipPlane) && c.nearClipPlane > 1e-4f ? c.nearClipPlane : 1e-4f;
    p.farPlane = std::isfinite(c.farClipPlane) ? c.farClipPlane : 1e6f;
    // Compared with the corrected near plane, so this must follow both lines above. Near 0.3 with
    // far 0.1 gives far 0.301, which keeps the depth range from being zero or negative.
    if (p.farPlane < p.nearPlane + 1e-3f) p.farPlane = p.nearPlane + 1e-3f;
    p.fov = std::isfinite(c.fieldOfView) ? Mathf::Clamp(c.fieldOfView, 1e-3f, 179.9f) : 60.f;
    p.aspect = c.aspect();
    // Written as a negation so that NaN is caught too. A viewport with height but no width gives
    // aspect 0, which would otherwise lead to a division by zero.
    if (!(p.aspect > 1e-6f)) p.aspect = 1e-6f;
    p.tanHalf = std::tan(p.fov * 0.5f * Mathf::Deg2Rad);
    return p;
}

Matrix4x4 CameraPlacement(const Camera& c) {
    Transform* t = c.transform();
    // Without a transform the camera counts as sitting unrotated at the origin; the point
    // conversions below make the same assumption.
    if (!t) return Matrix4x4::identity();
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
}
}  // namespace

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::ViewFromCamera(CameraPlacement(*this));
}

Matrix4x4 Camera::cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    Projection p = Resolve(*this);
    if (orthographic) {
        // A negative size acts like its positive value, and NaN fails the comparison and takes the
        // floor. WorldToViewportPoint and ViewportToWorldPoint repeat this expression and must
        // change with it, or points would no longer match the matrix. Size 5 at aspect 2 shows a
        // view 10 units high and 20 wide.
        float size = std::fabs(orthographicSize) > 1e-6f ? std::fabs(orthographicSize) : 1e-6f;
        return Matrix4x4::Ortho(-size * p.aspect, size * p.aspect, -size, size, p.nearPlane,
                                p.farPlane);
    }
    return Matrix4x4::Perspective(p.fov, p.aspect, p.nearPlane, p.farPlane);
}

Matrix4x4 Camera::viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

std::array<Plane, 6> Camera::CalculateFrustumPlanes() const {
    // Rows of the clip matrix combine into the six planes (clip-space
    // -w <= x, y, z <= w); each normal then points inwards.
    Matrix4x4 m = viewProjectionMatrix();
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        Vector3 n = raw[i].xyz();
        float len = n.magnitude();
        // Dividing by the normal's length makes plane distances come out in world units; a zero
        // normal is left unscaled to avoid dividing by zero.
        if (len <= 0.f) len = 1.f;
        planes[static_cast<size_t>(i)].normal = n / len;
        planes[static_cast<size_t>(i)].distance = raw[i].w / len;
    }
    return planes;
}

bool Camera::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& box) {
    for (const Plane& p : planes) {
        // The corner furthest along the normal decides.
        Vector3 corner(box.center.x + (p.normal.x >= 0.f ? box.extents.x : -box.extents.x),
                       box.center.y + (p.normal.y >= 0.f ? box.extents.y : -box.extents.y),
                       box.center.z + (p.normal.z >= 0.f ? box.extents.z : -box.extents.z));
        if (p.GetDistanceToPoint(corner) < 0.f) return false;
    }
    // Passing means only that no single plane excludes the whole box. A large box outside the
    // frustum near one of its edges can still pass, so this suits culling but not exact
    // intersection tests.
    return true;
}

// --- conversions -------------------------------------------------------------------
//
// Worked in the camera's own frame (x right, y up, z forward), which is
// exactly what projectionMatrix() * worldToCameraMatrix() does, without the
// precision lost through a full inverse.

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Transform* t = transform();
    Vector3 local = world;
    if (t) local = Quaternion::Inverse(t->rotation().normalized()) * (world - t->position());
    Projection p = Resolve(*this);
    float nx, ny;
    if (orthographic) {
        float size = std::fabs(orthographicSize) > 1e-6f ? std::fabs(orthographicSize) : 1e-6f;
        nx = local.x / (size * p.aspect);
        ny = local.y / size;
    } else {
        // A point on the camera plane has no projection; keep it finite.
        float z = std::fabs(local.z) > 1e-7f ? local.z : (local.z < 0.f ? -1e-7f : 1e-7f);
        nx = local.x / (z * p.tanHalf * p.aspect);
        ny = local.y / (z * p.tanHalf);
    }
    // Returns the true depth, not the adjusted divisor. Behind the camera that divisor is negative
    // and mirrors x and y, so callers must check the sign of z before using the position. With a
    // 60 degree view at aspect 1, local (1, 0, 2) gives nx 0.866 and viewport x 0.933.
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    Projection p = Resolve(*this);
    float nx = viewport.x * 2.f - 1.f, ny = viewport.y * 2.f - 1.f;
    Vector3 local;
    if (orthographic) {
        float size = std::fabs(orthographicSize) > 1e-6f ? std::fabs(orthographicSize) : 1e-6f;
        local = {nx * size * p.aspect, ny * size, viewport.z};
    } else {
        // Undoes the perspective divide by multiplying with the depth. At depth 0 each viewport
        // point therefore collapses onto the camera position, so callers need a non-zero z to get
        // distinct points.
        local = {nx * viewport.z * p.tanHalf * p.aspect, ny * viewport.z * p.tanHalf, viewport.z};
    }
    Transform* t = transform();
    if (!t) return local;
    return t->position() + t->rotation().normalized() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    Rect r = pixelRect();
    // An empty pixel rectangle is treated as one pixel in size, so the divisions stay finite.
    float w = r.width > 0.f ? r.width : 1.f, h = r.height > 0.f ? r.height : 1.f;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Projection p = Resolve(*this);
    // The incoming z is ignored; the origin lies on the corrected near plane, not on the raw
    // nearClipPlane.
    Vector3 origin = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, p.nearPlane));
    Transform* t = transform();
    // Orthographic rays are parallel, so the viewport position moves only the origin.
    if (orthographic) return Ray(origin, t ? t->forward() : Vector3::forward());
    // Through the same pixel one unit deep: a direction of at least unit
    // length whatever the near plane.
    Vector3 eye = t ? t->position() : Vector3::zero();
    return Ray(origin, ViewportToWorldPoint(Vector3(viewport.x, viewport.y, 1.f)) - eye);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace eng

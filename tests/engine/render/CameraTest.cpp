// Camera::main, projection and the screen/world conversions.
#include <cmath>

#include "RenderTestSupport.h"

using eng::Camera;
using eng::Vector3;

namespace {

using CameraTest = rendertest::RenderTest;

// Places cameras in a test scene and checks which one is main, the order in which they are listed,
// and the conversions between world, screen, viewport and rays. Conversions are tested against
// each other by round trips, and against values worked out by hand for a 1280 by 720 output.
// Camera fields are changed between calls without running a frame, so results have to follow the
// current values. This helper compares two vectors component by component within a tolerance.
void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera({}, "Untagged");
    Camera* disabled = MakeCamera();
    disabled->SetEnabled(false);
    Camera* inactive = MakeCamera();
    inactive->gameObject()->SetActive(false);
    // Three cameras exist, but each fails one condition: the tag, the enabled flag or the active
    // object.
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* first = MakeCamera();
    Camera* second = MakeCamera();
    EXPECT_EQ(Camera::main(), first);

    // It follows the flags as they change.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    untagged->gameObject()->SetTag("MainCamera");
    // This camera was created before the others, and it wins although it got the tag last.
    EXPECT_EQ(Camera::main(), untagged);
    eng::DestroyImmediate(untagged->gameObject());
    EXPECT_EQ(Camera::main(), second);
    (void)disabled;
}

TEST_F(CameraTest, MainIsEmptyOnceItsObjectIsDestroyed) {
    Camera* cam = MakeCamera();
    eng::Destroy(cam->gameObject());
    // The frame gives the destruction requested above a chance to be carried out before the
    // cameras are checked.
    eng::Runtime::Get().RunFrame(0.016f);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(CameraTest, AllCamerasDrawInDepthOrder) {
    Camera* a = MakeCamera({}, "Untagged");
    Camera* b = MakeCamera({}, "Untagged");
    Camera* c = MakeCamera({}, "Untagged");
    a->depth = 1;
    b->depth = -1;
    c->depth = 1;
    // Lowest depth first; a and c share depth 1 and stay in the order they were created.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a, c}));
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    Camera* cam = MakeCamera({3, 2, -10});
    cam->transform()->SetEulerAngles({10, 25, 0});
    cam->fieldOfView = 55.f;

    const Vector3 world(5, 1, 20);
    // The z of a screen point is its depth in front of the camera. The way back needs it, since a
    // pixel alone stands for a whole ray of points.
    Vector3 screen = cam->WorldToScreenPoint(world);
    EXPECT_GT(screen.z, 0.f);
    ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f);

    // The picking ray through that pixel passes through the point.
    eng::Ray ray = cam->ScreenPointToRay(screen);
    Vector3 toPoint = world - ray.origin;
    // The dot product with a unit direction gives the distance to the ray's closest point; if that
    // point is the world point itself, the ray passes through it.
    float along = Vector3::Dot(toPoint, ray.direction);
    EXPECT_GT(along, 0.f);
    ExpectNear(ray.GetPoint(along), world, 1e-3f);
    // The ray starts on the near plane.
    EXPECT_NEAR(Vector3::Dot(ray.origin - cam->transform()->position(), cam->transform()->forward()),
                cam->nearClipPlane, 1e-4f);
}

TEST_F(CameraTest, ScreenCentreIsStraightAheadAndEdgesFollowTheFieldOfView) {
    Camera* cam = MakeCamera({0, 0, 0});
    cam->fieldOfView = 90.f;  // half-height = depth at this angle
    // The middle of 1280 by 720 is (640, 360). At depth 10 the view reaches 10 units up and 10 *
    // 16 / 9, about 17.8, to the right. Screen y grows upwards, so the top edge is 720.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), Vector3(640, 360, 10), 1e-3f);
    // Top edge at 45 degrees up; right edge scaled by the 16:9 aspect.
    ExpectNear(cam->WorldToScreenPoint({0, 10, 10}), Vector3(640, 720, 10), 1e-2f);
    ExpectNear(cam->WorldToScreenPoint({10.f * 16.f / 9.f, 0, 10}), Vector3(1280, 360, 10), 1e-2f);
    // Behind the camera the depth turns negative.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.f);

    eng::Ray ray = cam->ScreenPointToRay(eng::Vector2(640, 360));
    ExpectNear(ray.direction, Vector3::forward(), 1e-5f);
}

TEST_F(CameraTest, AspectFollowsTheOutputUnlessFixed) {
    Camera* cam = MakeCamera();
    EXPECT_NEAR(cam->aspect(), 1280.f / 720.f, 1e-5f);
    eng::RenderModule::SetViewportSize(800, 800);
    EXPECT_NEAR(cam->aspect(), 1.f, 1e-5f);
    cam->rect = eng::Rect(0, 0, 0.5f, 1);
    // Half of the 800 pixel width is 400, and 400 by 800 gives the aspect 0.5.
    EXPECT_EQ(cam->pixelWidth(), 400);
    EXPECT_NEAR(cam->aspect(), 0.5f, 1e-5f);
    cam->SetAspect(2.f);
    // A fixed aspect wins over the rectangle and the output size until it is reset.
    EXPECT_EQ(cam->aspect(), 2.f);
    cam->ResetAspect();
    EXPECT_NEAR(cam->aspect(), 0.5f, 1e-5f);

    // A split-screen camera's screen points are offset by its rectangle.
    cam->rect = eng::Rect(0.5f, 0, 0.5f, 1);
    Vector3 centre = cam->WorldToScreenPoint(cam->transform()->position() + Vector3(0, 0, 10));
    // The right half spans x from 400 to 800, so its centre is at 600.
    EXPECT_NEAR(centre.x, 600.f, 1e-3f);

    eng::RenderModule::SetViewportSize(0, 100);  // refused, stays 800x800
    EXPECT_EQ(eng::RenderModule::viewportWidth(), 800);
}

TEST_F(CameraTest, OrthographicPointsRoundTripAndRaysAreParallel) {
    Camera* cam = MakeCamera({0, 10, 0}, "MainCamera", Vector3::down());
    cam->orthographic = true;
    cam->orthographicSize = 5.f;
    const Vector3 world(2, 0, 3);
    Vector3 screen = cam->WorldToScreenPoint(world);
    // The camera stands at height 10 looking down, so a point on the ground at height 0 has depth
    // 10 wherever it lies sideways.
    EXPECT_NEAR(screen.z, 10.f, 1e-4f);
    ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f);
    ExpectNear(cam->ScreenPointToRay(screen).direction, Vector3::down(), 1e-5f);
    // The corner pixel gives the same direction as any other; in a perspective view it would lean
    // outwards.
    ExpectNear(cam->ScreenPointToRay(eng::Vector2(0, 0)).direction, Vector3::down(), 1e-5f);
}

TEST_F(CameraTest, FrustumPlanesAgreeWithTheProjection) {
    Camera* cam = MakeCamera({0, 1, 0});
    cam->farClipPlane = 100.f;
    auto planes = cam->CalculateFrustumPlanes();
    auto inside = [&](const Vector3& p) {
        // A box of zero size turns the box test into a point test.
        return Camera::TestPlanesAABB(planes, eng::Bounds(p, Vector3::zero()));
    };
    EXPECT_TRUE(inside({0, 1, 50}));
    EXPECT_FALSE(inside({0, 1, 101}));
    EXPECT_FALSE(inside({0, 1, 0.1f}));  // before the near plane
    EXPECT_FALSE(inside({0, 1, -5}));
    // Just inside and just outside the right edge at depth 10.
    Vector3 edge = cam->ViewportToWorldPoint({1, 0.5f, 10});
    EXPECT_TRUE(inside(edge - Vector3(0.05f, 0, 0)));
    EXPECT_FALSE(inside(edge + Vector3(0.05f, 0, 0)));
}

TEST_F(CameraTest, DegenerateSettingsStillGiveFiniteResults) {
    Camera* cam = MakeCamera();
    cam->nearClipPlane = 0.f;
    cam->farClipPlane = -1.f;
    cam->fieldOfView = 0.f;
    // A plain projection would divide by tan(0) = 0 for the field of view and by a depth of 0 for
    // this point.
    Vector3 s = cam->WorldToScreenPoint({0, 0, 0});  // on the camera plane itself
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    for (float v : cam->projectionMatrix().m) EXPECT_TRUE(std::isfinite(v));
    eng::Ray ray = cam->ScreenPointToRay(eng::Vector2(10, 10));
    EXPECT_TRUE(std::isfinite(ray.direction.x));
    // The direction must also keep unit length, which normalising a zero or infinite vector would
    // not give.
    EXPECT_NEAR(ray.direction.magnitude(), 1.f, 1e-4f);
}

}  // namespace

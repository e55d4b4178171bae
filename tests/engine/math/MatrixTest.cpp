// Matrices: TRS composition, the general inverse, and the GL projection /
// view conventions the renderer depends on.
#include <gtest/gtest.h>

#include <cmath>

#include "TestUtil.h"
#include "engine/math/Matrix4x4.h"

namespace eng {
namespace {

using test::Near;
using test::SameRotation;

::testing::AssertionResult NearIdentity(const Matrix4x4& m, float tol = 1e-4f) {
    // Stops at the first element outside the tolerance, row by row, and reports its position and
    // value.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m(r, c) - (r == c ? 1.f : 0.f)) > tol)
                return ::testing::AssertionFailure() << "element (" << r << "," << c << ") = " << m(r, c);
    return ::testing::AssertionSuccess();
}

TEST(Matrix4x4, TRSScalesThenRotatesThenTranslates) {
    // The scale is uneven and the rotation turns about three axes, so swapping scale and rotation
    // would change the results. A uniform scale would hide that mistake.
    Vector3 pos(5, -2, 10), scale(2, 3, 0.5f);
    Quaternion rot = Quaternion::Euler(15, 60, -30);
    Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    const Vector3 points[] = {{1, 0, 0}, {0, 1, 0}, {0.3f, -2, 4}};
    for (const auto& p : points) {
        Vector3 expected = rot * Vector3::Scale(p, scale) + pos;
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected));
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected));
        // A direction is scaled and rotated but must not pick up the translation.
        EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(p, scale)));
        Vector4 h = m * Vector4(p, 1.f);
        EXPECT_TRUE(Near(h.xyz(), expected));
        // A TRS matrix keeps w at 1, which is why the variant with the perspective divide agrees
        // with the 3x4 one above.
        EXPECT_FLOAT_EQ(h.w, 1.f);
    }
    // Column-major storage: translation sits in elements 12..14.
    EXPECT_EQ(m.m[12], 5.f);
    EXPECT_EQ(m.m[14], 10.f);
    // Access by call is (row, column), so (1, 3) is element 3 * 4 + 1 = 13 of the array.
    EXPECT_EQ(m(1, 3), -2.f);
    // The parts can be read back.
    EXPECT_TRUE(Near(m.GetPosition(), pos));
    // Reading the scale back relies on positive factors: flipping two axes equals a half turn, so
    // signs cannot be recovered uniquely from a matrix.
    EXPECT_TRUE(Near(m.lossyScale(), scale));
    EXPECT_TRUE(SameRotation(m.rotation(), rot));
    // Composition matches applying one after the other.
    Matrix4x4 parent = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), Vector3::one() * 2.f);
    // In a product the right-hand matrix acts first, so the child goes on the right of its parent.
    EXPECT_TRUE(Near((parent * m).MultiplyPoint3x4({1, 1, 1}),
                     parent.MultiplyPoint3x4(m.MultiplyPoint3x4({1, 1, 1}))));
}

TEST(Matrix4x4, InverseRoundTrips) {
    // The tiny scale has a determinant of 1e-9, so a coarse cutoff for singular matrices would
    // wrongly reject it. The mirrored case has a negative determinant, and the projection has a
    // last row that is not 0, 0, 0, 1.
    const Matrix4x4 cases[] = {
        Matrix4x4::TRS({5, -2, 10}, Quaternion::Euler(15, 60, -30), {2, 3, 0.5f}),
        Matrix4x4::TRS({500, 20, -800}, Quaternion::Euler(0, 200, 0), {4, 4, 4}),  // far out
        Matrix4x4::TRS({2, 3, 4}, Quaternion::Euler(5, 0, 0), {0.001f, 0.001f, 0.001f}),  // tiny
        Matrix4x4::TRS({0, 0, 0}, Quaternion::identity(), {-1, 1, 1}),  // mirrored
        Matrix4x4::Perspective(60, 16.f / 9.f, 0.3f, 1000),
    };
    // z stays negative because the projection case divides by -z; a point at z = 0 would divide by
    // zero.
    const Vector3 points[] = {{3, 4, -5}, {0, 0, -2}, {-0.5f, 1, -50}};
    for (const auto& m : cases) {
        Matrix4x4 inv = m.inverse();
        EXPECT_TRUE(NearIdentity(m * inv, 1e-3f));
        for (const auto& p : points)
            EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(p)), p, 1e-3f));
    }
    Matrix4x4 m = cases[0];
    // Rotation and translation do not affect the determinant, so it is the product of the scales:
    // 2 * 3 * 0.5 = 3.
    EXPECT_NEAR(m.determinant(), 3.f, 1e-4f);
    EXPECT_TRUE(m.transpose().transpose() == m);
}

TEST(Matrix4x4, SingularInverseIsZeroNotGarbage) {
    // A zero y scale flattens space onto a plane, so the determinant is 0 and no inverse exists.
    Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 0, 1});
    Matrix4x4 inv = flat.inverse();
    EXPECT_TRUE(inv == Matrix4x4::zero());
    // Tests the raw elements as well, so the result does not hang on how matrix equality compares.
    for (float e : inv.m) EXPECT_TRUE(std::isfinite(e));
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToGlClipRange) {
    const float fov = 60.f, aspect = 2.f, zn = 0.5f, zf = 200.f;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zn, zf);
    // GL view space looks down -z.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -zn}).z, -1.f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -zf}).z, 1.f, 1e-4f);
    // Depth is not linear: 10 units into a range of 200 already maps to about 0.905. The test asks
    // just that it stays inside the clip range.
    float mid = p.MultiplyPoint({0, 0, -10}).z;
    EXPECT_GT(mid, -1.f);
    EXPECT_LT(mid, 1.f);
    // The frustum edges land on the NDC edges.
    float halfH = std::tan(fov * 0.5f * 3.14159265f / 180.f) * 10.f;
    Vector3 corner = p.MultiplyPoint({halfH * aspect, halfH, -10});
    EXPECT_TRUE(Near(Vector3(corner.x, corner.y, 0), {1, 1, 0}));
    // Degenerate input gives finite numbers rather than inf/NaN.
    Matrix4x4 bad = Matrix4x4::Perspective(0, 0, 1, 1);
    for (float e : bad.m) EXPECT_TRUE(std::isfinite(e));
}

TEST(Matrix4x4, LookAtFlipsIntoGlViewSpaceWithoutMirroring) {
    Vector3 eye(10, 2, -5), target(10, 2, 15);  // looking along world +z
    Matrix4x4 view = Matrix4x4::LookAt(eye, target);
    // The target is 20 units ahead, from z = -5 to 15, and lands at -20. Right and up keep their
    // signs below, so z alone is flipped.
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(target), {0, 0, -20}));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(eye + Vector3::right()), {1, 0, 0}));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(eye + Vector3::up()), {0, 1, 0}));

    // Full pipeline: a point ahead and to the camera's right ends up inside
    // the clip volume on the right of the screen.
    Matrix4x4 proj = Matrix4x4::Perspective(60, 1.f, 0.1f, 100);
    Vector3 eye2(0, 5, 0), target2(10, 0, 10);
    Matrix4x4 vp = proj * Matrix4x4::LookAt(eye2, target2);
    Quaternion camRot = Quaternion::LookRotation(target2 - eye2);
    // The offset is in camera axes: 1 right, 0.5 up, 5 ahead. At that depth the half height is
    // about 2.89, so the point is well inside the view.
    Vector3 ndc = vp.MultiplyPoint(eye2 + camRot * Vector3(1, 0.5f, 5));
    EXPECT_GT(ndc.x, 0.f);
    EXPECT_GT(ndc.y, 0.f);
    EXPECT_GT(ndc.z, -1.f);
    EXPECT_LT(ndc.z, 1.f);
    // Same result as going through the camera's own placement.
    Matrix4x4 viaCamera = Matrix4x4::ViewFromCamera(Matrix4x4::TRS(eye2, camRot, Vector3::one()));
    EXPECT_TRUE(Near(viaCamera.MultiplyPoint3x4(target2),
                     Matrix4x4::LookAt(eye2, target2).MultiplyPoint3x4(target2)));
}

TEST(Matrix4x4, OrthoMapsBoxToClipCube) {
    Matrix4x4 o = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 0}), {-1, -1, 0}));
    EXPECT_TRUE(Near(o.MultiplyPoint({800, 600, 0}), {1, 1, 0}));
    // Looking down -z, a point at z = -1 is at distance 1, the far value, so its depth is +1. The
    // middle of the box goes to the centre.
    EXPECT_TRUE(Near(o.MultiplyPoint({400, 300, -1}), {0, 0, 1}));
}

}  // namespace
}  // namespace eng

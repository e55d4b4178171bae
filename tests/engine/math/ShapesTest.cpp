// Bounds, Rect, Plane, Ray and Color: edges, degenerate sizes and misses.
#include <gtest/gtest.h>

#include "TestUtil.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace eng {
namespace {

using test::Near;

// Checks the geometric shapes and colours at their edges, where inclusive and exclusive limits
// matter. Boxes include their faces, while rectangles include the minimum edge and exclude the
// maximum one, so neighbouring tiles do not share points. Ray queries return whether they hit and
// write the distance through a reference argument. The first test changes its boxes step by step,
// so the order of its statements matters.
TEST(Bounds, EncapsulateContainsAndIntersects) {
    Bounds b({0, 0, 0}, {2, -4, 6});  // negative size taken as its magnitude
    EXPECT_TRUE(Near(b.min(), {-1, -2, -3}));
    EXPECT_TRUE(Near(b.max(), {1, 2, 3}));
    EXPECT_TRUE(b.Contains({1, 2, 3}));  // faces are inside
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));

    // Grows b in place: x now spans -1 to 5, so the centre moves to 2 while y and z stay put.
    b.Encapsulate(Vector3(5, 0, 0));
    EXPECT_TRUE(Near(b.min(), {-1, -2, -3}));
    EXPECT_TRUE(Near(b.max(), {5, 2, 3}));
    EXPECT_TRUE(Near(b.center, {2, 0, 0}));
    // The added box is 1 high around y = 10, so its top at 10.5 becomes the new maximum.
    b.Encapsulate(Bounds({0, 10, 0}, {1, 1, 1}));
    EXPECT_TRUE(Near(b.max(), {5, 10.5f, 3}));

    Bounds a({0, 0, 0}, {2, 2, 2});
    // Box a spans -1 to 1 and this one 1 to 3, so they share the plane x = 1. Moved to 2.1, the
    // other box starts at 1.1 and misses.
    EXPECT_TRUE(a.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));   // touching faces
    EXPECT_FALSE(a.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(a.Intersects(Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f})));  // nested

    a.Expand(-10.f);  // shrinking past zero gives an empty box, not an inverted one
    EXPECT_TRUE(Near(a.extents, Vector3::zero()));
    // A fresh box is needed, since a was shrunk to a point above. Each coordinate is clamped to
    // -1..1 by itself, so 0.5 is kept.
    EXPECT_TRUE(Near(Bounds({0, 0, 0}, {2, 2, 2}).ClosestPoint({5, 0.5f, -9}), {1, 0.5f, -1}));
    // The nearest face is at x = 1, so the distance is 3 and its square 9.
    EXPECT_FLOAT_EQ(Bounds({0, 0, 0}, {2, 2, 2}).SqrDistance({4, 0, 0}), 9.f);
}

TEST(Bounds, IntersectRayTable) {
    // Spans 9 to 11 in z, so the first ray enters after 9 units. A ray that starts inside reports
    // 0, not the distance to the exit.
    Bounds box({0, 0, 10}, {2, 2, 2});
    struct Case { Ray ray; bool hit; float dist; };
    const Case cases[] = {
        {Ray({0, 0, 0}, {0, 0, 1}), true, 9},
        {Ray({0, 0, 0}, {0, 0, -1}), false, 0},   // box behind
        {Ray({3, 0, 0}, {0, 0, 1}), false, 0},    // parallel, outside the slab
        {Ray({0, 0, 10}, {1, 0, 0}), true, 0},    // starts inside
        {Ray({-5, 0, 10}, {1, 0, 0}), true, 4},
        {Ray({0, 0, 0}, {0, 0, 0}), false, 0},    // no direction
    };
    for (const auto& c : cases) {
        float d = -1.f;
        EXPECT_EQ(box.IntersectRay(c.ray, d), c.hit);
        // The distance is compared after a hit alone; on a miss the test makes no demand on it.
        if (c.hit) {
            EXPECT_NEAR(d, c.dist, 1e-4f);
        }
    }
}

TEST(Rect, ContainsIncludesMinAndExcludesMax) {
    // Covers x from 10 to 110 and y from 20 to 70, with 110 and 70 themselves outside.
    Rect r(10, 20, 100, 50);
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_FALSE(r.Contains({110, 40}));
    EXPECT_FALSE(r.Contains({50, 70}));
    EXPECT_TRUE(r.center() == Vector2(60, 45));
    // Adjacent tiles never both claim the shared edge.
    Rect right(110, 20, 100, 50);
    EXPECT_TRUE(right.Contains({110, 40}));
    EXPECT_FALSE(r.Overlaps(right));
    EXPECT_TRUE(r.Overlaps(Rect(100, 60, 50, 50)));
    // A negative width still has sensible edges.
    Rect flipped(100, 0, -50, 10);
    EXPECT_EQ(flipped.xMin(), 50.f);
    EXPECT_EQ(flipped.xMax(), 100.f);
    EXPECT_TRUE(flipped.Contains({75, 5}));
    // The last two arguments are the far corner, not a size: 4 - 1 = 3 wide and 6 - 2 = 4 high.
    EXPECT_TRUE(Rect::MinMaxRect(1, 2, 4, 6) == Rect(1, 2, 3, 4));
}

TEST(Plane, DistanceSideAndRaycast) {
    // The normal is given with length 3 and must be normalised, or the distances below would come
    // out three times too large.
    Plane ground(Vector3::up() * 3.f, Vector3(0, 2, 0));
    EXPECT_TRUE(Near(ground.normal, Vector3::up()));
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({4, 5, 1}), 3.f);
    EXPECT_TRUE(ground.GetSide({0, 3, 0}));
    EXPECT_FALSE(ground.GetSide({0, 1, 0}));
    EXPECT_TRUE(Near(ground.ClosestPointOnPlane({4, 5, 1}), {4, 2, 1}));

    float enter = 0.f;
    EXPECT_TRUE(ground.Raycast(Ray({0, 10, 0}, {0, -1, 1}), enter));
    // Falling 8 units from y = 10 to 2 also moves the ray 8 along z. Going through GetPoint avoids
    // assuming how the ray scales its direction.
    EXPECT_TRUE(Near(Ray({0, 10, 0}, {0, -1, 1}).GetPoint(enter), {0, 2, 8}));
    EXPECT_FALSE(ground.Raycast(Ray({0, 10, 0}, {0, 1, 0}), enter));  // pointing away
    EXPECT_FALSE(ground.Raycast(Ray({0, 10, 0}, {1, 0, 0}), enter));  // parallel

    // Clockwise points seen from the front face the viewer (-z here).
    Plane wall(Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0));
    EXPECT_TRUE(Near(wall.normal, Vector3::back()));
}

TEST(Color, LerpOperatorsAndHsv) {
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.5f) == Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 3.f) == Color::white());
    EXPECT_TRUE(Color(0.5f, 1, 0, 1) * Color(0.5f, 0.5f, 1, 0.5f) == Color(0.25f, 0.5f, 0, 0.5f));
    EXPECT_TRUE(Color::red().WithAlpha(0.25f) == Color(1, 0, 0, 0.25f));
    // The primaries make each channel the largest in turn. Gray has no saturation and so no
    // defined hue, yet must still convert back.
    const Color samples[] = {Color::red(), Color::green(), Color::blue(), {0.2f, 0.6f, 0.4f, 1},
                             {0.9f, 0.1f, 0.5f, 1}, Color::gray()};
    for (const auto& c : samples) {
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        Color back = Color::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.r, 1e-5f);
        EXPECT_NEAR(back.g, c.g, 1e-5f);
        EXPECT_NEAR(back.b, c.b, 1e-5f);
    }
    // Hue wraps around.
    Color wrapped = Color::HSVToRGB(4.f / 3.f, 1, 1);
    EXPECT_NEAR(wrapped.r, 0.f, 1e-5f);
    EXPECT_NEAR(wrapped.g, 1.f, 1e-5f);
    EXPECT_NEAR(wrapped.b, 0.f, 1e-5f);
}

}  // namespace
}  // namespace eng

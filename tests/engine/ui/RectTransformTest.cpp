// Rectangles from anchors, pivot and size under a scaled canvas, the canvas
// scale factor, and outside moves of the transform.
#include <cmath>

#include "UITestSupport.h"

using eng::Rect;
using eng::RectTransform;
using eng::Vector2;
using uitest::UITest;

namespace {

// The tolerance absorbs float rounding from scales such as 2/3. Fields are compared one by one, so
// a failure shows which is off, and the label names the case.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

}  // namespace

TEST_F(UITest, ScreenRectFollowsAnchorsPivotAndSizeUnderAScaledCanvas) {
    // 1280 x 720 against a 1920 x 1080 reference: 2/3 pixel per unit, and
    // the canvas is 1920 x 1080 units.
    canvas->SetReferenceResolution({1920, 1080});
    const float s = 2.0f / 3.0f;
    // An assert, because the screen values expected below are all multiplied by this factor and
    // would mean nothing if it were wrong.
    ASSERT_NEAR(canvas->scaleFactor(), s, 1e-6f);

    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect wantUnits;  // in canvas units, from the canvas's lower-left corner
    };
    // Size is the anchor span times the canvas size plus sizeDelta, and the pivot sits at the
    // anchor plus the anchored position. In the third case the anchor is (0, 1080), the pivot
    // lands on (100, 980), and taking off 0.25 x 80 and 0.75 x 40 gives the corner (80, 950).
    // Stretched with insets, the width is 1920 - 40 = 1880.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-30, 60}, {300, 150}, {1590, 60, 300, 150}},
        {"pivot moves the box", {0, 1}, {0, 1}, {0.25f, 0.75f}, {100, -100}, {80, 40}, {80, 950, 80, 40}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1880, 1060}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 120}, {0, 950, 1920, 120}},
    };
    for (const Case& c : cases) {
        auto* rt = eng::CreateRectObject(c.name, canvasObject->transform())->GetComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        const Rect& u = c.wantUnits;
        ExpectRect(rt->screenRect(), {u.x * s, u.y * s, u.width * s, u.height * s}, c.name);
        // The local rectangle is in unscaled units with the pivot as origin, so a pivot of (1, 0)
        // on a 300 x 150 box starts at x -300.
        ExpectRect(rt->rect(), {-c.pivot.x * u.width, -c.pivot.y * u.height, u.width, u.height},
                   std::string(c.name) + " (local)");
        // For the bottom-right case the pivot is at (1890, 60) units, which is (1260, 40) in
        // pixels.
        const Vector2 pivotOnScreen{(u.x + c.pivot.x * u.width) * s, (u.y + c.pivot.y * u.height) * s};
        EXPECT_NEAR(rt->position().x, pivotOnScreen.x, 1e-3f) << c.name;
        EXPECT_NEAR(rt->position().y, pivotOnScreen.y, 1e-3f) << c.name;
        EXPECT_NEAR(rt->transform()->position().x, pivotOnScreen.x, 1e-3f) << "the transform reads screen pixels";
    }
}

TEST_F(UITest, NestedRectsAndScreenResizeFollowTheParents) {
    eng::GameObject* panel = Box("panel", {100, 50}, {400, 300});
    auto* inner = eng::CreateRectObject("inner", panel->transform())->GetComponent<RectTransform>();
    // Insets come off the 400 x 300 panel: 400 - 10 - 30 = 360 wide and 300 - 20 - 40 = 240 high,
    // starting at (100 + 10, 50 + 20).
    inner->Stretch({10, 20}, {30, 40});  // left, bottom / right, top insets
    ExpectRect(inner->screenRect(), {110, 70, 360, 240}, "inside the panel");

    // The canvas keeps 1280 x 720 units on a 2560 x 1440 screen: all doubles.
    eng::Screen::SetSize(2560, 1440);
    // Nothing is called on the canvas or the rectangles after the resize; reading the rectangle
    // must be enough to see the new scale.
    ExpectRect(inner->screenRect(), {220, 140, 720, 480}, "after the resize");

    // Scaling the panel's transform scales about its pivot (its lower-left).
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    // The panel's corner stays at (200, 100) pixels, while the canvas scale 2 and the local scale
    // 0.5 cancel out. The insets therefore count as 10 and 20 pixels again.
    ExpectRect(inner->screenRect(), {210, 120, 360, 240}, "scaled panel");
}

TEST_F(UITest, ScaleFactorMatchesWidthOrHeightInLogSpace) {
    eng::Screen::SetSize(1000, 1000);
    canvas->SetReferenceResolution({2000, 500});
    // Width alone gives 1000 / 2000 = 0.5 and height alone 1000 / 500 = 2. Halfway between them in
    // log space is 1; a plain average would give 1.25.
    const std::pair<float, float> cases[] = {{0.0f, 0.5f}, {1.0f, 2.0f}, {0.5f, 1.0f}};
    for (auto [match, want] : cases) {
        canvas->SetMatchWidthOrHeight(match);
        EXPECT_NEAR(canvas->scaleFactor(), want, 1e-5f) << "match " << match;
    }
    canvas->SetScaleMode(eng::Canvas::ScaleMode::ConstantPixelSize);
    canvas->SetConstantScaleFactor(1.5f);
    EXPECT_NEAR(canvas->scaleFactor(), 1.5f, 1e-6f);
    canvas->SetConstantScaleFactor(0.0f);  // refused
    EXPECT_NEAR(canvas->scaleFactor(), 1.5f, 1e-6f);
}

TEST_F(UITest, MovingTheTransformIsReadBackAsAnchoredPosition) {
    auto* rt = Box("brake", {100, 100}, {50, 50})->GetComponent<RectTransform>();
    auto* left = Box("left", {20, 30}, {50, 50})->GetComponent<RectTransform>();
    // Touch controls move one button to another's place through positions.
    rt->transform()->SetPosition(left->transform()->position());
    // Both boxes have their pivot and anchors at the lower-left and one unit is one pixel, so the
    // copied position (20, 30) must read back unchanged as the anchored one.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(20, 30));
    EXPECT_EQ(rt->screenRect().position(), Vector2(20, 30));
    rt->SetPosition({200, 210});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(200, 210));
}

TEST_F(UITest, RotatedRectHitTestIsExact) {
    auto* rt = Box("wheel", {0, 0}, {200, 200})->GetComponent<RectTransform>();
    // The pivot goes to the centre so that the turn below is about the middle of the square, at
    // (500, 300).
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({500, 300});
    rt->transform()->SetLocalEulerAngles({0, 0, 45});
    // Turned by 45 degrees, a corner points straight up and reaches 100 x √2, about 141, so 130 is
    // inside although the unturned square ends at 100.
    EXPECT_TRUE(rt->ContainsScreenPoint({500, 300 + 130}));   // along a diagonal: inside
    // This point is about 134 from the centre, towards the middle of a turned side, which is only
    // 100 away. A test against the screen bounds would wrongly accept it.
    EXPECT_FALSE(rt->ContainsScreenPoint({500 + 95, 300 + 95})) << "the unrotated corner is outside";
    // The bounds are as wide as the square's diagonal, 200 x √2, about 282.8.
    EXPECT_GT(rt->screenRect().width, 280.0f) << "the bounds of the turned box";
}

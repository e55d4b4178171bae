// The OpenGL backend drawing real scenes offscreen: colours where the sky,
// a box and the ground are, night lighting, the world bend, the far clip,
// anti-aliasing, shadows, effects and fog, read back pixel by pixel.
#include <cmath>

#include "GlTestSupport.h"
#include "engine/platform/Log.h"

using eng::Color;
using eng::MeshBuilder;
using eng::Vector3;
using gltest::Describe;
using gltest::Image;
using gltest::Near;
using gltest::Rgb;

namespace {

// Draws small scenes through the OpenGL renderer and judges them by the pixels and draw statistics
// that come back. A typical test places a camera and objects with the inherited builders, calls
// Frame to draw and read back, projects a known world point with ToPixel, and compares the mean
// colour around that pixel with a bound or an exact value. Settings such as shadows, fog and
// sample count are changed between frames of one scene, so the order of setters and Frame calls
// matters. Counts from stats() describe the latest frame and have to be read before the next one.
class GlSceneTest : public gltest::GlTest {
protected:
    // The screen pixel (bottom-left origin) where a world point lands.
    static void ToPixel(const eng::Camera* cam, const Vector3& world, int& x, int& y) {
        // The result is in Screen pixels, which match image pixels only while Screen and the
        // output have the same size. The depth in s.z is dropped, so the point has to lie in front
        // of the camera.
        const Vector3 s = cam->WorldToScreenPoint(world);
        x = static_cast<int>(std::lround(s.x));
        y = static_cast<int>(std::lround(s.y));
    }
    static Rgb MeanAround(const Image& img, int x, int y, int radius = 2) {
        // The upper bounds are exclusive, hence the + 1: radius 2 averages 5 x 5 pixels and radius
        // 0 reads a single one. Clamping keeps the box inside the image. A point far outside
        // leaves an empty box, which Mean returns as black, so a misplaced sample point shows up
        // as a dark reading and not as a bad index.
        return img.Mean(std::max(0, x - radius), std::max(0, y - radius), std::min(img.width, x + radius + 1),
                        std::min(img.height, y + radius + 1));
    }
    // Centroid of the pixels brighter than threshold in the red channel.
    static bool Centroid(const Image& img, float& cx, float& cy, int threshold = 128) {
        double sx = 0, sy = 0;
        long n = 0;
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                if (img.At(x, y).r > threshold) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        }
        // With no bright pixel there is no centre to give; cx and cy stay as the caller set them,
        // which is why callers assert the result before using them.
        if (n == 0) return false;
        cx = static_cast<float>(sx / static_cast<double>(n));
        cy = static_cast<float>(sy / static_cast<double>(n));
        return true;
    }
    static int CountRed(const Image& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += img.At(x, y).r > 128;
        // The comparison adds 0 or 1 per pixel. White passes as well as red, since green and blue
        // are not looked at.
        return n;
    }
    eng::Camera* BlackRoom(const Vector3& cameraPos = {0, 1, 0}) {
        eng::Camera* cam = MakeCamera(cameraPos);
        // A plain black background means that bright pixels can only come from what the test puts
        // in the scene, which Centroid and CountRed depend on.
        cam->clearFlags = eng::CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black();
        return cam;
    }
};

TEST_F(GlSceneTest, TinyDaySceneShowsSkyBoxAndGround) {
    eng::Camera* cam = MakeCamera({0, 2, -6}, {10, 0, 0});
    cam->clearFlags = eng::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.25f, 0.45f, 0.8f);
    MakeSun({50, 30, 0});
    MakeObject(MeshBuilder::Plane(40, 40), MakeMaterial(Color(0.5f, 0.5f, 0.5f)), {0, 0, 10});
    MakeObject(MeshBuilder::Box(), MakeMaterial(Color(0.9f, 0.1f, 0.1f)), {0, 0.5f, 0});

    const Image img = Frame();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    // The six top rows lie above the horizon even though the camera is pitched 10 degrees down.
    // The clear colour reaches the screen unchanged: 0.25, 0.45 and 0.8 times 255 give 64, 115 and
    // 204.
    const Rgb sky = img.Mean(0, kHeight - 6, kWidth, kHeight);
    EXPECT_TRUE(Near(sky, 64, 115, 204, 3)) << "sky " << Describe(sky);

    int bx = 0, by = 0, gx = 0, gy = 0;
    // Half a unit in front of the box's centre, on the side that faces the camera.
    ToPixel(cam, {0, 0.5f, -0.5f}, bx, by);
    const Rgb box = MeanAround(img, bx, by);
    EXPECT_GT(box.r, 80) << Describe(box);
    // Lighting scales the material colour, so the hue is tested as a ratio. The material has nine
    // times as much red as green or blue; asking for three times leaves room for the light's own
    // tint.
    EXPECT_GT(box.r, 3 * box.g) << Describe(box);
    EXPECT_GT(box.r, 3 * box.b) << Describe(box);

    ToPixel(cam, {3.5f, 0, 2}, gx, gy);
    const Rgb ground = MeanAround(img, gx, gy);
    EXPECT_GT(ground.r, 40) << Describe(ground);
    EXPECT_LT(std::abs(ground.r - ground.g), 12) << Describe(ground);
    EXPECT_LT(std::abs(ground.g - ground.b), 16) << Describe(ground);

    // The sky gradient starts from the background colour at the top.
    cam->clearFlags = eng::CameraClearFlags::Skybox;
    cam->transform()->SetEulerAngles({-40, 0, 0});  // looking up
    const Rgb zenith = Frame().Mean(0, kHeight - 6, kWidth, kHeight);
    EXPECT_TRUE(Near(zenith, 64, 115, 204, 6)) << "zenith " << Describe(zenith);
}

TEST_F(GlSceneTest, NightLampGlowsAndLightsTheGroundAroundIt) {
    // Ambient light is kept so low that the lamp decides what is visible: 0.02 times the ground's
    // 0.6 is 0.012, about 3 of 255, well under the limit of 20 used below for unlit ground.
    eng::RenderSettings::SetAmbientLight(Color(0.02f, 0.02f, 0.03f));
    eng::Camera* cam = MakeCamera({0, 2, -4}, {12, 0, 0});
    cam->clearFlags = eng::CameraClearFlags::Skybox;
    cam->backgroundColor = Color(0.01f, 0.01f, 0.04f);
    MakeObject(MeshBuilder::Plane(40, 40, 20, 20), MakeMaterial(Color(0.6f, 0.6f, 0.6f)), {0, 0, 10});
    MakeObject(MeshBuilder::Box({0.4f, 0.4f, 0.4f}), MakeMaterial(Color(0.1f, 0.1f, 0.1f), Color(1.f, 0.9f, 0.4f)),
               {0, 1.2f, 4});
    eng::GameObject* lampGo = eng::GameObject::Create("Lamp light");
    lampGo->transform()->SetPosition({0, 1.0f, 4});
    eng::Light* lamp = lampGo->AddComponent<eng::Light>(eng::LightType::Point);
    lamp->color = Color(1.f, 0.85f, 0.5f);
    // The range separates the two ground samples. From the light at (0, 1, 4) the near one at
    // (0.8, 0, 3.2) is about 1.5 units away, the far one at (6, 0, 14) about 11.7, beyond the
    // range of 6.
    lamp->range = 6.f;
    lamp->intensity = 3.f;

    int lx = 0, ly = 0, nx = 0, ny = 0, fx = 0, fy = 0;
    // The box is 0.4 deep around z = 4, so its front face is at 3.8. It is small on screen, hence
    // the radius of 1 when it is sampled.
    ToPixel(cam, {0, 1.2f, 3.8f}, lx, ly);
    ToPixel(cam, {0.8f, 0, 3.2f}, nx, ny);  // ground under the lamp
    ToPixel(cam, {6, 0, 14}, fx, fy);       // ground out of its reach

    const Image lit = Frame();
    const Rgb glow = MeanAround(lit, lx, ly, 1);
    EXPECT_GT(glow.r, 200) << Describe(glow);
    EXPECT_GT(glow.g, 180) << Describe(glow);
    const Rgb near = MeanAround(lit, nx, ny);
    const Rgb far = MeanAround(lit, fx, fy);
    EXPECT_GT(near.r, far.r + 40) << "near " << Describe(near) << " far " << Describe(far);
    EXPECT_LT(far.r, 20) << Describe(far);
    const Rgb sky = lit.Mean(0, kHeight - 4, kWidth, kHeight);
    EXPECT_LT(sky.r + sky.g + sky.b, 60) << Describe(sky);

    // Off, the ground under it is as dark as the rest; the lens still glows.
    lamp->intensity = 0.f;
    const Image dark = Frame();
    EXPECT_LT(MeanAround(dark, nx, ny).r, 20);
    EXPECT_GT(MeanAround(dark, lx, ly, 1).r, 200);

    // The same lamp lights per vertex past the pixel light budget: the
    // finely divided ground still shows it.
    lamp->intensity = 3.f;
    eng::QualitySettings::SetPixelLightCount(0);
    // far.r still comes from the first lit frame. The margin is 25 here against 40 above, as light
    // computed at the vertices and interpolated between them need not reach the per-pixel value at
    // this spot.
    EXPECT_GT(MeanAround(Frame(), nx, ny).r, far.r + 25);
}

TEST_F(GlSceneTest, WorldBendMovesFarObjectsByTheBendFormula) {
    struct Case {
        float horizontal, vertical;
    };
    // One axis at a time, with both signs, so that swapped axes or a flipped sign would put the
    // box in the wrong place.
    const Case cases[] = {{2.f, 0.f}, {-2.f, 0.f}, {0.f, 2.f}, {0.f, -1.5f}};
    eng::Camera* cam = BlackRoom({0, 1, 0});
    const Vector3 boxAt(0, 1, 60);
    // Unlit white stays above Centroid's threshold without a light in the scene. The box is at the
    // camera's height and straight ahead, so it starts from the middle of the picture.
    MakeObject(MeshBuilder::Box({2, 2, 2}), MakeMaterial(Color::white(), Color::black(), "Unlit"), boxAt);
    eng::GameObject* bendGo = eng::GameObject::Create("Bend");
    eng::WorldBendController* bend = bendGo->AddComponent<eng::WorldBendController>();
    bend->curvature = 0.001f;

    float cx0 = 0, cy0 = 0;
    // The position before any bend is set. It has to agree with the plain projection, otherwise
    // the comparisons in the loop would measure some other offset.
    ASSERT_TRUE(Centroid(Frame(), cx0, cy0));
    int sx = 0, sy = 0;
    ToPixel(cam, boxAt, sx, sy);
    EXPECT_NEAR(cx0, sx, 1.5f);
    EXPECT_NEAR(cy0, sy, 1.5f);

    for (const Case& c : cases) {
        bend->horizontalOffset = c.horizontal;
        bend->verticalSize = c.vertical;
        // The fields are written directly and Frame runs just the render module, so the new values
        // are applied by hand before the draw.
        bend->ApplyNow();
        float cx = 0, cy = 0;
        ASSERT_TRUE(Centroid(Frame(), cx, cy));
        // BendPoint works out the bent position on the CPU. Projecting it through the ordinary
        // camera gives the pixel where the drawn box should be, which ties the picture to the same
        // formula that other code can call.
        const Vector3 bent = eng::WorldBendController::BendPoint(boxAt, cam->transform()->position(), c.horizontal,
                                                                 c.vertical, bend->curvature);
        int ex = 0, ey = 0;
        ToPixel(cam, bent, ex, ey);
        EXPECT_NEAR(cx, ex, 2.f) << "h " << c.horizontal << " v " << c.vertical;
        EXPECT_NEAR(cy, ey, 2.f) << "h " << c.horizontal << " v " << c.vertical;
        // Without this check a bend that did nothing in both the formula and the picture would
        // still agree within 2 pixels.
        EXPECT_GT(std::fabs(cx - cx0) + std::fabs(cy - cy0), 10.f);  // it really moved
    }
}

TEST_F(GlSceneTest, NothingBeyondTheFarClipIsDrawn) {
    eng::Camera* cam = BlackRoom({0, 1, 0});
    cam->farClipPlane = 50.f;
    // The box is 4 deep, so here it spans z 38 to 42, wholly inside the clip distance of 50. At 60
    // it spans 58 to 62, wholly outside, and no part of it can straddle the plane.
    eng::MeshRenderer* box =
        MakeObject(MeshBuilder::Box({4, 4, 4}), MakeMaterial(Color::white(), Color::black(), "Unlit"), {0, 1, 40});
    EXPECT_GT(CountRed(Frame()), 50);
    EXPECT_EQ(stats().drawCalls, 1);

    box->transform()->SetPosition({0, 1, 60});
    EXPECT_EQ(CountRed(Frame()), 0);
    // Zero draw calls shows that the object was left out before drawing, not just clipped away by
    // the GPU.
    EXPECT_EQ(stats().drawCalls, 0);

    // Raising the draw distance brings it back.
    cam->farClipPlane = 300.f;
    EXPECT_GT(CountRed(Frame()), 10);
}

TEST_F(GlSceneTest, AntiAliasingOnAndOff) {
    struct Case {
        int samples;
        bool smoothEdges;
    };
    // The case without samples has to come first, because it sets plainArea for the others to
    // compare with.
    const Case cases[] = {{0, false}, {2, true}, {4, true}, {8, true}};
    BlackRoom({0, 1, 0});
    // The tilt of 30 degrees makes the edges cross the pixel grid at a slant. Upright edges could
    // fall on pixel borders and leave nothing to smooth.
    MakeObject(MeshBuilder::Box({2, 2, 0.2f}), MakeMaterial(Color::red(), Color::black(), "Unlit"), {0, 1, 6},
               {0, 0, 30});
    int plainArea = 0;
    for (const Case& c : cases) {
        eng::QualitySettings::SetAntiAliasing(c.samples);
        const Image img = Frame();
        // A request above what the context offers is lowered to its maximum, so the expected value
        // depends on the machine.
        EXPECT_EQ(renderer_->appliedSamples(), std::min(c.samples, renderer_->maxSamples()));
        int mixed = 0;
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                const int r = img.At(x, y).r;
                // Counts partly covered pixels. Unlit red on black gives values near 0 or 255
                // except where samples are averaged: with 8 samples, one covered gives about 32
                // and seven give about 223, and both fall between the limits.
                mixed += r > 24 && r < 231;
            }
        }
        const int area = CountRed(img);
        if (c.samples == 0) {
            plainArea = area;
            EXPECT_EQ(mixed, 0) << "hard edges expected without samples";
        } else if (renderer_->maxSamples() > 1) {
            EXPECT_GT(mixed, 20) << c.samples << " samples";
            // Smoothing must not grow or shrink the box. CountRed's limit of 128 is about half
            // coverage, so the area should stay within a tenth; the + 1 covers the integer
            // division.
            EXPECT_NEAR(area, plainArea, plainArea / 10 + 1) << c.samples << " samples";
        }
    }
}

TEST_F(GlSceneTest, SunShadowsDarkenTheGroundBehindABox) {
    eng::Camera* cam = MakeCamera({0, 6, -8}, {25, 0, 0});
    cam->clearFlags = eng::CameraClearFlags::SolidColor;
    eng::Light* sun = MakeSun({50, 90, 0});
    sun->shadows = eng::LightShadows::Hard;
    MakeObject(MeshBuilder::Plane(40, 40), MakeMaterial(Color(0.7f, 0.7f, 0.7f)), {0, 0, 5});
    MakeObject(MeshBuilder::Box({1, 3, 1}), MakeMaterial(Color(0.2f, 0.4f, 0.9f)), {0, 1.5f, 0});

    const Vector3 travel = sun->transform()->forward();
    // The next step divides by travel.y, so the sun has to point clearly downwards.
    ASSERT_LT(travel.y, -0.5f);
    const Vector3 mid(0, 1.5f, 0);
    // Follows the sunlight from the box's centre to the ground: the factor is chosen so that the
    // height 1.5 becomes 0. With the sun pitched 50 degrees travel.y is about -0.77, the factor
    // about 1.96, and the point lies about 1.26 units to the side, clear of the box's half width
    // of 0.5.
    const Vector3 inShadow = mid + travel * (1.5f / -travel.y);
    int sx = 0, sy = 0, ox = 0, oy = 0;
    ToPixel(cam, inShadow, sx, sy);
    ToPixel(cam, {-4, 0, 0}, ox, oy);  // open ground on the sunny side

    // The sun asks for hard shadows throughout; the quality setting alone switches the pass off,
    // which gives a lit picture of the same scene to compare with.
    eng::QualitySettings::SetShadows(false);
    const Image plain = Frame();
    EXPECT_EQ(stats().shadowCasterDrawCalls, 0);
    eng::QualitySettings::SetShadows(true);
    const Image shadowed = Frame();
    // The ground and the box are different meshes and cast with one draw each.
    EXPECT_EQ(stats().shadowCasterDrawCalls, 2);

    const Rgb before = MeanAround(plain, sx, sy), after = MeanAround(shadowed, sx, sy);
    EXPECT_LT(after.r, before.r * 0.7) << "lit " << Describe(before) << " shadowed " << Describe(after);
    EXPECT_TRUE(Near(MeanAround(plain, ox, oy), MeanAround(shadowed, ox, oy).r, MeanAround(shadowed, ox, oy).g,
                     MeanAround(shadowed, ox, oy).b, 4))
        << "open ground must stay lit";

    // Half strength, half the darkening.
    sun->shadowStrength = 0.5f;
    // Shadows are still on, so the strength is all that changed. The result has to lie between the
    // full shadow and the lit ground, at least 8 levels from either.
    const Rgb half = MeanAround(Frame(), sx, sy);
    EXPECT_GT(half.r, after.r + 8);
    EXPECT_LT(half.r, before.r - 8);
}

TEST_F(GlSceneTest, FogBlendsDistantSurfacesIntoTheFogColour) {
    eng::Camera* cam = BlackRoom({0, 1, 0});
    eng::RenderSettings::SetFog(true);
    eng::RenderSettings::SetFogMode(eng::FogMode::Linear);
    // The near box's face at z = 3.5 lies before the start and keeps its white. The far box's face
    // at z = 29.5 lies past the end and takes the fog colour entirely: 0.8 and 0.2 times 255 are
    // 204 and 51.
    eng::RenderSettings::SetFogStartDistance(5.f);
    eng::RenderSettings::SetFogEndDistance(20.f);
    eng::RenderSettings::SetFogColor(Color(0.8f, 0.2f, 0.8f));
    auto white = MakeMaterial(Color::white(), Color::black(), "Unlit");
    MakeObject(MeshBuilder::Box({1, 1, 1}), white, {-1.5f, 1, 4});
    MakeObject(MeshBuilder::Box({4, 4, 1}), white, {3, 1, 30});
    int nx = 0, ny = 0, fx = 0, fy = 0;
    ToPixel(cam, {-1.5f, 1, 3.5f}, nx, ny);
    ToPixel(cam, {3, 1, 29.5f}, fx, fy);
    const Image img = Frame();
    EXPECT_TRUE(Near(MeanAround(img, nx, ny, 1), 255, 255, 255, 3)) << Describe(MeanAround(img, nx, ny, 1));
    EXPECT_TRUE(Near(MeanAround(img, fx, fy, 1), 204, 51, 204, 3)) << Describe(MeanAround(img, fx, fy, 1));
}

TEST_F(GlSceneTest, ParticlesAndTrailsAreDrawnAndCountedLikeTheNullBackend) {
    eng::Camera* cam = BlackRoom({0, 1, 0});
    eng::GameObject* smokeGo = eng::GameObject::Create("Smoke");
    smokeGo->transform()->SetPosition({-1.5f, 1, 6});
    auto* smoke = smokeGo->AddComponent<eng::ParticleSystem>();
    // No start speed, a lifetime far longer than three frames and no emission over time: the 30
    // particles emitted by hand are what the count below relies on.
    smoke->main.startSpeed = 0.f;
    smoke->main.startSize = 0.6f;
    smoke->main.startLifetime = 10.f;
    smoke->main.startColor = Color(0.8f, 0.8f, 0.8f, 1.f);
    smoke->emission.rateOverTime = 0.f;
    smoke->Play();
    smoke->Emit(30);

    eng::GameObject* trailGo = eng::GameObject::Create("Trail");
    trailGo->transform()->SetPosition({0.5f, 0, 8});
    auto* trail = trailGo->AddComponent<eng::TrailRenderer>();
    trail->startWidth = trail->endWidth = 0.4f;
    trail->SetSharedMaterial(MakeMaterial(Color::white()));

    // The trail gains a point per frame from where its object stands, so the moves must alternate
    // with the draws. Three positions make three points and two segments.
    Frame();
    trailGo->transform()->SetPosition({2.5f, 2, 8});
    Frame();
    trailGo->transform()->SetPosition({3.5f, 1, 8});
    const Image img = Frame();
    ASSERT_EQ(trail->positionCount(), 3);

    int px = 0, py = 0, tx = 0, ty = 0;
    ToPixel(cam, {-1.5f, 1, 6}, px, py);
    ToPixel(cam, {1.5f, 1, 8}, tx, ty);  // halfway along the first segment
    EXPECT_GT(MeanAround(img, px, py, 1).r, 60) << Describe(MeanAround(img, px, py, 1));
    EXPECT_GT(MeanAround(img, tx, ty, 0).r, 60) << Describe(MeanAround(img, tx, ty, 0));

    const eng::RenderStats gl = stats();
    EXPECT_EQ(gl.drawCalls, 2);
    // Two triangles for each of the 30 particles and two for each of the two trail segments: 64 in
    // all.
    EXPECT_EQ(gl.triangles, 2 * 30 + 4);
    // A module built without a renderer does the counting for the same live scene. Nothing has
    // moved since the last frame and both arguments are zero, so particles and trail should be
    // unchanged.
    eng::RenderModule null;
    null.DrawFrame(0.f, 0.f);
    EXPECT_EQ(null.lastFrameStats().drawCalls, gl.drawCalls);
    EXPECT_EQ(null.lastFrameStats().triangles, gl.triangles);
}

TEST_F(GlSceneTest, MeshCountsMatchTheNullBackendWithSlotsSubMeshesAndShadows) {
    MakeCamera({0, 3, -10}, {10, 0, 0});
    eng::Light* sun = MakeSun({50, 30, 0});
    sun->shadows = eng::LightShadows::Soft;
    // Two sub-meshes and three slots: the last sub-mesh draws twice.
    auto body = MeshBuilder::Box();
    MeshBuilder::Append(*body, *MeshBuilder::Box({0.5f, 0.5f, 0.5f}), {0, 1, 0}, true);
    eng::MeshRenderer* r = MakeObject(body, MakeMaterial(Color::red()), {0, 0.5f, 0});
    r->SetSharedMaterials({MakeMaterial(Color::red()), MakeMaterial(Color::green()), MakeMaterial(Color::blue())});
    MakeObject(MeshBuilder::Plane(30, 30), MakeMaterial(Color::gray()), {0, 0, 5});
    auto glass = MakeMaterial(Color(0.5f, 0.8f, 1.f, 0.4f));
    // Puts the sphere in the transparent queue, so both kinds of queue take part in the
    // comparison.
    glass->renderQueue = eng::RenderQueue::Transparent;
    MakeObject(MeshBuilder::Sphere(), glass, {2, 1, 2});

    Frame();
    const eng::RenderStats gl = stats();
    eng::RenderModule null;
    null.DrawFrame(0.f, 0.f);
    const eng::RenderStats& ns = null.lastFrameStats();
    EXPECT_EQ(gl.drawCalls, ns.drawCalls);
    EXPECT_EQ(gl.triangles, ns.triangles);
    EXPECT_EQ(gl.shadowCasterDrawCalls, ns.shadowCasterDrawCalls);
    EXPECT_GT(gl.shadowCasterDrawCalls, 0);
    // drawCalls includes the shadow pass: three for the body's slots, one for the ground, one for
    // the sphere, plus the casters.
    EXPECT_EQ(gl.drawCalls, 3 + 1 + 1 + gl.shadowCasterDrawCalls);
}

TEST_F(GlSceneTest, ChangedMeshesUploadAgainAndOnlyThen) {
    BlackRoom({0, 1, 0});
    auto mesh = MeshBuilder::Box({2, 2, 2});
    MeshBuilder::Paint(*mesh, Color::red());
    MakeObject(mesh, MakeMaterial(Color::white(), Color::black(), "Unlit"), {0, 1, 6});
    // The camera is level with the box's centre, so the middle pixel lies on its front face. White
    // material leaves the painted vertex colour as it is.
    const Rgb first = Frame().At(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(Near(first, 255, 0, 0, 2)) << Describe(first);
    const int uploads = renderer_->meshUploads();
    Frame();
    EXPECT_EQ(renderer_->meshUploads(), uploads);

    MeshBuilder::Paint(*mesh, Color::green());
    // Both the repainting and the mark happen before one Frame, so exactly one more upload is
    // expected for them.
    mesh->MarkModified();
    const Rgb second = Frame().At(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(Near(second, 0, 255, 0, 2)) << Describe(second);
    EXPECT_EQ(renderer_->meshUploads(), uploads + 1);
}

TEST_F(GlSceneTest, InvalidMeshIsSkippedWithAWarning) {
    BlackRoom({0, 1, 0});
    auto broken = std::make_shared<eng::Mesh>("Broken");
    broken->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Index 99 points past the three vertices, whose valid indices are 0 to 2.
    broken->triangles = {0, 1, 99};
    // Gives the mesh real bounds in front of the camera, so that it is not dropped as out of view
    // before its indices are looked at.
    broken->RecalculateBounds();
    MakeObject(broken, MakeMaterial(Color::white()), {0, 1, 5});
    // A sound object beside the broken one shows that skipping one mesh does not end the frame.
    MakeObject(MeshBuilder::Box(), MakeMaterial(Color::white(), Color::black(), "Unlit"), {1, 1, 5});
    // Has to exist before the first Frame, as the warning is logged there and not repeated.
    eng::LogCapture log;
    const Image img = Frame();
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Warning, "Broken is not drawn"));
    EXPECT_EQ(stats().drawCalls, 1);
    EXPECT_GT(CountRed(img), 0);
    Frame();
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1u) << "logged once, not every frame";
}

TEST_F(GlSceneTest, SmallerViewportIsScaledToTheOutput) {
    // The Screen (and so the cameras and overlays) at half the window's size.
    for (int samples : {0, 4}) {
        eng::QualitySettings::SetAntiAliasing(samples);
        // The renderer's output stays at 320 x 180 while Screen becomes 160 x 90, so the picture
        // has to be enlarged twofold.
        eng::Screen::SetSize(kWidth / 2, kHeight / 2);
        eng::Camera* cam = BlackRoom({0, 1, 0});
        MakeObject(MeshBuilder::Box({1, 1, 1}), MakeMaterial(Color::red(), Color::black(), "Unlit"), {0, 1, 5});
        const Image img = Frame();
        ASSERT_EQ(img.width, kWidth);
        int x = 0, y = 0;
        ToPixel(cam, {0, 1, 4.5f}, x, y);
        // ToPixel answers in Screen pixels, hence the doubling: the box's face projects to (80,
        // 45) and is found at (160, 90) in the image.
        EXPECT_TRUE(Near(MeanAround(img, 2 * x, 2 * y, 1), 255, 0, 0, 3)) << samples;
        EXPECT_TRUE(Near(img.At(5, 5), 0, 0, 0, 0)) << samples;
        // Clears the scene so that the second pass does not draw with the first pass's camera and
        // box still present.
        eng::Runtime::Get().Reset();
    }
}

}  // namespace

namespace {

TEST_F(GlSceneTest, OpenGLESDrawsTheSamePicture) {
    eng::Camera* cam = MakeCamera({0, 2, -6}, {10, 0, 0});
    MakeSun({50, 30, 0})->shadows = eng::LightShadows::Soft;
    eng::RenderSettings::SetFog(true);
    MakeObject(MeshBuilder::Plane(40, 40, 4, 4), MakeMaterial(Color(0.5f, 0.5f, 0.5f)), {0, 0, 10});
    MakeObject(MeshBuilder::Box(), MakeMaterial(Color(0.9f, 0.1f, 0.1f), Color(0.2f, 0, 0)), {0, 0.5f, 0});
    (void)cam;
    // Has to be read before the second window is opened, because opening it changes which GL
    // context is current.
    const Image desktop = Frame();

    eng::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.vsync = false;
    settings.offscreen = true;
    settings.api = eng::GraphicsApi::OpenGLES;
    std::string why;
    std::unique_ptr<eng::Window> es = eng::Window::Open(settings, &why);
    if (!es) {
        // The shared window's context must be current again before leaving, since TearDown
        // destroys this fixture's renderer and later tests use the same window.
        window_->MakeCurrent();
        GTEST_SKIP() << "no OpenGL ES context: " << why;
    }
    Image mobile;
    {
        // The inner scope destroys the module, and with it the renderer, while the ES context
        // still exists and is current. The raw pointer stays valid after the move because the
        // module owns the renderer until the scope ends.
        auto renderer = std::make_unique<eng::GlRenderer>();
        eng::GlRenderer* gles = renderer.get();
        ASSERT_TRUE(gles->ok());
        EXPECT_TRUE(gles->gles());
        eng::RenderModule module(std::move(renderer));
        module.DrawFrame(1.f / 60.f, 1.f / 60.f);
        ASSERT_TRUE(gles->ReadPixels(mobile.rgba, mobile.width, mobile.height));
    }
    es.reset();
    // TearDown releases the desktop renderer's GL objects, which needs its own context current.
    // The mobile image is plain memory and outlives the ES window.
    window_->MakeCurrent();
    // Up to 288 of the 57600 pixels, half a percent, may differ by more than 3 levels, which
    // leaves room for rounding along edges.
    EXPECT_LT(mobile.CountDifferent(desktop, 3), kWidth * kHeight / 200)
        << "the two shader dialects must agree: " << Describe(mobile.At(160, 120)) << " vs "
        << Describe(desktop.At(160, 120));
}

}  // namespace

// Copies of one part (each copy builds its own mesh, as template copies do)
// draw as one instanced draw, each where its own transform puts it, in its
// material's colour; a copy in another colour, or another mesh, is a draw of
// its own. The shadow pass batches the same way and leaves out a caster
// that lies far outside the shadowed part of the view.
TEST_F(GlSceneTest, CopiesOfOnePartDrawAsOneInstancedDraw) {
    eng::Camera* cam = BlackRoom({0, 1, -2});
    MakeSun({50, 30, 0})->shadows = eng::LightShadows::Hard;
    auto red = MakeMaterial(Color::red(), Color::black(), "Unlit");
    const float xs[] = {-1.5f, 0.f, 1.5f};
    // The material is shared but a new mesh is built on every pass, so batching has to recognise
    // equal meshes and not just the same pointer.
    for (float x : xs) MakeObject(MeshBuilder::Box({0.5f, 0.5f, 0.5f}), red, {x, 1, 6});

    eng::QualitySettings::SetShadows(false);
    Image img = Frame();
    EXPECT_EQ(stats().drawCalls, 1);
    // A box has six faces of two triangles, and the figure counts every instance: 36 for one draw
    // call.
    EXPECT_EQ(stats().triangles, 3 * 12);
    for (float x : xs) {
        int px = 0, py = 0;
        ToPixel(cam, {x, 1, 5.75f}, px, py);
        EXPECT_TRUE(Near(MeanAround(img, px, py, 1), 255, 0, 0, 8)) << "box at " << x;
    }

    MakeObject(MeshBuilder::Box({0.5f, 0.5f, 0.5f}), MakeMaterial(Color::green(), Color::black(), "Unlit"), {0, 2.2f, 6});
    MakeObject(MeshBuilder::Sphere(), red, {0, -0.2f, 6});
    img = Frame();
    EXPECT_EQ(stats().drawCalls, 3);
    int gx = 0, gy = 0;
    ToPixel(cam, {0, 2.2f, 5.75f}, gx, gy);
    EXPECT_TRUE(Near(MeanAround(img, gx, gy, 1), 0, 255, 0, 8)) << Describe(MeanAround(img, gx, gy, 1));

    eng::QualitySettings::SetShadows(true);
    eng::QualitySettings::SetShadowDistance(30.f);
    // Within the shadow distance but behind the camera and off to the side,
    // outside the shadow map's box.
    eng::MeshRenderer* aside = MakeObject(MeshBuilder::Box({1, 1, 1}), red, {25, 1, -8});
    Frame();
    // Colour keeps the green box apart in the main pass but plays no part in the shadow pass,
    // where it joins the three red ones.
    EXPECT_EQ(stats().shadowCasterDrawCalls, 2);  // the four boxes, the sphere
    EXPECT_EQ(stats().drawCalls, 3 + 2);
    // Moved to where it can shade what the view shows, it casts again.
    aside->transform()->SetPosition({0, 3, 8});
    Frame();
    // This box is 1 unit wide, a different mesh from the half-unit ones, so it adds a draw of its
    // own.
    EXPECT_EQ(stats().shadowCasterDrawCalls, 3);
}

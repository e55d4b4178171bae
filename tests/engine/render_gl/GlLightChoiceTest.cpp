// Which lamps the OpenGL backend lights per pixel: on a long, coarse ground
// piece (a road tile of four vertices, where per-vertex light never shows)
// the lamps near the view light it at every level with a pixel light
// budget, and on a finely split tile (the road's own cells) at the lowest
// level too, where lamps are lit per vertex; a forced spot light shows at
// every level. Lamps whose reach lies behind the camera take no place from
// the ones ahead, and a lamp losing its place to another fades instead of
// popping off, per pixel and per vertex. Sunlight worked out per vertex (no
// shadows) matches the per-pixel sunlight on flat faces.
#include <cmath>
#include <vector>

#include "GlTestSupport.h"

using eng::Color;
using eng::MeshBuilder;
using eng::Vector3;
using gltest::Describe;
using gltest::Image;
using gltest::Rgb;

namespace {

class GlLightChoiceTest : public gltest::GlTest {
protected:
    // A dark night: a 60 m ground tile seen from a chase-camera height,
    // with no inner vertices (coarse) or split into 2 m cells.
    eng::Camera* NightRoad(bool split = false) {
        eng::RenderSettings::SetAmbientLight(Color(0.02f, 0.02f, 0.02f));
        eng::Camera* cam = MakeCamera({0, 3, 0}, {15, 0, 0});
        cam->clearFlags = eng::CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black();
        MakeObject(split ? MeshBuilder::Plane(16, 60, 8, 30) : MeshBuilder::Plane(16, 60),
                   MakeMaterial(Color(0.6f, 0.6f, 0.6f)), {0, 0, 20});
        return cam;
    }
    static eng::Light* Lamp(const Vector3& at, float range = 8.f, float intensity = 3.f) {
        eng::GameObject* go = eng::GameObject::Create("Lamp");
        go->transform()->SetPosition(at);
        eng::Light* l = go->AddComponent<eng::Light>(eng::LightType::Point);
        l->range = range;
        l->intensity = intensity;
        return l;
    }
    // The red channel around the ground point below p.
    static int GroundAt(const Image& img, const eng::Camera* cam, const Vector3& p) {
        const Vector3 s = cam->WorldToScreenPoint({p.x, 0.f, p.z});
        const int x = static_cast<int>(std::lround(s.x)), y = static_cast<int>(std::lround(s.y));
        return img.Mean(x - 2, y - 2, x + 3, y + 3).r;
    }
};

struct GroundCase {
    bool split;
    int firstLevel;  // the levels expected to show the lamp pool
};

class GlLampGroundTest : public GlLightChoiceTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GlLampGroundTest, LampPoolAndForcedSpotShowOnTheGround) {
    const GroundCase c = GetParam();
    eng::Camera* cam = NightRoad(c.split);
    const Vector3 lampAt(-3, 2.5f, 10);
    Lamp(lampAt);
    eng::GameObject* beamGo = eng::GameObject::Create("Headlight");
    beamGo->transform()->SetPosition({2, 1, 2});
    beamGo->transform()->SetEulerAngles({20, 0, 0});
    eng::Light* beam = beamGo->AddComponent<eng::Light>(eng::LightType::Spot);
    beam->range = 20.f;
    beam->spotAngle = 40.f;
    beam->intensity = 6.f;
    beam->renderMode = eng::LightRenderMode::ForcePixel;
    const Vector3 beamSpot(2, 0, 4.7f);  // where the beam's axis meets the ground
    const Vector3 dark(6, 0, 30);

    for (int level = 0; level < eng::QualitySettings::kLevelCount; ++level) {
        eng::QualitySettings::SetQualityLevel(level);
        const Image img = Frame();
        const int unlit = GroundAt(img, cam, dark);
        EXPECT_LT(unlit, 15) << "level " << level;
        if (level >= c.firstLevel) {
            EXPECT_GT(GroundAt(img, cam, lampAt), unlit + 40) << "no lamp pool at level " << level;
        }
        EXPECT_GT(GroundAt(img, cam, beamSpot), unlit + 40) << "no beam at level " << level;
    }
    // Lit per vertex, the pool still falls off around the lamp: the ground
    // well away from it stays darker than under it.
    if (c.split) {
        eng::QualitySettings::SetQualityLevel(0);
        const Image img = Frame();
        EXPECT_GT(GroundAt(img, cam, lampAt), GroundAt(img, cam, {-3, 0, 18}) + 30) << "no pool shape per vertex";
    }
}

INSTANTIATE_TEST_SUITE_P(Grounds, GlLampGroundTest,
                         ::testing::Values(GroundCase{false, 1}, GroundCase{true, 0}),
                         [](const ::testing::TestParamInfo<GroundCase>& p) {
                             return std::string(p.param.split ? "SplitGroundEveryLevel" : "CoarseGroundAboveLow");
                         });

TEST_F(GlLightChoiceTest, LampsBehindTheCameraTakeNoPlaceFromTheOnesAhead) {
    eng::Camera* cam = NightRoad();
    eng::QualitySettings::SetPixelLightCount(1);
    // Nearer to the camera than the lamp ahead, but all their light falls
    // behind it.
    for (float x : {-4.f, 0.f, 4.f}) Lamp({x, 2.5f, -9}, 6.f, 8.f);
    const Vector3 ahead(0, 2.5f, 14);
    Lamp(ahead);
    const Image img = Frame();
    const int unlit = GroundAt(img, cam, {6, 0, 30});
    EXPECT_GT(GroundAt(img, cam, ahead), unlit + 40) << "the lamp ahead lost its place";
}

TEST_F(GlLightChoiceTest, ALampLosingItsPlaceFadesOut) {
    // Two lamps near the view hold the two pixel places; a third comes
    // closer metre by metre and takes the place of one of them. That lamp's
    // pool goes dark over several metres, never from full to nothing at
    // once.
    eng::Camera* cam = NightRoad();
    eng::QualitySettings::SetPixelLightCount(1);
    Lamp({-4, 2.5f, 12});
    Lamp({4, 2.5f, 12});
    eng::Light* third = Lamp({-4.5f, 2.5f, 50});
    const Vector3 pool(-4, 0, 12);
    const int full = GroundAt(Frame(), cam, pool);
    ASSERT_GT(full, 80) << "the pool before the third lamp comes near";
    int last = full, least = full;
    for (float z = 49.f; z >= 20.f; z -= 1.f) {
        third->transform()->SetPosition({-4.5f, 2.5f, z});
        const int now = GroundAt(Frame(), cam, pool);
        EXPECT_GT(now, last - full / 3) << "the pool dropped at once with the third lamp at z " << z;
        least = std::min(least, now);
        last = now;
    }
    EXPECT_LT(least, full / 4) << "the third lamp never took the place";
}

}  // namespace

// Without shadows the sun, the ambient light and the vertex lights are
// worked out per vertex; on flat faces that must give what the per-pixel
// path (shadows on) gives, emission included.
TEST_F(GlLightChoiceTest, SunlightPerVertexMatchesSunlightPerPixelOnFlatFaces) {
    eng::RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f));
    eng::Camera* cam = MakeCamera({0, 6, -6}, {45, 0, 0});
    cam->clearFlags = eng::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    MakeSun({60, 30, 0}, 0.8f)->shadows = eng::LightShadows::Soft;  // High draws them
    auto plain = MakeMaterial(Color(0.5f, 0.4f, 0.3f));
    auto glowing = MakeMaterial(Color(0.3f, 0.3f, 0.3f), Color(0.f, 0.f, 0.4f));
    MakeObject(MeshBuilder::Box({2, 2, 2}), plain, {-1.5f, 0, 0});
    MakeObject(MeshBuilder::Box({2, 2, 2}), glowing, {1.5f, 0, 0});
    const Vector3 tops[] = {{-1.5f, 1, 0}, {1.5f, 1, 0}};

    auto topColours = [&](int level) {
        eng::QualitySettings::SetQualityLevel(level);
        const Image img = Frame();
        std::vector<Rgb> out;
        for (const Vector3& p : tops) {
            const Vector3 s = cam->WorldToScreenPoint(p);
            const int x = static_cast<int>(std::lround(s.x)), y = static_cast<int>(std::lround(s.y));
            out.push_back(img.Mean(x - 3, y - 3, x + 4, y + 4));
        }
        return out;
    };
    const std::vector<Rgb> perVertex = topColours(0);   // Low: no shadows
    const std::vector<Rgb> perPixel = topColours(2);    // High: shadows, sun per pixel
    for (size_t i = 0; i < perVertex.size(); ++i) {
        EXPECT_NEAR(perVertex[i].r, perPixel[i].r, 6) << "box " << i << " " << Describe(perVertex[i]) << " vs " << Describe(perPixel[i]);
        EXPECT_NEAR(perVertex[i].g, perPixel[i].g, 6) << "box " << i;
        EXPECT_NEAR(perVertex[i].b, perPixel[i].b, 6) << "box " << i;
    }
    // Lit by the sun (well above the ambient alone), the glow on top.
    EXPECT_GT(perVertex[0].r, 0.5f * 0.2f * 255 + 30) << Describe(perVertex[0]);
    EXPECT_GT(perVertex[1].b, perVertex[1].r + 80) << "emission lost: " << Describe(perVertex[1]);
}

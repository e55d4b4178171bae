// Quality levels, render settings and the world-bending controller.
#include <cmath>

#include "RenderTestSupport.h"
#include "engine/platform/Log.h"

using eng::QualitySettings;
using eng::Vector3;
using eng::WorldBendController;

namespace {

using QualityTest = rendertest::RenderTest;
using BendTest = rendertest::RenderTest;

// Checks three groups of global render state: quality levels with their switches, fog and sun
// settings, and the controller that bends the world away from the camera. Quality and render
// settings are static, so a value set by one call stays until another call replaces it. The bend
// tests set a requested offset and size on a component, let frames or ApplyNow() turn them into
// applied values, and compare those. The bending formula is checked by itself through the static
// BendPoint().
TEST_F(QualityTest, EachLevelSetsItsSwitches) {
    struct Case {
        int level;
        const char* name;
        int antiAliasing;
        bool shadows;
    };
    const Case cases[] = {{0, "Low", 0, false}, {1, "Medium", 2, false}, {2, "High", 4, true},
                          {3, "Ultra", 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QualitySettings::SetQualityLevel(c.level);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(QualitySettings::names()[static_cast<size_t>(c.level)], c.name);
        EXPECT_EQ(QualitySettings::antiAliasing(), c.antiAliasing);
        EXPECT_EQ(QualitySettings::shadows(), c.shadows);
    }
}

TEST_F(QualityTest, SwitchesChangeOneByOneUntilTheNextLevelChange) {
    QualitySettings::SetQualityLevel(0);
    QualitySettings::SetShadows(true);
    QualitySettings::SetAntiAliasing(4);
    EXPECT_TRUE(QualitySettings::shadows());
    EXPECT_EQ(QualitySettings::antiAliasing(), 4);
    // Changing single switches does not change the reported level. The next level change
    // overwrites both switches with that level's own values.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::SetQualityLevel(1);
    EXPECT_FALSE(QualitySettings::shadows());
    EXPECT_EQ(QualitySettings::antiAliasing(), 2);
}

TEST_F(QualityTest, UnsupportedValuesMoveToTheNearestValidOne) {
    eng::LogCapture log;
    // The supported counts are 0, 2, 4 and 8. A value between two of them goes up, so 5 becomes 8
    // even though 4 is closer, and values beyond the ends are clamped to 0 or 8.
    const std::pair<int, int> samples[] = {{-3, 0}, {0, 0}, {1, 2}, {3, 4}, {5, 8}, {16, 8}};
    for (auto [asked, got] : samples) {
        QualitySettings::SetAntiAliasing(asked);
        EXPECT_EQ(QualitySettings::antiAliasing(), got) << asked;
    }
    // Only the sample 0 was already valid; the other five each log one warning.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 5u);

    // Levels are clamped to 0 to 3, and lowering the level at 0 leaves it there.
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::DecreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(QualityTest, LevelChangesAreAnnounced) {
    // Declared before the subscription so that it outlives the handler, which writes to it by
    // reference.
    std::vector<int> seen;
    eng::Subscription sub =
        QualitySettings::activeQualityLevelChanged.Subscribe([&](int level) { seen.push_back(level); });
    QualitySettings::SetQualityLevel(0);
    QualitySettings::SetQualityLevel(0);
    QualitySettings::IncreaseLevel();
    // The repeated request for level 0 is not announced again, so two entries come from three
    // calls.
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST_F(QualityTest, TheMachinesRendererPicksTheFirstLevelOnce) {
    struct Case {
        const char* renderer;
        int level;
    };
    // The software renderers llvmpipe, softpipe and SwiftShader get level 0, even when the name is
    // buried inside a longer ANGLE string. Other names, and an empty one, get level 2.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 0},
        {"softpipe", 0},
        {"Google SwiftShader", 0},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", 0},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 2},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 2},
        {"", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        // Resetting makes the once-only choice available again; otherwise ApplyMachineLevel would
        // refuse from the second case on.
        QualitySettings::ResetState();
        EXPECT_EQ(QualitySettings::MachineLevel(c.renderer), c.level);
        EXPECT_TRUE(QualitySettings::ApplyMachineLevel(c.renderer));
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        // The switches follow from the level: level 0 has no antialiasing and no shadows, level 2
        // has 4 samples and shadows.
        EXPECT_EQ(QualitySettings::antiAliasing(), c.level == 0 ? 0 : 4);
        EXPECT_EQ(QualitySettings::shadows(), c.level != 0);
    }
    // Once a run: a second window, or the player's later choice, is not overridden.
    QualitySettings::SetQualityLevel(1);
    EXPECT_FALSE(QualitySettings::ApplyMachineLevel("llvmpipe"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

TEST_F(QualityTest, FogFactorFallsWithDistanceOnlyWhenFogIsOn) {
    // A factor of 1 means no fog at all. The test relies on fog being off at the start.
    EXPECT_EQ(eng::RenderSettings::FogFactor(1000.f), 1.f);
    eng::RenderSettings::SetFog(true);
    eng::RenderSettings::SetFogMode(eng::FogMode::Linear);
    eng::RenderSettings::SetFogStartDistance(100.f);
    eng::RenderSettings::SetFogEndDistance(300.f);
    EXPECT_EQ(eng::RenderSettings::FogFactor(50.f), 1.f);
    // Linear fog is the share of the range still ahead: (300 - 200) / (300 - 100) = 0.5. Nearer
    // than the start it stays at 1, and past the end it stays at 0.
    EXPECT_NEAR(eng::RenderSettings::FogFactor(200.f), 0.5f, 1e-6f);
    EXPECT_EQ(eng::RenderSettings::FogFactor(400.f), 0.f);
    eng::RenderSettings::SetFogMode(eng::FogMode::Exponential);
    eng::RenderSettings::SetFogDensity(0.01f);
    // Density times distance is 0.01 * 100 = 1, which gives e^-1, about 0.37.
    EXPECT_NEAR(eng::RenderSettings::FogFactor(100.f), std::exp(-1.f), 1e-6f);
}

TEST_F(QualityTest, TheSunReferenceEmptiesWhenItsLightIsDestroyed) {
    auto* sun = eng::GameObject::Create("Sun")->AddComponent<eng::Light>(eng::LightType::Directional);
    eng::RenderSettings::SetSun(sun);
    EXPECT_EQ(eng::RenderSettings::sun(), sun);
    eng::DestroyImmediate(sun->gameObject());
    // The local pointer dangles from here on, so only the setting's own getter is checked, and it
    // must give null rather than the old address.
    EXPECT_EQ(eng::RenderSettings::sun(), nullptr);
}

// --- world bend ---------------------------------------------------------------

TEST_F(BendTest, BendPointGrowsWithTheSquareOfTheDistanceAhead) {
    const Vector3 cam(0, 2, 100);
    // x += h k d^2, y -= v k d^2 with d the distance ahead of the camera.
    Vector3 p = WorldBendController::BendPoint({1, 0, 150}, cam, 2.f, 0.5f, 0.001f);
    // The point is 50 ahead, so d^2 is 2500: x moves by 2 * 0.001 * 2500 = 5 and y drops by 0.5 *
    // 0.001 * 2500 = 1.25.
    EXPECT_NEAR(p.x, 1.f + 2.f * 0.001f * 2500.f, 1e-4f);
    EXPECT_NEAR(p.y, -0.5f * 0.001f * 2500.f, 1e-4f);
    EXPECT_EQ(p.z, 150.f);
    Vector3 twice = WorldBendController::BendPoint({1, 0, 200}, cam, 2.f, 0.5f, 0.001f);
    // At twice the distance the shift is four times as large, 20 instead of 5.
    EXPECT_NEAR(twice.x - 1.f, 4.f * (p.x - 1.f), 1e-3f);
    // Level with and behind the camera nothing moves.
    EXPECT_EQ(WorldBendController::BendPoint({1, 0, 100}, cam, 2.f, 0.5f, 0.001f), Vector3(1, 0, 100));
    // The distance here is -60, and its square is positive, so without a cut-off at zero the point
    // would bend as if it were ahead.
    EXPECT_EQ(WorldBendController::BendPoint({1, 0, 40}, cam, 2.f, 0.5f, 0.001f), Vector3(1, 0, 40));
}

TEST_F(BendTest, ApplyNowJumpsAndManualModeWaitsForIt) {
    auto* bend = eng::GameObject::Create("Bend")->AddComponent<WorldBendController>();
    bend->horizontalOffset = 0.8f;
    bend->verticalSize = -0.4f;
    eng::Runtime::Get().RunFrame(0.1f);
    EXPECT_EQ(bend->appliedHorizontalOffset(), 0.f) << "manual mode: nothing until ApplyNow";
    bend->ApplyNow();
    EXPECT_EQ(bend->appliedHorizontalOffset(), 0.8f);
    EXPECT_EQ(bend->appliedVerticalSize(), -0.4f);
    EXPECT_TRUE(bend->settled());
    Vector3 bent = bend->BendPoint({0, 0, 10}, Vector3::zero());
    EXPECT_NEAR(bent.x, 0.8f * 0.001f * 100.f, 1e-6f);
    // The vertical size is subtracted, so a negative one lifts the point: 0.4 * 0.001 * 100 = 0.04
    // upwards.
    EXPECT_NEAR(bent.y, 0.4f * 0.001f * 100.f, 1e-6f);

    // Garbage requests never reach the shader.
    bend->horizontalOffset = NAN;
    bend->ApplyNow();
    // A NaN request leaves the last applied value in place rather than falling back to zero.
    EXPECT_EQ(bend->appliedHorizontalOffset(), 0.8f);
}

TEST_F(BendTest, EasingConvergesWithoutJumps) {
    auto* bend = eng::GameObject::Create("Bend")->AddComponent<WorldBendController>();
    bend->updateMode = eng::BendUpdateMode::Eased;
    bend->easingSpeed = 2.f;
    bend->horizontalOffset = 1.f;
    bend->verticalSize = -1.f;

    float last = 0.f;
    float largestStep = 0.f;
    int frames = 0;
    eng::HeadlessDriver driver(1.f / 60.f);
    // The frame limit ends the loop if the easing never settles, and the settled check below then
    // fails instead of the test hanging.
    while (!bend->settled() && frames < 2000) {
        driver.StepFrames(1);
        ++frames;
        float now = bend->appliedHorizontalOffset();
        EXPECT_GE(now, last) << "moves one way only";
        EXPECT_LE(now, 1.f) << "never overshoots";
        largestStep = std::max(largestStep, now - last);
        last = now;
    }
    EXPECT_TRUE(bend->settled());
    // The comparison is exact, so settling has to land on the target and not merely come close.
    EXPECT_EQ(bend->appliedVerticalSize(), -1.f);
    // One frame closes 1 - e^(-2/60) of the gap, about 3 %.
    EXPECT_LT(largestStep, 0.04f);
    // After 60 frames, one second, e^-2 or about 14 % of the gap is still open, so settling must
    // take longer.
    EXPECT_GT(frames, 60);

    // ApplyNow still jumps in this mode.
    bend->horizontalOffset = -1.f;
    bend->ApplyNow();
    EXPECT_EQ(bend->appliedHorizontalOffset(), -1.f);
}

TEST_F(BendTest, ImmediateModeFollowsEveryFrame) {
    auto* bend = eng::GameObject::Create("Bend")->AddComponent<WorldBendController>();
    bend->updateMode = eng::BendUpdateMode::Immediate;
    bend->horizontalOffset = 0.3f;
    eng::Runtime::Get().RunFrame(0.016f);
    EXPECT_EQ(bend->appliedHorizontalOffset(), 0.3f);
}

TEST_F(BendTest, InstanceIsTheScenesOneController) {
    EXPECT_EQ(WorldBendController::Instance(), nullptr);
    auto* first = eng::GameObject::Create("Bend")->AddComponent<WorldBendController>();
    EXPECT_EQ(WorldBendController::Instance(), first);

    eng::LogCapture log;
    // The second controller logs the one warning and does not displace the first.
    eng::GameObject::Create("Bend 2")->AddComponent<WorldBendController>();
    EXPECT_EQ(WorldBendController::Instance(), first);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1u);

    eng::DestroyImmediate(first->gameObject());
    WorldBendController* next = WorldBendController::Instance();
    ASSERT_NE(next, nullptr) << "falls back to the one left in the scene";
    EXPECT_EQ(next->name(), "Bend 2");
}

TEST_F(BendTest, BentBoundsHoldEveryBentCorner) {
    auto* bend = eng::GameObject::Create("Bend")->AddComponent<WorldBendController>();
    bend->horizontalOffset = -0.7f;
    bend->verticalSize = 0.9f;
    bend->ApplyNow();
    const Vector3 cam(0, 1, 20);
    // The second vector is the full size, so x runs from 1 to 5 and y from -1 to 1. The whole box
    // is ahead of the camera, which makes every corner bend.
    const eng::Bounds box(Vector3(3, 0, 60), Vector3(4, 2, 50));  // spans z 35..85
    // The far face is 65 ahead and the near face 15, so they shift by different amounts: about
    // -2.96 and -0.16 in x. Moving the box by one offset would not cover both.
    eng::Bounds bent = bend->BendBounds(box, cam);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the maximum or minimum on x, y and z. For example, 5 takes the
        // maximum x, minimum y and maximum z, and 0 to 7 cover all eight corners.
        Vector3 corner(i & 1 ? box.max().x : box.min().x, i & 2 ? box.max().y : box.min().y,
                       i & 4 ? box.max().z : box.min().z);
        Vector3 moved = bend->BendPoint(corner, cam);
        bent.Expand(1e-3f);
        EXPECT_TRUE(bent.Contains(moved)) << i;
    }
}

}  // namespace

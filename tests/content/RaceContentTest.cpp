// The authored effects a race instantiates by name exist once the race
// content is registered, and behave as the code that plays them expects.
#include "RaceTestSupport.h"
#include "content/race/RaceContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"

using namespace race_test;

class RaceContentTest : public RaceTest {};

// The vehicle settings name the collision sparks; a race that registered
// nothing under that name logged an error on the first scrape.
TEST_F(RaceContentTest, CollisionSparksAreRegisteredUnderTheSettingsName) {
    race_content::RegisterRaceContent();
    const std::string name = race_content::ContactSparkleTemplateName();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name, Drivo_Settings::Instance()->contactParticles.name);
    ASSERT_TRUE(eng::Templates::Has(name));

    eng::LogCapture log;
    eng::GameObject* copy = eng::Instantiate(Drivo_Settings::Instance()->contactParticles);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    auto* sparks = copy->GetComponentInChildren<eng::ParticleSystem>(true);
    ASSERT_NE(sparks, nullptr);

    // Played once, a burst shows sparks at once and is gone within a second.
    eng::RenderModule effects;
    sparks->Play();
    for (int i = 0; i < 6; ++i) effects.DrawFrame(1.f / 60.f, 1.f / 60.f);
    EXPECT_GT(sparks->particleCount(), 0);
    for (int i = 0; i < 60; ++i) effects.DrawFrame(1.f / 60.f, 1.f / 60.f);
    EXPECT_FALSE(sparks->IsAlive());
}

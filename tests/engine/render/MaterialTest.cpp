// Material properties and the per-renderer instancing of material().
#include "RenderTestSupport.h"
#include "engine/platform/Log.h"

using eng::Color;
using eng::Material;

namespace {

using MaterialTest = rendertest::RenderTest;

// Checks that a material's colour fields and its named colours share storage, that an int and a
// float under one name are the same value, and that keywords act as a set. The later tests hang
// materials on boxes and follow the slot. The shared getters return what the slot holds, while
// material(), GetMaterial() and materials() first swap a private copy into it. A test that wants
// to see sharing must therefore read through the shared getters.
TEST_F(MaterialTest, ColourFieldsAndNamedColoursAreTheSameValues) {
    Material m;
    m.SetColor("_BaseColor", Color(1, 0, 0, 1));
    EXPECT_EQ(m.color, Color(1, 0, 0, 1));
    EXPECT_EQ(m.GetColor("_Color"), Color(1, 0, 0, 1));

    m.emissionColor = Color(0, 2, 0, 1);
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0, 2, 0, 1));

    m.SetColor("_RimColor", Color(0, 0, 1, 1));
    EXPECT_EQ(m.GetColor("_RimColor"), Color(0, 0, 1, 1));
    EXPECT_EQ(m.color, Color(1, 0, 0, 1));
}

TEST_F(MaterialTest, UnsetPropertiesReadAsZeroAndIntsAndFloatsShareAName) {
    Material m;
    EXPECT_EQ(m.GetInt("_Boolean"), 0);
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.f);
    // An unset colour has alpha 0 as well, so it reads as transparent black rather than opaque
    // black.
    EXPECT_EQ(m.GetColor("_Unset"), Color(0, 0, 0, 0));
    EXPECT_FALSE(m.HasProperty("_Boolean"));

    m.SetInt("_Boolean", 1);
    EXPECT_TRUE(m.HasProperty("_Boolean"));
    EXPECT_EQ(m.GetInt("_Boolean"), 1);
    EXPECT_EQ(m.GetFloat("_Boolean"), 1.f);
    m.SetInt("_Boolean", 0);
    EXPECT_EQ(m.GetInt("_Boolean"), 0);
}

TEST_F(MaterialTest, KeywordsToggle) {
    Material m;
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    // Enabling twice leaves one entry, so the single DisableKeyword below is enough to switch it
    // off.
    EXPECT_EQ(m.enabledKeywords().size(), 1u);
    m.DisableKeyword("_EMISSION");
    m.DisableKeyword("_NEVER_SET");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
}

TEST_F(MaterialTest, MaterialReadCopiesForThisRendererOnly) {
    auto shared = std::make_shared<Material>("Standard", "Paint");
    shared->color = Color::gray();
    auto* a = MakeBox({0, 0, 5});
    auto* b = MakeBox({2, 0, 5});
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    std::shared_ptr<Material> own = a->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "Paint (Instance)");
    own->color = Color::red();

    EXPECT_EQ(shared->color, Color::gray());
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(b->sharedMaterial()->color, Color::gray());
    // The copy replaced the slot, and later reads return that same copy.
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(a->material(), own);

    // Assigning puts the very material in the slot; the next read copies again.
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
    EXPECT_NE(a->material(), shared);
    EXPECT_EQ(shared->color, Color::gray());
}

TEST_F(MaterialTest, SlotsInstanceOneByOneAndBadSlotsAreRefused) {
    auto body = std::make_shared<Material>("Standard", "Body");
    auto glass = std::make_shared<Material>("Standard", "Glass");
    auto* r = MakeBox({0, 0, 5});
    r->SetSharedMaterials({body, glass});

    std::shared_ptr<Material> paint = r->GetMaterial(1);
    ASSERT_TRUE(paint);
    EXPECT_NE(paint, glass);
    // This has to go through sharedMaterials(), because materials() would itself instance slot 0.
    EXPECT_EQ(r->sharedMaterials()[0], body) << "slot 0 was not read, so it stays shared";

    eng::LogCapture log;
    // With two slots the valid indices are 0 and 1, so 2 is the first one past the end. Each
    // refused read returns null and logs one warning.
    EXPECT_EQ(r->GetMaterial(2), nullptr);
    EXPECT_EQ(r->GetMaterial(-1), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2u);

    // Reading the whole list instances whatever is still shared: slot 0 is copied now, while slot
    // 1 keeps the copy made by GetMaterial(1).
    const auto& all = r->materials();
    EXPECT_NE(all[0], body);
    EXPECT_EQ(all[1], paint);

    auto* bare = MakeBox({0, 0, 5});
    bare->SetSharedMaterials({});
    EXPECT_EQ(bare->material(), nullptr);
    // Setting slot 2 on an empty list grows it to hold indices 0 to 2, hence a count of 3.
    bare->SetMaterialAt(2, glass);
    EXPECT_EQ(bare->materialCount(), 3);
    EXPECT_EQ(bare->sharedMaterials()[2], glass);
}

}  // namespace

// Composed preference keys: their text is what players' saves contain.
#include <gtest/gtest.h>

#include "profile/PrefKeys.h"

namespace {

TEST(PrefKeysTest, PaintKeyJoinsRootSuffixAndColourTextWithoutSeparators) {
    EXPECT_EQ(PrefKeys::PaintBoughtKey("Bike_A", eng::Color(1, 0, 0, 1)),
              "Bike_ABodyColorRGBA(1.000, 0.000, 0.000, 1.000)");
    EXPECT_EQ(PrefKeys::VehicleKey("Bike_A", PrefKeys::SelectedWheel), "Bike_ASelectedWheel");
    EXPECT_EQ(PrefKeys::ItemKey(PrefKeys::OwnedWheel, 12), "OwnedWheel12");
    EXPECT_EQ(PrefKeys::ItemKey(PrefKeys::Decal_, 0), "Decal_0");
}

TEST(PrefKeysTest, ColourTextUsesThreeDecimalsRoundingHalvesAwayFromZero) {
    struct Case {
        eng::Color color;
        const char* text;
    };
    const Case cases[] = {
        {{0.5f, 0.25f, 0.125f, 1.f}, "RGBA(0.500, 0.250, 0.125, 1.000)"},
        // 0.0625 and 0.5625 are exact halves at the third decimal: printf would round them to even.
        {{0.0625f, 0.5625f, 0.9999f, 0.f}, "RGBA(0.063, 0.563, 1.000, 0.000)"},
        {{0.1f, 0.2f, 0.3f, 0.7f}, "RGBA(0.100, 0.200, 0.300, 0.700)"},
        {{-0.0625f, -0.0001f, 2.f, 10.5f}, "RGBA(-0.063, 0.000, 2.000, 10.500)"},
        {{0.9996f, 9.9996f, 0.0004f, 0.0005f}, "RGBA(1.000, 10.000, 0.000, 0.001)"},
    };
    for (const Case& c : cases) EXPECT_EQ(PrefKeys::ColorText(c.color), c.text);
}

}  // namespace

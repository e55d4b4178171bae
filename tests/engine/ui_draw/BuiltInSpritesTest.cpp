// The round built-in sprites, read back from the sprite store: solid where
// the shape is, clear outside it, and a soft (anti-aliased) edge between.
#include <gtest/gtest.h>

#include <string>

#include "CleanRuntime.h"
#include "engine/ui_draw/BuiltInSprites.h"
#include "engine/ui_draw/SpriteStore.h"

namespace {

int AlphaAt(const eng::OverlayImage& image, int x, int y) {
    return image.pixels()[(static_cast<size_t>(y) * static_cast<size_t>(image.width()) + static_cast<size_t>(x)) * 4 + 3];
}

class BuiltInSpritesTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        eng::RegisterBuiltInSprites();
    }
    static const eng::OverlayImage& Image(std::string_view name) {
        const eng::UiSprite* sprite = eng::SpriteStore::Find(name);
        EXPECT_NE(sprite, nullptr) << name;
        static const eng::OverlayImage none(1, 1);
        return sprite && sprite->image ? *sprite->image : none;
    }
};

TEST_F(BuiltInSpritesTest, RoundSpritesAreRoundWithSoftEdges) {
    struct Case {
        std::string_view name;
        bool solidCentre;  // a disc, not a ring
    } cases[] = {{eng::SpriteNames::Circle, true}, {"touch_round_pad", true}, {eng::SpriteNames::Ring, false},
                 {"hud_nos_ring", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const eng::OverlayImage& img = Image(c.name);
        ASSERT_GE(img.width(), 64);
        const int w = img.width(), h = img.height(), mid = h / 2;
        // Corners of the square around the shape are clear.
        for (int corner : {AlphaAt(img, 0, 0), AlphaAt(img, w - 1, 0), AlphaAt(img, 0, h - 1),
                           AlphaAt(img, w - 1, h - 1), AlphaAt(img, w / 7, h / 7)}) {
            EXPECT_EQ(corner, 0);
        }
        if (c.solidCentre) EXPECT_GT(AlphaAt(img, w / 2, mid), 100);
        else EXPECT_EQ(AlphaAt(img, w / 2, mid), 0);
        // Just inside the rim it is solid; off the axes the rim falls
        // between pixels, and the step from clear to solid there passes
        // through partial coverage instead of a jagged edge.
        EXPECT_EQ(AlphaAt(img, 6, mid), 255);
        const int row = mid + h / 4;
        int partial = 0;
        for (int x = 0; x < w / 2 && AlphaAt(img, x, row) < 255; ++x) partial += AlphaAt(img, x, row) > 0;
        EXPECT_GE(partial, 1);
        EXPECT_LE(partial, 3);
    }
}

}  // namespace

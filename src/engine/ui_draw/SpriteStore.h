// The sprites UI images name: pictures kept by name for the UI drawer, with
// how they stretch.
//
// A sprite with a border is drawn nine-sliced: its corners keep their shape
// (border image pixels become border x the canvas scale in screen pixels,
// shrunk when the rectangle is too small for them) and only the edges and
// the middle stretch, so one small rounded-panel picture serves panels of
// every size. Without a border the picture stretches over the whole
// rectangle.
//
// Sprites are shared by every canvas and live until Clear(); registering a
// name again replaces the picture. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/overlay/OverlayImage.h"

namespace eng {

struct UiSprite {
    std::shared_ptr<OverlayImage> image;
    // Nine-slice border in image pixels (0: stretched whole).
    float border = 0.f;
};

class SpriteStore {
public:
    static void Register(std::string name, UiSprite sprite);
    // nullptr when no sprite has that name.
    static const UiSprite* Find(std::string_view name);
    static bool Has(std::string_view name) { return Find(name) != nullptr; }
    static size_t count();
    static void Clear();
};

}  // namespace eng

// The list of screen-overlay hooks: code that draws 2D over the finished 3D
// frame (the HUD, UI canvases, the FPS read-out) adds a DrawOverlay hook
// and keeps the returned subscription; dropping it removes the hook.
//
// A drawing backend calls DrawAll once per frame with a canvas the size of
// the output. Hooks run by ascending order, hooks of equal order in the
// order they were added. The built-in screen effects draw at
// kEffectsOrder, beneath anything added at the default order 0; the FPS
// read-out uses kTopOrder. A hook added while the hooks run waits for the
// next frame; one removed meanwhile is skipped. A hook that throws is
// logged and skipped for that frame, never taking the frame down.
#pragma once

#include <functional>

#include "engine/core/Event.h"

namespace eng {

class OverlayCanvas;

class Overlays {
public:
    using DrawOverlay = std::function<void(OverlayCanvas&)>;

    static constexpr int kEffectsOrder = -1000;
    static constexpr int kTopOrder = 1000000;

    [[nodiscard]] static Subscription Add(DrawOverlay hook, int order = 0);
    static void DrawAll(OverlayCanvas& canvas);
    static size_t count();
};

}  // namespace eng

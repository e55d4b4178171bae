// The engine's quality level and the render-pipeline switches it sets.
//
// Levels 0..3 are "Low", "Medium", "High" and "Ultra". Choosing a level
// sets its anti-aliasing sample count (0, 2, 4, 8), whether shadows are
// drawn, the shadow distance and the pixel light budget; the switches can
// then be changed one by one until the next level change:
//   Low     no anti-aliasing, no shadows, pixel light budget 0
//   Medium  2x, no shadows, budget 1
//   High    4x, shadows to 80 units, budget 2 (the default)
//   Ultra   8x, shadows to 150 units, budget 4
// The budget is how many ordinary lights (lamps) the renderer lights per
// pixel; a level with any budget lights at least two, so it only matters
// above two. With budget 0 every lamp is lit per vertex: the road's long
// surfaces are split finely enough for their pools to show. Lights marked
// to be lit per pixel (a headlight) come on top of the budget; lights past
// it are lit per vertex.
// Anti-aliasing takes 0, 2, 4 or 8 samples; any other value moves up to the
// next of these (logged), at most 8. A level out of range is clamped
// (logged).
// The level is kept by the engine for the run, not saved.
//
// The first level of a run comes from the machine: when the window's
// renderer opens, the driver passes the GL renderer's name to
// ApplyMachineLevel once. A software rasteriser (a name containing
// "llvmpipe", "softpipe" or "SwiftShader") starts at Low: on it
// multisampling and the shadow pass cost more than the rest of the frame
// (4x anti-aliasing alone about as much again as the whole Low frame), and
// Low still draws the lit, fogged scene and the HUD. A real GPU starts at
// High. The player's choice in the options, when there is one, is applied
// over this later; nothing here is stored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

class QualitySettings {
public:
    static constexpr int kLevelCount = 4;

    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static void IncreaseLevel();
    static void DecreaseLevel();

    static int antiAliasing();
    static void SetAntiAliasing(int samples);
    static bool shadows();
    static void SetShadows(bool on);
    static float shadowDistance();
    static void SetShadowDistance(float distance);
    static int pixelLightCount();
    static void SetPixelLightCount(int count);

    // Raised with the new level after SetQualityLevel changed it.
    static inline Event<int> activeQualityLevelChanged;

    // True for the names of software rasterisers (see above).
    static bool IsSoftwareRenderer(std::string_view rendererName);
    // The level a fresh start uses on that renderer: Low or High.
    static int MachineLevel(std::string_view rendererName);
    // Applies MachineLevel(rendererName) the first time it is called in a
    // run (or after ResetState); later calls change nothing. Returns
    // whether it applied the level.
    static bool ApplyMachineLevel(std::string_view rendererName);

    // Back to the default level (2, "High") and its switches, and no level
    // taken from the machine yet.
    static void ResetState();
};

}  // namespace eng

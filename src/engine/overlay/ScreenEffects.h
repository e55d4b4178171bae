// The two full-screen effects the race HUD switches on and off: speed lines
// (pale streaks rushing in from the screen edges at high speed) and a
// broken screen (a crack pattern spreading from an impact point when the
// rider crashes). Both are procedural, drawn as overlay geometry over the
// 3D frame and beneath every overlay hook (see Overlays.h).
//
// The switches are scene-wide state like the render settings: the HUD
// shows or hides them, a drawing backend draws what is on. The headless
// build keeps the state and draws nothing. The crack pattern is fixed by
// its seed, so one crash shows one steady pattern; SetBrokenScreen(true)
// after it was off picks the next seed, so each crash cracks differently.
#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace eng {

class OverlayCanvas;

class ScreenEffects {
public:
    struct SpeedLines {
        bool enabled = false;
        float intensity = 1.f;  // 0..1: streak count, length and opacity
        int count = 56;         // streaks at full intensity
        Color color{1.f, 1.f, 1.f, 0.45f};
        float cycleSeconds = 0.35f;  // how long one streak takes to rush in
    };
    struct BrokenScreen {
        bool enabled = false;
        Vector2 impact{0.5f, 0.55f};  // 0..1 across the screen
        uint32_t seed = 1;
        int cracks = 13;              // main cracks from the impact
        Color crackColor{0.04f, 0.05f, 0.06f, 0.85f};
        Color glintColor{1.f, 1.f, 1.f, 0.55f};
    };

    static SpeedLines& speedLines();
    static BrokenScreen& brokenScreen();
    static void SetSpeedLines(bool on);
    static void SetBrokenScreen(bool on);
    // Everything off, defaults back.
    static void ResetState();

    // What is on, drawn for the canvas size at a time in seconds (the speed
    // lines move with it; the cracks do not).
    static void DrawAll(OverlayCanvas& canvas, float timeSeconds);
    static void DrawSpeedLines(OverlayCanvas& canvas, const SpeedLines& s, float timeSeconds);
    static void DrawBrokenScreen(OverlayCanvas& canvas, const BrokenScreen& b);
};

}  // namespace eng

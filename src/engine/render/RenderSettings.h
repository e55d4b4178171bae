// Scene-wide lighting and fog: the ambient colour, fog switch, colour and
// density (or linear range), and the sun, the directional light that
// stands for daylight. Static, like the quality settings; ResetState()
// restores the defaults (tests and scene set-up call it).
#pragma once

#include "engine/math/Color.h"

namespace eng {

class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    static Color ambientLight();
    static void SetAmbientLight(const Color& value);
    static float ambientIntensity();
    static void SetAmbientIntensity(float value);

    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(const Color& value);
    static FogMode fogMode();
    static void SetFogMode(FogMode mode);
    static float fogDensity();
    // Negative densities are taken as 0.
    static void SetFogDensity(float value);
    static float fogStartDistance();
    static void SetFogStartDistance(float value);
    static float fogEndDistance();
    static void SetFogEndDistance(float value);
    // How much of a colour survives at distance d: 1 without fog, falling to
    // 0 with distance by the fog mode.
    static float FogFactor(float distance);

    // The sun; empty once that light is destroyed.
    static Light* sun();
    static void SetSun(Light* light);

    static void ResetState();
};

}  // namespace eng

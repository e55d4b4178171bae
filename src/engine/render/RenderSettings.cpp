/*
 * Keeps one process-wide set of lighting and fog values and turns a distance into the share of
 * colour that fog leaves. The accessors reach the set through S(), which builds it with its
 * defaults on first use, so static initialisers elsewhere may call them in any order. A reset
 * assigns a newly built set over the old one, which also clears the sun.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/render/Light.h"

namespace eng {

namespace {
struct Settings {
    Color ambientLight{0.2f, 0.2f, 0.22f, 1.f};
    float ambientIntensity = 1.f;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStart = 0.f;
    float fogEnd = 300.f;
    Ref<Light> sun;
};

Settings& S() {
    static Settings settings;
    return settings;
}
}  // namespace

Color RenderSettings::ambientLight() { return S().ambientLight; }
void RenderSettings::SetAmbientLight(const Color& value) { S().ambientLight = value; }
float RenderSettings::ambientIntensity() { return S().ambientIntensity; }
void RenderSettings::SetAmbientIntensity(float value) {
    // NaN, infinity and negatives become 0, so the stored intensity is finite and never below 0.
    S().ambientIntensity = std::isfinite(value) && value > 0.f ? value : 0.f;
}

bool RenderSettings::fog() { return S().fog; }
void RenderSettings::SetFog(bool on) { S().fog = on; }
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(const Color& value) { S().fogColor = value; }
FogMode RenderSettings::fogMode() { return S().fogMode; }
void RenderSettings::SetFogMode(FogMode mode) { S().fogMode = mode; }
float RenderSettings::fogDensity() { return S().fogDensity; }
void RenderSettings::SetFogDensity(float value) {
    // Infinity is stored as 0 too, which in the exponential modes means no fog, not full fog.
    S().fogDensity = std::isfinite(value) && value > 0.f ? value : 0.f;
}
float RenderSettings::fogStartDistance() { return S().fogStart; }
void RenderSettings::SetFogStartDistance(float value) { S().fogStart = value; }
float RenderSettings::fogEndDistance() { return S().fogEnd; }
void RenderSettings::SetFogEndDistance(float value) { S().fogEnd = value; }

float RenderSettings::FogFactor(float distance) {
    const Settings& s = S();
    if (!s.fog) return 1.f;
    distance = std::max(0.f, distance);
    float f = 1.f;
    switch (s.fogMode) {
        case FogMode::Linear: {
            float span = s.fogEnd - s.fogStart;
            // With start 100 and end 300, distance 250 gives 50 / 200 = 0.25. An empty or reversed
            // range has no usable slope, so it becomes a step at fogEnd.
            f = span > 0.f ? (s.fogEnd - distance) / span : (distance < s.fogEnd ? 1.f : 0.f);
            break;
        }
        case FogMode::Exponential: f = std::exp(-s.fogDensity * distance); break;
        case FogMode::ExponentialSquared: {
            float x = s.fogDensity * distance;
            f = std::exp(-x * x);
            break;
        }
    }
    // Linear overshoots outside its range: with start 100 and end 300, distance 50 gives 1.25 and
    // distance 400 gives -0.5.
    return f < 0.f ? 0.f : (f > 1.f ? 1.f : f);
}

Light* RenderSettings::sun() { return S().sun.get(); }
void RenderSettings::SetSun(Light* light) { S().sun = light; }

void RenderSettings::ResetState() { S() = Settings{}; }

namespace {
// Restored by Runtime::Reset, as at start-up.
const ResetRegistration kReset{"render settings", [] { RenderSettings::ResetState(); }};
}  // namespace

}  // namespace eng

// A light source: the sun (directional), lamps (point) and head, brake and
// signal lights (spot or point). Game code mostly animates intensity.
//
// A light lights the layers in its culling mask (all by default; an empty
// mask lights nothing). renderMode is a hint for a forward renderer: vertex
// lights are cheap per-vertex lights, pixel lights are evaluated per
// fragment and limited in number by the quality level.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace eng {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };
enum class LightRenderMode { Auto, ForcePixel, ForceVertex };

class Light final : public Behaviour {
public:
    Light();
    explicit Light(LightType lightType) : Light() { type = lightType; }
    ~Light() override;

    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.f;
    float range = 10.f;      // point and spot
    float spotAngle = 30.f;  // full cone angle in degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.f;
    LightRenderMode renderMode = LightRenderMode::Auto;
    int cullingMask = -1;

    // color x intensity: what a shader adds, also what a glow mesh shows.
    Color finalColor() const { return color * intensity; }
    // Contributes light now: enabled on an active object, some intensity,
    // some layer to light.
    bool isLit() const;
};

}  // namespace eng

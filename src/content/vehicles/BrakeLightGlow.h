// Makes a lamp's mesh glow with its light: each frame the emission colour of
// the renderer on the same object follows the sibling light's colour, scaled
// by its intensity over fullIntensity (the brake lights go 0..8).
#pragma once

#include "engine/core/Behaviour.h"

class BrakeLightGlow : public eng::Behaviour {
public:
    float fullIntensity = 8.0f;

protected:
    void LateUpdate() override;
};

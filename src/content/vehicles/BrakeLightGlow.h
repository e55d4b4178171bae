// Makes a lamp's mesh glow with its light: each frame the emission colour of
// the renderer on the same object follows the light's colour, scaled by its
// intensity over fullIntensity (the brake lights go 0..8). The light is the
// one on the same object unless another one is given (the headlamp's lens
// glows with the spot light in front of it).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Light;
}

class BrakeLightGlow : public eng::Behaviour {
public:
    float fullIntensity = 8.0f;
    eng::Ref<eng::Light> light;

protected:
    void LateUpdate() override;
};

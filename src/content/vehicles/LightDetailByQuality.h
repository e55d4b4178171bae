// Lights a lamp per pixel only from a quality level up. Below it the lamp is
// an ordinary light, which the lowest level lights per vertex: on the
// software rasterisers that level is chosen for, a light evaluated for
// every pixel of the road ahead costs a third of the night frame, while
// per vertex on the road's cells its pool still shows, only softer.
// Follows the level as the player changes it in the options.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class Light;
}

class LightDetailByQuality : public eng::Behaviour {
public:
    eng::Ref<eng::Light> light;  // the light on the same object when unset
    int pixelFromLevel = 1;      // QualitySettings levels 0..3

    // The light's render mode for the engine's current level.
    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Subscription levelChanged_;
};

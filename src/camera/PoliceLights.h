// A light bar on a bike that carries a siren: while active its red and blue
// lights flash in turn. The chase camera's E key switches it.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Light;
}

class PoliceLights : public eng::Behaviour {
public:
    bool activeLight = false;
    float flashPeriod = 0.25f;  // seconds per colour
    std::vector<eng::Ref<eng::Light>> redLights;
    std::vector<eng::Ref<eng::Light>> blueLights;

protected:
    void Update() override;

private:
    float clock_ = 0.f;
};

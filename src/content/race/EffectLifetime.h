// Removes a one-shot effect (an explosion, a burst of sparks) once it has
// played out: the object destroys itself `seconds` of game time after it
// first becomes active, so effects spawned during a race never pile up.
#pragma once

#include "engine/core/Behaviour.h"

class EffectLifetime : public eng::Behaviour {
public:
    float seconds = 3.f;

protected:
    void Start() override;
};

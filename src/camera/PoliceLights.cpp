/*
 * Both colours share one clock: at 0.25 s each, 0.6 s wraps to 0.1 s, which is red. A zero period
 * stays blue.
 */
#include "camera/PoliceLights.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Light.h"

void PoliceLights::Update() {
    clock_ += eng::Time::deltaTime();
    const bool redPhase = flashPeriod > 0.f && std::fmod(clock_, 2.f * flashPeriod) < flashPeriod;
    for (auto& l : redLights)
        if (eng::Light* light = l.get()) light->SetEnabled(activeLight && redPhase);
    for (auto& l : blueLights)
        if (eng::Light* light = l.get()) light->SetEnabled(activeLight && !redPhase);
}

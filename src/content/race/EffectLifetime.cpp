/*
 * Schedules its own object's destruction at start; a negative delay becomes zero.
 */
#include "content/race/EffectLifetime.h"

#include "engine/core/GameObject.h"

void EffectLifetime::Start() { eng::Destroy(gameObject(), seconds > 0.f ? seconds : 0.f); }

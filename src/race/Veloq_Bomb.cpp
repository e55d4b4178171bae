/*
 * Turns the player handler's bomb gauge into a beep and a light pulse. Start() switches the object
 * off outside Bomb mode and looks up the handler, the timer sound and the light. FixedUpdate()
 * then runs tickTimer from 0 to 1 over each tick while the bomb is armed, and only reads the
 * handler.
 */
#include "race/Veloq_Bomb.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "race/Veloq_CreateAudioSource.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"

std::string Veloq_Bomb::bombTimerAudioClip() {
    const Veloq_SkorvaneProperties* props = Veloq_SkorvaneProperties::Instance();
    return props ? props->bombTimerAudioClip : std::string();
}

// A gauge of 50 gives 3 ticks per second; values above 100 stay at 1 and values below 0 at 5.
float Veloq_Bomb::TickRate(float gauge) { return 5.f - 4.f * eng::Mathf::Clamp01(gauge / 100.f); }

void Veloq_Bomb::Start() {
    const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    if (!race) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(race->mode == Mode::Bomb);
    playerHandler = GetComponentInParent<Veloq_PlayerHandler>(true);
    timerSource = Veloq_CreateAudioSource::NewAudioSource(gameObject(), "Bomb Timer AudioSource", 0.f, 0.f,
                                                          0.25f, bombTimerAudioClip(), false, false, false);
    bombLight = GetComponentInChildren<eng::Light>(true);
    if (eng::Light* light = bombLight.get()) {
        light->SetEnabled(true);
        light->intensity = 0.f;
    }
}

void Veloq_Bomb::FixedUpdate() {
    const Veloq_PlayerHandler* handler = playerHandler.get();
    if (!handler || !handler->bombArmed) return;
    const float dt = eng::Time::deltaTime();
    // At gauge 50 a step of 0.02 s adds 0.06, so the beep comes on the 17th step.
    tickTimer += dt * TickRate(handler->bombGauge);
    if (eng::Light* light = bombLight.get()) {
        const float target = tickTimer < 0.5f ? 0.1f : 0.f;
        // Closes a share of the gap to the target: half of it for a 0.01 s step, all of it from
        // 0.02 s up. The clamp keeps longer steps from overshooting.
        light->intensity += (target - light->intensity) * eng::Mathf::Clamp01(50.f * dt);
    }
    if (tickTimer >= 1.f) {
        // The excess over 1 is dropped, so a tick lasts a whole number of steps.
        tickTimer = 0.f;
        ++beeps_;
        if (eng::AudioSource* source = timerSource.get()) source->Play();
    }
}

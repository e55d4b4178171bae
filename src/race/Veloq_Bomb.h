// The bomb a player vehicle carries in Bomb races: a beep and a faint light
// pulse whose rate rises as the bomb gauge falls, from one tick per second at
// a full gauge to five at an empty one. It decides nothing; the gauge and the
// explosion belong to the player handler.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
class Light;
}  // namespace eng
class Veloq_PlayerHandler;

class Veloq_Bomb : public eng::Behaviour {
public:
    eng::Ref<Veloq_PlayerHandler> playerHandler;
    eng::Ref<eng::Light> bombLight;
    float tickTimer = 0.f;
    eng::Ref<eng::AudioSource> timerSource;

    // The properties' bomb tick clip name.
    static std::string bombTimerAudioClip();
    // Ticks per second for a gauge value: 5 − 4 × clamp(gauge / 100, 0, 1).
    static float TickRate(float gauge);

    int beeps() const { return beeps_; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    int beeps_ = 0;
};

// The ears of the scene, usually on the main camera's object, and the
// listener-wide settings every source obeys.
//
// One listener per scene is expected. While several are enabled the most
// recently enabled one hears (so a camera that swaps its listener for a new
// one is heard through the new one at once); when two or more stay enabled
// across frames a warning is logged. With no enabled listener nothing is
// audible (every effective gain is 0) though playback goes on.
//
// The static settings are process-wide and survive scene loads:
//   volume (0..1, default 1): multiplies the gain of every source except those
//     with ignoreListenerVolume.
//   pause (default false): holds every source except those with
//     ignoreListenerPause (music that should go on in a pause menu).
// Runtime::Reset does not know the audio layer; tests that need the defaults
// back call AudioSystem::Get().ResetState().
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {

class AudioListener final : public Behaviour {
public:
    AudioListener() = default;
    ~AudioListener() override;

    static float volume();
    // Clamped to 0..1; a non-finite value is ignored with a warning.
    static void SetVolume(float value);
    static bool pause();
    static void SetPause(bool paused);

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng

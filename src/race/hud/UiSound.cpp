/*
 * Hands out an audio source by clip name, reusing the scene object of that name before making a
 * source on the main camera, so that callers asking for the same clip can share one.
 */
#include "race/hud/UiSound.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "race/Veloq_CreateAudioSource.h"

namespace UiSound {

eng::AudioSource* FindOrCreate(std::string_view clipName, bool loop, bool playNow, bool ignoreVolume) {
    if (clipName.empty()) return nullptr;
    eng::AudioSource* source = nullptr;
    // An object without an AudioSource counts as not found. A source found here keeps its own loop
    // and play state; `loop` and `playNow` reach only a new one.
    if (eng::GameObject* existing = eng::GameObject::Find(clipName)) source = existing->GetComponent<eng::AudioSource>();
    if (!source) {
        eng::Camera* camera = eng::Camera::main();
        if (!camera) {
            eng::Debug::LogWarning("No main camera to carry the sound \"" + std::string(clipName) + "\"");
            return nullptr;
        }
        source = Veloq_CreateAudioSource::NewAudioSource(camera->gameObject(), clipName, 0.f, 0.f, 1.f, clipName, loop,
                                                         playNow, true);
    }
    if (source) {
        source->ignoreListenerPause = true;
        // This is only switched on here: a later call with `ignoreVolume` false does not undo it
        // on a shared source.
        if (ignoreVolume) source->ignoreListenerVolume = true;
    }
    return source;
}

}  // namespace UiSound

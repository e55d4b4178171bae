// The game's audio-source factory: a new child object with a configured
// audio source, grouped under the owner's "All Audio Sources" child.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace eng {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace eng

class Veloq_CreateAudioSource {
public:
    // Creates an object named `audioName` under the owner's direct child
    // "All Audio Sources" (made, with its local placement reset, when
    // missing), placed at the owner's world position and rotation, with an
    // audio source of the given distances, volume, clip and loop flag.
    // Doppler level 0.5; plain stereo (spatial blend 0) when both distances
    // are 0, fully positional otherwise. With playNow the source plays at
    // once and whenever it is enabled again; with destroyAfterFinished the
    // object goes after the clip's length (at once without a clip).
    // A missing owner is logged and gives none.
    static eng::AudioSource* NewAudioSource(eng::GameObject* owner, std::string_view audioName,
                                            float minDistance, float maxDistance, float volume,
                                            std::shared_ptr<eng::AudioClip> clip, bool loop,
                                            bool playNow, bool destroyAfterFinished);

    // The same with a clip looked up by name in the clip registry; an
    // unknown name is logged once per name and the source gets no clip.
    static eng::AudioSource* NewAudioSource(eng::GameObject* owner, std::string_view audioName,
                                            float minDistance, float maxDistance, float volume,
                                            std::string_view clipName, bool loop, bool playNow,
                                            bool destroyAfterFinished);
};

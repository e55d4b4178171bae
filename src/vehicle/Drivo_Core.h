// The base of the package's vehicle components: the package's own audio
// source factory and the helper that makes physics wheels for a vehicle.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace eng {
class AudioClip;
class AudioSource;
class GameObject;
class Transform;
}  // namespace eng

class Drivo_WheelCollider;

class Drivo_Core : public eng::Behaviour {
public:
    // A new object named audioName, a child of `owner` at localPosition (in
    // the owner's space, rotation reset), with an audio source of the given
    // distances, volume, clip and loop flag. Fully positional, Doppler 0.5.
    // With playNow the source plays at once (and whenever it is enabled
    // again); with destroyAfterFinished the object goes after the clip's
    // length, at once without a clip. A missing owner is logged and gives none.
    static eng::AudioSource* NewAudioSource(eng::GameObject* owner, const eng::Vector3& localPosition,
                                            std::string_view audioName, float minDistance,
                                            float maxDistance, float volume,
                                            std::shared_ptr<eng::AudioClip> clip, bool loop,
                                            bool playNow, bool destroyAfterFinished);
    // The same at the owner's origin.
    static eng::AudioSource* NewAudioSource(eng::GameObject* owner, std::string_view audioName,
                                            float minDistance, float maxDistance, float volume,
                                            std::shared_ptr<eng::AudioClip> clip, bool loop,
                                            bool playNow, bool destroyAfterFinished);
    // The same with a clip looked up by name in the sound bank (an unknown
    // name is logged and the source gets no clip).
    static eng::AudioSource* NewAudioSource(eng::GameObject* owner, std::string_view audioName,
                                            float minDistance, float maxDistance, float volume,
                                            std::string_view clipName, bool loop, bool playNow,
                                            bool destroyAfterFinished);

    // Makes a physics wheel for the wheel model `wheel` of `vehicle`: an
    // object wheel-name + "_WheelCollider" under the vehicle's child
    // "Wheel Colliders" (made when missing), at the model's position with the
    // vehicle's rotation, on the settings' wheel-collider layer, carrying an
    // eng::WheelCollider and a Drivo_WheelCollider whose wheelModel is the
    // model. Returns the package wheel, or none when either is missing.
    static Drivo_WheelCollider* CreateWheelCollider(eng::GameObject* vehicle, eng::Transform* wheel);

protected:
    Drivo_Core() = default;
};

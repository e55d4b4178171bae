/*
 * Builds child objects for a vehicle while the game runs: positioned audio sources and physics
 * wheels. The shorter NewAudioSource overloads forward to the one that takes a position, so every
 * source gets its settings in one place; the overload taking a clip name looks the clip up first.
 * CreateWheelCollider gathers the wheels under one group object, made with the first wheel and
 * reused by later ones. The set of missing clip names is the only state kept here between calls.
 */
#include "vehicle/Drivo_Core.h"

#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Log.h"
#include "vehicle/Drivo_Settings.h"
#include "vehicle/Drivo_WheelCollider.h"

namespace {
constexpr std::string_view kWheelCollidersName = "Wheel Colliders";

// Looks at immediate children only and returns the first match, so an object of the same name
// deeper in the vehicle is not taken for the group. The parent must not be null.
eng::Transform* DirectChild(eng::Transform* parent, std::string_view name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        eng::Transform* child = parent->GetChild(i);
        if (child && child->gameObject()->name() == name) return child;
    }
    return nullptr;
}

// Each missing clip is warned about once per run.
std::set<std::string>& MissingClipsReported() {
    // A local static, so the set is built on first use and does not depend on the order in which
    // globals are initialised.
    static std::set<std::string> reported;
    return reported;
}

const eng::ResetRegistration kReset{"vehicle missing clip warnings", [] { MissingClipsReported().clear(); }};

}  // namespace

eng::AudioSource* Drivo_Core::NewAudioSource(eng::GameObject* owner, const eng::Vector3& localPosition,
                                             std::string_view audioName, float minDistance,
                                             float maxDistance, float volume,
                                             std::shared_ptr<eng::AudioClip> clip, bool loop,
                                             bool playNow, bool destroyAfterFinished) {
    if (!owner) {
        eng::Debug::LogError("NewAudioSource: no owner for \"" + std::string(audioName) + "\"");
        return nullptr;
    }
    auto* audioObject = eng::GameObject::Create(std::string(audioName));
    eng::Transform* t = audioObject->transform();
    t->SetParent(owner->transform(), false);
    t->SetLocalPosition(localPosition);
    t->SetLocalRotation(eng::Quaternion::identity());

    auto* source = audioObject->AddComponent<eng::AudioSource>();
    if (!source) return nullptr;
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    source->SetVolume(volume);
    source->clip = clip;
    source->loop = loop;
    source->dopplerLevel = 0.5f;
    source->spatialBlend = 1.0f;
    source->playOnAwake = playNow;
    if (playNow) source->Play();
    // The delay is one clip length even when loop is set: a looping 2 second clip is gone after 2
    // seconds. Callers must not use the returned pointer beyond that.
    if (destroyAfterFinished) eng::Destroy(audioObject, clip ? clip->lengthSeconds() : 0.0f);
    return source;
}

eng::AudioSource* Drivo_Core::NewAudioSource(eng::GameObject* owner, std::string_view audioName,
                                             float minDistance, float maxDistance, float volume,
                                             std::shared_ptr<eng::AudioClip> clip, bool loop,
                                             bool playNow, bool destroyAfterFinished) {
    return NewAudioSource(owner, eng::Vector3::zero(), audioName, minDistance, maxDistance, volume,
                          std::move(clip), loop, playNow, destroyAfterFinished);
}

eng::AudioSource* Drivo_Core::NewAudioSource(eng::GameObject* owner, std::string_view audioName,
                                             float minDistance, float maxDistance, float volume,
                                             std::string_view clipName, bool loop, bool playNow,
                                             bool destroyAfterFinished) {
    std::shared_ptr<eng::AudioClip> clip;
    // An empty name asks for a source without a clip and gives no warning.
    if (!clipName.empty()) {
        clip = eng::AudioClips::Find(clipName);
        if (!clip) {
            // insert reports true only for a name not yet in the set, so repeats stay silent.
            if (MissingClipsReported().insert(std::string(clipName)).second)
                eng::Debug::LogWarning("No audio clip named \"" + std::string(clipName) + "\"");
        }
    }
    return NewAudioSource(owner, eng::Vector3::zero(), audioName, minDistance, maxDistance, volume,
                          std::move(clip), loop, playNow, destroyAfterFinished);
}

Drivo_WheelCollider* Drivo_Core::CreateWheelCollider(eng::GameObject* vehicle, eng::Transform* wheel) {
    if (!vehicle || !wheel) {
        eng::Debug::LogError("CreateWheelCollider: the vehicle or the wheel model is missing");
        return nullptr;
    }
    eng::Transform* root = vehicle->transform();
    eng::Transform* group = DirectChild(root, kWheelCollidersName);
    if (!group) {
        auto* groupObject = eng::GameObject::Create(std::string(kWheelCollidersName));
        group = groupObject->transform();
        group->SetParent(root, false);
        group->SetLocalPosition(eng::Vector3::zero());
        group->SetLocalRotation(eng::Quaternion::identity());
    }
    auto* wheelObject = eng::GameObject::Create(wheel->gameObject()->name() + "_WheelCollider");
    wheelObject->transform()->SetParent(group, false);
    // World position, set after parenting, so the wheel lands on the model wherever the group
    // sits. The rotation comes from the vehicle, so the wheel's axes follow the body however the
    // model is turned.
    wheelObject->transform()->SetPosition(wheel->position());
    wheelObject->transform()->SetRotation(root->rotation());
    const int layer = eng::LayerMask::NameToLayer(Drivo_Settings::Instance()->WheelColliderLayer);
    // A negative index means no layer was found for that name; the wheel then keeps the layer it
    // was created with.
    if (layer >= 0) wheelObject->SetLayer(layer);

    wheelObject->AddComponent<eng::WheelCollider>();
    auto* packageWheel = wheelObject->AddComponent<Drivo_WheelCollider>();
    if (packageWheel) packageWheel->wheelModel = wheel;
    return packageWheel;
}

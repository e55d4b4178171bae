/*
 * Builds child objects that each carry a configured audio source and gathers them under one group
 * child per owner. The overload taking a clip name only resolves the name and forwards to the
 * other, which does all the building. An empty or unknown name still yields a source, just without
 * a clip; a null owner yields nullptr before anything is created.
 */
#include "race/Veloq_CreateAudioSource.h"

#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace {
constexpr std::string_view kGroupName = "All Audio Sources";

// Looks at immediate children only, so a group of the same name deeper in the hierarchy, belonging
// to another owner, is not picked up.
eng::Transform* DirectChild(eng::Transform* parent, std::string_view name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        eng::Transform* child = parent->GetChild(i);
        if (child && child->gameObject()->name() == name) return child;
    }
    return nullptr;
}

// Each missing clip is warned about once per run.
std::set<std::string>& MissingClipsReported() {
    static std::set<std::string> reported;
    return reported;
}

const eng::ResetRegistration kReset{"missing audio clip warnings", [] { MissingClipsReported().clear(); }};

}  // namespace

eng::AudioSource* Veloq_CreateAudioSource::NewAudioSource(
    eng::GameObject* owner, std::string_view audioName, float minDistance, float maxDistance,
    float volume, std::shared_ptr<eng::AudioClip> clip, bool loop, bool playNow,
    bool destroyAfterFinished) {
    if (!owner) {
        eng::Debug::LogError("NewAudioSource: no owner for \"" + std::string(audioName) + "\"");
        return nullptr;
    }
    eng::Transform* ownerTransform = owner->transform();

    auto* audioObject = eng::GameObject::Create(std::string(audioName));
    // The first call for an owner finds no group and makes one; later calls reuse it.
    eng::Transform* group = DirectChild(ownerTransform, kGroupName);
    if (group) {
        audioObject->transform()->SetParent(group, true);
    } else {
        auto* groupObject = eng::GameObject::Create(std::string(kGroupName));
        group = groupObject->transform();
        group->SetParent(ownerTransform, false);
        group->SetLocalPosition(eng::Vector3::zero());
        group->SetLocalRotation(eng::Quaternion::identity());
        audioObject->transform()->SetParent(group, false);
    }
    // World placement is set after parenting, so both branches above end with the source exactly
    // at the owner, whatever offset the group has.
    audioObject->transform()->SetPosition(ownerTransform->position());
    audioObject->transform()->SetRotation(ownerTransform->rotation());

    auto* source = audioObject->AddComponent<eng::AudioSource>();
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    source->SetVolume(volume);
    source->clip = clip;
    source->loop = loop;
    source->dopplerLevel = 0.5f;
    // Distances 0 and 0, as the bomb timer and the race music pass, give 0; 5 and 50 would give 1.
    source->spatialBlend = (minDistance == 0.f && maxDistance == 0.f) ? 0.f : 1.f;

    if (playNow) {
        source->playOnAwake = true;
        source->Play();
    } else {
        source->playOnAwake = false;
    }

    // The delay counts from this call, whether or not the source is playing, and takes no account
    // of the loop flag.
    if (destroyAfterFinished) {
        eng::Destroy(audioObject, clip ? clip->lengthSeconds() : 0.f);
    }
    return source;
}

eng::AudioSource* Veloq_CreateAudioSource::NewAudioSource(
    eng::GameObject* owner, std::string_view audioName, float minDistance, float maxDistance,
    float volume, std::string_view clipName, bool loop, bool playNow, bool destroyAfterFinished) {
    std::shared_ptr<eng::AudioClip> clip;
    // An empty name means no clip is wanted, so it skips the lookup and the warning.
    if (!clipName.empty()) {
        clip = eng::AudioClips::Find(clipName);
        if (!clip) {
            if (MissingClipsReported().insert(std::string(clipName)).second) {
                eng::Debug::LogWarning("No audio clip named \"" + std::string(clipName) + "\"");
            }
        }
    }
    // The shared_ptr argument selects the other overload, so this is not a recursive call.
    return NewAudioSource(owner, audioName, minDistance, maxDistance, volume, std::move(clip), loop,
                          playNow, destroyAfterFinished);
}

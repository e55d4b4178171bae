/*
 * Keeps a table of voice states indexed by id and updates it straight from the backend calls, with
 * no sound made. Calls on an existing voice go through Find, which counts ids it does not know, so
 * a mistaken call leaves a mark and changes nothing else. CreateVoice must come first for an id.
 */
#include "engine/audio/NullAudioBackend.h"

namespace eng {

NullAudioBackend::Voice* NullAudioBackend::Find(AudioVoiceId id) {
    if (id < voices_.size() && voices_[id].exists) return &voices_[id];
    ++unknownCalls_;
    return nullptr;
}

// Same test as Find but without counting, so asking about a dead id leaves unknownVoiceCalls()
// unchanged.
const NullAudioBackend::Voice* NullAudioBackend::voice(AudioVoiceId id) const {
    return id < voices_.size() && voices_[id].exists ? &voices_[id] : nullptr;
}

size_t NullAudioBackend::playingVoiceCount() const {
    size_t n = 0;
    for (const Voice& v : voices_) n += (v.exists && v.playing) ? 1 : 0;
    return n;
}

void NullAudioBackend::CreateVoice(AudioVoiceId id) {
    if (id == 0) {
        ++unknownCalls_;
        return;
    }
    // Id 5 on an empty table gives six slots, with slot 0 left unused. Growing may move the slots,
    // so a pointer from voice() does not outlast it.
    if (id >= voices_.size()) voices_.resize(static_cast<size_t>(id) + 1);
    if (voices_[id].exists) {
        ++unknownCalls_;  // created twice
        return;
    }
    voices_[id] = Voice{};
    voices_[id].exists = true;
    ++live_;
}

void NullAudioBackend::DestroyVoice(AudioVoiceId id) {
    if (Voice* v = Find(id)) {
        *v = Voice{};
        --live_;
    }
}

void NullAudioBackend::Play(AudioVoiceId id, const std::shared_ptr<const AudioClip>& clip,
                            float offsetSeconds, bool paused) {
    if (Voice* v = Find(id)) {
        v->clip = clip;
        v->playing = true;
        v->paused = paused;
        v->params.time = offsetSeconds;
        ++v->playCount;
    }
}

void NullAudioBackend::Stop(AudioVoiceId id) {
    if (Voice* v = Find(id)) {
        v->playing = false;
        v->paused = false;
        v->clip.reset();
    }
}

void NullAudioBackend::SetPaused(AudioVoiceId id, bool paused) {
    if (Voice* v = Find(id)) v->paused = paused;
}

void NullAudioBackend::Seek(AudioVoiceId id, float offsetSeconds) {
    if (Voice* v = Find(id)) v->params.time = offsetSeconds;
}

void NullAudioBackend::UpdateVoice(AudioVoiceId id, const AudioVoiceParams& params) {
    if (Voice* v = Find(id)) v->params = params;
}

}  // namespace eng

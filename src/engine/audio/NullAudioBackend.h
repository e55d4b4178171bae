// The backend used by tests, CI and headless runs: no device, but it keeps
// what a device would have been told, so tests can read which voices exist,
// which clip each plays, whether it is paused, and the last parameters.
// Playback time itself is kept by AudioSystem (the null device "plays" in
// step with it: params().time is the position of the voice).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class NullAudioBackend final : public AudioBackend {
public:
    struct Voice {
        bool exists = false;
        bool playing = false;
        bool paused = false;
        std::shared_ptr<const AudioClip> clip;
        AudioVoiceParams params;
        int playCount = 0;  // Play calls since the voice was created
    };

    void CreateVoice(AudioVoiceId id) override;
    void DestroyVoice(AudioVoiceId id) override;
    void Play(AudioVoiceId id, const std::shared_ptr<const AudioClip>& clip, float offsetSeconds,
              bool paused) override;
    void Stop(AudioVoiceId id) override;
    void SetPaused(AudioVoiceId id, bool paused) override;
    void Seek(AudioVoiceId id, float offsetSeconds) override;
    void UpdateVoice(AudioVoiceId id, const AudioVoiceParams& params) override;
    void UpdateListener(const AudioListenerParams& params) override { listener_ = params; }
    void EndFrame() override { ++frames_; }

    // nullptr for an id the backend does not know (never created or destroyed).
    const Voice* voice(AudioVoiceId id) const;
    size_t voiceCount() const { return live_; }
    size_t playingVoiceCount() const;
    const AudioListenerParams& listener() const { return listener_; }
    int frames() const { return frames_; }
    // Calls that named a voice the backend did not know: always a bug in the
    // caller, so tests expect 0.
    int unknownVoiceCalls() const { return unknownCalls_; }

private:
    Voice* Find(AudioVoiceId id);

    std::vector<Voice> voices_;  // indexed by id
    AudioListenerParams listener_;
    size_t live_ = 0;
    int frames_ = 0;
    int unknownCalls_ = 0;
};

}  // namespace eng

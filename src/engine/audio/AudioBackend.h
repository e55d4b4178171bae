// The device side of the audio layer: what a sound device needs to hear the
// scene. AudioSystem drives it once per frame; AudioSource never talks to it.
//
// The unit is a voice: one playing clip. Every AudioSource owns one voice for
// its main clip and one more per PlayOneShot sound still playing. Voice ids
// are small integers (never 0), reused only after the backend was told the
// voice is gone. A voice costs nothing until it is first played, so a device
// with a limited number of hardware sources maps the voices that play onto
// them, stealing by priority (0 most important, 256 least).
//
// AudioSystem keeps playback time itself (real time x pitch), so a backend
// is a sink: it starts, stops, pauses and seeks voices when told, and applies
// the per-frame parameters. The gain it receives is final (source volume,
// listener volume and distance attenuation are already applied): a device
// backend switches its own distance model off and keeps its listener gain at
// 1, using positions only for panning and velocities only for Doppler
// (scaled per voice by dopplerLevel). `time` is the authoritative playback
// position, for a backend that wants to correct drift.
//
// Calls arrive in this order for a voice: CreateVoice, then per frame
// UpdateVoice (parameters first, so a sound never starts at a stale gain),
// Play / Seek / SetPaused as needed; Stop, and DestroyVoice last. Every frame
// ends with UpdateListener and then EndFrame, where a device commits the
// batch. Backends must not throw.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"

namespace eng {

class AudioClip;

using AudioVoiceId = uint32_t;

// How a positional source fades with distance.
//   Logarithmic (default): 1 inside minDistance, then minDistance / d; the
//     level reached at maxDistance holds beyond it.
//   Linear: 1 inside minDistance, falling in a straight line to 0 at
//     maxDistance; silent beyond it.
enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

struct AudioVoiceParams {
    float gain = 1.0f;   // final linear gain, 0..1
    float pitch = 1.0f;  // playback rate, 0..3
    float time = 0.0f;   // playback position in seconds
    Vector3 position;    // world position of the source
    Vector3 velocity;    // world velocity, metres per second
    float spatialBlend = 0.0f;  // 0 plain stereo .. 1 fully positional
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float dopplerLevel = 1.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    int priority = 128;
    bool loop = false;
};

struct AudioListenerParams {
    bool present = false;  // false: no enabled listener, nothing is audible
    Vector3 position;
    Vector3 velocity;
    Vector3 forward = Vector3::forward();
    Vector3 up = Vector3::up();
    float volume = 1.0f;  // informational: already part of every voice gain
    bool paused = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void CreateVoice(AudioVoiceId id) = 0;
    virtual void DestroyVoice(AudioVoiceId id) = 0;
    // Starts (or restarts) clip on the voice at offsetSeconds; paused asks
    // for it to be cued but held (the listener is paused).
    virtual void Play(AudioVoiceId id, const std::shared_ptr<const AudioClip>& clip,
                      float offsetSeconds, bool paused) = 0;
    virtual void Stop(AudioVoiceId id) = 0;
    virtual void SetPaused(AudioVoiceId id, bool paused) = 0;
    virtual void Seek(AudioVoiceId id, float offsetSeconds) = 0;
    virtual void UpdateVoice(AudioVoiceId id, const AudioVoiceParams& params) = 0;
    virtual void UpdateListener(const AudioListenerParams& params) = 0;
    virtual void EndFrame() {}
};

}  // namespace eng

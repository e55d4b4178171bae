// A sound emitter on a scene object: plays its clip (once, looping, or after
// a delay), any number of overlapping one-shot sounds, at its object's
// position, with the usual fields of mainstream engines.
//
// Field style: the simple settings are plain public fields, read by the audio
// system every frame, so writing them takes effect in the same frame
// (`source->loop = true; source->pitch = 1.5f;`). The volume goes through
// SetVolume() because it is clamped to 0..1 when set (`SetVolume(0.35f)`,
// read back with volume()).
//
// Rules (the same as mainstream engines unless noted):
//  - Enabling (adding to an active object, activating, SetEnabled(true))
//    plays the clip when playOnAwake is on and a clip is set. Disabling or
//    deactivating stops everything; a source on an inactive object never plays
//    and Play() on it is refused with a warning.
//  - Play() starts the clip from time() (0 unless SetTime() moved it while
//    stopped); on a playing source it restarts from 0; on a paused one it
//    resumes. Play() with no clip (or a clip of length 0) plays nothing.
//  - Playback runs on real time (the game's time scale does not slow sound),
//    at `pitch` times real speed. pitch is used clamped to 0..3; reverse
//    playback (a negative pitch) is not supported, so it counts as 0.
//  - A non-looping clip stops by itself at its end (isPlaying() false, time()
//    back to 0); a looping one wraps.
//  - Assigning a different clip to a playing source stops it, as if Stop()
//    had been called (isPlaying() reads false at once).
//  - Pause() holds the main clip and the one-shots; UnPause() (or Play())
//    continues them. The listener's pause holds every source except those
//    with ignoreListenerPause; held sources still report isPlaying().
//  - PlayOneShot() plays another clip over the main one without touching it
//    (time() keeps following the main clip). One-shots follow the source's
//    position, pitch and gain, end by themselves, and stop with Stop() or when
//    the source is disabled. At most kMaxOneShots play at once per source; a
//    further one ends the oldest.
//  - isPlaying() is true while the main clip plays (including the wait of
//    PlayDelayed) or any one-shot still sounds, and false while paused.
//  - Effective gain = volume x (ignoreListenerVolume ? 1 : listener volume)
//    x distance factor, 0 when muted or when the scene has no enabled
//    listener; the distance factor blends 1 (2D) with the rolloff curve (see
//    AudioRolloffMode) by spatialBlend. Mute keeps playback running.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace eng {

class AudioClip;
class AudioSystem;

class AudioSource final : public Behaviour {
public:
    static constexpr int kMaxOneShots = 16;

    AudioSource() = default;
    ~AudioSource() override;

    // --- settings (read every frame) ------------------------------------
    std::shared_ptr<AudioClip> clip;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // play when enabled
    float spatialBlend = 0.0f;  // 0 plain stereo .. 1 fully positional (clamped when used)
    float minDistance = 1.0f;   // below it a positional source is at full level
    float maxDistance = 500.0f; // where the rolloff ends (used as at least minDistance)
    float dopplerLevel = 1.0f;
    int priority = 128;         // 0 most important .. 256 least, for devices with few voices
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    float volume() const { return volume_; }
    // Clamped to 0..1; a non-finite value is ignored with a warning.
    void SetVolume(float value);

    // --- playback --------------------------------------------------------
    void Play();
    // Plays after that many seconds of real time (held like playback while
    // paused). Negative delays count as 0.
    void PlayDelayed(float delaySeconds);
    void Stop();
    void Pause();
    void UnPause();
    // volumeScale is clamped to 0..1. A null clip logs a warning.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1.0f);

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // True while PlayDelayed is still waiting.
    bool isWaitingToPlay() const { return MainActive() && delay_ > 0.0f; }
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // Position of the main clip in seconds. SetTime clamps to the clip's
    // length; on a stopped source it chooses where the next Play() starts.
    float time() const;
    void SetTime(float seconds);
    // The same in sample frames of the clip.
    int64_t timeSamples() const;
    void SetTimeSamples(int64_t samples);

    // The backend's ids of the main clip's voice and of the one-shot at
    // index (0 for an index out of range), for reading a backend's state.
    AudioVoiceId voiceId() const { return voice_.id; }
    AudioVoiceId oneShotVoiceId(int index) const {
        return index >= 0 && index < oneShotCount() ? oneShots_[static_cast<size_t>(index)].voice.id : 0;
    }

    // The gain the device applies now (see the rules above); computed on
    // demand from the current listener, so it is valid between frames too.
    float effectiveGain() const;

private:
    friend class AudioSystem;

    // What was last told to the backend about one voice.
    struct Voice {
        AudioVoiceId id = 0;
        uint32_t playSerial = 0;  // moves on at every (re)start
        uint32_t sentPlaySerial = 0;
        uint32_t seekSerial = 0;  // moves on at every seek while playing
        uint32_t sentSeekSerial = 0;
        bool created = false;     // the backend knows the voice
        bool sentPlaying = false;
        bool sentPaused = false;
    };
    struct OneShot {
        Voice voice;
        std::shared_ptr<AudioClip> clip;
        float time = 0.0f;
        float volumeScale = 1.0f;
    };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shared by Play and PlayDelayed: (re)starts the main clip.
    void Begin(float delaySeconds, bool resumePaused);
    bool CanPlay(const char* what) const;
    // Joins the audio system (idempotent) and makes sure of a voice id.
    void Attach();
    // The main clip is started and still the assigned clip.
    bool MainActive() const { return playing_ && clip == playingClip_; }
    void StopMain();
    void StopOneShots();
    void Release();

    std::shared_ptr<AudioClip> playingClip_;  // the clip the main voice started with
    std::vector<OneShot> oneShots_;
    Voice voice_;
    Vector3 lastPosition_;
    Vector3 velocity_;
    float volume_ = 1.0f;
    float time_ = 0.0f;
    float delay_ = 0.0f;
    int systemIndex_ = -1;  // position in the audio system's source list
    bool playing_ = false;  // the main clip is started (possibly waiting or paused)
    bool paused_ = false;
    bool hasLastPosition_ = false;
};

}  // namespace eng

// The frame side of the audio layer: keeps every audio source's playback in
// step with real time, computes what each should sound like, and hands that
// to the backend (a NullAudioBackend unless a device backend is installed).
//
// It is a RuntimeModule. The runtime forgets its modules on Reset, so the
// system puts itself back whenever a source or listener is enabled or a
// source is played (adding a module twice does nothing); no setup call is
// needed.
//
// Each frame, in AudioUpdate with the real frame time dt:
//   1. the listener: the most recently enabled AudioListener, its position,
//      orientation and velocity (from its movement since the last frame);
//   2. every source that plays: a pending PlayDelayed wait counts down; the
//      main clip and the one-shots advance by dt x pitch unless the source
//      is paused or held by the listener's pause; a looping clip wraps, a
//      non-looping one stops at its end and its time goes back to 0;
//   3. the backend hears of starts, stops, seeks and pauses, then gets each
//      voice's parameters (final gain, pitch, position, velocity ...), the
//      listener, and EndFrame.
// Nothing here calls back into game code, so no callback can change the
// source list while it is walked. A frame allocates nothing once the lists
// have grown to the scene's size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/RuntimeModule.h"
#include "engine/math/Vector3.h"

namespace eng {

class AudioListener;
class AudioSource;
class NullAudioBackend;

class AudioSystem final : public RuntimeModule {
public:
    // Process-wide; never destroyed, so sources destroyed at exit can still
    // unregister safely.
    static AudioSystem& Get();

    // Adds the system to the runtime's modules if it is not there.
    void EnsureRegistered();

    // Installs a device backend (nullptr: the null backend). The old backend
    // is told every voice is gone; the new one gets the voices that play at
    // their current positions at the next frame.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The installed backend when it is the null one, else nullptr.
    NullAudioBackend* nullBackend();

    // The listener settings (AudioListener's static accessors forward here).
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float value);
    bool listenerPaused() const { return listenerPaused_; }
    void SetListenerPaused(bool paused) { listenerPaused_ = paused; }
    // The listener that hears, or nullptr.
    AudioListener* activeListener() const;

    // Sources that have woken (Awake ran) and are not destroyed.
    size_t sourceCount() const { return sources_.size(); }

    // The gain the given source is heard at now (see AudioSource.h).
    float EffectiveGain(const AudioSource& source) const;

    // The distance factor of a fully positional source distance metres from
    // the listener: 1 within minDistance, then the curve of the mode (see
    // AudioRolloffMode). Negative or non-finite distances are sanitised
    // (minDistance at least 0, maxDistance at least minDistance).
    static float DistanceAttenuation(AudioRolloffMode mode, float minDistance, float maxDistance,
                                     float distance);

    // Listener volume 1, listener not paused, warnings re-armed, and the
    // backend told of voices already released (a runtime reset destroys their
    // sources). Live sources and the backend itself are kept.
    void ResetState();

    void AudioUpdate(float unscaledDt) override;

    // --- used by AudioSource and AudioListener ------------------------------
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    AudioVoiceId AllocateVoice();
    // The voice's id returns to the pool once the backend was told.
    void ReleaseVoice(AudioVoiceId id, bool created, bool sentPlaying);

private:
    struct ListenerState {
        bool present = false;
        Vector3 position;
        Vector3 velocity;
        Vector3 forward = Vector3::forward();
        Vector3 up = Vector3::up();
    };
    struct PendingRelease {
        AudioVoiceId id;
        bool created;
        bool sentPlaying;
    };

    AudioSystem();

    ListenerState CurrentListener() const;
    void UpdateListenerMotion(float dt);
    void UpdateSource(AudioSource& source, float dt);
    float GainAt(const AudioSource& source, const Vector3& sourcePosition,
                 const Vector3& listenerPosition) const;
    template <typename VoiceT, typename ClipPtr>
    void SyncVoice(VoiceT& voice, const ClipPtr& clip, bool paused, const AudioVoiceParams& params);
    template <typename VoiceT>
    void SyncStopped(VoiceT& voice);
    void FlushReleases();
    void CheckListenerCount(bool anyPlaying);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;  // enable order; the last one hears
    std::vector<PendingRelease> releases_;
    std::vector<AudioVoiceId> freeVoices_;
    AudioVoiceId nextVoice_ = 1;

    ListenerState listener_;  // as of the last frame
    int motionListenerId_ = 0;  // instance id of the listener listener_ tracks
    float listenerVolume_ = 1.0f;
    bool listenerPaused_ = false;

    int framesWithoutListener_ = 0;
    int framesWithManyListeners_ = 0;
    bool warnedNoListener_ = false;
    bool warnedManyListeners_ = false;
};

}  // namespace eng

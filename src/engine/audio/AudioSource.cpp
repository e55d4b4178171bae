/*
 * Holds the playback state of one source and turns play, pause, stop and seek calls into changes
 * of that state, without calling the backend itself. Starts and seeks raise serial numbers in
 * voice_; AudioSystem's frame update compares them with the ones it last sent and tells the
 * backend of the difference. Attach must come before playback, because the system walks just the
 * sources in its list and a voice needs an id. Release undoes it and queues the ids for return.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"

namespace eng {

AudioSource::~AudioSource() { Release(); }

void AudioSource::Attach() {
    AudioSystem& system = AudioSystem::Get();
    system.AddSource(*this);
    if (voice_.id == 0) voice_.id = system.AllocateVoice();
    system.EnsureRegistered();
}

void AudioSource::Awake() { Attach(); }

void AudioSource::OnEnable() {
    Attach();  // the runtime may have been reset since Awake
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Release(); }

// Runs from OnDestroy and again from the destructor. The second run finds no one-shots, voice id 0
// and systemIndex_ -1, so nothing is released twice.
void AudioSource::Release() {
    AudioSystem& system = AudioSystem::Get();
    StopOneShots();
    if (voice_.id != 0) {
        // created and sentPlaying go along because the record is wiped next, while the backend is
        // told later, when the queue is flushed.
        system.ReleaseVoice(voice_.id, voice_.created, voice_.sentPlaying);
        voice_ = Voice{};
    }
    if (systemIndex_ >= 0) system.RemoveSource(*this);
    playing_ = false;
    paused_ = false;
    playingClip_.reset();
}

void AudioSource::SetVolume(float value) {
    if (!std::isfinite(value)) {
        Debug::LogWarning("AudioSource '" + name() + "': volume is not a number; ignored");
        return;
    }
    volume_ = Mathf::Clamp01(value);
}

bool AudioSource::CanPlay(const char* what) const {
    if (isDestroyed() || !isActiveAndEnabled()) {
        Debug::LogWarning(std::string(what) + ": the audio source on '" + name() +
                          "' is disabled or its object inactive; nothing played");
        return false;
    }
    return true;
}

void AudioSource::Play() { Begin(0.0f, true); }

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!std::isfinite(delaySeconds) || delaySeconds < 0.0f) delaySeconds = 0.0f;
    Begin(delaySeconds, false);
}

void AudioSource::Begin(float delaySeconds, bool resumePaused) {
    if (!CanPlay(resumePaused ? "Play" : "PlayDelayed")) return;
    // A callback may play a source whose own Awake/OnEnable has not run yet
    // (a sibling's OnEnable during the same activation).
    Attach();

    // A paused source that holds only one-shots, or whose clip was swapped, fails MainActive and
    // falls through to a fresh start.
    if (resumePaused && paused_ && MainActive()) {
        paused_ = false;
        return;
    }
    paused_ = false;
    if (!clip || clip->lengthSeconds() <= 0.0f) {
        StopMain();
        return;
    }
    // A restart begins at 0; a stopped source begins where SetTime put it.
    if (playing_ || time_ >= clip->lengthSeconds()) time_ = 0.0f;
    playing_ = true;
    playingClip_ = clip;
    delay_ = delaySeconds;
    // Makes the next frame send Play even if the voice already sounds; without it a restart would
    // look like plain continued playback.
    ++voice_.playSerial;
}

// Leaves voice_ alone: the next frame sees playing_ false and stops the backend voice from there.
void AudioSource::StopMain() {
    playing_ = false;
    delay_ = 0.0f;
    time_ = 0.0f;
    playingClip_.reset();
}

void AudioSource::StopOneShots() {
    AudioSystem& system = AudioSystem::Get();
    for (OneShot& shot : oneShots_) {
        system.ReleaseVoice(shot.voice.id, shot.voice.created, shot.voice.sentPlaying);
    }
    oneShots_.clear();
}

void AudioSource::Stop() {
    StopMain();
    StopOneShots();
    paused_ = false;
}

void AudioSource::Pause() {
    // With nothing to hold, the flag stays off, so pausing an idle source does not silence a later
    // PlayOneShot.
    if (MainActive() || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
    if (!oneShotClip) {
        Debug::LogWarning("PlayOneShot on '" + name() + "' was called with no clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    Attach();
    AudioSystem& system = AudioSystem::Get();
    if (oneShotClip->lengthSeconds() <= 0.0f) return;

    if (oneShots_.size() >= static_cast<size_t>(kMaxOneShots)) {
        const OneShot& oldest = oneShots_.front();
        // Release comes before the erase, since oldest refers to an element inside the vector.
        system.ReleaseVoice(oldest.voice.id, oldest.voice.created, oldest.voice.sentPlaying);
        oneShots_.erase(oneShots_.begin());
    }
    OneShot shot;
    shot.voice.id = system.AllocateVoice();
    shot.voice.playSerial = 1;
    shot.clip = std::move(oneShotClip);
    shot.volumeScale = std::isfinite(volumeScale) ? Mathf::Clamp01(volumeScale) : 1.0f;
    oneShots_.push_back(std::move(shot));
}

bool AudioSource::isPlaying() const { return !paused_ && (MainActive() || !oneShots_.empty()); }

float AudioSource::time() const {
    // A source whose clip was swapped while playing reads as stopped.
    return playing_ && !MainActive() ? 0.0f : time_;
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    const AudioClip* current = MainActive() ? playingClip_.get() : clip.get();
    if (!current) {
        time_ = 0.0f;
        return;
    }
    time_ = std::fmin(seconds, current->lengthSeconds());
    // During a PlayDelayed wait no seek is counted, because the start that follows passes time_ to
    // the backend anyway.
    if (MainActive() && delay_ <= 0.0f) ++voice_.seekSerial;
}

int64_t AudioSource::timeSamples() const {
    const AudioClip* current = MainActive() ? playingClip_.get() : clip.get();
    if (!current) return 0;
    // Multiplied in double, as a float counts whole frames exactly only up to 16,777,216. At 44100
    // frames per second, 1.5 s gives 66150.
    return static_cast<int64_t>(std::floor(static_cast<double>(time()) * current->sampleRate()));
}

void AudioSource::SetTimeSamples(int64_t samples) {
    const AudioClip* current = MainActive() ? playingClip_.get() : clip.get();
    if (!current) {
        time_ = 0.0f;
        return;
    }
    SetTime(static_cast<float>(static_cast<double>(samples) / current->sampleRate()));
}

float AudioSource::effectiveGain() const { return AudioSystem::Get().EffectiveGain(*this); }

}  // namespace eng

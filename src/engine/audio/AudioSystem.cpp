/*
 * Advances every registered source by the real frame time and brings the backend's voices in line
 * with the result. AudioUpdate sends queued releases first, then moves the listener, then updates
 * the sources, whose gain depends on that listener, and ends with the listener parameters and
 * EndFrame. Each voice records what the backend was last told, so starts, seeks and pauses are
 * sent only on a change, while parameters go out every frame. Released ids wait in releases_ until
 * the backend has heard of them and only then become reusable.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

constexpr float kMaxPitch = 3.0f;
// A movement faster than this within one frame is a teleport (a respawn, the
// floating origin shifting the world), not motion: it must not become a
// Doppler shriek. Nothing in the game moves at half the speed of sound.
constexpr float kTeleportSpeed = 500.0f;

float Sanitized(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// NaN plays at normal speed, while other values are clamped: -2 becomes 0 and 7 becomes 3.
float UsedPitch(float pitch) {
    if (std::isnan(pitch)) return 1.0f;
    return Mathf::Clamp(pitch, 0.0f, kMaxPitch);
}

Vector3 Motion(const Vector3& from, const Vector3& to, float dt) {
    const Vector3 v = (to - from) / dt;
    // The negated test also catches NaN, which fails every comparison. With dt 0.02, a move of 8
    // units is speed 400 and is kept; 12 units is 600 and counts as no motion. Callers must pass a
    // dt above 0.
    if (!(v.sqrMagnitude() <= kTeleportSpeed * kTeleportSpeed)) return Vector3::zero();
    return v;
}

}  // namespace

AudioSystem& AudioSystem::Get() {
    // Leaked on purpose: components destroyed during static destruction
    // (scenes owned by the runtime's own static) still find the system.
    static AudioSystem* system = new AudioSystem();
    return *system;
}

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {
    sources_.reserve(256);
    releases_.reserve(64);
    freeVoices_.reserve(256);
}

void AudioSystem::EnsureRegistered() { Runtime::Get().AddModule(this); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Pending releases belong to the old backend, so they are sent before it is replaced.
    FlushReleases();
    auto retire = [this](AudioSource::Voice& v) {
        if (v.created) {
            if (v.sentPlaying) backend_->Stop(v.id);
            backend_->DestroyVoice(v.id);
        }
        // Forget what the old device heard; the next frame tells the new
        // one everything again (Play at the current position).
        v.created = false;
        v.sentPlaying = false;
        v.sentPaused = false;
    };
    for (AudioSource* s : sources_) {
        retire(s->voice_);
        for (AudioSource::OneShot& shot : s->oneShots_) retire(shot.voice);
    }
    backend_->EndFrame();
    // backend_ is never left null, which is why the other methods call through it unchecked.
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

NullAudioBackend* AudioSystem::nullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

void AudioSystem::SetListenerVolume(float value) {
    if (!std::isfinite(value)) {
        Debug::LogWarning("AudioListener: volume is not a number; ignored");
        return;
    }
    listenerVolume_ = Mathf::Clamp01(value);
}

AudioListener* AudioSystem::activeListener() const {
    return listeners_.empty() ? nullptr : listeners_.back();
}

void AudioSystem::ResetState() {
    FlushReleases();  // voices of sources a runtime reset destroyed
    listenerVolume_ = 1.0f;
    listenerPaused_ = false;
    framesWithoutListener_ = 0;
    framesWithManyListeners_ = 0;
    warnedNoListener_ = false;
    warnedManyListeners_ = false;
}

// --- registration ----------------------------------------------------------------

void AudioSystem::AddSource(AudioSource& source) {
    // A source already in the list keeps its place, so Attach may run before every play.
    if (source.systemIndex_ >= 0) return;
    source.systemIndex_ = static_cast<int>(sources_.size());
    sources_.push_back(&source);
}

// Removes in constant time by moving the last source into the gap: with four sources, removing
// index 1 puts the one from index 3 there. The list order is therefore not stable. An index that
// does not match the list is just cleared.
void AudioSystem::RemoveSource(AudioSource& source) {
    const int index = source.systemIndex_;
    if (index < 0 || static_cast<size_t>(index) >= sources_.size() ||
        sources_[static_cast<size_t>(index)] != &source) {
        source.systemIndex_ = -1;
        return;
    }
    AudioSource* last = sources_.back();
    sources_[static_cast<size_t>(index)] = last;
    last->systemIndex_ = index;
    sources_.pop_back();
    // Must come last: when the source is itself the last element, the swap above has just written
    // its index again.
    source.systemIndex_ = -1;
}

void AudioSystem::AddListener(AudioListener& listener) {
    // Erasing first keeps the list free of duplicates and moves a listener that is enabled again
    // to the end, where it becomes the active one.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
    listeners_.push_back(&listener);
    EnsureRegistered();
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

// Reuses the most recently freed id, or mints a new one. Minting starts at 1, so 0 can mean no
// voice.
AudioVoiceId AudioSystem::AllocateVoice() {
    if (!freeVoices_.empty()) {
        AudioVoiceId id = freeVoices_.back();
        freeVoices_.pop_back();
        return id;
    }
    // The release lists can never hold more ids than were handed out; growing
    // them here, outside the frame, keeps AudioUpdate free of allocation.
    const size_t minted = nextVoice_;
    // nextVoice_ equals the number of ids that exist once this one is handed out. At 257 a
    // capacity of 256 is too small, so room for 514 is reserved.
    if (freeVoices_.capacity() < minted) freeVoices_.reserve(2 * minted);
    if (releases_.capacity() < minted) releases_.reserve(2 * minted);
    return nextVoice_++;
}

void AudioSystem::ReleaseVoice(AudioVoiceId id, bool created, bool sentPlaying) {
    if (id == 0) return;
    // Only queued here. The id stays out of the pool until FlushReleases, so the backend hears of
    // the old voice's end before the same id can name a new one.
    releases_.push_back(PendingRelease{id, created, sentPlaying});
}

void AudioSystem::FlushReleases() {
    for (const PendingRelease& r : releases_) {
        // A voice released before its first frame was never announced to the backend, so only its
        // id is recycled.
        if (r.created) {
            if (r.sentPlaying) backend_->Stop(r.id);
            backend_->DestroyVoice(r.id);
        }
        freeVoices_.push_back(r.id);
    }
    releases_.clear();
}

// --- gain ----------------------------------------------------------------------

float AudioSystem::DistanceAttenuation(AudioRolloffMode mode, float minDistance, float maxDistance,
                                       float distance) {
    const float lo = std::max(0.0f, Sanitized(minDistance, 0.0f));
    // Keeps hi at or above lo, so the curves below never see an inverted range.
    const float hi = std::max(lo, Sanitized(maxDistance, lo));
    if (std::isnan(distance)) return 0.0f;
    if (distance <= lo) return 1.0f;
    if (mode == AudioRolloffMode::Linear) {
        // Also covers lo equal to hi: any distance that gets here is then at least hi, and the
        // division below by zero is not reached.
        if (distance >= hi) return 0.0f;
        // With a range of 10 to 110, a distance of 35 gives 1 - 25/100 = 0.75.
        return 1.0f - (distance - lo) / (hi - lo);
    }
    // Logarithmic: inverse distance from minDistance, held beyond maxDistance.
    // A minDistance of 0 leaves nothing audible away from the source itself.
    if (lo <= 0.0f) return 0.0f;
    // With lo 2 and hi 50, a distance of 8 gives 0.25, and anything past 50 stays at 0.04.
    return lo / std::min(distance, hi);
}

float AudioSystem::GainAt(const AudioSource& source, const Vector3& sourcePosition,
                          const Vector3& listenerPosition) const {
    if (source.mute) return 0.0f;
    float gain = source.volume_ * (source.ignoreListenerVolume ? 1.0f : listenerVolume_);
    const float blend = Mathf::Clamp01(Sanitized(source.spatialBlend, 0.0f));
    // A plain stereo or already silent source needs no distance.
    if (blend > 0.0f && gain > 0.0f) {
        const float d = Vector3::Distance(sourcePosition, listenerPosition);
        const float att =
            DistanceAttenuation(source.rolloffMode, source.minDistance, source.maxDistance, d);
        // Half blend with a distance factor of 0.2 gives 0.5 + 0.1 = 0.6, so the stereo share is
        // not attenuated.
        gain *= (1.0f - blend) + blend * att;
    }
    return gain;
}

AudioSystem::ListenerState AudioSystem::CurrentListener() const {
    ListenerState state;
    const AudioListener* l = activeListener();
    if (!l || !l->transform()) return state;
    const Transform* t = l->transform();
    state.present = true;
    state.position = t->position();
    state.forward = t->forward();
    state.up = t->up();
    // The velocity comes from the last frame, and only for the same listener; a newly active one
    // must not inherit its predecessor's motion.
    if (l->GetInstanceID() == motionListenerId_) state.velocity = listener_.velocity;
    return state;
}

float AudioSystem::EffectiveGain(const AudioSource& source) const {
    const ListenerState l = CurrentListener();
    if (!l.present) return 0.0f;
    const Vector3 position = source.transform() ? source.transform()->position() : Vector3::zero();
    return GainAt(source, position, l.position);
}

// --- frame -----------------------------------------------------------------------

void AudioSystem::UpdateListenerMotion(float dt) {
    const AudioListener* l = activeListener();
    ListenerState next = CurrentListener();
    if (!next.present) {
        listener_ = next;
        motionListenerId_ = 0;
        return;
    }
    // Two positions make a velocity only if both belong to one listener. A switch would otherwise
    // read as a jump between two objects.
    const bool same = l->GetInstanceID() == motionListenerId_ && listener_.present;
    if (same && dt > 0.0f) {
        next.velocity = Motion(listener_.position, next.position, dt);
    } else if (!same) {
        next.velocity = Vector3::zero();
    }  // a frame of no time keeps the last velocity (CurrentListener copied it)
    // Stored after the velocity is worked out, because that needs the previous position still in
    // listener_.
    listener_ = next;
    motionListenerId_ = l->GetInstanceID();
}

// Sends a stop only if the backend was told to play. Clearing sentPlaying is enough to make the
// next SyncVoice send Play again, whatever the serials say.
template <typename VoiceT>
void AudioSystem::SyncStopped(VoiceT& voice) {
    if (!voice.sentPlaying) return;
    backend_->Stop(voice.id);
    voice.sentPlaying = false;
    voice.sentPaused = false;
}

template <typename VoiceT, typename ClipPtr>
void AudioSystem::SyncVoice(VoiceT& voice, const ClipPtr& clip, bool paused,
                            const AudioVoiceParams& params) {
    if (!voice.created) {
        backend_->CreateVoice(voice.id);
        voice.created = true;
    }
    // Parameters go out before Play, so a starting voice already has its gain, pitch and position.
    backend_->UpdateVoice(voice.id, params);
    if (!voice.sentPlaying || voice.sentPlaySerial != voice.playSerial) {
        backend_->Play(voice.id, clip, params.time, paused);
        voice.sentPlaying = true;
        voice.sentPaused = paused;
        voice.sentPlaySerial = voice.playSerial;
        voice.sentSeekSerial = voice.seekSerial;
        // Play carried the time and the pause state, so a seek or pause made in the same frame is
        // already covered and is not sent again.
        return;
    }
    if (voice.sentSeekSerial != voice.seekSerial) {
        backend_->Seek(voice.id, params.time);
        voice.sentSeekSerial = voice.seekSerial;
    }
    if (voice.sentPaused != paused) {
        backend_->SetPaused(voice.id, paused);
        voice.sentPaused = paused;
    }
}

void AudioSystem::UpdateSource(AudioSource& s, float dt) {
    // A clip assigned while playing stops the old one (isPlaying already
    // reads false); make it so.
    if (s.playing_ && s.clip != s.playingClip_) s.StopMain();

    if (!s.playing_ && s.oneShots_.empty()) {
        SyncStopped(s.voice_);
        // Forgets the position, so that distance covered while silent is not taken for speed when
        // the source next plays.
        s.hasLastPosition_ = false;
        return;
    }

    const bool held = s.paused_ || (listenerPaused_ && !s.ignoreListenerPause);
    const float pitch = UsedPitch(s.pitch);

    if (s.playing_ && !held) {
        float run = dt;
        if (s.delay_ > 0.0f) {
            s.delay_ -= dt;
            if (s.delay_ > 0.0f) {
                run = 0.0f;
            } else {
                // With a delay of 0.010 and dt 0.016, delay_ falls to -0.006 and the clip advances
                // by 0.006, so the start is not rounded to a frame boundary.
                run = -s.delay_;  // the part of the frame after the wait ended
                s.delay_ = 0.0f;
            }
        }
        if (run > 0.0f) {
            const float length = s.playingClip_->lengthSeconds();
            s.time_ += run * pitch;
            if (s.time_ >= length) {
                if (s.loop) {
                    // Keeps the overshoot so that loops do not drift: a 2 s clip reaching 2.4
                    // continues at 0.4. The length is above 0 because Begin starts no empty clip.
                    s.time_ = std::fmod(s.time_, length);
                } else {
                    s.StopMain();
                }
            }
        }
    }

    // The index moves on only when nothing was erased, since erasing slides the next one-shot into
    // the current slot.
    for (size_t i = 0; i < s.oneShots_.size();) {
        AudioSource::OneShot& shot = s.oneShots_[i];
        if (!held) shot.time += dt * pitch;
        if (shot.time >= shot.clip->lengthSeconds()) {
            ReleaseVoice(shot.voice.id, shot.voice.created, shot.voice.sentPlaying);
            // Keep the order (oldest first): the cap ends the oldest.
            s.oneShots_.erase(s.oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }

    const Transform* t = s.transform();
    const Vector3 position = t ? t->position() : Vector3::zero();
    if (s.hasLastPosition_ && dt > 0.0f) {
        s.velocity_ = Motion(s.lastPosition_, position, dt);
    } else if (!s.hasLastPosition_) {
        s.velocity_ = Vector3::zero();
    }
    s.lastPosition_ = position;
    s.hasLastPosition_ = true;

    AudioVoiceParams params;
    // Uses the listener stored earlier in this frame, so all sources are measured against the same
    // position.
    params.gain = listener_.present ? GainAt(s, position, listener_.position) : 0.0f;
    params.pitch = pitch;
    params.position = position;
    params.velocity = s.velocity_;
    params.spatialBlend = Mathf::Clamp01(Sanitized(s.spatialBlend, 0.0f));
    // The range gets the same clean-up as in DistanceAttenuation, so the backend receives the
    // limits that shaped the gain.
    params.minDistance = std::max(0.0f, Sanitized(s.minDistance, 0.0f));
    params.maxDistance = std::max(params.minDistance, Sanitized(s.maxDistance, params.minDistance));
    params.dopplerLevel = std::max(0.0f, Sanitized(s.dopplerLevel, 0.0f));
    params.rolloffMode = s.rolloffMode;
    params.priority = Mathf::Clamp(s.priority, 0, 256);

    // A waiting clip counts as stopped for the backend. PlayDelayed on a sounding source therefore
    // silences it until the wait ends, and the start is then sent as a new Play.
    if (s.playing_ && s.delay_ <= 0.0f) {
        params.time = s.time_;
        params.loop = s.loop;
        SyncVoice(s.voice_, s.playingClip_, held, params);
    } else {
        SyncStopped(s.voice_);
    }

    // Kept apart because params is reused: two one-shots scaled by 0.5 under a source gain of 0.8
    // both get 0.4, not 0.4 and then 0.2.
    const float sourceGain = params.gain;
    params.loop = false;
    for (AudioSource::OneShot& shot : s.oneShots_) {
        params.gain = sourceGain * shot.volumeScale;
        params.time = shot.time;
        SyncVoice(shot.voice, shot.clip, held, params);
    }
}

// Each warning is given once, from the second counted frame on, and is armed again when its
// condition ends.
void AudioSystem::CheckListenerCount(bool anyPlaying) {
    if (listeners_.size() > 1) {
        // One frame of overlap is normal: a listener replaced this frame is
        // only destroyed at its end.
        if (++framesWithManyListeners_ >= 2 && !warnedManyListeners_) {
            warnedManyListeners_ = true;
            Debug::LogWarning("There are " + std::to_string(listeners_.size()) +
                              " audio listeners enabled; the one on '" + listeners_.back()->name() +
                              "' (the most recently enabled) hears");
        }
    } else {
        framesWithManyListeners_ = 0;
        warnedManyListeners_ = false;
    }

    // Frames without a listener count only while something plays; silent frames neither add to the
    // count nor clear it.
    if (!listeners_.empty()) {
        framesWithoutListener_ = 0;
        warnedNoListener_ = false;
    } else if (anyPlaying && ++framesWithoutListener_ >= 2 && !warnedNoListener_) {
        warnedNoListener_ = true;
        Debug::LogWarning("No audio listener is enabled: sounds play but nothing is audible");
    }
}

void AudioSystem::AudioUpdate(float unscaledDt) {
    // A negative or non-finite frame time counts as 0, so playback cannot run backwards or pick up
    // NaN.
    const float dt = std::isfinite(unscaledDt) ? std::max(0.0f, unscaledDt) : 0.0f;
    // Sends what was released since the last frame before any voice is updated.
    FlushReleases();
    UpdateListenerMotion(dt);

    bool anyPlaying = false;
    for (size_t i = 0; i < sources_.size(); ++i) {
        AudioSource& s = *sources_[i];
        UpdateSource(s, dt);
        // Asked after the update, so a sound that ended in this frame no longer counts.
        anyPlaying = anyPlaying || s.isPlaying();
    }
    FlushReleases();  // one-shots that ended this frame

    AudioListenerParams lp;
    lp.present = listener_.present;
    lp.position = listener_.position;
    lp.velocity = listener_.velocity;
    lp.forward = listener_.forward;
    lp.up = listener_.up;
    lp.volume = listenerVolume_;
    lp.paused = listenerPaused_;
    backend_->UpdateListener(lp);
    backend_->EndFrame();

    CheckListenerCount(anyPlaying);
}

namespace {
// Restored by Runtime::Reset, as at start-up.
// Back on the null device, with the listener's volume and warnings cleared.
const ResetRegistration kReset{"audio system", [] {
    // Swapping the backend already flushes the queue and marks remaining voices as unsent, so live
    // sources are announced to the null backend at the next update.
    AudioSystem::Get().SetBackend(nullptr);
    AudioSystem::Get().ResetState();
}};
}  // namespace

}  // namespace eng

/*
 * Plays many voices through a small fixed pool of OpenAL sources. The calls on a voice mostly just
 * record what is wanted; EndFrame then hands sources to the most important voices and sends gain,
 * pitch, position, starts, seeks and pauses to OpenAL in one batch. A voice without a source is
 * virtual: it keeps its state and joins in at params.time once it gets one. A voice holds the
 * index of its source and the source holds the id of its voice, and both links must change
 * together. The loopback variant has no output of its own and renders when RenderSamples is
 * called.
 */
#include "engine/audio_openal/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace eng {

static_assert(std::is_same_v<ALuint, unsigned int> && sizeof(ALuint) == sizeof(uint32_t),
              "AL names are kept as uint32_t");

namespace {

constexpr int kErrorLogLimit = 10;
constexpr int kRenderChunkFrames = 1024;
// Counted in EndFrame calls, so at 60 frames a second the device is asked about once every 2
// seconds.
constexpr int kConnectCheckFrames = 120;
constexpr float kMaxPitch = 3.0f;

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

// Clamp alone would turn NaN into lo, because comparisons with NaN are false. Finite goes first so
// that a bad value gets a sensible fallback, such as 1 for pitch, where lo would be 0.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
float Clamp(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }

// Extension entry points come back as data pointers; copying the bits is the
// portable way to turn one into a function pointer.
template <typename Fn>
Fn AsFunction(void* p) {
    static_assert(sizeof(Fn) == sizeof(void*));
    Fn fn = nullptr;
    std::memcpy(&fn, &p, sizeof(fn));
    return fn;
}

// The full name of an opened device, for the log.
std::string DeviceSpecifier(ALCdevice* device) {
    const ALCchar* name = nullptr;
    if (alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE)
        name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    // Without the extension, or when it gives no name, the plain specifier is used, which may be
    // less exact.
    if (!name || !*name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return name ? std::string(name) : std::string();
}

}  // namespace

// --- opening and closing -----------------------------------------------------------

OpenALAudioBackend::OpenALAudioBackend(const OpenALAudioOptions& options) {
    // When nothing opens, the object is still usable: voices can be created and played as
    // bookkeeping, but context_ stays null, so MakeCurrent fails and no OpenAL call is made for
    // them.
    const int maxVoices = std::clamp(options.maxVoices, 1, kMaxVoices);
    bool opened = false;
    if (!options.deviceName.empty()) {
        opened = OpenDevice(options.deviceName);
        if (!opened) {
            Debug::LogWarning("Audio: the output device '" + options.deviceName + "' could not be opened" +
                              (options.fallBackToDefault ? "; trying the default device" : ""));
        }
    }
    if (!opened && (options.deviceName.empty() || options.fallBackToDefault)) {
        opened = OpenDevice(std::string());
        if (!opened) {
            Debug::LogWarning(
                "Audio: the default output device could not be opened (no working sound driver; "
                "ALSOFT_DRIVERS=null gives a silent one)");
        }
    }
    if (!opened) return;

    // The device's output limiter, where it has one, keeps a loud moment
    // (a crash over the engine and the music) from clipping.
    const bool limiter = alcIsExtensionPresent(Dev(device_), "ALC_SOFT_output_limiter") == ALC_TRUE;
    // Context attributes are pairs of key and value, and the single 0 ends the list.
    const ALCint limited[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    if (!CreateContext(limiter ? limited : nullptr)) {
        Debug::LogWarning("Audio: the output device '" + deviceName_ + "' opened but refused a context");
        Shutdown();
        return;
    }
    InitialiseContext(maxVoices);
}

OpenALAudioBackend::OpenALAudioBackend(LoopbackTag, int sampleRate, int maxVoices) : loopback_(true) {
    // Extension and functions are looked up on a null device because they are needed before any
    // loopback device exists.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        Debug::LogWarning("Audio: this OpenAL has no loopback devices (ALC_SOFT_loopback)");
        return;
    }
    auto openLoopback =
        AsFunction<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = AsFunction<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    renderFn_ = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    if (!openLoopback || !formatSupported || !renderFn_) {
        Debug::LogWarning("Audio: the loopback functions of OpenAL could not be found");
        return;
    }
    device_ = openLoopback(nullptr);
    if (!device_) {
        Debug::LogWarning("Audio: a loopback device could not be opened");
        return;
    }
    deviceName_ = "loopback";
    // The format is checked before the context is created, since the attributes below ask for
    // exactly this rate, layout and sample type.
    if (formatSupported(Dev(device_), sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        Debug::LogWarning("Audio: the loopback device cannot render stereo float at " +
                          std::to_string(sampleRate) + " Hz");
        Shutdown();
        return;
    }
    // HRTF off: a render must be plain stereo panning, the same everywhere.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    if (!CreateContext(attributes)) {
        Debug::LogWarning("Audio: the loopback device refused a context");
        Shutdown();
        return;
    }
    InitialiseContext(maxVoices);
    // Holds one chunk of 1024 stereo frames, 2048 floats, which the 16-bit RenderSamples converts
    // from.
    renderScratch_.assign(static_cast<size_t>(kRenderChunkFrames) * 2, 0.0f);
}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::CreateLoopback(int sampleRate, int maxVoices) {
    if (sampleRate < 8000 || sampleRate > 192000) {
        Debug::LogWarning("Audio: a loopback rate of " + std::to_string(sampleRate) + " Hz is not supported");
        return nullptr;
    }
    std::unique_ptr<OpenALAudioBackend> backend(
        new OpenALAudioBackend(LoopbackTag{}, sampleRate, std::clamp(maxVoices, 1, kMaxVoices)));
    // The constructor can only log a failure, so an unopened backend is turned into nullptr here.
    if (!backend->isOpen()) return nullptr;
    return backend;
}

OpenALAudioBackend::~OpenALAudioBackend() { Shutdown(); }

bool OpenALAudioBackend::OpenDevice(const std::string& name) {
    // A null name asks OpenAL for its default device.
    device_ = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device_) return false;
    deviceName_ = DeviceSpecifier(Dev(device_));
    return true;
}

bool OpenALAudioBackend::CreateContext(const int* attributes) {
    ALCcontext* context = alcCreateContext(Dev(device_), attributes);
    if (!context) return false;
    // context_ is set only after the context has become current. On failure it stays null, so
    // Shutdown skips the OpenAL clean-up and just closes the device.
    if (alcMakeContextCurrent(context) != ALC_TRUE) {
        alcDestroyContext(context);
        return false;
    }
    context_ = context;
    return true;
}

void OpenALAudioBackend::InitialiseContext(int maxVoices) {
    ALCint rate = 0;
    alcGetIntegerv(Dev(device_), ALC_FREQUENCY, 1, &rate);
    // The rate the device really runs at, which may differ from what was asked for.
    // LoopbackRecorder compares it with the rate of its file.
    sampleRate_ = rate;
    // Drops an error left over from earlier, so that the checks below report only what happens
    // here.
    alGetError();

    buffers_.SetFloatSamples(alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE);
    directChannels_ = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    sourceRadius_ = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS") == AL_TRUE;
    if (alIsExtensionPresent("AL_SOFT_deferred_updates") == AL_TRUE) {
        deferFn_ = alGetProcAddress("alDeferUpdatesSOFT");
        processFn_ = alGetProcAddress("alProcessUpdatesSOFT");
        // Both functions or neither: deferring without the matching process call would hold the
        // updates back.
        if (!deferFn_ || !processFn_) deferFn_ = processFn_ = nullptr;
    }

    // The audio system's gains are final and Doppler is worked out per
    // voice here, so OpenAL's own distance model, listener gain and Doppler
    // stay out of the way. The listener never moves: every source is placed
    // relative to it.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    alListenerf(AL_GAIN, 1.0f);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    // The first three numbers are the direction ahead, -z, and the last three are up, +y.
    // ApplyParams flips z to match this.
    const ALfloat orientation[] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    CheckAl("setting up the listener");

    // The pool may end up smaller than maxVoices: the first source that cannot be generated ends
    // the loop, and the backend works with those it has. Sources start at gain 0 and are relative
    // to the listener, so their positions are directions from it.
    sources_.reserve(static_cast<size_t>(maxVoices));
    for (int i = 0; i < maxVoices; ++i) {
        ALuint id = 0;
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR) break;  // the implementation's limit
        alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcef(id, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(id, AL_MIN_GAIN, 0.0f);
        alSourcef(id, AL_MAX_GAIN, 1.0f);
        alSourcef(id, AL_GAIN, 0.0f);
        Source s;
        s.id = id;
        sources_.push_back(s);
    }
    CheckAl("setting up the sources");
    if (sources_.empty()) {
        Debug::LogWarning("Audio: the device '" + deviceName_ + "' gave no sources; nothing will be heard");
    }
    voices_.reserve(256);
    waiting_.reserve(256);
    Debug::Log("Audio: OpenAL device '" + deviceName_ + "' at " + std::to_string(sampleRate_) + " Hz, " +
               std::to_string(sources_.size()) + " voices, " + (buffers_.floatSamples() ? "float" : "16-bit") + " buffers");
}

// The order matters: sources let go of their buffers before the buffers are deleted, both need the
// context, and the context must be gone before its device is closed. Pointers are cleared on the
// way, so the destructor can run this again after a failed constructor has done so.
void OpenALAudioBackend::Shutdown() {
    if (context_) {
        MakeCurrent();
        for (Source& s : sources_) {
            alSourceStop(s.id);
            alSourcei(s.id, AL_BUFFER, 0);
            alDeleteSources(1, &s.id);
        }
        buffers_.Clear();
        alGetError();
        if (alcGetCurrentContext() == Ctx(context_)) alcMakeContextCurrent(nullptr);
        alcDestroyContext(Ctx(context_));
        context_ = nullptr;
    }
    sources_.clear();
    for (Voice& v : voices_) {
        // The source list is empty now, so an index kept here would point at nothing.
        v.source = -1;
        v.buffer = 0;
    }
    if (device_) {
        alcCloseDevice(Dev(device_));
        device_ = nullptr;
    }
}

// Comes before OpenAL calls that depend on this context, since they act on whichever context is
// current. False means that the calls must be skipped, and callers then still update their own
// bookkeeping.
bool OpenALAudioBackend::MakeCurrent() const {
    if (!context_) return false;
    // Another backend (a loopback in a test, the old device while the audio
    // system swaps) may have made its own context current.
    if (alcGetCurrentContext() != Ctx(context_)) return alcMakeContextCurrent(Ctx(context_)) == ALC_TRUE;
    return true;
}

// OpenAL keeps an error until it is read, so one check covers the group of calls before it, and
// `what` names that group rather than a single call. Past ten logged errors the result is still
// returned, but nothing more is written to the log.
bool OpenALAudioBackend::CheckAl(const char* what) const {
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return true;
    if (errorsLogged_ < kErrorLogLimit) {
        const ALchar* text = alGetString(error);
        Debug::LogWarning(std::string("OpenAL: ") + what + " failed: " + (text ? text : "unknown error") +
                          (errorsLogged_ + 1 == kErrorLogLimit ? " (further errors are not logged)" : ""));
        ++errorsLogged_;
    }
    return false;
}

// --- rendering -------------------------------------------------------------------------

bool OpenALAudioBackend::RenderSamples(float* out, int frames) {
    if (!loopback_ || !device_ || !context_ || !out || frames < 0) return false;
    // Zero frames is a valid request that renders nothing and returns true.
    if (frames > 0) AsFunction<LPALCRENDERSAMPLESSOFT>(renderFn_)(Dev(device_), out, frames);
    return true;
}

bool OpenALAudioBackend::RenderSamples(int16_t* out, int frames) {
    if (!loopback_ || !device_ || !context_ || !out || frames < 0) return false;
    auto render = AsFunction<LPALCRENDERSAMPLESSOFT>(renderFn_);
    while (frames > 0) {
        const int chunk = std::min(frames, kRenderChunkFrames);
        render(Dev(device_), renderScratch_.data(), chunk);
        for (int i = 0; i < chunk * 2; ++i) {
            // Clamping comes before the conversion because a mix may go past full scale, which
            // does not fit 16 bits. So 1.0 and 1.7 both give 32767, -1.0 gives -32767, and NaN or
            // infinity becomes silence.
            const float v = Clamp(Finite(renderScratch_[static_cast<size_t>(i)], 0.0f), -1.0f, 1.0f);
            out[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
        }
        out += chunk * 2;
        frames -= chunk;
    }
    return true;
}

// --- buffers -----------------------------------------------------------------------------

bool OpenALAudioBackend::Preload(const std::shared_ptr<const AudioClip>& clip) {
    // Gets the clip's buffer ahead of the first Play. Buffer 0 stands for no buffer, here and in
    // the voices.
    return clip && MakeCurrent() && buffers_.BufferFor(clip) != 0;
}

float OpenALAudioBackend::ClipLength(const Voice& v) const { return v.clip ? v.clip->lengthSeconds() : 0.0f; }

// Turns a requested time into one OpenAL accepts. For a clip of 2 s at 48000 Hz, an offset of 5 s
// wraps to 1 s when looping and otherwise becomes about 1.99998 s, the last frame. Negative or
// non-finite times give 0.
float OpenALAudioBackend::ClampedOffset(const Voice& v, float seconds) const {
    const float length = ClipLength(v);
    float t = Finite(seconds, 0.0f);
    if (length <= 0.0f || t <= 0.0f) return 0.0f;
    if (t >= length && v.params.loop) t = std::fmod(t, length);
    // An offset at or past the end is refused by OpenAL; the last frame is
    // the latest a start can begin at.
    const float last = length - 1.0f / static_cast<float>(std::max(1, v.clip->sampleRate()));
    return Clamp(t, 0.0f, std::max(0.0f, last));
}

// --- voices -----------------------------------------------------------------------------

OpenALAudioBackend::Voice* OpenALAudioBackend::Find(AudioVoiceId id) {
    if (id < voices_.size() && voices_[id].exists) return &voices_[id];
    return nullptr;
}

size_t OpenALAudioBackend::playingVoiceCount() const {
    size_t n = 0;
    for (const Voice& v : voices_) n += (v.exists && v.playing) ? 1 : 0;
    return n;
}

// Counts sources in use. A source whose voice is 0 is free, which is why CreateVoice refuses id 0.
size_t OpenALAudioBackend::realVoiceCount() const {
    size_t n = 0;
    for (const Source& s : sources_) n += s.voice != 0 ? 1 : 0;
    return n;
}

bool OpenALAudioBackend::isVoicePlaying(AudioVoiceId id) const {
    return id < voices_.size() && voices_[id].exists && voices_[id].playing;
}

bool OpenALAudioBackend::isVoiceReal(AudioVoiceId id) const {
    return id < voices_.size() && voices_[id].exists && voices_[id].source >= 0;
}

void OpenALAudioBackend::CreateVoice(AudioVoiceId id) {
    if (id == 0) return;
    if (id >= voices_.size()) {
        // Growing may move the voices. Sources refer to them by id, not by pointer, so those links
        // stay valid.
        voices_.resize(static_cast<size_t>(id) + 1);
        // Keeps room in waiting_ for as many ids as there are voice slots, so Realise never has to
        // allocate while a frame is being finished. With 257 slots, for example, it reserves 514.
        if (waiting_.capacity() < voices_.size()) waiting_.reserve(2 * voices_.size());
    }
    Voice& v = voices_[id];
    if (v.exists) return;
    v = Voice{};
    v.exists = true;
    ++liveVoices_;
}

void OpenALAudioBackend::DestroyVoice(AudioVoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    // Must happen before the voice is reset, because the reset wipes the index of the source,
    // which would then stay taken and go on playing.
    ReleaseSource(*v);
    *v = Voice{};
    --liveVoices_;
}

void OpenALAudioBackend::Play(AudioVoiceId id, const std::shared_ptr<const AudioClip>& clip, float offsetSeconds,
                              bool paused) {
    Voice* v = Find(id);
    if (!v) return;
    // Replaying the same clip skips this: the buffer can stay attached, and Start stops the source
    // before it plays again.
    if (v->source >= 0 && v->clip != clip && MakeCurrent()) {
        // Let go of the old clip's buffer at once: once that clip is gone
        // its buffer may be deleted, which OpenAL refuses while attached.
        Source& s = sources_[static_cast<size_t>(v->source)];
        alSourceStop(s.id);
        alSourcei(s.id, AL_BUFFER, 0);
        s.buffer = 0;
        CheckAl("changing a voice's clip");
    }
    v->clip = clip;
    v->buffer = MakeCurrent() ? buffers_.BufferFor(clip) : 0;
    // A clip without a buffer still counts as playing, so the voice's state stays right for
    // callers. It is silent, though, and Realise will not give it a source.
    v->playing = clip != nullptr;
    v->paused = paused;
    v->cued = false;
    // Kept as given apart from non-finite values. Start fits it to the clip later, when the
    // voice's loop setting for the frame is known.
    v->startOffset = Finite(offsetSeconds, 0.0f);
    v->startPending = v->playing && v->buffer != 0;
    // Silence needs no source; a sounding voice keeps its source and is
    // restarted on it in EndFrame.
    if (v->buffer == 0) ReleaseSource(*v);
}

void OpenALAudioBackend::Stop(AudioVoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    // The source is free at once, so another voice can take it in the same frame's EndFrame.
    ReleaseSource(*v);
    v->playing = false;
    v->paused = false;
    v->startPending = false;
    v->clip.reset();
    v->buffer = 0;
}

void OpenALAudioBackend::SetPaused(AudioVoiceId id, bool paused) {
    if (Voice* v = Find(id)) v->paused = paused;  // applied in EndFrame
}

void OpenALAudioBackend::Seek(AudioVoiceId id, float offsetSeconds) {
    Voice* v = Find(id);
    if (!v || !v->playing || v->buffer == 0) return;
    // A virtual voice starts at the system's time when it gets a source,
    // which already includes this seek.
    v->startOffset = Finite(offsetSeconds, 0.0f);
    // With a start still pending, changing startOffset is enough, as Start will use it. A seek
    // flag is needed only for a voice already started on a source.
    if (v->source >= 0 && !v->startPending) v->seekPending = true;
}

void OpenALAudioBackend::UpdateVoice(AudioVoiceId id, const AudioVoiceParams& params) {
    if (Voice* v = Find(id)) v->params = params;
}

// --- the source pool ----------------------------------------------------------------------

bool OpenALAudioBackend::MoreImportant(const AudioVoiceParams& a, const AudioVoiceParams& b) {
    // A lower number means higher priority. With equal priorities a gain of 0.5 does not displace
    // 0.25, since it would have to exceed 0.501, but 0.6 does. The small constant keeps nearly
    // silent voices from trading places.
    if (a.priority != b.priority) return a.priority < b.priority;
    // Same priority: only a clearly louder voice (6 dB) takes over, so two
    // voices of about the same level do not trade the source every frame.
    return Finite(a.gain, 0.0f) > 2.0f * Finite(b.gain, 0.0f) + 1e-3f;
}

int OpenALAudioBackend::FreeSource() const {
    for (size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i].voice == 0) return static_cast<int>(i);
    return -1;
}

// Picks the voice to give way: the highest priority number, then the lowest gain, and the first
// source on a tie. Free sources are skipped, and -1 means that no source is in use.
int OpenALAudioBackend::LeastImportantSource() const {
    int worst = -1;
    for (size_t i = 0; i < sources_.size(); ++i) {
        if (sources_[i].voice == 0) continue;
        if (worst < 0) {
            worst = static_cast<int>(i);
            continue;
        }
        const AudioVoiceParams& a = voices_[sources_[i].voice].params;
        const AudioVoiceParams& w = voices_[sources_[static_cast<size_t>(worst)].voice].params;
        if (a.priority > w.priority || (a.priority == w.priority && Finite(a.gain, 0.0f) < Finite(w.gain, 0.0f)))
            worst = static_cast<int>(i);
    }
    return worst;
}

// Does nothing for a virtual voice, so callers need not check. The links on both sides are cleared
// even when the context cannot be made current, which keeps the pool consistent.
void OpenALAudioBackend::ReleaseSource(Voice& v) {
    if (v.source < 0) return;
    Source& s = sources_[static_cast<size_t>(v.source)];
    if (MakeCurrent()) {
        alSourceStop(s.id);
        // Detached, so the clip's buffer can be deleted once the clip goes.
        alSourcei(s.id, AL_BUFFER, 0);
        CheckAl("stopping a source");
    }
    s.buffer = 0;
    s.voice = 0;
    v.source = -1;
    v.cued = false;
    v.seekPending = false;
}

// Gives sources to the voices that should sound and have none: free ones
// first, then those of less important voices.
void OpenALAudioBackend::Realise() {
    // Only voices that want to sound and have no source are gathered. A voice that has one keeps
    // it until it is stopped, destroyed, played without a buffer or displaced below.
    waiting_.clear();
    for (size_t id = 1; id < voices_.size(); ++id) {
        const Voice& v = voices_[id];
        if (v.exists && v.playing && v.buffer != 0 && v.source < 0) waiting_.push_back(static_cast<AudioVoiceId>(id));
    }
    if (waiting_.empty()) return;
    std::sort(waiting_.begin(), waiting_.end(), [this](AudioVoiceId a, AudioVoiceId b) {
        const AudioVoiceParams& pa = voices_[a].params;
        const AudioVoiceParams& pb = voices_[b].params;
        if (pa.priority != pb.priority) return pa.priority < pb.priority;
        if (pa.gain != pb.gain) return pa.gain > pb.gain;
        // std::sort does not keep the order of equal items, so the id settles ties and the outcome
        // is the same from frame to frame.
        return a < b;
    });
    size_t i = 0;
    for (; i < waiting_.size(); ++i) {
        Voice& v = voices_[waiting_[i]];
        int s = FreeSource();
        if (s < 0) {
            const int victim = LeastImportantSource();
            if (victim < 0) break;
            Voice& loser = voices_[sources_[static_cast<size_t>(victim)].voice];
            // The rest of the list ranks lower still.
            if (!MoreImportant(v.params, loser.params)) break;
            ReleaseSource(loser);
            loser.startPending = false;  // restarts from the system's time later
            s = victim;
        }
        sources_[static_cast<size_t>(s)].voice = waiting_[i];
        v.source = s;
        // A voice just played keeps the offset given to Play or Seek. One that has been virtual
        // joins at the current time: played from 0 and given a source when params.time is 3, it
        // starts 3 s in.
        if (!v.startPending) {
            v.startPending = true;
            v.startOffset = v.params.time;
        }
    }
    // Voices left waiting pick up at the system's time once they get a source.
    for (; i < waiting_.size(); ++i) voices_[waiting_[i]].startPending = false;
}

void OpenALAudioBackend::ApplyParams(Voice& v) {
    Source& s = sources_[static_cast<size_t>(v.source)];
    const AudioVoiceParams& p = v.params;
    // The upper limit of 3 holds for the voice's own pitch. The Doppler factor, between 1/3 and 3,
    // is multiplied in afterwards and may take the result beyond it.
    const float pitch = Clamp(Finite(p.pitch, 1.0f), 0.0f, kMaxPitch) * DopplerPitch(p, listener_);
    Vector3 dir = PanDirection(p, listener_);
    const float blend = Clamp(Finite(p.spatialBlend, 0.0f), 0.0f, 1.0f);
    // At a blend of exactly 0 the radius is 0 and PanDirection gives straight ahead, so the source
    // is a point in front. Spreading applies above 0 and narrows as the blend rises to 1.
    if (sourceRadius_) {
        // A partly positional voice is spread round the listener, all the
        // way (plain stereo) at a blend of 0, to a point at 1.
        alSourcef(s.id, AL_SOURCE_RADIUS, blend > 0.0f ? SpreadRadius(blend) : 0.0f);
    } else if (blend > 0.0f && blend < 1.0f) {
        // Without spreading, lean the direction towards straight ahead.
        const Vector3 mixed = Vector3::forward() * (1.0f - blend) + dir * blend;
        // The two directions can cancel out: at a blend of 0.5, a voice directly behind gives a
        // zero vector, which has no direction to normalize.
        dir = mixed.magnitude() > 1e-4f ? mixed.normalized() : Vector3::forward();
    }
    alSourcef(s.id, AL_GAIN, Clamp(Finite(p.gain, 0.0f), 0.0f, 1.0f));
    alSourcef(s.id, AL_PITCH, pitch);
    // The listener's frame has +z ahead; OpenAL's listener looks down -z.
    alSource3f(s.id, AL_POSITION, dir.x, dir.y, -dir.z);
    alSourcei(s.id, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // Stereo clips go straight to the output channels instead of being placed as virtual speakers.
    // The setting is remembered per source, not per voice, because a source keeps it when it
    // passes to another voice, and it is sent only when it changes.
    const bool direct = directChannels_ && v.clip && v.clip->channels() == 2;
    if (directChannels_ && direct != s.direct) {
        alSourcei(s.id, AL_DIRECT_CHANNELS_SOFT, direct ? AL_TRUE : AL_FALSE);
        s.direct = direct;
    }
}

void OpenALAudioBackend::Start(Voice& v, float offset) {
    Source& s = sources_[static_cast<size_t>(v.source)];
    // OpenAL refuses to change the buffer of a playing or paused source, so the stop has to come
    // first.
    alSourceStop(s.id);
    if (s.buffer != v.buffer) {
        alSourcei(s.id, AL_BUFFER, static_cast<ALint>(v.buffer));
        s.buffer = v.buffer;
    }
    // On a stopped source the offset waits for the next play.
    alSourcef(s.id, AL_SEC_OFFSET, ClampedOffset(v, offset));
    // A source that has not played cannot be paused, so a paused start just leaves it loaded and
    // sets cued. EndFrame then plays it when the pause is lifted.
    if (v.paused) {
        v.cued = true;
    } else {
        alSourcePlay(s.id);
        v.cued = false;
    }
    // Records the state OpenAL now has, so EndFrame sends a pause or resume only when the wanted
    // state differs from it.
    v.sentPaused = v.paused;
    v.startPending = false;
    v.seekPending = false;
    CheckAl("starting a voice");
}

void OpenALAudioBackend::EndFrame() {
    if (!MakeCurrent()) return;
    using DeferFn = void(AL_APIENTRY*)(void);
    // Holds back the changes made below until the matching process call, so voices that start or
    // move in the same frame do so together.
    if (deferFn_) AsFunction<DeferFn>(deferFn_)();

    // Sources are handed out before the loop, so a voice that has just received one gets its
    // parameters and its start in this same frame.
    Realise();
    for (Source& s : sources_) {
        if (s.voice == 0) continue;
        Voice& v = voices_[s.voice];
        // Comes before Start, so that a voice's first samples already have its gain, pitch and
        // position and not those of the source's previous voice.
        ApplyParams(v);
        // Start already deals with the pause state and drops a pending seek, so the rest of the
        // loop body is skipped.
        if (v.startPending) {
            Start(v, v.startOffset);
            continue;
        }
        if (v.seekPending) {
            alSourcef(s.id, AL_SEC_OFFSET, ClampedOffset(v, v.startOffset));
            v.seekPending = false;
        }
        if (v.paused != v.sentPaused) {
            if (v.paused) {
                alSourcePause(s.id);
            } else if (v.cued) {
                // First play of a voice that was started while paused. Its offset was set by Start
                // or by a later seek.
                alSourcePlay(s.id);
                v.cued = false;
            } else {
                // Resume only what was held: a clip that ran out stays done.
                ALint state = AL_STOPPED;
                alGetSourcei(s.id, AL_SOURCE_STATE, &state);
                if (state == AL_PAUSED) alSourcePlay(s.id);
            }
            v.sentPaused = v.paused;
        }
    }
    CheckAl("updating the voices");

    if (processFn_) AsFunction<DeferFn>(processFn_)();

    // A loopback device has no output to lose. After the loss has been logged once, the check is
    // not made again.
    if (!loopback_ && !disconnectedLogged_ && ++framesSinceConnectCheck_ >= kConnectCheckFrames) {
        framesSinceConnectCheck_ = 0;
        if (alcIsExtensionPresent(Dev(device_), "ALC_EXT_disconnect") == ALC_TRUE) {
            ALCint connected = ALC_TRUE;
            alcGetIntegerv(Dev(device_), ALC_CONNECTED, 1, &connected);
            if (connected == ALC_FALSE) {
                disconnectedLogged_ = true;
                Debug::LogError("Audio: the output device '" + deviceName_ + "' was disconnected; sound is off");
            }
        }
    }
}

// --- panning and Doppler ------------------------------------------------------------------

float OpenALAudioBackend::DopplerPitch(const AudioVoiceParams& voice, const AudioListenerParams& listener) {
    const float blend = Clamp(Finite(voice.spatialBlend, 0.0f), 0.0f, 1.0f);
    // The level scales the speeds, not the resulting pitch, and a partly positional voice gets its
    // share: level 1 at a blend of 0.5 halves them.
    const float level = std::max(0.0f, Finite(voice.dopplerLevel, 0.0f)) * blend;
    if (level <= 0.0f) return 1.0f;
    const Vector3 toListener = listener.position - voice.position;
    const float distance = toListener.magnitude();
    // Written as a negated comparison so that NaN also ends here. At the same spot there is no
    // line to measure speeds along, so the pitch is left alone.
    if (!(distance > 1e-4f) || !std::isfinite(distance)) return 1.0f;
    const Vector3 u = toListener / distance;
    // Speeds along the line from source to listener: positive means the
    // source closes in, or the listener moves away.
    const float limit = 0.5f * kSpeedOfSound;
    // Holding both speeds to half the speed of sound keeps the divisor below well above zero and
    // the factor between 0.5/1.5 and 1.5/0.5. A source closing in at a tenth of the speed of sound
    // on a still listener gives 1/0.9, about 1.11.
    const float vls = Clamp(Finite(Vector3::Dot(listener.velocity, u) * level, 0.0f), -limit, limit);
    const float vss = Clamp(Finite(Vector3::Dot(voice.velocity, u) * level, 0.0f), -limit, limit);
    return (kSpeedOfSound - vls) / (kSpeedOfSound - vss);
}

// Gives the unit direction of a voice in the listener's own frame: x right, y up, z ahead. With
// the listener at the origin facing +z, a voice at (3, 0, 4) gives (0.6, 0, 0.8). Distance is
// dropped, because the gain is already final.
Vector3 OpenALAudioBackend::PanDirection(const AudioVoiceParams& voice, const AudioListenerParams& listener) {
    const Vector3 ahead = Vector3::forward();
    const float blend = Clamp(Finite(voice.spatialBlend, 0.0f), 0.0f, 1.0f);
    if (blend <= 0.0f) return ahead;

    Vector3 forward = listener.forward.normalized();
    if (forward == Vector3::zero()) forward = Vector3::forward();
    // Takes out the part of up that lies along forward, so that the axes are at right angles even
    // when the listener's up vector is not quite square to it.
    Vector3 up = listener.up - forward * Vector3::Dot(listener.up, forward);
    up = up.normalized();
    if (up == Vector3::zero()) {
        // Up was zero or parallel to forward, so a world axis takes its place. When forward itself
        // is nearly vertical, the right axis is used, as the world's up would fail in the same
        // way.
        const Vector3 guess = std::fabs(forward.y) < 0.9f ? Vector3::up() : Vector3::right();
        up = (guess - forward * Vector3::Dot(guess, forward)).normalized();
    }
    const Vector3 right = Vector3::Cross(up, forward);  // left-handed: up x forward = right

    const Vector3 rel = voice.position - listener.position;
    const Vector3 local(Vector3::Dot(rel, right), Vector3::Dot(rel, up), Vector3::Dot(rel, forward));
    const float length = local.magnitude();
    if (!(length > 1e-4f) || !std::isfinite(length)) return ahead;
    return local / length;
}

float OpenALAudioBackend::SpreadRadius(float spatialBlend) {
    // OpenAL spreads a source of radius r heard from distance 1 over an arc
    // of 2*asin(r) while r <= 1, and of 2*pi - pi/r beyond. The arc wanted
    // is the 2D share of the whole circle: (1 - blend) * 2*pi.
    constexpr float kPi = 3.14159265358979f;
    const float blend = Clamp(Finite(spatialBlend, 0.0f), 0.0f, 1.0f);
    const float spread = (1.0f - blend) * 2.0f * kPi;
    // The two formulas meet at half a circle, where both give a radius of 1. A blend of 1 gives 0,
    // 0.75 gives about 0.71, 0.5 gives 1 and 0.25 gives 2.
    if (spread <= kPi) return std::sin(0.5f * spread);
    // The divisor below shrinks to zero with the blend, so a large fixed radius stands for the
    // full circle.
    if (blend <= 1e-4f) return 1e4f;
    return kPi / (2.0f * kPi - spread);
}

}  // namespace eng

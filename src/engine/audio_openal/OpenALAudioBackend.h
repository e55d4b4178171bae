// The sound device: plays the audio system's voices through OpenAL Soft,
// either on an output device (the windowed game) or on a loopback device
// that renders into memory on request (headless recording and tests, where
// nothing plays in real time and every render is repeatable).
//
// How the voices map onto OpenAL:
//  - Each clip becomes one AL buffer, uploaded on its first Play (or by
//    Preload) and shared by every voice that plays it: 32-bit float when the
//    implementation takes it, 16-bit otherwise. Mono and stereo clips keep
//    their channels; clips with more channels are mixed down to mono. A clip
//    without samples plays as silence and needs no AL source at all.
//  - A fixed pool of AL sources, made when the device opens, carries the
//    voices that sound. When every source is busy a more important voice
//    (a lower priority number, or the same priority and clearly louder)
//    takes the source of the least important one; the loser goes on
//    "virtually" (the audio system keeps its time) and gets a source back,
//    at its current position, as soon as one is free and it ranks high
//    enough.
//  - The gains the system sends are final, so OpenAL's own distance model
//    is off and its listener gain stays 1. Every source is listener-relative:
//    the backend turns the source's position into a direction seen from the
//    listener, for panning only. A 2D voice sits dead centre; a partly
//    positional one is spread round the listener (OpenAL's source radius)
//    by its 2D share, so its panning narrows smoothly towards plain stereo.
//    Stereo clips play their channels straight to the speakers.
//  - Doppler is worked out here from both velocities (the usual formula,
//    speed of sound 343.3 m/s, scaled per voice by dopplerLevel x spatial
//    blend) and applied as pitch, so every voice can have its own level.
//  - Everything a frame changes is committed in EndFrame in one batch:
//    parameters first, then starts, seeks and pauses, so no voice is heard
//    at a stale gain. Stops take effect at once.
//
// No call throws and a failing AL call is logged (a few times, not every
// frame). A backend whose device did not open (isOpen() false) accepts every
// call and does nothing, so a caller may still install it; the game should
// keep the null backend instead (see InstallOpenALBackend). Once the pool and
// the clip buffers are made, a frame allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio_openal/OpenALBufferCache.h"

namespace eng {

struct OpenALAudioOptions {
    // The output device to open; empty for the system's default.
    std::string deviceName;
    // With a named device that fails, try the default one before giving up.
    bool fallBackToDefault = true;
    // AL sources in the pool: the most voices heard at once (1..256;
    // OpenAL Soft offers about 256 in all).
    int maxVoices = 64;
};

class OpenALAudioBackend final : public AudioBackend {
public:
    static constexpr int kMaxVoices = 256;
    static constexpr float kSpeedOfSound = 343.3f;

    // Opens an output device as the options say. Check isOpen().
    explicit OpenALAudioBackend(const OpenALAudioOptions& options = {});
    // A loopback device rendering interleaved stereo float at sampleRate;
    // nullptr (logged) when the implementation lacks the loopback extension
    // or the format.
    static std::unique_ptr<OpenALAudioBackend> CreateLoopback(int sampleRate = 48000, int maxVoices = 64);
    ~OpenALAudioBackend() override;

    OpenALAudioBackend(const OpenALAudioBackend&) = delete;
    OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

    bool isOpen() const { return context_ != nullptr; }
    bool isLoopback() const { return loopback_; }
    // The device's output rate in Hz (0 when not open).
    int sampleRate() const { return sampleRate_; }
    const std::string& deviceName() const { return deviceName_; }
    // AL sources in the pool: how many voices can sound at once.
    int sourceCount() const { return static_cast<int>(sources_.size()); }

    // Loopback only: mixes the next `frames` sample frames of interleaved
    // stereo (left, right) into out. False, with out untouched, on a device
    // that is not a loopback one or with bad arguments.
    bool RenderSamples(float* out, int frames);
    bool RenderSamples(int16_t* out, int frames);

    // Uploads the clip's buffer now, so its first Play costs nothing. False
    // when the clip has no samples or the upload failed.
    bool Preload(const std::shared_ptr<const AudioClip>& clip);

    // --- state, for tools and tests ----------------------------------------------
    size_t voiceCount() const { return liveVoices_; }
    // Voices told to play (not stopped) and voices among them holding an AL
    // source (the others are virtual or silent).
    size_t playingVoiceCount() const;
    size_t realVoiceCount() const;
    bool isVoicePlaying(AudioVoiceId id) const;
    bool isVoiceReal(AudioVoiceId id) const;
    size_t bufferCount() const { return buffers_.size(); }

    // The pitch factor Doppler gives a voice heard by that listener (1 for a
    // 2D voice, a dopplerLevel of 0 or a source at the listener). Moving
    // closer raises it; the speeds along the line are held within half the
    // speed of sound, so the factor stays within 1/3..3.
    static float DopplerPitch(const AudioVoiceParams& voice, const AudioListenerParams& listener);
    // Where a voice is panned, as a unit direction in the listener's own
    // frame (+x right, +y up, +z ahead): towards the source, or straight
    // ahead for a 2D voice and a source at the listener.
    static Vector3 PanDirection(const AudioVoiceParams& voice, const AudioListenerParams& listener);
    // The AL source radius (the source placed at distance 1) that spreads a
    // partly positional voice over the 2D share of the circle: 0 (a point)
    // for a fully positional voice, all round for a blend near 0.
    static float SpreadRadius(float spatialBlend);

    // --- AudioBackend --------------------------------------------------------------
    void CreateVoice(AudioVoiceId id) override;
    void DestroyVoice(AudioVoiceId id) override;
    void Play(AudioVoiceId id, const std::shared_ptr<const AudioClip>& clip, float offsetSeconds,
              bool paused) override;
    void Stop(AudioVoiceId id) override;
    void SetPaused(AudioVoiceId id, bool paused) override;
    void Seek(AudioVoiceId id, float offsetSeconds) override;
    void UpdateVoice(AudioVoiceId id, const AudioVoiceParams& params) override;
    void UpdateListener(const AudioListenerParams& params) override { listener_ = params; }
    void EndFrame() override;

private:
    struct Voice {
        bool exists = false;
        bool playing = false;    // told to play and not stopped since
        bool paused = false;
        bool startPending = false;  // (re)start at startOffset in the next EndFrame
        bool seekPending = false;   // move to startOffset in the next EndFrame
        bool cued = false;       // the source holds the clip but was never started (held)
        bool sentPaused = false; // the pause state the source last got
        std::shared_ptr<const AudioClip> clip;
        uint32_t buffer = 0;     // 0: silence, no source needed
        int source = -1;         // index into sources_, -1 when virtual or silent
        float startOffset = 0.0f;
        AudioVoiceParams params;
    };
    struct Source {
        uint32_t id = 0;
        AudioVoiceId voice = 0;  // 0: free
        uint32_t buffer = 0;     // attached buffer
        bool direct = false;     // last AL_DIRECT_CHANNELS_SOFT sent
    };

    struct LoopbackTag {};
    OpenALAudioBackend(LoopbackTag, int sampleRate, int maxVoices);

    bool OpenDevice(const std::string& name);
    bool CreateContext(const int* attributes);
    void InitialiseContext(int maxVoices);
    void Shutdown();
    bool MakeCurrent() const;
    bool CheckAl(const char* what) const;

    Voice* Find(AudioVoiceId id);
    float ClipLength(const Voice& v) const;
    float ClampedOffset(const Voice& v, float seconds) const;

    // Source pool.
    int FreeSource() const;
    int LeastImportantSource() const;
    static bool MoreImportant(const AudioVoiceParams& a, const AudioVoiceParams& b);
    void ReleaseSource(Voice& v);
    void Realise();
    void ApplyParams(Voice& v);
    void Start(Voice& v, float offset);

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    void* renderFn_ = nullptr; // alcRenderSamplesSOFT
    void* deferFn_ = nullptr;  // alDeferUpdatesSOFT
    void* processFn_ = nullptr;// alProcessUpdatesSOFT
    bool loopback_ = false;
    bool directChannels_ = false;
    bool sourceRadius_ = false;
    int sampleRate_ = 0;
    std::string deviceName_;

    std::vector<Voice> voices_;  // indexed by id
    std::vector<Source> sources_;
    std::vector<AudioVoiceId> waiting_;  // scratch for Realise
    std::vector<float> renderScratch_;   // for 16-bit renders
    OpenALBufferCache buffers_;
    AudioListenerParams listener_;
    size_t liveVoices_ = 0;
    int framesSinceConnectCheck_ = 0;
    mutable int errorsLogged_ = 0;
    bool disconnectedLogged_ = false;
};

}  // namespace eng

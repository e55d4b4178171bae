// What the OpenAL device actually plays, rendered through the loopback
// device from real sources and listeners: pitch, listener volume, gain,
// looping and stopping, panning, Doppler, pausing and seeking, the hand-over
// between devices, clip channels and buffers, the per-frame allocation
// budget, the voice limit, a device that will not open, and recording.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>

#include "LoopbackTestSupport.h"
#include "content/sounds/SynthesisedSounds.h"
#include "engine/audio_openal/LoopbackRecorder.h"
#include "engine/math/Quaternion.h"
#include "AllocationCounter.h"
#include "engine/platform/Log.h"

using namespace altest;
using eng::AudioListenerParams;
using eng::AudioVoiceParams;
using eng::OpenALAudioBackend;
using eng::Vector3;

namespace {

// Real sources are played and the sound that comes out is measured. Run steps the game one frame
// and then renders the 750 sample frames that belong to it, so game time and rendered time stay
// together. A change is often followed by a short run whose output is dropped, because the block
// in which it lands can still hold the old state. Several levels are compared as ratios, which
// keeps the device's own scaling out of the result. The Doppler formula and the device that will
// not open are tested without any rendered sound.
constexpr float kHard = std::numeric_limits<float>::infinity();

// A clip that is silent for its first half and a tone for its second.
std::shared_ptr<eng::AudioClip> SilenceThenTone(float seconds) {
    // The samples are copied, so the tone itself stays whole; for 1 s at 44100 Hz the first 22050
    // are zeroed and the sound begins at 0.5 s.
    auto tone = SineClip(500.0f, seconds, 0.5f);
    std::vector<float> s = tone->samples();
    std::fill(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(s.size() / 2), 0.0f);
    return std::make_shared<eng::AudioClip>("half", std::move(s), tone->sampleRate(), 1);
}

TEST_F(LoopbackTest, EngineLoopPitchFollowsTheSource) {
    content::RegisterSynthesisedSounds();
    Listener();
    auto* engine = Source(eng::AudioClips::Find(content::SoundNames::BikeEngineLow));
    ASSERT_NE(engine->clip, nullptr);
    engine->loop = true;
    engine->Play();

    // The bike's pitches run from about 1.2 at idle to 2.6 at the limiter.
    float base = 0.0f;
    // Pitch 1 has to come first: it sets the base that the other pitches are divided by.
    for (float pitch : {1.0f, 1.5f, 2.2f}) {
        engine->pitch = pitch;
        Run(4);  // let the new pitch settle in
        const float hz = FundamentalHz(Run(24).Channel(0), kRate, 25.0f, 200.0f);
        if (pitch == 1.0f) {
            base = hz;
            EXPECT_NEAR(hz, content::kEngineLowHz, 0.03f * content::kEngineLowHz) << "the loop's own note";
        } else {
            EXPECT_NEAR(hz / base, pitch, 0.03f * pitch) << "at pitch " << pitch;
        }
    }
}

TEST_F(LoopbackTest, ListenerVolumeFadeRaisesTheLevel) {
    Listener();
    auto* tone = Source(SineClip(440.0f, 1.0f));
    tone->loop = true;
    eng::AudioListener::SetVolume(0.0f);
    tone->Play();
    Run(2);

    // A one-second fade in, as the race scene does it.
    std::vector<float> levels;
    for (int i = 0; i <= 32; ++i) {
        eng::AudioListener::SetVolume(static_cast<float>(i) / 32.0f);
        levels.push_back(Rms(Run(1).Channel(0)));
    }
    EXPECT_LT(levels.front(), 0.005f);
    EXPECT_GT(levels.back(), 0.1f);
    // A block holds 440/64 = 6.875 periods, not a whole number, so its level wavers slightly; the
    // small allowance keeps that from reading as a drop.
    for (size_t i = 1; i < levels.size(); ++i) EXPECT_GE(levels[i], levels[i - 1] - 1e-4f) << "block " << i;

    // The level follows the volume linearly.
    eng::AudioListener::SetVolume(0.5f);
    Run(2);
    const float half = Rms(Run(4).Channel(0));
    eng::AudioListener::SetVolume(1.0f);
    Run(2);
    const float full = Rms(Run(4).Channel(0));
    EXPECT_NEAR(half / full, 0.5f, 0.02f);
}

TEST_F(LoopbackTest, GainLoopAndStop) {
    Listener();
    // 0.25 s: exactly 16 frames.
    auto* once = Source(SineClip(440.0f, 0.25f), {}, "Once");
    once->Play();
    const Render r = Run(32);
    // Frames 1 to 13 lie well inside the 16 of the clip and 18 to 31 well after it; the few around
    // the start and the end, where a block can be partly filled, are not judged.
    for (int step = 1; step < 14; ++step) EXPECT_GT(StepRms(r, step, 0), 0.1f) << "frame " << step;
    for (int step = 18; step < 32; ++step) EXPECT_EQ(StepRms(r, step, 0), 0.0f) << "frame " << step << " after the end";
    EXPECT_FALSE(once->isPlaying());

    auto* looped = Source(SineClip(440.0f, 0.25f), {}, "Looped");
    looped->loop = true;
    looped->Play();
    const Render l = Run(64);
    for (int step = 1; step < 64; ++step) EXPECT_GT(StepRms(l, step, 0), 0.1f) << "frame " << step;
    const float full = Rms(l.Channel(0, 20 * kFramesPerStep));

    looped->SetVolume(0.5f);
    Run(2);
    EXPECT_NEAR(Rms(Run(8).Channel(0)) / full, 0.5f, 0.02f);

    looped->Stop();
    Run(1);
    EXPECT_EQ(Rms(Run(4).Channel(0)), 0.0f);
}

// Bounds on the right level divided by the left: 1 is centred, 3 or more clearly right, 1/3 or
// less clearly left. kHard is infinity and means no upper bound, which also admits a left channel
// that is fully silent.
struct PanCase {
    const char* what;
    float listenerYaw;
    Vector3 source;
    float spatialBlend;
    float minRightOverLeft;
    float maxRightOverLeft;
};

TEST_F(LoopbackTest, PositionalSourcesPanTowardsTheirSide) {
    const PanCase cases[] = {
        {"to the right", 0.0f, {5, 0, 0}, 1.0f, 3.0f, kHard},
        {"to the left", 0.0f, {-5, 0, 0}, 1.0f, 0.0f, 1.0f / 3.0f},
        {"ahead", 0.0f, {0, 0, 5}, 1.0f, 0.95f, 1.05f},
        {"behind a listener turned round", 180.0f, {5, 0, 0}, 1.0f, 0.0f, 1.0f / 3.0f},
        {"on the right of a listener facing +x", 90.0f, {0, 0, -5}, 1.0f, 3.0f, kHard},
        {"a 2D source off to the side", 0.0f, {5, 0, 0}, 0.0f, 0.95f, 1.05f},
        {"a half-positional source leans, not all the way", 0.0f, {5, 0, 0}, 0.5f, 1.5f, 6.0f},
        {"a barely positional source stays near the centre", 0.0f, {5, 0, 0}, 0.02f, 0.95f, 1.1f},
    };
    for (const PanCase& c : cases) {
        // Each case gets a fresh world and device, so no source of the case before is still heard.
        // The fixture's pointer must be replaced with them, since Run renders through it.
        eng::Runtime::Get().Reset();
        device = eng::InstallOpenALLoopback(kRate, MaxVoices());
        ASSERT_NE(device, nullptr);
        // Turned to 90 degrees the listener faces +x and has -z on its right, so a source at z =
        // -5 must come from the right.
        Listener()->transform()->SetRotation(eng::Quaternion::Euler(0.0f, c.listenerYaw, 0.0f));
        auto* s = Source(SineClip(440.0f, 1.0f), c.source);
        s->loop = true;
        s->spatialBlend = c.spatialBlend;
        s->Play();
        Run(2);
        const Render r = Run(8);
        const float ratio = Rms(r.Channel(1)) / Rms(r.Channel(0));
        EXPECT_GE(ratio, c.minRightOverLeft) << c.what;
        EXPECT_LE(ratio, c.maxRightOverLeft) << c.what;
    }
}

struct DopplerCase {
    const char* what;
    Vector3 sourceVelocity;
    Vector3 listenerVelocity;
    float dopplerLevel;
    float spatialBlend;
    float expected;
};

// The source 100 m ahead of a listener at the origin; c = 343.3 m/s.
TEST(OpenALDoppler, PitchFromBothVelocities) {
    constexpr float c = OpenALAudioBackend::kSpeedOfSound;
    // Expected pitch is (1 + listener's closing speed / c) / (1 - source's closing speed / c).
    // Closing in at c/10 gives 1 / 0.9 for the source but 1.1 for the listener. The Doppler level
    // multiplies the speed, so level 2 gives 1 / (1 - 0.2). The last case is 3c, held at c/2: 1 /
    // (1 - 0.5) = 2.
    const DopplerCase cases[] = {
        {"source closing in at c/10", {0, 0, -0.1f * c}, {}, 1.0f, 1.0f, 1.0f / 0.9f},
        {"source moving away at c/10", {0, 0, 0.1f * c}, {}, 1.0f, 1.0f, 1.0f / 1.1f},
        {"listener closing in at c/10", {}, {0, 0, 0.1f * c}, 1.0f, 1.0f, 1.1f},
        {"both moving together", {0, 0, 0.1f * c}, {0, 0, 0.1f * c}, 1.0f, 1.0f, 0.9f / 0.9f},
        {"crossing sideways", {30, 0, 0}, {}, 1.0f, 1.0f, 1.0f},
        {"doppler level 2 doubles the shift", {0, 0, -0.1f * c}, {}, 2.0f, 1.0f, 1.0f / 0.8f},
        {"doppler level 0", {0, 0, -0.1f * c}, {}, 0.0f, 1.0f, 1.0f},
        {"a 2D voice has none", {0, 0, -0.1f * c}, {}, 1.0f, 0.0f, 1.0f},
        {"faster than sound is held at half of it", {0, 0, -3.0f * c}, {}, 1.0f, 1.0f, 2.0f},
    };
    for (const DopplerCase& d : cases) {
        AudioVoiceParams voice;
        voice.position = {0, 0, 100};
        voice.velocity = d.sourceVelocity;
        voice.dopplerLevel = d.dopplerLevel;
        voice.spatialBlend = d.spatialBlend;
        AudioListenerParams listener;
        listener.present = true;
        listener.velocity = d.listenerVelocity;
        EXPECT_NEAR(OpenALAudioBackend::DopplerPitch(voice, listener), d.expected, 1e-4f) << d.what;
    }
}

TEST_F(LoopbackTest, AnApproachingSourceSoundsHigher) {
    Listener();
    // About 34.3 m/s, or 0.54 m a frame; over the 20 frames the source comes from 150 m to about
    // 139 m and never passes the listener.
    constexpr float speed = 0.1f * OpenALAudioBackend::kSpeedOfSound;
    auto* s = Source(SineClip(200.0f, 1.0f), {0, 0, 150});
    s->loop = true;
    s->spatialBlend = 1.0f;
    s->minDistance = 500.0f;  // full level all the way
    s->Play();
    // Moves the source before each rendered frame and joins the blocks into one render. Moving
    // once for the whole run would give a single frame of velocity and then none.
    auto move = [&](int steps) {
        Render r;
        for (int i = 0; i < steps; ++i) {
            const Vector3 p = s->transform()->position();
            s->transform()->SetPosition(p + Vector3(0, 0, -speed * kFrame));
            const Render one = Run(1);
            r.samples.insert(r.samples.end(), one.samples.begin(), one.samples.end());
        }
        return r;
    };
    move(4);
    const float hz = FundamentalHz(move(16).Channel(0), kRate, 100.0f, 400.0f);
    EXPECT_NEAR(hz, 200.0f / 0.9f, 0.01f * 200.0f / 0.9f);
}

TEST_F(LoopbackTest, PauseSeekAndHandOver) {
    Listener();
    auto* music = Source(SineClip(440.0f, 1.0f), {}, "Music");
    music->loop = true;
    music->Play();
    EXPECT_GT(Rms(Run(2).Channel(0)), 0.1f);

    music->Pause();
    Run(1);
    EXPECT_EQ(Rms(Run(2).Channel(0)), 0.0f) << "paused";
    music->UnPause();
    EXPECT_GT(StepRms(Run(2), 1, 0), 0.1f) << "resumed";

    // The listener's pause holds everything but what ignores it; a source
    // started while held is cued and sounds once the pause ends.
    music->ignoreListenerPause = true;
    eng::AudioListener::SetPause(true);
    auto* sfx = Source(SineClip(880.0f, 1.0f), {}, "Sfx");
    sfx->Play();
    // Music would sound through the pause, so it has to stop before silence can prove that the sfx
    // is held.
    music->Stop();
    Run(1);
    EXPECT_EQ(Rms(Run(2).Channel(0)), 0.0f) << "held by the listener's pause";
    music->Play();
    EXPECT_GT(StepRms(Run(2), 1, 0), 0.1f) << "music ignores the pause";
    music->Stop();
    eng::AudioListener::SetPause(false);
    EXPECT_GT(StepRms(Run(2), 1, 0), 0.1f) << "the held source starts";
    sfx->Stop();

    // Seeking while playing jumps straight to the new place.
    auto* half = Source(SilenceThenTone(1.0f), {}, "Half");
    half->Play();
    EXPECT_EQ(Rms(Run(4).Channel(0)), 0.0f);
    // 0.6 s lies in the tone; without the seek the clip would stay silent until 0.5 s.
    half->SetTime(0.6f);
    EXPECT_GT(StepRms(Run(2), 1, 0), 0.1f) << "after the seek";

    // A new device takes over what plays, where it is.
    half->Stop();
    // 0.55 s is just inside the tone. A second device that began the clip at 0 would stay silent
    // for half a second, so a level after the swap shows that the position was handed over.
    half->SetTime(0.55f);
    half->Play();
    Run(1);
    device = eng::InstallOpenALLoopback(kRate);
    ASSERT_NE(device, nullptr);
    EXPECT_GT(StepRms(Run(2), 1, 0), 0.1f) << "the second device picks up in the tone";
}

// Interleaved stereo clip from two channel functions.
template <typename L, typename R>
std::shared_ptr<eng::AudioClip> StereoClip(float seconds, L left, R right) {
    const int rate = 44100;
    std::vector<float> s;
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i) {
        const float t = static_cast<float>(i) / rate;
        s.push_back(left(t));
        s.push_back(right(t));
    }
    return std::make_shared<eng::AudioClip>("stereo", std::move(s), rate, 2);
}

TEST_F(LoopbackTest, ClipChannelsReachTheSpeakers) {
    Listener();
    auto tone = [](float t) { return 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * t); };
    auto silent = [](float) { return 0.0f; };

    // Music: a stereo clip keeps its image, wherever its source is.
    for (float blend : {0.0f, 1.0f}) {
        auto* music = Source(StereoClip(1.0f, tone, silent), {-5, 0, 0});
        music->loop = true;
        music->spatialBlend = blend;
        // Larger than the 5 m to the listener, so at blend 1 the distance takes nothing off the
        // level that is checked.
        music->minDistance = 10.0f;
        music->Play();
        Run(2);
        const Render r = Run(4);
        EXPECT_GT(Rms(r.Channel(0)), 0.3f) << "blend " << blend;
        EXPECT_EQ(Rms(r.Channel(1)), 0.0f) << "blend " << blend;
        music->Stop();
        Run(1);
    }

    // Four channels are mixed down to one; samples that are not numbers
    // play as silence rather than poisoning the mix.
    std::vector<float> quad;
    for (int i = 0; i < 44100; ++i) {
        const float v = tone(static_cast<float>(i) / 44100.0f);
        // Every 100th frame carries a NaN in its third channel only, so the other three still hold
        // the tone at that moment.
        quad.insert(quad.end(), {v, v, i % 100 == 0 ? std::numeric_limits<float>::quiet_NaN() : v, v});
    }
    auto* odd = Source(std::make_shared<eng::AudioClip>("quad", std::move(quad), 44100, 4));
    odd->loop = true;
    odd->Play();
    Run(2);
    const Render r = Run(4);
    bool finite = true;
    for (float v : r.samples) finite = finite && std::isfinite(v);
    EXPECT_TRUE(finite);
    EXPECT_GT(Rms(r.Channel(0)), 0.1f);
    EXPECT_NEAR(Rms(r.Channel(0)), Rms(r.Channel(1)), 1e-4f);
}

TEST_F(LoopbackTest, FramesAllocateNothingOnceTheClipsAreUploaded) {
    Listener();
    std::vector<eng::AudioSource*> sources;
    // Even sources loop; the odd ones are 32 frames long and run out during the 64 counted frames,
    // so endings are covered too.
    for (int i = 0; i < 8; ++i) {
        auto* s = Source(SineClip(200.0f + 50.0f * static_cast<float>(i), 0.5f), {static_cast<float>(i), 0, 3});
        s->loop = i % 2 == 0;
        s->spatialBlend = 1.0f;
        s->Play();
        sources.push_back(s);
    }
    Run(4);
    // OpenAL Soft grows its pool of property-update records inside
    // alProcessUpdatesSOFT when a batch of source changes finds it empty;
    // the library offers no way to size that pool beforehand.
    static constexpr allocation_counter::Excuse kLibrary[] = {
        {"alProcessUpdatesSOFT", "OpenAL Soft allocates its property-update records on demand"}};
    allocation_counter::Counting counting(kLibrary);
    for (int frame = 0; frame < 64; ++frame) {
        // Moving, pausing, seeking and restarting: all of it per frame.
        for (size_t i = 0; i < sources.size(); ++i) {
            eng::AudioSource* s = sources[i];
            s->transform()->SetPosition(s->transform()->position() + Vector3(0.1f, 0, 0));
            // Source 1 is paused at frames 5, 21, 37 and 53 and resumed four frames later; the
            // seek and the restart fall on other frames of the same 16-frame cycle.
            if (frame % 16 == 5 && i == 1) s->Pause();
            if (frame % 16 == 9 && i == 1) s->UnPause();
            if (frame % 16 == 11 && i == 2) s->SetTime(0.25f);
            if (frame % 16 == 13 && i == 3) s->Play();
        }
        driver.StepFrames(1);
    }
    const long allocations = counting.allocations();
    EXPECT_EQ(allocations, 0) << counting.Where();
}

TEST_F(LoopbackTest, EachClipIsUploadedOnceAndFreedWhenGone) {
    Listener();
    auto kept = SineClip(300.0f, 0.5f);
    EXPECT_TRUE(device->Preload(kept));
    EXPECT_FALSE(device->Preload(std::make_shared<eng::AudioClip>("no samples", 1.0f))) << "plays as silence";
    auto* a = Source(kept, {}, "A");
    auto* b = Source(kept, {}, "B");
    a->loop = b->loop = true;
    a->Play();
    b->Play();
    Run(1);
    EXPECT_EQ(device->bufferCount(), 1u) << "one buffer for every voice of a clip";

    // Clips made and dropped one after another (a sound rebuilt again and
    // again) do not pile up buffers.
    auto* c = Source(nullptr, {}, "C");
    for (int i = 0; i < 70; ++i) {
        c->clip = SineClip(400.0f, 0.05f);
        c->Play();
        Run(1);
        c->Stop();
        c->clip.reset();
    }
    Run(1);
    // Without any freeing there would be 71, the kept clip and 70 others. The bound leaves room
    // for buffers that are freed some time after their clip is gone.
    EXPECT_LE(device->bufferCount(), 34u);
    EXPECT_GT(Rms(Run(2).Channel(0)), 0.1f) << "the clip still in use kept its buffer";
}

// SetUp passes MaxVoices to the device, so overriding it shrinks the pool to two sources and a
// third voice already has to compete. Real is asked only after a Run, when the device has heard of
// the voice.
class SmallVoicePoolTest : public LoopbackTest {
protected:
    int MaxVoices() const override { return 2; }
    bool Real(const eng::AudioSource* s) const { return device->isVoiceReal(s->voiceId()); }
};

TEST_F(SmallVoicePoolTest, VoicesBeyondThePoolYieldByPriority) {
    ASSERT_EQ(device->sourceCount(), 2);
    Listener();
    // A lower number is more important. The sounds are equally loud and never end by themselves,
    // so priority alone decides.
    auto looping = [&](const char* name, int priority) {
        auto* s = Source(SineClip(300.0f, 1.0f), {}, name);
        s->loop = true;
        s->priority = priority;
        s->Play();
        return s;
    };
    auto* a = looping("A", 10);
    auto* b = looping("B", 20);
    auto* c = looping("C", 200);
    Run(1);
    EXPECT_TRUE(Real(a));
    EXPECT_TRUE(Real(b));
    EXPECT_FALSE(Real(c)) << "the least important waits";
    EXPECT_TRUE(device->isVoicePlaying(c->voiceId()));
    EXPECT_TRUE(c->isPlaying()) << "a voice without a source still plays for the game";

    auto* d = looping("D", 0);
    Run(1);
    EXPECT_TRUE(Real(d)) << "a more important voice takes a source";
    EXPECT_TRUE(Real(a));
    EXPECT_FALSE(Real(b)) << "from the least important one";

    d->Stop();
    Run(1);
    EXPECT_TRUE(Real(b)) << "the best waiting voice gets the freed source";
    EXPECT_FALSE(Real(c));

    // Same priority: a voice only takes over when clearly louder.
    c->priority = 20;
    // C at 0.6 against B at 1.0 is the quieter one and stays out; with B at 0.2 it is three times
    // as loud and takes the place.
    c->SetVolume(0.6f);
    Run(2);
    EXPECT_FALSE(Real(c));
    b->SetVolume(0.2f);
    Run(1);
    EXPECT_TRUE(Real(c));
    EXPECT_FALSE(Real(b));
    EXPECT_EQ(device->realVoiceCount(), 2u);
}

TEST(OpenALDevice, ADeviceThatCannotOpenKeepsTheNullBackend) {
    // Started before the device is constructed, because the constructor is what logs the warning.
    eng::LogCapture log;
    eng::OpenALAudioOptions options;
    options.deviceName = "Veloq test device that does not exist";
    // Otherwise a machine with a working default device could open that one and the failure would
    // not be reached.
    options.fallBackToDefault = false;

    OpenALAudioBackend closed(options);
    EXPECT_FALSE(closed.isOpen());
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Warning, "could not be opened"));
    // Still a harmless sink.
    closed.CreateVoice(1);
    closed.UpdateVoice(1, AudioVoiceParams{});
    closed.Play(1, SineClip(440.0f, 0.1f), 0.0f, false);
    closed.EndFrame();
    closed.Stop(1);
    closed.DestroyVoice(1);
    float out[4] = {};
    EXPECT_FALSE(closed.RenderSamples(out, 2));

    eng::AudioSystem::Get().SetBackend(nullptr);
    EXPECT_FALSE(eng::InstallOpenALBackend(options));
    EXPECT_NE(eng::AudioSystem::Get().nullBackend(), nullptr);
    EXPECT_EQ(eng::InstalledOpenALBackend(), nullptr);
}

TEST_F(LoopbackTest, RecorderWritesWhatTheDevicePlays) {
    const std::string path = ::testing::TempDir() + "veloq_loopback_recording.wav";
    Listener();
    auto* tone = Source(SineClip(440.0f, 1.0f));
    tone->loop = true;
    tone->Play();

    eng::LoopbackRecorder recorder;
    ASSERT_TRUE(recorder.Open(path, kRate));
    for (int i = 0; i < 16; ++i) {
        driver.StepFrames(1);
        recorder.Advance(kFrame);
    }
    // Each third is 16000 sample frames, but 1/3 is not exact in binary, so rounding down on every
    // call could lose one; together they must give all 48000.
    recorder.Advance(1.0 / 3.0);  // parts of a frame carry over
    recorder.Advance(1.0 / 3.0);
    recorder.Advance(1.0 / 3.0);
    ASSERT_TRUE(recorder.Close());
    EXPECT_EQ(recorder.framesWritten(), 16 * kFramesPerStep + kRate);

    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // 44 bytes of header and 4 per frame, two 16-bit samples: 12000 + 48000 frames make 240044
    // bytes.
    ASSERT_EQ(bytes.size(), 44u + static_cast<size_t>(recorder.framesWritten()) * 4);
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        // WAV numbers are little-endian, so the bytes are taken from the last to the first. The
        // unsigned cast keeps a byte of 0x80 or more from spreading its sign into the upper bits.
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
        return v;
    };
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    // The channel count is only 16 bits wide; the mask removes the start of the sample rate that
    // follows it.
    EXPECT_EQ(u32(22) & 0xFFFF, 2u) << "stereo";
    EXPECT_EQ(u32(24), static_cast<uint32_t>(kRate));
    EXPECT_EQ(u32(40), static_cast<uint32_t>(recorder.framesWritten()) * 4);
    // The tone (amplitude 0.5, panned centre) is in the file.
    int16_t loudest = 0;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        int16_t v;
        std::memcpy(&v, bytes.data() + i, 2);
        loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(v)));
    }
    // Half amplitude is about 16383 in 16 bits; 8000 leaves room for a lower level at the centre.
    EXPECT_GT(loudest, 8000);
    std::remove(path.c_str());
}

}  // namespace

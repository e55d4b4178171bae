// What the device hears: gains (volume, listener, distance), the listener
// in use, motion for Doppler, backend hand-over, the clip registry, and the
// per-frame allocation budget.
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "AudioTestSupport.h"
#include "AllocationCounter.h"
#include "engine/platform/Log.h"

using namespace audiotest;
using eng::AudioRolloffMode;
using eng::AudioSystem;
using eng::Vector3;

namespace {

// Each test places a listener and sources through the fixture, changes their settings and steps
// frames of 1/64 s, then compares two views of the mix. A source answers effectiveGain() on
// demand, without a step, while the null backend's voices and listener are read after a step has
// passed the values on. Voice ids are therefore looked up only after Step. The last tests leave
// the gains and check the backend swap, the clip registry and the allocations of AudioUpdate.
TEST_F(AudioTest, VolumesCombineIntoTheEffectiveGain) {
    Listener();
    auto* sfx = Source(Clip(1.0f), {}, "Sfx");
    auto* ui = Source(Clip(1.0f), {}, "Ui");
    ui->ignoreListenerVolume = true;

    sfx->SetVolume(1.7f);
    EXPECT_EQ(sfx->volume(), 1.0f);
    sfx->SetVolume(-0.3f);
    EXPECT_EQ(sfx->volume(), 0.0f);
    sfx->SetVolume(0.8f);
    ui->SetVolume(0.8f);

    // The effective gain is the product of source and listener volume, 0.8 x 0.5 = 0.4; the Ui
    // source leaves out the listener's factor and stays at 0.8.
    eng::AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(sfx->effectiveGain(), 0.4f, 1e-6f);
    EXPECT_NEAR(ui->effectiveGain(), 0.8f, 1e-6f);

    sfx->Play();
    ui->Play();
    Step(1);
    EXPECT_NEAR(backend().voice(sfx->voiceId())->params.gain, 0.4f, 1e-6f);
    EXPECT_NEAR(backend().voice(ui->voiceId())->params.gain, 0.8f, 1e-6f);
    EXPECT_EQ(backend().listener().volume, 0.5f);

    eng::AudioListener::SetVolume(3.0f);
    EXPECT_EQ(eng::AudioListener::volume(), 1.0f);
    eng::AudioListener::SetVolume(0.0f);
    EXPECT_EQ(sfx->effectiveGain(), 0.0f);
    EXPECT_NEAR(ui->effectiveGain(), 0.8f, 1e-6f);

    ui->mute = true;
    EXPECT_EQ(ui->effectiveGain(), 0.0f);
    Step(4);
    EXPECT_NEAR(ui->time(), 5 * kFrame, 1e-5f) << "muted sources keep playing";
}

TEST_F(AudioTest, NothingIsAudibleWithoutAListener) {
    auto* s = Source(Clip(1.0f));
    s->Play();
    eng::LogCapture log;
    Step(3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->effectiveGain(), 0.0f);
    EXPECT_EQ(backend().voice(s->voiceId())->params.gain, 0.0f);
    EXPECT_FALSE(backend().listener().present);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1u) << "warned once, not every frame";

    Listener();
    // No step has run since the listener was added, so this shows that the gain is worked out when
    // asked for.
    EXPECT_EQ(s->effectiveGain(), 1.0f);
}

struct RolloffCase {
    AudioRolloffMode mode;
    float distance;
    float expected;
};

// minDistance 2, maxDistance 10.
TEST_F(AudioTest, DistanceAttenuationCurves) {
    // Logarithmic is minimum over distance, 2/4 = 0.5 and 2/8 = 0.25, and stays at 2/10 = 0.2
    // beyond the maximum. Linear falls from 1 at the minimum to 0 at the maximum, so 6 gives (10 -
    // 6) / (10 - 2) = 0.5.
    const RolloffCase cases[] = {
        {AudioRolloffMode::Logarithmic, 0.0f, 1.0f},   {AudioRolloffMode::Logarithmic, 2.0f, 1.0f},
        {AudioRolloffMode::Logarithmic, 4.0f, 0.5f},   {AudioRolloffMode::Logarithmic, 8.0f, 0.25f},
        {AudioRolloffMode::Logarithmic, 10.0f, 0.2f},  {AudioRolloffMode::Logarithmic, 50.0f, 0.2f},
        {AudioRolloffMode::Linear, 1.0f, 1.0f},        {AudioRolloffMode::Linear, 6.0f, 0.5f},
        {AudioRolloffMode::Linear, 10.0f, 0.0f},       {AudioRolloffMode::Linear, 50.0f, 0.0f},
    };
    for (const RolloffCase& c : cases) {
        EXPECT_NEAR(AudioSystem::DistanceAttenuation(c.mode, 2.0f, 10.0f, c.distance), c.expected, 1e-6f)
            << "mode " << static_cast<int>(c.mode) << " at " << c.distance;
    }

    for (AudioRolloffMode mode : {AudioRolloffMode::Logarithmic, AudioRolloffMode::Linear}) {
        float previous = 1.0f;
        for (float d = 0.0f; d < 30.0f; d += 0.25f) {
            const float g = AudioSystem::DistanceAttenuation(mode, 2.0f, 10.0f, d);
            EXPECT_LE(g, previous) << "rises at " << d;
            EXPECT_GE(g, 0.0f);
            previous = g;
        }
    }

    // Degenerate ranges stay finite: 0/0 must not become NaN.
    EXPECT_EQ(AudioSystem::DistanceAttenuation(AudioRolloffMode::Logarithmic, 0.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(AudioSystem::DistanceAttenuation(AudioRolloffMode::Logarithmic, 0.0f, 0.0f, 3.0f), 0.0f);
    // The maximum of 1 is raised to 5, which leaves a range of no width; 6 lies past it and is
    // silent.
    EXPECT_EQ(AudioSystem::DistanceAttenuation(AudioRolloffMode::Linear, 5.0f, 1.0f, 6.0f), 0.0f)
        << "a maximum below the minimum counts as the minimum";
}

TEST_F(AudioTest, SpatialBlendMixesDistanceWithPlainStereo) {
    Listener({0, 0, 0});
    auto* s = Source(Clip(1.0f), {0, 0, 8});
    s->minDistance = 2.0f;
    s->maxDistance = 10.0f;

    s->spatialBlend = 0.0f;
    EXPECT_EQ(s->effectiveGain(), 1.0f) << "2D sources ignore distance";
    s->spatialBlend = 1.0f;
    EXPECT_NEAR(s->effectiveGain(), 0.25f, 1e-6f);
    // Halfway between the plain level 1 and the attenuated 0.25: 1 + 0.5 x (0.25 - 1) = 0.625.
    s->spatialBlend = 0.5f;
    EXPECT_NEAR(s->effectiveGain(), 0.625f, 1e-6f);

    s->spatialBlend = 1.0f;
    s->transform()->SetPosition({1, 0, 1});
    EXPECT_EQ(s->effectiveGain(), 1.0f) << "full level inside minDistance";

    // Distance is to the listener, not the origin.
    eng::FindObjectOfType<eng::AudioListener>()->transform()->SetPosition({1, 0, 5});
    // The distance is now 4, where the logarithmic default gives 2/4 = 0.5 and linear would give
    // 0.75; at the 8 used above both curves give 0.25.
    EXPECT_NEAR(s->effectiveGain(), 0.5f, 1e-6f);
}

TEST_F(AudioTest, TheMostRecentlyEnabledListenerHears) {
    auto* first = Listener({0, 0, 0}, "First");
    auto* s = Source(Clip(1.0f), {0, 0, 4});
    s->spatialBlend = 1.0f;
    s->minDistance = 1.0f;
    s->Play();

    eng::LogCapture log;
    // A camera swapping its listener: the old one is destroyed at the end of
    // the frame, the new one hears at once and nobody is warned.
    eng::Destroy(first->gameObject());
    // The source is 1 away from this listener, within minDistance, but 4 away from the first, so
    // full level proves which of the two is heard.
    Listener({0, 0, 3}, "Second");
    EXPECT_EQ(AudioSystem::Get().activeListener()->name(), "Second");
    EXPECT_NEAR(s->effectiveGain(), 1.0f, 1e-6f);
    Step(3);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);

    Listener({0, 0, 0}, "Third");  // two that stay: warned once
    Step(3);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1u);
    EXPECT_NEAR(s->effectiveGain(), 0.25f, 1e-6f);
}

TEST_F(AudioTest, VelocitiesFollowMovementButNotTeleports) {
    auto* listener = Listener();
    auto* s = Source(Clip(4.0f), {0, 0, 0});
    s->loop = true;
    s->Play();
    Step(1);
    // Velocity is movement over frame time: each pass moves the source 10/64 and the listener
    // 5/64, which over 1/64 s is 10 and 5 per second. The step before the loop gives the first
    // move a position to start from.
    for (int i = 1; i <= 2; ++i) {
        s->transform()->SetPosition({0, 0, 10.0f * kFrame * static_cast<float>(i)});
        listener->transform()->SetPosition({-5.0f * kFrame * static_cast<float>(i), 0, 0});
        Step(1);
    }
    const auto* voice = backend().voice(s->voiceId());
    EXPECT_TRUE(voice->params.velocity == Vector3(0, 0, 10));
    EXPECT_TRUE(backend().listener().velocity == Vector3(-5, 0, 0));

    // Taken as movement, this jump in one frame would be about 64000 per second and would wreck
    // the Doppler pitch; the position must still arrive.
    s->transform()->SetPosition({0, 0, 1000});  // a floating-origin shift
    Step(1);
    EXPECT_TRUE(voice->params.velocity == Vector3::zero());
    EXPECT_TRUE(voice->params.position == Vector3(0, 0, 1000));
}

TEST_F(AudioTest, ANewBackendHearsWhatIsPlayingAtItsPosition) {
    Listener();
    auto* s = Source(Clip(2.0f));
    auto* idle = Source(Clip(2.0f), {}, "Idle");
    s->Play();
    s->PlayOneShot(Clip(1.0f, "shot"));
    idle->Play();
    Step(16);
    // A stopped source keeps its voice in the old backend, which is why three are counted here and
    // two after the swap.
    idle->Stop();
    Step(1);
    EXPECT_EQ(backend().voiceCount(), 3u);

    auto fresh = std::make_unique<eng::NullAudioBackend>();
    eng::NullAudioBackend* next = fresh.get();
    auto* old = AudioSystem::Get().nullBackend();
    EXPECT_EQ(old->unknownVoiceCalls(), 0);
    AudioSystem::Get().SetBackend(std::move(fresh));
    EXPECT_EQ(AudioSystem::Get().nullBackend(), next);
    Step(1);
    EXPECT_EQ(next->voiceCount(), 2u) << "only the voices that play are recreated";
    const auto* voice = next->voice(s->voiceId());
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->playing);
    // 16 + 1 frames before the swap and one after it make 18, so the new voice joins at 18/64 s
    // and not at the start.
    EXPECT_NEAR(voice->params.time, 18 * kFrame, 1e-5f);
    EXPECT_EQ(next->unknownVoiceCalls(), 0);
}

TEST_F(AudioTest, ClipsKnowTheirLengthAndAreFoundByName) {
    std::vector<float> stereo(2 * 22050 + 1, 0.0f);  // half a second, one stray sample
    eng::LogCapture log;
    auto synth = std::make_shared<eng::AudioClip>("beep", std::move(stereo), 44100, 2);
    // 44101 samples make 22050 whole stereo frames; the odd one is dropped with a warning, and
    // 22050 / 44100 gives 0.5 s.
    EXPECT_EQ(synth->frameCount(), 22050);
    EXPECT_EQ(synth->samples().size(), 44100u);
    EXPECT_FLOAT_EQ(synth->lengthSeconds(), 0.5f);
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Warning, "beep"));

    eng::AudioClip bad("bad", -3.0f, 0, 0);
    EXPECT_EQ(bad.lengthSeconds(), 0.0f);
    EXPECT_EQ(bad.sampleRate(), eng::AudioClip::kDefaultSampleRate);
    EXPECT_EQ(bad.channels(), 1);

    EXPECT_TRUE(eng::AudioClips::Register(synth));
    EXPECT_EQ(eng::AudioClips::Find("beep"), synth);
    auto replacement = Clip(1.0f, "beep");
    EXPECT_TRUE(eng::AudioClips::Register(replacement));
    EXPECT_EQ(eng::AudioClips::Find("beep"), replacement);
    EXPECT_EQ(eng::AudioClips::count(), 1u);
    EXPECT_FALSE(eng::AudioClips::Register(nullptr));
    EXPECT_FALSE(eng::AudioClips::Register(Clip(1.0f, "")));
    EXPECT_EQ(eng::AudioClips::Find("missing"), nullptr);
    eng::AudioClips::Clear();
    EXPECT_EQ(eng::AudioClips::Find("beep"), nullptr);
}

TEST_F(AudioTest, AFrameWithHundredsOfSourcesAllocatesNothing) {
    Listener();
    auto clip = Clip(0.5f);
    auto shot = Clip(0.1f, "shot");
    std::vector<eng::AudioSource*> sources;
    // Every other source loops and every third also fires a one-shot, so 150 main clips and 100
    // one-shots end while the count runs.
    for (int i = 0; i < 300; ++i) {
        auto* s = Source(clip, {static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
        s->spatialBlend = 1.0f;
        s->loop = (i % 2) == 0;
        s->Play();
        if (i % 3 == 0) s->PlayOneShot(shot);
        sources.push_back(s);
    }
    Step(2);  // the device learns of every voice

    allocation_counter::Counting counting;
    // Frames in which clips end, one-shots finish and sources move.
    for (int frame = 0; frame < 40; ++frame) {
        sources[static_cast<size_t>(frame)]->transform()->Translate({0, 0, 1});
        // Calling the audio update directly keeps the rest of the driver's frame out of the count;
        // 40 frames are 0.625 s, longer than the 0.5 s clip.
        AudioSystem::Get().AudioUpdate(kFrame);
    }
    // Read into a local first, so that nothing the assertions allocate is counted.
    const long allocations = counting.allocations();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(backend().playingVoiceCount(), 150u) << "the looping half still plays";
}

}  // namespace

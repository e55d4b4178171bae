// Playback of one source: starting on enable, running out, looping, real
// time, pausing, one-shots and the controls that move the position.
#include "AudioTestSupport.h"
#include "engine/platform/Log.h"

using namespace audiotest;

namespace {

// Each test drives one or a few sources through their controls and steps whole frames of 1/64 s,
// so that expected positions are plain frame counts: 16 frames are 0.25 s. The source changes its
// own state at once when a control is called; the backend learns of it in the next step, which is
// why a Step(1) often stands between a call and a check on a voice. A finished or stopped clip
// goes back to time 0, a paused one keeps its place.
TEST_F(AudioTest, EnablingPlaysOnlyWithPlayOnAwakeAndAClip) {
    Listener();
    auto clip = Clip(1.0f);

    // playOnAwake acts in OnEnable, so the clip has to be set first: build
    // the source on an inactive object.
    auto* go = eng::GameObject::Create("Music");
    go->SetActive(false);
    auto* music = go->AddComponent<eng::AudioSource>();
    music->clip = clip;
    EXPECT_FALSE(music->isPlaying()) << "a source on an inactive object does not play";
    go->SetActive(true);
    EXPECT_TRUE(music->isPlaying());

    auto* quiet = Source(clip, {}, "Quiet");  // playOnAwake off
    quiet->gameObject()->SetActive(false);
    quiet->gameObject()->SetActive(true);
    EXPECT_FALSE(quiet->isPlaying());

    auto* noClip = Source(nullptr, {}, "NoClip");
    // Toggling the component runs OnEnable again, this time with playOnAwake set, and the missing
    // clip alone must keep it silent.
    noClip->playOnAwake = true;
    noClip->SetEnabled(false);
    noClip->SetEnabled(true);
    EXPECT_FALSE(noClip->isPlaying());

    Step(1);
    EXPECT_EQ(backend().playingVoiceCount(), 1u);
}

TEST_F(AudioTest, PlayOnAnInactiveSourceIsRefusedWithAWarning) {
    auto* s = Source(Clip(1.0f));
    s->gameObject()->SetActive(false);
    eng::LogCapture log;
    s->Play();
    s->PlayOneShot(Clip(0.5f));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 0);
    // One warning for each refused call.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2u);
}

struct FinishCase {
    float pitch;
    int lastPlayingFrame;  // still playing after this many frames of 1/64 s
};

// Adds only the parameter to the shared fixture, so its TearDown check on unknown voices also runs
// for each pitch.
class FinishTest : public AudioTest, public ::testing::WithParamInterface<FinishCase> {};

// A one-second clip ends after 64 frames at pitch 1, 32 at pitch 2; pitch
// is used clamped to 3 (21 frames reach 0.98 s, 22 pass the end).
TEST_P(FinishTest, NonLoopingClipFinishesAfterItsLengthOverPitch) {
    const FinishCase c = GetParam();
    Listener();
    auto* s = Source(Clip(1.0f));
    s->pitch = c.pitch;
    s->Play();

    Step(c.lastPlayingFrame - 1);
    ASSERT_TRUE(s->isPlaying());
    // At pitch 10, clamped to 3, 20 frames give 20 x 3/64 = 0.9375 s; the next frame reaches 0.984
    // s and the one after passes the end. At pitch 1 frame 64 lands exactly on the length, and
    // that already counts as finished.
    EXPECT_NEAR(s->time(), (c.lastPlayingFrame - 1) * kFrame * std::min(c.pitch, 3.0f), 1e-4f);
    Step(1);
    ASSERT_TRUE(s->isPlaying());
    Step(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(backend().playingVoiceCount(), 0u) << "the device must hear the stop";
}

INSTANTIATE_TEST_SUITE_P(Pitches, FinishTest,
                         ::testing::Values(FinishCase{1.0f, 63}, FinishCase{2.0f, 31},
                                           FinishCase{10.0f, 21}));

TEST_F(AudioTest, LoopingClipWrapsAndKeepsPlaying) {
    Listener();
    auto* s = Source(Clip(1.0f));
    s->loop = true;
    s->Play();
    Step(80);  // 1.25 s
    EXPECT_TRUE(s->isPlaying());
    // 1.25 s less one length of 1 s: the overshoot is carried into the next pass, not dropped.
    EXPECT_NEAR(s->time(), 0.25f, 1e-4f);
    Step(1);
    const auto* voice = backend().voice(s->voiceId());
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->playCount, 1)
        << "wrapping is the device's loop, not a restart";
}

TEST_F(AudioTest, PlaybackRunsOnRealTimeWhateverTheTimeScale) {
    Listener();
    auto* s = Source(Clip(2.0f));
    s->Play();
    // A scale of 0 freezes game time, yet the 32 frames must still move playback by 0.5 s.
    eng::Time::SetTimeScale(0.0f);
    Step(32);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
}

TEST_F(AudioTest, ListenerPauseHoldsSourcesExceptThoseThatIgnoreIt) {
    Listener();
    auto* sfx = Source(Clip(1.0f), {}, "Sfx");
    // 16 frames long: 8 play before the pause, and the other 8 fit well inside the 32 frames of
    // it.
    auto* music = Source(Clip(0.25f), {}, "Music");
    music->ignoreListenerPause = true;
    sfx->Play();
    music->Play();
    Step(8);

    eng::AudioListener::SetPause(true);
    EXPECT_TRUE(eng::AudioListener::pause());
    Step(32);
    EXPECT_NEAR(sfx->time(), 0.125f, 1e-4f) << "held where it was";
    EXPECT_TRUE(sfx->isPlaying()) << "held, not stopped";
    EXPECT_FALSE(music->isPlaying()) << "ran to its end during the pause";
    sfx->PlayOneShot(Clip(0.25f, "blip"));
    // The blip lasts 16 frames, so still counting one after 32 shows that it was held.
    Step(32);
    EXPECT_EQ(sfx->oneShotCount(), 1) << "a one-shot started during the pause is held too";
    const auto* voice = backend().voice(sfx->voiceId());
    ASSERT_NE(voice, nullptr);
    // Playing and paused are separate flags: a held voice has both set.
    EXPECT_TRUE(voice->playing);
    EXPECT_TRUE(voice->paused);

    eng::AudioListener::SetPause(false);
    Step(8);
    EXPECT_NEAR(sfx->time(), 0.25f, 1e-4f);
    EXPECT_FALSE(backend().voice(sfx->voiceId())->paused);
}

TEST_F(AudioTest, DeactivatingOrDisablingStopsEverything) {
    Listener();
    auto* s = Source(Clip(1.0f));
    s->playOnAwake = true;
    s->Play();
    s->PlayOneShot(Clip(0.5f, "shot"));
    Step(16);
    EXPECT_EQ(backend().playingVoiceCount(), 2u);

    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(s->oneShotCount(), 0);
    Step(1);
    EXPECT_EQ(backend().playingVoiceCount(), 0u);

    s->gameObject()->SetActive(true);  // playOnAwake: from the start again
    Step(4);
    EXPECT_TRUE(s->isPlaying());
    // Counted from 0: had the 16 frames from before been kept, this would read 20/64 s.
    EXPECT_NEAR(s->time(), 4 * kFrame, 1e-5f);

    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());

    // playOnAwake starts it again, so the destroyed source is one that still plays.
    s->SetEnabled(true);
    eng::Destroy(s->gameObject());
    Step(2);
    EXPECT_EQ(backend().voiceCount(), 0u) << "a destroyed source's voices are released";
    EXPECT_EQ(eng::AudioSystem::Get().sourceCount(), 0u);
}

TEST_F(AudioTest, PlayOneShotLeavesTheMainClipAlone) {
    Listener();
    auto* s = Source(Clip(1.0f));
    s->SetVolume(0.8f);
    s->Play();
    Step(16);
    // The second argument scales the source's volume for this shot, 0.8 x 0.5 = 0.4.
    s->PlayOneShot(Clip(0.25f, "shot"), 0.5f);
    EXPECT_EQ(s->oneShotCount(), 1);
    Step(8);
    EXPECT_NEAR(s->time(), 0.375f, 1e-4f) << "main clip neither restarted nor stopped";
    ASSERT_EQ(backend().playingVoiceCount(), 2u);
    const auto* shotVoice = backend().voice(s->oneShotVoiceId(0));
    ASSERT_NE(shotVoice, nullptr);
    EXPECT_NEAR(shotVoice->params.gain, 0.4f, 1e-6f) << "source gain x volume scale";
    EXPECT_EQ(shotVoice->clip->name(), "shot");

    Step(8);  // the one-shot's 0.25 s are over
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    Step(1);
    EXPECT_EQ(backend().playingVoiceCount(), 1u);

    // One-shots alone keep the source playing; too many end the oldest.
    s->Stop();
    // The source was stopped, so whatever plays now is one-shots; the three started beyond the
    // limit each push out the oldest.
    for (int i = 0; i < eng::AudioSource::kMaxOneShots + 3; ++i) s->PlayOneShot(Clip(1.0f, "x"));
    EXPECT_EQ(s->oneShotCount(), eng::AudioSource::kMaxOneShots);
    EXPECT_TRUE(s->isPlaying());
    Step(1);
    EXPECT_EQ(backend().playingVoiceCount(), static_cast<size_t>(eng::AudioSource::kMaxOneShots));
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayPauseTimeAndClipControls) {
    Listener();
    auto clip = Clip(1.0f);
    auto* s = Source(clip);

    s->SetTime(0.5f);  // stopped: chooses where Play starts
    s->Play();
    Step(8);
    EXPECT_NEAR(s->time(), 0.625f, 1e-4f);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Step(8);
    EXPECT_NEAR(s->time(), 0.625f, 1e-4f);
    s->Play();  // on a paused source: resumes
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.625f, 1e-4f);

    s->Play();  // on a playing source: restarts
    EXPECT_EQ(s->time(), 0.0f);
    s->SetTime(7.0f);
    EXPECT_EQ(s->time(), 1.0f) << "clamped to the clip";
    // 22050 samples at the clip's 44100 per second are 0.5 s.
    s->SetTimeSamples(22050);
    EXPECT_NEAR(s->time(), 0.5f, 1e-6f);
    EXPECT_EQ(s->timeSamples(), 22050);
    Step(1);
    const auto* voice = backend().voice(s->voiceId());
    ASSERT_NE(voice, nullptr);
    EXPECT_NEAR(voice->params.time, 0.5f + kFrame, 1e-5f);

    // The pointer to the voice stays in use below: the source keeps one voice, and the next Play
    // puts the new clip on it.
    s->clip = Clip(1.0f, "other");  // swapping the clip stops the old one
    EXPECT_FALSE(s->isPlaying());
    Step(1);
    EXPECT_FALSE(voice->playing);
    s->Play();
    Step(1);
    ASSERT_TRUE(voice->clip);
    EXPECT_EQ(voice->clip->name(), "other");

    s->clip = Clip(0.0f, "empty");  // a zero-length clip plays nothing, even looping
    s->loop = true;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayDelayedWaitsInRealTimeThenPlays) {
    Listener();
    auto* s = Source(Clip(1.0f));
    // 0.25 s is 16 frames of wait, of which the next step uses 8; isPlaying is already true during
    // the wait, so isWaitingToPlay is what tells the two apart.
    s->PlayDelayed(0.25f);
    Step(8);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->isWaitingToPlay());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(backend().playingVoiceCount(), 0u) << "nothing sounds during the wait";

    eng::AudioListener::SetPause(true);  // the wait is held like playback
    // Twice the 8 frames still to wait, so the wait would be over if the pause did not hold it.
    Step(16);
    EXPECT_TRUE(s->isWaitingToPlay());
    eng::AudioListener::SetPause(false);

    Step(12);  // 8 more frames of wait, then 4 of playback
    EXPECT_FALSE(s->isWaitingToPlay());
    EXPECT_NEAR(s->time(), 4 * kFrame, 1e-5f);
    EXPECT_EQ(backend().playingVoiceCount(), 1u);
}

}  // namespace

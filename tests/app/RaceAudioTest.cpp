// The sound of a real race: a headless race with the autopilot, played
// through the OpenAL loopback device and rendered block by block in step
// with its frames, so what is measured is what a player would hear.
//  - The session fades the listener in: silent for the first half second,
//    then louder block after block over the following second.
//  - The engine note climbs with the revs: within one gear, while the bike
//    pulls, the fundamental of the rendered sound rises with the bike's
//    engine pitch.
// The music is turned down, and for the pitch measure the traffic's engine
// hum (a fixed note, a dozen cars of it once the race starts) is muted, so
// the bike's engine is what is measured. Skips when OpenAL has no loopback
// device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "AudioAnalysis.h"
#include "content/race/HeadlessRace.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio_openal/OpenALAudioBackend.h"
#include "engine/audio_openal/OpenALInstall.h"
#include "engine/core/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "profile/PrefKeys.h"
#include "vehicle/bike/BikeControl.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFramesPerSecond = 60;
constexpr int kSamplesPerFrame = kRate / kFramesPerSecond;

// What one frame of the race sounded like and what the bike reported.
struct FrameRecord {
    float time = 0.f;  // seconds since the scene loaded
    int gear = 0;
    float enginePitch = 0.f;
    float listenerVolume = 0.f;
};

// Level and fundamental of the stretch [from, from + count) of the mix.
float Rms(const std::vector<float>& mono, size_t from, size_t count) {
    if (from >= mono.size()) return 0.f;
    return audiotest::Rms(mono.data() + from, std::min(count, mono.size() - from));
}

float FundamentalHz(const std::vector<float>& mono, size_t from, size_t count, float minHz, float maxHz) {
    if (from + count > mono.size()) return 0.f;
    return audiotest::FundamentalHz(mono.data() + from, count, kRate, minHz, maxHz);
}

class RaceAudioTest : public apptest::GameWorldTest {
protected:
    void SetUp() override {
        apptest::GameWorldTest::SetUp();
        device_ = eng::InstallOpenALLoopback(kRate);
        if (!device_) GTEST_SKIP() << "this OpenAL has no loopback device";
    }
    void TearDown() override {
        eng::AudioSystem::Get().SetBackend(nullptr);
        apptest::GameWorldTest::TearDown();
    }

    // Races for `seconds` of game time from the scene load, rendering each
    // frame's sound right after the frame; the mono mix goes to mono_.
    void Race(float seconds, bool muteTraffic = false) {
        eng::Prefs::SetFloat(PrefKeys::MusicVolume, 0.f);
        race_content::HeadlessRaceOptions o;
        o.scene = 2;
        o.mode = Mode::OneWay;
        o.seed = 5;
        o.timeLimitSeconds = seconds;
        o.frameSeconds = 1.f / static_cast<float>(kFramesPerSecond);
        std::vector<float> block(static_cast<size_t>(kSamplesPerFrame) * 2);
        o.afterFrame = [&, muteTraffic] {
            // Muted sources keep playing, so the next frame is heard without them.
            if (muteTraffic) {
                for (eng::AudioSource* source : eng::FindObjectsOfType<eng::AudioSource>()) {
                    if (source->clip && source->clip->name() == content::SoundNames::TrafficEngine) source->mute = true;
                }
            }
            eng::OpenALAudioBackend* device = eng::InstalledOpenALBackend();
            ASSERT_TRUE(device && device->RenderSamples(block.data(), kSamplesPerFrame));
            for (int i = 0; i < kSamplesPerFrame; ++i) {
                mono_.push_back(0.5f * (block[2 * static_cast<size_t>(i)] + block[2 * static_cast<size_t>(i) + 1]));
            }
            FrameRecord f;
            f.time = eng::Time::timeSinceLevelLoad();
            f.listenerVolume = eng::AudioListener::volume();
            if (const BikeControl* bike = eng::FindObjectOfType<BikeControl>()) {
                f.gear = bike->currentGear;
                f.enginePitch = bike->enginePitch();
            }
            frames_.push_back(f);
        };
        const race_content::HeadlessRaceSummary summary = race_content::RunHeadlessRace(o);
        ASSERT_NE(summary.result, "error") << summary.error;
        ASSERT_EQ(mono_.size(), frames_.size() * static_cast<size_t>(kSamplesPerFrame));
    }

    // The first sample of the first frame at or after `time`.
    size_t SampleAt(float time) const {
        for (size_t i = 0; i < frames_.size(); ++i) {
            if (frames_[i].time >= time) return i * static_cast<size_t>(kSamplesPerFrame);
        }
        return mono_.size();
    }

    eng::OpenALAudioBackend* device_ = nullptr;
    std::vector<float> mono_;
    std::vector<FrameRecord> frames_;
};

TEST_F(RaceAudioTest, TheListenerFadesInFromTheFirstFrame) {
    Race(2.f);
    ASSERT_FALSE(HasFatalFailure());
    const size_t fifth = static_cast<size_t>(kRate) / 5;

    // The swell is heard at once: the first fifth of a second is quiet but
    // not silent, every fifth after it louder than the last, and the end
    // clearly audible.
    std::vector<float> levels;
    for (float t = 0.f; t < 1.35f; t += 0.2f) levels.push_back(Rms(mono_, SampleAt(t), fifth));
    EXPECT_GT(levels.front(), 1e-6f);
    for (size_t i = 1; i < levels.size(); ++i) {
        EXPECT_GT(levels[i], levels[i - 1] * 1.1f) << "block " << i << " at " << (0.2f * i) << " s";
    }
    EXPECT_GT(levels.back(), 0.002f);
    EXPECT_GT(levels.back(), 10.f * levels.front());
    EXPECT_NEAR(frames_.back().listenerVolume, 1.f, 1e-3f);
}

TEST_F(RaceAudioTest, TheEngineNoteRisesWithTheRevsWithinAGear) {
    // The start signal comes 4 s after the load; the autopilot then pulls
    // away through the gears. The traffic's engines hum at a fixed note
    // and would drown the bike's, so they are muted.
    Race(8.f, true);
    ASSERT_FALSE(HasFatalFailure());

    // Of the stretches after the start in one forward gear with the engine
    // pitch climbing all the way, the one whose pitch rises the most.
    constexpr size_t kWindowFrames = kFramesPerSecond / 10;
    size_t from = 0, to = 0;
    float bestRise = 1.f;
    for (size_t i = 0; i < frames_.size();) {
        size_t j = i;
        while (j + 1 < frames_.size() && frames_[j + 1].gear == frames_[i].gear &&
               frames_[j + 1].enginePitch >= frames_[j].enginePitch) {
            ++j;
        }
        const bool pulling = frames_[i].time > 4.f && frames_[i].gear > 0 && j - i >= 3 * kWindowFrames;
        if (pulling && frames_[j].enginePitch / frames_[i].enginePitch > bestRise) {
            bestRise = frames_[j].enginePitch / frames_[i].enginePitch;
            from = i;
            to = j;
        }
        i = j + 1;
    }
    ASSERT_GT(bestRise, 1.3f) << "the bike never pulled through a gear";

    // A tenth of a second at each end of the stretch: the note heard there
    // is the high-revs loop's at the pitch the bike asked for, so it rises
    // by as much as the pitch did. The traffic starts with the race and is
    // heard until its first frame has run, so the early window starts a
    // few frames in.
    const size_t early = from + 3, late = to + 1 - kWindowFrames;
    const size_t window = kWindowFrames * static_cast<size_t>(kSamplesPerFrame);
    const float pitchEarly = frames_[early + kWindowFrames / 2].enginePitch;
    const float pitchLate = frames_[late + kWindowFrames / 2].enginePitch;
    const float hzEarly = FundamentalHz(mono_, early * kSamplesPerFrame, window, 40.f, 400.f);
    const float hzLate = FundamentalHz(mono_, late * kSamplesPerFrame, window, 40.f, 400.f);
    const std::string where = "gear " + std::to_string(frames_[from].gear) + ": " + std::to_string(hzEarly) +
                              " Hz at pitch " + std::to_string(pitchEarly) + ", " + std::to_string(hzLate) +
                              " Hz at pitch " + std::to_string(pitchLate);
    EXPECT_GT(hzLate, hzEarly * 1.2f) << where;
    EXPECT_NEAR(hzEarly, content::kEngineHighHz * pitchEarly, 0.1f * content::kEngineHighHz * pitchEarly) << where;
    EXPECT_NEAR(hzLate, content::kEngineHighHz * pitchLate, 0.1f * content::kEngineHighHz * pitchLate) << where;
}

}  // namespace

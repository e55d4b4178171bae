/*
 * Checks the helper that builds audio sources for a vehicle: where it puts them, which settings it
 * passes on and when it removes them. The fixture supplies a listener, a displaced and turned
 * owner and a half-second clip. The lifetime test steps a headless driver and watches the objects
 * through references that turn false once they are gone.
 */
#include <gtest/gtest.h>

#include "CleanRuntime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/platform/Log.h"
#include "race/Veloq_CreateAudioSource.h"

namespace {

class CreateAudioSourceTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        eng::GameObject::Create("Listener")->AddComponent<eng::AudioListener>();
        owner = eng::GameObject::Create("Bike");
        // Neither at the origin nor unrotated, so a source left at default placement would fail
        // the comparisons.
        owner->transform()->SetPosition({3, 1, 50});
        owner->transform()->SetRotation(eng::Quaternion::Euler(0, 90, 0));
        clip = std::make_shared<eng::AudioClip>("horn", 0.5f);
    }
    eng::GameObject* owner = nullptr;
    std::shared_ptr<eng::AudioClip> clip;
};

TEST_F(CreateAudioSourceTest, GroupsSourcesUnderOneChildAtTheOwnersPlacement) {
    // After the clip, the three flags are loop, play at once and destroy when finished; the
    // numbers before it are minimum distance, maximum distance and volume.
    auto* a = Veloq_CreateAudioSource::NewAudioSource(owner, "Horn", 10, 100, 1, clip, true, false, false);
    auto* b = Veloq_CreateAudioSource::NewAudioSource(owner, "Engine", 2, 5, 0.5f, clip, true, true, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    int groups = 0;
    for (int i = 0; i < owner->transform()->childCount(); ++i)
        if (owner->transform()->GetChild(i)->gameObject()->name() == "All Audio Sources") ++groups;
    // The first call creates the group and the second has to reuse it, so a single match is
    // expected after two sources.
    EXPECT_EQ(groups, 1);
    eng::Transform* group = owner->transform()->Find("All Audio Sources");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(a->transform()->parent(), group);
    EXPECT_EQ(b->transform()->parent(), group);
    EXPECT_EQ(a->gameObject()->name(), "Horn");
    EXPECT_TRUE(a->transform()->position() == owner->transform()->position());
    EXPECT_TRUE(a->transform()->rotation() == owner->transform()->rotation());
    EXPECT_TRUE(group->localPosition() == eng::Vector3::zero());

    EXPECT_FLOAT_EQ(a->minDistance, 10);
    EXPECT_FLOAT_EQ(a->maxDistance, 100);
    EXPECT_FLOAT_EQ(a->dopplerLevel, 0.5f);
    // Non-zero distances make the source fully positional; the next test shows the zero case.
    EXPECT_FLOAT_EQ(a->spatialBlend, 1.f);
    EXPECT_TRUE(a->loop);
    EXPECT_FALSE(a->playOnAwake);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->playOnAwake);
    // No frame has been stepped yet, so playback has to begin inside the call itself.
    EXPECT_TRUE(b->isPlaying());
    EXPECT_FLOAT_EQ(b->volume(), 0.5f);
}

TEST_F(CreateAudioSourceTest, ZeroDistancesArePlainStereoAndFinishedSourcesGo) {
    auto* s = Veloq_CreateAudioSource::NewAudioSource(owner, "Count", 0, 0, 1, clip, false, true, true);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->spatialBlend, 0.f);
    // Use this reference, not s, after stepping: the raw pointer dangles once the source has been
    // destroyed.
    eng::Ref<eng::GameObject> obj = s->gameObject();
    eng::HeadlessDriver driver(0.05f);
    driver.StepFrames(5);  // 0.25 s: still there
    EXPECT_TRUE(obj);
    // Fifteen frames of 0.05 s in all make 0.75 s.
    driver.StepFrames(10);  // past the clip's 0.5 s
    EXPECT_FALSE(obj);

    // Without a clip the object goes at the end of the frame.
    auto* none = Veloq_CreateAudioSource::NewAudioSource(owner, "Nothing", 0, 0, 1, std::shared_ptr<eng::AudioClip>(), false, true, true);
    // Taken before any frame runs, while the object still exists; removal waits for the end of the
    // frame even with nothing to play.
    eng::Ref<eng::GameObject> noneObj = none->gameObject();
    driver.StepFrames(1);
    EXPECT_FALSE(noneObj);
}

TEST_F(CreateAudioSourceTest, NoOwnerGivesNone) {
    eng::LogCapture log;
    // A null owner is reported and refused, so callers have to expect a null result.
    EXPECT_EQ(Veloq_CreateAudioSource::NewAudioSource(nullptr, "X", 0, 0, 1, clip, false, false, false), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

}  // namespace

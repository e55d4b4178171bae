// The boot scene against the simulated ad network: it opens scene 1 after
// the 10 s wait when no interstitial comes, after the ad when one does, and
// also when the ad it asked for fails to display.
#include <gtest/gtest.h>

#include "CleanRuntime.h"

#include <memory>
#include <string>

#include "content/boot/BootScene.h"
#include "content/boot/LoadScene.h"
#include "engine/ads/AdServices.h"
#include "engine/ads/AttributionLedger.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "race/hud/UiKit.h"
#include "rewards/AdsUtil.h"

namespace {

using eng::LogLevel;

// Builds the network for one test from its fill rate and display failure rate, where 0 means it
// does not happen and 1 means it happens each time. The latencies are fixed and short: 0.5 s to
// initialise plus 1 s to load is well inside the 10 s wait, so a filled ad can arrive in time.
eng::SimulatedNetworkSettings Network(float fillRate, float displayFailureRate) {
    eng::SimulatedNetworkSettings s;
    s.fillRate = fillRate;
    s.displayFailureRate = displayFailureRate;
    s.loadLatencySeconds = 1.f;
    s.initLatencySeconds = 0.5f;
    s.interstitialLengthSeconds = 3.f;
    s.minInterstitialIntervalSeconds = 30.f;
    return s;
}

class BootSceneTest : public RuntimeTest {
protected:
    // Prepares everything but the ad network. Each test calls `Install` with its own settings and
    // then loads scene 0, in that order, so the boot scene finds the network in place.
    void SetUp() override {
        RuntimeTest::SetUp();
        eng::AdServices::SetDeviceUserId("feedfacefeedfacefeedfacefeedface");
        // The attribution ledger is kept in memory, so a run leaves no ledger file for the next
        // one.
        eng::AdServices::InstallAttribution(eng::AttributionLedger::OpenMemory());
        // Failed loads are not retried within these few seconds.
        AdsUtil::SetRetryScheduler([](float, std::function<void()>) {});
        boot_content::RegisterBootScene();
        // Any scene stands for the menu here.
        eng::SceneManager::RegisterScene(1, "Menu", [] { eng::GameObject::Create("Menu"); });
    }
    void TearDown() override {
        RuntimeTest::TearDown();
    }

    eng::SimulatedAdNetwork& Install(eng::SimulatedNetworkSettings settings) {
        auto sim = std::make_unique<eng::SimulatedAdNetwork>(std::move(settings), 5);
        // The raw pointer is taken before the move, which leaves `sim` null. It does not own the
        // network and is good only while the installed mediation lives.
        network = sim.get();
        eng::AdServices::InstallMediation(std::move(sim));
        return *network;
    }

    // Gives -1 when no scene is active, which cannot be mistaken for the boot scene (0) or the
    // menu (1).
    static int ActiveScene() {
        const eng::Scene* scene = eng::SceneManager::GetActiveScene();
        return scene ? scene->buildIndex() : -1;
    }
    static eng::GameObject* Canvas() { return eng::GameObject::Find("BootCanvas"); }
    static std::string ShownText() {
        eng::GameObject* label = UiKit::FindDeep(Canvas(), "LoadText");
        eng::Text* text = label ? label->GetComponent<eng::Text>() : nullptr;
        return text ? text->text() : std::string("(no label)");
    }
    // A missing bar or slider reads as -1, outside the 0 to 1 progress the tests expect, so it
    // fails a comparison instead of crashing.
    static float ShownBar() {
        eng::GameObject* bar = UiKit::FindDeep(Canvas(), "LoadingBar");
        eng::Slider* slider = bar ? bar->GetComponent<eng::Slider>() : nullptr;
        return slider ? slider->value() : -1.f;
    }

    // Runs frames until the menu is active; the game seconds it took, or a
    // negative number when it did not open within `limit` seconds.
    float SecondsToMenu(float limit) {
        const float start = eng::Time::time();
        // The limit becomes a frame count at 60 frames a second, so 2 s is 120 frames. The factor
        // has to match the step given to `driver`.
        const bool opened = driver.RunUntil([] { return ActiveScene() == 1; }, static_cast<int>(limit * 60.f));
        return opened ? eng::Time::time() - start : -1.f;
    }

    eng::HeadlessDriver driver{1.0f / 60.0f};
    eng::SimulatedAdNetwork* network = nullptr;
};

TEST_F(BootSceneTest, WithNoAdReadyTheMenuOpensAfterTheWaitWithFakeThenRealProgress) {
    Install(Network(0.f, 0.f));
    eng::LogCapture log;
    eng::SceneManager::LoadScene(0);
    ASSERT_EQ(ActiveScene(), 0);

    driver.RunSeconds(1.f);
    EXPECT_EQ(ShownText(), "50%");
    EXPECT_NEAR(ShownBar(), 0.5f, 0.02f);
    // 1 s has already run, so this brings the clock to 9.5 s, just short of the 10 s wait.
    driver.RunSeconds(8.5f);
    // The fake progress stops at 90 %, and the menu waits for the ad phase.
    EXPECT_EQ(ShownText(), "90%");
    EXPECT_FLOAT_EQ(ShownBar(), 0.9f);
    EXPECT_EQ(ActiveScene(), 0);

    const float more = SecondsToMenu(2.f);
    ASSERT_GE(more, 0.f) << "the menu did not open";
    // The menu was still closed at 9.5 s, so together the checks place its opening between 9.5 s
    // and 10.1 s; the extra 0.1 s leaves room for a few frames.
    EXPECT_LE(9.5f + more, 10.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Normal, "等待超时，直接跳转"));
    // Matching on a part of the text rules out any message about starting to play an ad, whatever
    // surrounds it.
    EXPECT_FALSE(log.ContainsPart(LogLevel::Normal, "开始播放"));
    EXPECT_NE(eng::GameObject::Find("Menu"), nullptr);
    EXPECT_EQ(Canvas(), nullptr);
}

TEST_F(BootSceneTest, AReadyInterstitialIsShownBeforeTheMenuOpens) {
    Install(Network(1.f, 0.f));
    eng::LogCapture log;
    eng::SceneManager::LoadScene(0);

    ASSERT_TRUE(driver.RunUntil([this] { return network->IsShowingAd(); }, 10 * 60));
    EXPECT_TRUE(log.Contains(LogLevel::Normal, "广告加载完成，开始播放"));
    // Held while the ad plays, with the real progress on the bar.
    driver.RunSeconds(2.f);
    EXPECT_EQ(ActiveScene(), 0);
    EXPECT_EQ(ShownText(), "90%");

    ASSERT_GE(SecondsToMenu(3.f), 0.f) << "the menu did not open after the ad";
    // `Contains` compares whole messages. This text is also the beginning of the one checked
    // above, yet it is a separate message, expected here once the ad has been shown and absent
    // when the display fails.
    EXPECT_TRUE(log.Contains(LogLevel::Normal, "广告加载完成"));
    EXPECT_EQ(eng::Prefs::GetInt(AdsUtil::InterstitialAdCountKey), 1);
    EXPECT_FALSE(log.Contains(LogLevel::Normal, "等待超时，直接跳转"));
}

TEST_F(BootSceneTest, AnInterstitialThatFailsToDisplayStillOpensTheMenu) {
    // Each load is filled and each display fails, so the boot scene gets as far as asking for the
    // ad and must then recover.
    Install(Network(1.f, 1.f));
    eng::LogCapture log;
    eng::SceneManager::LoadScene(0);

    const float seconds = SecondsToMenu(12.f);
    ASSERT_GE(seconds, 0.f) << "the boot scene is stuck after the failed ad";
    EXPECT_LT(seconds, 5.f) << "it should not wait out the 10 s once the ad failed";
    EXPECT_TRUE(log.Contains(LogLevel::Normal, "广告加载完成，开始播放"));
    EXPECT_TRUE(log.ContainsPart(LogLevel::Warning, "failed to display"));
    EXPECT_FALSE(log.Contains(LogLevel::Normal, "广告加载完成"));
    // The count rises only for an interstitial that was really shown: 1 in the test above, 0 here.
    EXPECT_EQ(eng::Prefs::GetInt(AdsUtil::InterstitialAdCountKey), 0);
}

TEST_F(BootSceneTest, WithoutAMenuSceneTheScreenStaysAndSaysWhy) {
    // The reset drops the menu scene registered in `SetUp`. It drops the boot scene too, which is
    // why that is registered again, and the network is installed only afterwards.
    eng::Runtime::Get().Reset();
    boot_content::RegisterBootScene();
    Install(Network(0.f, 0.f));
    eng::LogCapture log;
    eng::SceneManager::LoadScene(0);
    // 11 s runs past the 10 s wait, so the attempt to open scene 1 has been made by the time of
    // the checks.
    driver.RunSeconds(11.f);
    EXPECT_EQ(ActiveScene(), 0);
    EXPECT_TRUE(log.ContainsPart(LogLevel::Error, "scene 1 is not registered"));
}

}  // namespace

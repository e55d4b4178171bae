// The full-screen ad overlay against a real simulated network, headless:
// the overlay records its drawing on an overlay canvas and reads the
// scripted mouse, so closing, clicking, the self-closing finished ad and
// the suspended UI below can be checked frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CleanRuntime.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/overlay/OverlayCanvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui_draw/AdOverlay.h"

namespace {

using eng::AdOverlay;
using eng::Vector2;

constexpr const char* kUnit = "test_rewarded";
constexpr int kWidth = 1280, kHeight = 720;
constexpr float kAdSeconds = 2.f;

class AdOverlayTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        eng::Screen::SetSize(kWidth, kHeight);
        eng::SimulatedNetworkSettings s;
        s.networks = {"Test Net"};
        s.fillRate = 1.f;
        s.loadLatencySeconds = 0.1f;
        s.initLatencySeconds = 0.1f;
        s.displayFailureRate = 0.f;
        s.rewardedLengthSeconds = kAdSeconds;
        s.interstitialLengthSeconds = kAdSeconds;
        net = std::make_unique<eng::SimulatedAdNetwork>(s, 7);
        rewards = net->OnRewardedAdReceivedRewardEvent.Subscribe(
            [this](const std::string&, const eng::AdReward&, const eng::AdInfo&) { ++rewardCount; });
        hidden = net->OnRewardedAdHiddenEvent.Subscribe([this](const std::string&, const eng::AdInfo&) { ++hiddenCount; });
        clicked = net->OnRewardedAdClickedEvent.Subscribe([this](const std::string&, const eng::AdInfo&) { ++clickCount; });
        net->InitializeSdk(std::string(86, 'k'));
        ASSERT_TRUE(driver.RunUntil([this] { return net->IsInitialized(); }, 60));
        net->LoadRewardedAd(kUnit);
        ASSERT_TRUE(driver.RunUntil([this] { return net->IsRewardedAdReady(kUnit); }, 60));

        events = eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
        overlay.SetNetwork(net.get());
        overlay.Install();
        layout = AdOverlay::LayoutFor(kWidth, kHeight);
    }
    void TearDown() override {
        overlay.Uninstall();
        rewards.Reset();
        hidden.Reset();
        clicked.Reset();
        net.reset();
        RuntimeTest::TearDown();
    }

    // One frame of the game, then the overlay's part of its drawing.
    void Frame() {
        driver.StepFrames(1);
        canvas.Reset(kWidth, kHeight);
        overlay.Frame(canvas);
    }
    void Frames(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) Frame();
    }
    // A press at `from` and its release at `to`, a frame each.
    void Tap(Vector2 from, Vector2 to) {
        eng::ScriptedInput& in = eng::InputModule::Get().scripted();
        in.MoveMouse(from);
        in.MouseButton(0, true);
        Frame();
        in.MoveMouse(to);
        Frame();
        in.MouseButton(0, false);
        Frame();
    }

    eng::HeadlessDriver driver;
    std::unique_ptr<eng::SimulatedAdNetwork> net;
    eng::Subscription rewards, hidden, clicked;
    int rewardCount = 0, hiddenCount = 0, clickCount = 0;
    eng::EventSystem* events = nullptr;
    AdOverlay overlay;
    AdOverlay::Layout layout;
    eng::OverlayCanvas canvas{kWidth, kHeight};
};

TEST_F(AdOverlayTest, ClosingARewardedAdEarlyGrantsNothingAndGivesTheUiBack) {
    Frame();
    EXPECT_TRUE(canvas.empty()) << "nothing is drawn without an ad";
    net->ShowRewardedAd(kUnit);
    Frame();
    EXPECT_TRUE(overlay.showing());
    EXPECT_FALSE(canvas.empty());
    EXPECT_FALSE(events->enabled()) << "the UI below must not take the ad's clicks";

    Tap(layout.closeButton.center(), layout.closeButton.center());
    EXPECT_FALSE(net->IsShowingAd());
    Frames(kAdSeconds + 0.5f);
    EXPECT_EQ(hiddenCount, 1);
    EXPECT_EQ(rewardCount, 0);
    EXPECT_EQ(clickCount, 0);
    EXPECT_TRUE(events->enabled());
    EXPECT_TRUE(canvas.empty());
}

TEST_F(AdOverlayTest, FinishedAdGrantsTheRewardAndClosesItselfAMomentLater) {
    ASSERT_FALSE(net->autoCloseWhenFinished()) << "the player (or the overlay) closes windowed ads";
    net->ShowRewardedAd(kUnit);
    Frames(kAdSeconds + 0.2f);
    EXPECT_EQ(rewardCount, 1);
    EXPECT_TRUE(net->IsShowingAd()) << "the finished ad stays up, showing the reward";

    Frames(AdOverlay::kCloseAfterFinishSeconds - 0.5f);
    EXPECT_TRUE(net->IsShowingAd());
    Frames(0.8f);
    EXPECT_FALSE(net->IsShowingAd());
    Frames(0.2f);
    EXPECT_EQ(hiddenCount, 1);
    EXPECT_EQ(rewardCount, 1);
    EXPECT_TRUE(events->enabled());
}

TEST_F(AdOverlayTest, OnlyATapThatStaysOnTheCloseButtonCloses) {
    net->ShowRewardedAd(kUnit);
    Frame();
    // Pressed on the button, released on the card: a cancelled press.
    Tap(layout.closeButton.center(), layout.card.center());
    EXPECT_TRUE(net->IsShowingAd());
    // A tap on the card is a click on the ad, which stays up.
    Tap(layout.card.center(), layout.card.center());
    EXPECT_TRUE(net->IsShowingAd());
    Frame();
    EXPECT_EQ(clickCount, 1);
    // Released on the button after pressing the card: neither.
    Tap(layout.card.center(), layout.closeButton.center());
    EXPECT_TRUE(net->IsShowingAd());
    Frame();
    EXPECT_EQ(clickCount, 1);
}

}  // namespace

namespace {

// The game stands still behind an ad and runs on as it was afterwards; a
// change the game made meanwhile (a reward that resumed a frozen race) is
// kept rather than undone.
TEST_F(AdOverlayTest, TheGameStandsStillBehindAnAdAndRunsOnAfterwards) {
    struct Case {
        const char* what;
        float timeScaleBefore;
        bool listenerPausedBefore;
        bool rewardResumes;  // the reward callback sets the time scale to 1
        float timeScaleAfter;
    } cases[] = {
        {"racing", 1.f, false, false, 1.f},
        {"slow motion", 0.3f, false, false, 0.3f},
        {"a frozen panel", 0.f, true, false, 0.f},
        {"a frozen panel the reward resumes", 0.f, true, true, 1.f},
    };
    for (const Case& c : cases) {
        eng::Time::SetTimeScale(c.timeScaleBefore);
        eng::AudioListener::SetPause(c.listenerPausedBefore);
        eng::Subscription resume;
        if (c.rewardResumes) {
            resume = net->OnRewardedAdReceivedRewardEvent.Subscribe(
                [](const std::string&, const eng::AdReward&, const eng::AdInfo&) {
                    eng::Time::SetTimeScale(1.f);
                    eng::AudioListener::SetPause(false);
                });
        }
        net->ShowRewardedAd(kUnit);
        Frame();
        ASSERT_TRUE(overlay.showing()) << c.what;
        EXPECT_EQ(eng::Time::timeScale(), 0.f) << c.what;
        EXPECT_TRUE(eng::AudioListener::pause()) << c.what;

        Frames(kAdSeconds + AdOverlay::kCloseAfterFinishSeconds + 0.5f);
        EXPECT_FALSE(net->IsShowingAd()) << c.what;
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), c.timeScaleAfter) << c.what;
        EXPECT_EQ(eng::AudioListener::pause(), c.rewardResumes ? false : c.listenerPausedBefore) << c.what;

        resume.Reset();
        net->LoadRewardedAd(kUnit);
        ASSERT_TRUE(driver.RunUntil([this] { return net->IsRewardedAdReady(kUnit); }, 60));
    }
}

}  // namespace

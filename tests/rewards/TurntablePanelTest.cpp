// The prize wheel on a small fixture of its own: twelve sectors on a node, a
// spin button with an image, a reward display with its icon and text. The
// draw is seeded so the winning sector is known.
#include <gtest/gtest.h>

#include "CleanRuntime.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "rewards/TurntablePanel.h"

namespace {

// One simulated frame. The driver steps by it and the speed checks divide by it, so both must use
// the same value.
constexpr float kDt = 1.f / 60.f;

// Builds a complete panel, then advances it frame by frame through the headless driver, so spins
// lasting seconds need no real waiting. Tests call Build first, because the pointers below are
// null until then.
class TurntablePanelTest : public RuntimeTest {
protected:
    // weights: one per sector.
    void Build(const std::vector<int>& weights) {
        auto* root = eng::GameObject::Create("Wheel");
        // The tree stays inactive until the panel's fields are set, so whatever the panel does on
        // activation finds its sectors, button and display in place.
        root->SetActive(false);
        panel = root->AddComponent<TurntablePanel>();
        node = eng::GameObject::Create("Node")->transform();
        node->SetParent(root->transform(), false);
        // Each sector's icon and text carry its index, which lets a test tell whose prize the
        // reward display shows.
        for (size_t k = 0; k < weights.size(); ++k) {
            auto* sector = eng::GameObject::Create("Sector" + std::to_string(k));
            sector->transform()->SetParent(node, false);
            auto* icon = eng::GameObject::Create("Icon");
            icon->transform()->SetParent(sector->transform(), false);
            icon->AddComponent<eng::Image>()->SetSprite("icon" + std::to_string(k));
            auto* text = eng::GameObject::Create("Text");
            text->transform()->SetParent(sector->transform(), false);
            text->AddComponent<eng::Text>()->SetText("prize " + std::to_string(k));
            auto* reward = sector->AddComponent<Reward>();
            reward->Weight = weights[k];
            panel->prizes.push_back(reward);
        }
        auto* button = eng::GameObject::Create("Spin");
        button->transform()->SetParent(root->transform(), false);
        button->AddComponent<eng::Image>();
        spin = button->AddComponent<eng::Button>();
        display = eng::GameObject::Create("RewardPanel");
        display->transform()->SetParent(root->transform(), false);
        // The order matters: tests read the icon as child 0 of the display and the text as child
        // 1.
        for (const char* part : {"Icon", "Text"}) {
            auto* go = eng::GameObject::Create(part);
            go->transform()->SetParent(display->transform(), false);
            if (part[0] == 'I') go->AddComponent<eng::Image>();
            else go->AddComponent<eng::Text>();
            go->SetActive(false);
        }
        display->SetActive(false);
        panel->node = node;
        panel->btnStart = spin;
        panel->GetRewardPanel = display;
        root->SetActive(true);
        Step();
    }

    // Seeds the random numbers so that the next Range(0, total) is r.
    static void SeedDrawing(int total, int r) {
        // Tries seeds until one gives r, then seeds again, because the trial draw has already
        // advanced the generator. The result holds only if the next draw uses the same total.
        for (uint32_t seed = 1; seed < 100000; ++seed) {
            eng::Random::InitState(seed);
            if (eng::Random::Range(0, total) == r) {
                eng::Random::InitState(seed);
                return;
            }
        }
        FAIL() << "no seed draws " << r;
    }

    void Step(int frames = 1) { driver.StepFrames(frames); }
    // Rounds to the nearest whole frame, so a quotient falling just short of an integer loses no
    // frame: 0.5 s is 30 steps.
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds / kDt))); }
    // Runs until the wheel has settled and the prize is granted.
    void RunToSettled() {
        // The limit is 1200 frames, or 20 simulated seconds, so a wheel that never settles fails
        // the assertion instead of hanging the test.
        for (int i = 0; i < 60 * 20 && panel->CurState() != TurntableState::None; ++i) Step();
        ASSERT_EQ(panel->CurState(), TurntableState::None);
    }
    float WheelZ() const { return node->localEulerAngles().z; }

    eng::HeadlessDriver driver{kDt};
    TurntablePanel* panel = nullptr;
    eng::Transform* node = nullptr;
    eng::Button* spin = nullptr;
    eng::GameObject* display = nullptr;
};

const std::vector<int> kEqual(12, 1);

TEST_F(TurntablePanelTest, EqualWeightsAndTheFirstDrawLandOnSectorZeroAtMinusFifteen) {
    Build(kEqual);
    EXPECT_EQ(panel->totalWeight, 12);
    eng::Prefs::SetInt(PrefKeys::PrizeCount, 1);
    std::vector<int> finished;
    auto sub = panel->OnFinish.Subscribe([&](int k) { finished.push_back(k); });
    // The winner is drawn later in the spin, so this relies on no other eng::Random draw coming
    // first.
    SeedDrawing(12, 0);
    const int coins = Veloq_API::GetCurrency();
    spin->onClick.Invoke();
    EXPECT_EQ(panel->CurState(), TurntableState::Start);
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::PrizeCount), 0);
    RunToSettled();
    // Twelve sectors span 30 degrees each and the wheel turns towards negative angles, so sector k
    // is centred at -(30k + 15): -15 for sector 0, -345 for sector 11.
    EXPECT_FLOAT_EQ(panel->targetAngle, -15.f);
    EXPECT_NEAR(panel->currentAngle, -15.f, 1.f);
    EXPECT_EQ(finished, std::vector<int>{0});
    EXPECT_EQ(Veloq_API::GetCurrency() - coins, 1000);
    // The subscription handle is still in scope here, so it is the panel that drops its
    // subscribers once a spin finishes.
    EXPECT_FALSE(panel->OnFinish.HasSubscribers());
}

TEST_F(TurntablePanelTest, SpinsUpToFullSpeedInOneSecondAndDrawsAfterThree) {
    Build(kEqual);
    eng::Prefs::SetInt(PrefKeys::PrizeCount, 1);
    spin->onClick.Invoke();
    Run(0.5f);
    float before = WheelZ();
    Step();
    // Adding 360 before fmod handles the wrap: from 20 to 330 gives -310 + 360 = 50 degrees, which
    // over one frame is 3000 degrees per second.
    const float halfSpeed = std::fmod(before - WheelZ() + 360.f, 360.f) / kDt;
    // Speed grows by about 50 degrees per second each frame during the ramp, so the tolerance of
    // 60 allows for one frame of offset.
    EXPECT_NEAR(halfSpeed, 1500.f, 60.f);
    Run(0.7f);
    before = WheelZ();
    Step();
    EXPECT_NEAR(std::fmod(before - WheelZ() + 360.f, 360.f) / kDt, 3000.f, 1.f);
    EXPECT_FLOAT_EQ(panel->speedFactor, 1.f);

    while (panel->elapsed + kDt <= 3.f) Step();
    EXPECT_EQ(panel->CurState(), TurntableState::Start);
    // The loop stops within one frame of the three-second mark, so two more steps are sure to
    // cross it.
    Step(2);
    EXPECT_EQ(panel->CurState(), TurntableState::End);
    EXPECT_LE(panel->currentAngle, 0.f);
    EXPECT_GT(panel->currentAngle, -360.f);
}

TEST_F(TurntablePanelTest, AnglesMapOntoSectors) {
    Build(kEqual);
    struct Case {
        float angle;
        int sector;
    };
    // A boundary belongs to the higher sector: -30 gives 1. Angles outside the turn are clamped,
    // not wrapped: 10 gives 0 and -400 gives 11, where wrapping would give 11 and 1.
    for (const Case c : {Case{-359.f, 11}, Case{0.f, 0}, Case{-15.f, 0}, Case{-30.f, 1}, Case{-45.f, 1},
                         Case{-345.f, 11}, Case{10.f, 0}, Case{-400.f, 11}}) {
        EXPECT_EQ(panel->GetPrizeNameByAngle(c.angle), c.sector) << c.angle;
    }
}

TEST_F(TurntablePanelTest, PrizeTableGrantsItsEntryAndNothingOutsideIt) {
    Build(kEqual);
    const int coins = Veloq_API::GetCurrency();
    const int gems = Veloq_API::GetDiamond();
    panel->GetReward(9);
    panel->GetReward(10);
    panel->GetReward(8);
    // Indices 12 and -1 lie just outside the table; the totals below match only if both grant
    // nothing.
    panel->GetReward(12);
    panel->GetReward(-1);
    EXPECT_EQ(Veloq_API::GetCurrency() - coins, 20000);
    EXPECT_EQ(Veloq_API::GetDiamond() - gems, 20);
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::PrizeCount), 2);
}

TEST_F(TurntablePanelTest, WinningSectorElevenAddsThreeSpinsAndSwitchesTheButtonLook) {
    // With a total weight of 1 held by sector 11, every draw picks it, so no seed is needed.
    std::vector<int> onlyEleven(12, 0);
    onlyEleven[11] = 1;
    // Set before Build so that the panel already shows the free-spin look when it first appears.
    eng::Prefs::SetInt(PrefKeys::PrizeCount, 1);
    Build(onlyEleven);
    EXPECT_EQ(panel->CurrentButtonSprite(), panel->btnStartSprites[1]);
    spin->onClick.Invoke();
    // The last free spin is used: the ad look.
    EXPECT_EQ(panel->CurrentButtonSprite(), panel->btnStartSprites[0]);
    RunToSettled();
    EXPECT_EQ(panel->GetPrizeNameByAngle(panel->targetAngle), 11);
    EXPECT_FLOAT_EQ(panel->targetAngle, -345.f);
    // One spin is spent on the press and three are won: 1 - 1 + 3 = 3.
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::PrizeCount), 3);
    EXPECT_EQ(panel->CurrentButtonSprite(), panel->btnStartSprites[1]);
}

TEST_F(TurntablePanelTest, WithoutAFreeSpinOrAReadyAdNothingHappens) {
    Build(kEqual);
    eng::Prefs::SetInt(PrefKeys::PrizeCount, 0);
    const float z = WheelZ();
    spin->onClick.Invoke();
    Run(1.f);
    EXPECT_EQ(panel->CurState(), TurntableState::None);
    EXPECT_FLOAT_EQ(WheelZ(), z);
    EXPECT_TRUE(spin->IsInteractable());
}

TEST_F(TurntablePanelTest, TheSpinButtonStaysUnusableUntilTheRewardDisplayEnds) {
    Build(kEqual);
    eng::Prefs::SetInt(PrefKeys::PrizeCount, 2);
    spin->onClick.Invoke();
    EXPECT_FALSE(spin->IsInteractable());
    RunToSettled();
    // This draw is not seeded, so the winner is worked out from the angle where the wheel was told
    // to stop.
    const int won = panel->GetPrizeNameByAngle(panel->targetAngle);
    EXPECT_FALSE(spin->IsInteractable());
    // A second press while the display runs is refused.
    spin->onClick.Invoke();
    // One of the two spins is still left, so the refusal comes from the running display, not from
    // an empty count. State None alone therefore does not mean the wheel can be spun.
    EXPECT_EQ(panel->CurState(), TurntableState::None);
    // The checks below fall at about 1.8, 3.4, 5.4 and 6.6 seconds after the wheel settles: icon
    // shown, text shown, button still locked, then everything released.
    Run(1.8f);
    EXPECT_TRUE(display->activeSelf());
    EXPECT_EQ(display->transform()->GetChild(0)->GetComponent<eng::Image>()->sprite(), "icon" + std::to_string(won));
    Run(1.6f);
    EXPECT_TRUE(display->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_EQ(display->transform()->GetChild(1)->GetComponent<eng::Text>()->text(), "prize " + std::to_string(won));
    Run(2.f);
    EXPECT_FALSE(spin->IsInteractable());
    Run(1.2f);
    EXPECT_FALSE(display->activeSelf());
    EXPECT_TRUE(spin->IsInteractable());
}

TEST_F(TurntablePanelTest, HidingThePanelDuringTheDisplayGivesTheButtonBack) {
    Build(kEqual);
    eng::Prefs::SetInt(PrefKeys::PrizeCount, 1);
    spin->onClick.Invoke();
    RunToSettled();
    Run(2.f);
    panel->gameObject()->SetActive(false);
    // Checking after reactivation also shows that the interrupted display does not resume.
    panel->gameObject()->SetActive(true);
    EXPECT_FALSE(display->activeSelf());
    EXPECT_TRUE(spin->IsInteractable());
    EXPECT_FALSE(panel->IsShowingReward());
}

}  // namespace

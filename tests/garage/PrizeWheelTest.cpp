// The menu's prize wheel and idle interstitials, played through the menu's
// own buttons and the scripted input on a fresh profile.
#include <gtest/gtest.h>

#include "GarageTestSupport.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Random.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "rewards/AutoAdPlayer.h"
#include "rewards/TurntablePanel.h"

namespace {

using garagetest::GarageTest;

// The tests drive the prize wheel from the menu's door to the paid prize, and the idle timer up to
// its interstitial. Stored mileage opens the door and is exchanged for a free spin; without free
// spins a rewarded ad pays for one. The wheel reports the sector it stopped on, and the test
// compares that sector's prize with the change in the balances. Time passes only through stepped
// frames, so the waits are exact frame counts.
class PrizeWheelTest : public GarageTest {
protected:
    // Looked up on every call, because each OpenMenu builds a new scene and a kept pointer would
    // belong to the old one.
    TurntablePanel* Wheel() const { return Get<TurntablePanel>("TurntablePanel"); }
    AutoAdPlayer* Idle() const { return Get<AutoAdPlayer>("AutoAdPlayer"); }
};

TEST_F(PrizeWheelTest, MileageOpensTheWheelWithAFreeSpinAndTheSpinPaysTheDrawnSectorsPrize) {
    eng::Prefs::SetInt(PrefKeys::EndMileage, 150);
    OpenMenu();
    EXPECT_EQ(TextOf("TurntableMileage"), "150");
    eng::Image* gauge = Get<eng::Image>("TurntableGauge");
    ASSERT_NE(gauge, nullptr);
    // The gauge is full at 200, so 150 fills 0.75 of it.
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.75f);
    EXPECT_FALSE(Shown("TurntablePoint"));
    EXPECT_FALSE(Usable("TurntableButton"));

    eng::Prefs::SetInt(PrefKeys::EndMileage, 230);
    // Hiding and showing the page makes the menu read the mileage again, as the stored value was
    // changed while the page was open.
    menu->MainPanel->SetActive(false);
    menu->MainPanel->SetActive(true);
    EXPECT_TRUE(Shown("TurntablePoint"));
    Click("TurntableButton");
    // Opening the wheel uses up all the mileage: from 230 the 30 above the threshold are not
    // carried over, and one spin is added.
    EXPECT_FALSE(eng::Prefs::HasKey(PrefKeys::EndMileage));
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::PrizeCount), 1);
    ASSERT_TRUE(Shown("TurntablePanel"));
    EXPECT_EQ(TextOf("SpinText"), "FREE SPIN x1");

    // Fixed seeds make the draws repeatable. The first pass uses the free spin; the second has
    // none left and goes through the ad.
    for (uint32_t seed : {7u, 8u}) {
        eng::Random::InitState(seed);
        const int coins = Veloq_API::GetCurrency();
        const int gems = Veloq_API::GetDiamond();
        const int spinsBefore = eng::Prefs::GetInt(PrefKeys::PrizeCount);
        // Sectors count from 0, so -1 stands for a spin that has not finished.
        int reported = -1;
        TurntablePanel* wheel = Wheel();
        ASSERT_NE(wheel, nullptr);
        auto sub = wheel->OnFinish.Subscribe([&](int k) { reported = k; });
        if (spinsBefore > 0) {
            Click("SpinButton");
        } else {
            // No free spin left: the spin is paid with a rewarded ad.
            ASSERT_TRUE(RunUntil([] { return AdsUtil::Instance() && AdsUtil::Instance()->IsRewardReady(); }, 5.f));
            Click("SpinButton");
            // The spin starts by itself once the ad has paid, without a second click. Leaving the
            // None state marks that moment.
            ASSERT_TRUE(RunUntil([&] { return wheel->CurState() != TurntableState::None; }, 5.f));
        }
        // Read after the spin has been paid for and before the prize arrives, so the later
        // difference holds only the spins won.
        const int spinsAfterPaying = eng::Prefs::GetInt(PrefKeys::PrizeCount);
        ASSERT_TRUE(RunUntil([&] { return reported >= 0; }, 15.f)) << seed;
        const TurntablePrize prize = TurntablePanel::PrizeOf(reported);
        const int coinsWon = prize.kind == TurntablePrize::Kind::Coins ? prize.amount : 0;
        const int gemsWon = prize.kind == TurntablePrize::Kind::Diamonds ? prize.amount : 0;
        const int spinsWon = prize.kind == TurntablePrize::Kind::Spins ? prize.amount : 0;
        EXPECT_EQ(Veloq_API::GetCurrency() - coins, coinsWon) << "sector " << reported;
        EXPECT_EQ(Veloq_API::GetDiamond() - gems, gemsWon) << "sector " << reported;
        EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::PrizeCount) - spinsAfterPaying, spinsWon) << "sector " << reported;
        // The menu's balance shows the new coins.
        EXPECT_EQ(TextOf("Currency"), std::to_string(Veloq_API::GetCurrency()));
        ASSERT_TRUE(RunUntil([&] { return Usable("SpinButton"); }, 8.f));
        // Clears any spins just won, so that the next seed has to take the ad path.
        eng::Prefs::SetInt(PrefKeys::PrizeCount, 0);
    }
}

TEST_F(PrizeWheelTest, TheWheelOpensAndSpinsFromTheKeyboard) {
    eng::Prefs::SetInt(PrefKeys::EndMileage, 200);
    OpenMenu();
    auto& keys = eng::InputModule::Get().scripted();
    auto tap = [&](eng::KeyCode key) {
        keys.TapKey(key);
        // One frame per key lets the menu handle it before the next key arrives.
        Step();
    };
    tap(eng::KeyCode::RightArrow);  // from PLAY to the wheel's door
    tap(eng::KeyCode::Return);
    ASSERT_TRUE(Shown("TurntablePanel"));
    // One more frame for the opened panel before Return is sent to its spin button.
    Step();
    tap(eng::KeyCode::Return);  // the spin button has the focus
    TurntablePanel* wheel = Wheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->CurState(), TurntableState::Start);
    tap(eng::KeyCode::Escape);
    EXPECT_FALSE(Shown("TurntablePanel"));
}

TEST_F(PrizeWheelTest, AnIdleMenuAsksForAnInterstitialAfterThirtySecondsAndInputPostponesIt) {
    struct Case {
        const char* what;
        std::function<void()> act;  // at 29 s
    };
    auto& in = eng::InputModule::Get().scripted();
    const std::vector<Case> cases = {
        {"nothing", [] {}},
        {"touch", [&] { in.TouchBegin(3, {500.f, 500.f}); }},
        {"key", [&] { in.TapKey(eng::KeyCode::Space); }},
    };
    for (const Case& c : cases) {
        OpenMenu();
        AutoAdPlayer* idle = Idle();
        ASSERT_NE(idle, nullptr);
        EXPECT_FLOAT_EQ(idle->adInterval, 30.f);
        Run(29.f);
        c.act();
        Step();
        // Sent in every case, though only the touch case has finger 3 down.
        in.TouchEnd(3, {500.f, 500.f});
        const bool postponed = std::string(c.what) != "nothing";
        // Adds 63 frames to the 1740 and the one already stepped: 1804 in all, just past the 1800
        // that make 30 s.
        Run(1.05f);
        EXPECT_EQ(idle->waitingForAd, !postponed) << c.what;
        if (postponed) {
            // Counted from the input, 1 + 63 + 1728 gives 1792 frames, still short of 1800. The 12
            // that follow reach 1804.
            Run(28.8f);
            EXPECT_FALSE(idle->waitingForAd) << c.what;
            Run(0.2f);
            EXPECT_TRUE(idle->waitingForAd) << c.what;
        }
        // The interstitial closes after its second: the count starts again.
        Run(1.2f);
        EXPECT_FALSE(idle->waitingForAd) << c.what;
        EXPECT_LT(idle->idleTime, 0.5f) << c.what;
    }
}

}  // namespace

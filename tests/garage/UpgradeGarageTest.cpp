// The garage's upgrades on the shipped catalog and bikes, pressed through
// the upgrade screen's own buttons: what is bought is felt in the next race
// on the flat test road, caps and prices come from the catalog, the
// five-step buttons stop at their limit, and missing coins are named.
#include <algorithm>
#include <cstdio>

#include "GarageTestSupport.h"
#include "content/vehicles/BikeTemplates.h"
#include "content/vehicles/FlatTestTrack.h"
#include "garage/Veloq_UIModificationUpgrade.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"
#include "vehicle/Drivo_MobileButtons.h"
#include "vehicle/bike/BikeControl.h"
#include "vehicle/bike/Veloq_VehicleUpgrade_UpgradeManager.h"

namespace {

// Buys upgrades through the garage screen, then measures what they do by racing the selected bike
// on a flat road. A purchase reaches the race through the saved profile, so the order is race,
// buy, race again, and the menu has to be reopened after each race. Sprint carries the figures of
// one such run. The other tests stay in the garage and compare button states, labels, coins and
// saved levels.
struct Sprint {
    // Stays negative when the bike never reaches 100, which is why the stock run is first checked
    // to be above 0.
    float zeroTo100 = -1.f;
    float top = 0.f;
    float limiter = 0.f;
};

class UpgradeGarageTest : public garagetest::GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        eng::Resources::SetAssetRoot(VELOQ_ASSET_DIR);
        eng::Templates::Clear();
        // The physics step equals the driver's frame of 0.02 s, so simulated time can be counted
        // in frames.
        eng::Time::SetFixedDeltaTime(0.02f);
    }

    // The next race: the selected bike on the flat road, full throttle from
    // the start for 30 s.
    Sprint Race() {
        BikeTemplates::Register();
        eng::SceneManager::RegisterScene(2, "UpgradeRace", [] {
            BuildFlatTestTrack();
            // Starting from rest makes the time to 100 a full standing start.
            eng::GameObject::Create("GamePlayHandler")->AddComponent<Veloq_GamePlayHandler>()->spawnSpeed = 0.f;
        });
        eng::SceneManager::LoadScene(2);
        // Gives the scene load and the bike's spawning their frames before the bike is looked up.
        race.StepFrames(2);
        Sprint s;
        BikeControl* bike = eng::FindObjectOfType<BikeControl>();
        EXPECT_NE(bike, nullptr);
        // EXPECT_NE does not leave the function, so this return prevents a null dereference and
        // hands back the default figures.
        if (!bike) return s;
        // Disabled so that this component's own updates do not run on the bike during the
        // measurement.
        if (auto* handler = bike->GetComponent<Veloq_PlayerHandler>()) handler->SetEnabled(false);
        Veloq_GamePlayHandler::Instance()->gameStarted = true;
        Drivo_MobileButtons::mobileInputs = {};
        Drivo_MobileButtons::mobileInputs.throttleInput = 1.f;
        for (int i = 1; i <= 1500; ++i) {
            race.StepFrames(1);
            // The negative value marks "not yet reached", so only the first crossing is recorded:
            // frame 250 would give 5.00 s.
            if (s.zeroTo100 < 0.f && bike->speed >= 100.f) s.zeroTo100 = static_cast<float>(i) * 0.02f;
            s.top = std::max(s.top, bike->speed);
        }
        s.limiter = bike->bikeSetting.LimitForwardSpeed;
        // The inputs are static and outlive the scene, so the throttle is released before the menu
        // or another race runs.
        Drivo_MobileButtons::mobileInputs = {};
        return s;
    }

    void OpenUpgrades() {
        OpenMenu();
        Click("GarageButton");
        Click("UpgradesButton");
        Step();
    }
    // Looks the component up anew on the bike now on display, and gives null when there is none.
    Veloq_VehicleUpgrade_UpgradeManager* Upgrades() const {
        eng::GameObject* bike = menu->spawnedCar(menu->carIndex());
        return bike ? bike->GetComponentInChildren<Veloq_VehicleUpgrade_UpgradeManager>() : nullptr;
    }

    eng::HeadlessDriver race{0.02f};
};

TEST_F(UpgradeGarageTest, EngineAndSpeedBoughtInTheGarageAreFeltInTheNextRace) {
    const Sprint stock = Race();
    OpenUpgrades();
    const Cars& sparrow = *Veloq_PlayerCars::Instance()->Car(0);
    Veloq_API::AddCurrency(20000);
    // Read after the coins are added, so the difference below is exactly what the upgrades cost.
    const int before = Veloq_API::GetCurrency();
    for (int i = 0; i < sparrow.MaxUpEngine; ++i) {
        Click("EngineUpgradeBtn");
        Run(0.2f);
    }
    EXPECT_EQ(eng::Prefs::GetInt("Bike_SparrowEngineLevel"), sparrow.MaxUpEngine);
    // Every engine level costs the same catalog price, so the charge is cap times price.
    EXPECT_EQ(Veloq_API::GetCurrency(), before - sparrow.MaxUpEngine * sparrow.UpEnginePrice);
    EXPECT_FALSE(Usable("EngineUpgradeBtn"));
    const Sprint engine = Race();

    // The engine levels stay bought, so the third race measures both upgrades together.
    OpenUpgrades();
    for (int i = 0; i < sparrow.MaxUpMaxSpeed; ++i) {
        Click("SpeedUpgradeBtn");
        Run(0.2f);
    }
    const Sprint speed = Race();

    std::printf("stock   0-100 %.2f s top %.1f (limiter %.0f)\n", stock.zeroTo100, stock.top, stock.limiter);
    std::printf("engine  0-100 %.2f s top %.1f (limiter %.0f)\n", engine.zeroTo100, engine.top, engine.limiter);
    std::printf("+speed  0-100 %.2f s top %.1f (limiter %.0f)\n", speed.zeroTo100, speed.top, speed.limiter);
    ASSERT_GT(stock.zeroTo100, 0.f);
    // The margin of 0.1 s is five frames, more than a rounding difference of a single frame.
    EXPECT_LT(engine.zeroTo100, stock.zeroTo100 - 0.1f);
    EXPECT_GE(engine.top, stock.top - 1.f);
    // The 220 limiter moves towards the bike's upper value.
    EXPECT_FLOAT_EQ(stock.limiter, 220.f);
    EXPECT_GT(speed.limiter, 220.f);
    EXPECT_GT(speed.top, stock.top + 10.f);
}

TEST_F(UpgradeGarageTest, ACatalogCapOfThreeStopsTheEngineAtFifteen) {
    // Saved before the menu opens, so the screen is built with the engine already at its cap.
    eng::Prefs::SetInt("Bike_SparrowEngineLevel", 3);  // the starter's cap
    OpenUpgrades();
    // Each saved level counts as five on the label: 3 reads as 15.
    EXPECT_EQ(TextOf("EngineLevel"), "15");
    EXPECT_FALSE(Usable("EngineUpgradeBtn"));
    EXPECT_FALSE(UiKit::FindDeep(Find("EngineUpgradeBtn"), "Mark")->activeSelf());
    EXPECT_EQ(TextOf("EnginePrice"), "350");
    EXPECT_TRUE(Usable("SpeedUpgradeBtn"));
    EXPECT_EQ(TextOf("SpeedLevel"), "0");
    // One star for the starter.
    EXPECT_TRUE(Shown("Star0"));
    EXPECT_FALSE(Shown("Star1"));
    // Pressed anyway (as a stale click would): nothing bought, nothing charged.
    const int coins = Veloq_API::GetCurrency();
    // Invoking the event directly goes past the button's unusable state, so the refusal has to
    // come from the purchase code.
    Get<eng::Button>("EngineUpgradeBtn")->onClick.Invoke();
    Run(0.2f);
    EXPECT_EQ(eng::Prefs::GetInt("Bike_SparrowEngineLevel"), 3);
    EXPECT_EQ(Veloq_API::GetCurrency(), coins);
}

TEST_F(UpgradeGarageTest, MissingCoinsAreNamedAndNothingIsBought) {
    OpenUpgrades();
    // Emptying the balance first makes it exactly 100, whatever the profile began with, so 350 -
    // 100 leaves 250 missing.
    Veloq_API::ConsumeCurrency(Veloq_API::GetCurrency());
    Veloq_API::AddCurrency(100);
    Click("EngineUpgradeBtn");  // 350
    EXPECT_TRUE(Shown("NotEnoughMoney"));
    EXPECT_EQ(TextOf("NotEnoughMoneyText"), "You have to earn 250 more coins to purchase this upgrade");
    Click("ModBrakeButton");  // 300: OnClick alone does not buy, and says nothing
    // Called directly to reach the price check: 300 - 100 leaves 200, and the new text replaces
    // the engine's.
    Get<Veloq_UIModificationUpgrade>("ModBrakeButton")->BuyUpgrade();
    EXPECT_EQ(TextOf("NotEnoughMoneyText"), "You have to earn 200 more coins to purchase this upgrade");
    // Lets any delayed purchase take effect before the balance and levels are checked for no
    // change.
    Run(0.2f);
    EXPECT_EQ(Veloq_API::GetCurrency(), 100);
    EXPECT_EQ(eng::Prefs::GetInt("Bike_SparrowEngineLevel"), 0);
    EXPECT_EQ(eng::Prefs::GetInt("Bike_SparrowBrakeLevel"), 0);
}

TEST_F(UpgradeGarageTest, TheFiveStepButtonsReadUpgradedAtTheirLimitAndChargeNothing) {
    OpenUpgrades();
    Veloq_API::AddCurrency(10000);
    for (int i = 0; i < 7; ++i) {
        Get<eng::Button>("ModBrakeButton")->onClick.Invoke();  // twice in a frame at the end: still no sixth step
        // A frame follows only every second press, so the fifth and sixth presses fall in the same
        // frame. The fifth buys the last step and the sixth has to be refused before any frame has
        // refreshed the button.
        if (i % 2) Step();
    }
    Step();
    EXPECT_EQ(Upgrades()->brakeLevel, 5);
    EXPECT_EQ(TextOf("ModBrakePrice"), "UPGRADED");
    const eng::Image* priceBg = Get<eng::Image>("ModBrakePriceBg");
    ASSERT_NE(priceBg, nullptr);
    EXPECT_FALSE(priceBg->enabled());
    // Only the background is switched off; the label stays visible because it now carries the word
    // UPGRADED.
    EXPECT_TRUE(Shown("ModBrakePrice"));
    EXPECT_EQ(TextOf("BrakeUpgradeLevel"), "5");
    // Seven presses but five charges: 1000 starting coins + 10000 - 1500 = 9500.
    EXPECT_EQ(Veloq_API::GetCurrency(), 1000 + 10000 - 5 * 300);
    const int coins = Veloq_API::GetCurrency();
    // The limit must also hold when the purchase is called without the button.
    Get<Veloq_UIModificationUpgrade>("ModBrakeButton")->BuyUpgrade();
    EXPECT_EQ(Veloq_API::GetCurrency(), coins);
    EXPECT_EQ(Upgrades()->brakeLevel, 5);
}

}  // namespace

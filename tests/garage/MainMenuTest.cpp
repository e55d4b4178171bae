// The main menu played through its own buttons on a fresh profile: the
// first-run gift, buying with coins, diamonds and rewarded ads, the level
// lock, the shop list, and catalog entries that cannot be sold.
#include <gtest/gtest.h>

#include "GarageTestSupport.h"
#include "engine/platform/Log.h"
#include "garage/CarUIBtnItem.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"

namespace {

using garagetest::GarageTest;

// Each test opens the menu on a new profile, presses buttons by name or calls the menu handler,
// and compares labels, the showroom and the stored profile. Bikes are addressed by their index in
// the test catalog, where each entry stands for one way of being sold or refused. Calling OpenMenu
// again reloads the scene while the preferences stay, which stands for a restart of the game.
// Several tests rely on this, because some grants are made only when the menu starts.
TEST_F(GarageTest, TheFirstStartGivesTheGiftOnceAndShowsTheStarterOwned) {
    OpenMenu();
    EXPECT_EQ(Veloq_API::GetCurrency(), 1000);
    EXPECT_EQ(Veloq_API::GetDiamond(), 3);
    EXPECT_EQ(TextOf("Currency"), "1000");
    EXPECT_EQ(TextOf("Diamond"), "3");
    ASSERT_NE(Find("CarItem0"), nullptr);
    // activeSelf reads the lock's own flag, so the answer does not depend on whether the page
    // holding the list is open.
    EXPECT_FALSE(UiKit::FindDeep(Find("CarItem0"), "lockObj")->activeSelf());
    EXPECT_TRUE(UiKit::FindDeep(Find("CarItem1"), "lockObj")->activeSelf());
    EXPECT_TRUE(Veloq_API::OwnedVehicle(0));
    // Only the chosen bike stands in the showroom.
    ASSERT_NE(menu->spawnedCar(0), nullptr);
    EXPECT_TRUE(menu->spawnedCar(0)->activeSelf());
    EXPECT_FALSE(menu->spawnedCar(1)->activeSelf());

    OpenMenu();  // a second start on the same profile
    EXPECT_EQ(Veloq_API::GetCurrency(), 1000);
    EXPECT_EQ(Veloq_API::GetDiamond(), 3);
}

TEST_F(GarageTest, ACoinBikeIsBoughtWhenThereAreCoinsEnoughAndStaysOwned) {
    OpenMenu();
    Click("ShopButton");
    menu->OnClickSwitchCar(1);
    EXPECT_TRUE(Shown("UnLockBtn"));
    EXPECT_EQ(TextOf("CarPrice"), "1500");

    // 1000 coins: the popup names the 500 missing and closes after 3 s.
    Click("UnLockBtn");
    EXPECT_TRUE(Shown("NotEnoughMoney"));
    EXPECT_EQ(TextOf("NotEnoughMoneyText"), "You have to earn 500 more coins to buy this wheel");
    EXPECT_FALSE(Veloq_API::OwnedVehicle(1));
    EXPECT_EQ(Veloq_API::GetCurrency(), 1000);
    // Run(2.9f) steps 174 frames at 60 per second and the next call 12 more, so the checks fall at
    // 2.9 s and 3.1 s, on either side of the 3 s limit.
    Run(2.9f);
    EXPECT_TRUE(Shown("NotEnoughMoney"));
    Run(0.2f);
    EXPECT_FALSE(Shown("NotEnoughMoney"));

    Veloq_API::AddCurrency(700);
    Click("UnLockBtn");
    EXPECT_TRUE(Veloq_API::OwnedVehicle(1));
    // 1000 from the gift plus 700 less the price of 1500 leaves 200.
    EXPECT_EQ(Veloq_API::GetCurrency(), 200);
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex), 1);
    EXPECT_FALSE(Shown("UnLockBtn"));
    EXPECT_TRUE(Usable("NextBtn"));
    // The balance label is read after a frame, which gives the menu the chance to show the new
    // amount.
    Step();
    EXPECT_EQ(TextOf("Currency"), "200");

    OpenMenu();  // a restart
    EXPECT_TRUE(Veloq_API::OwnedVehicle(1));
    EXPECT_EQ(menu->carIndex(), 1);
    EXPECT_TRUE(menu->spawnedCar(1)->activeSelf());
}

TEST_F(GarageTest, DiamondsAndTheLevelLock) {
    OpenMenu();
    Click("ShopButton");
    menu->OnClickSwitchCar(5);  // 5 diamonds, the player has 3
    Click("UnLockBtn");
    // The shortfall is named in the currency of the bike's pay type: 5 diamonds less the 3 owned.
    EXPECT_EQ(TextOf("NotEnoughMoneyText"), "You have to earn 2 more Diamond to buy this wheel");
    Veloq_API::AddDiamond(2);
    Click("UnLockBtn");
    EXPECT_TRUE(Veloq_API::OwnedVehicle(5));
    EXPECT_EQ(Veloq_API::GetDiamond(), 0);

    menu->OnClickSwitchCar(4);  // level 7 needed, the player is at 0
    EXPECT_TRUE(Shown("ImageLock"));
    EXPECT_EQ(TextOf("LockText"), "REOUIRES LEVEL 7");
    EXPECT_TRUE(Shown("UnLockBtn"));
    EXPECT_FALSE(Usable("UnLockBtn"));
    // Called directly because the button is disabled. The bike costs 100 and the player has 1000
    // coins, so only the level can be what refuses the sale.
    menu->BuyCar();
    EXPECT_FALSE(Veloq_API::OwnedVehicle(4));
    EXPECT_EQ(Veloq_API::GetCurrency(), 1000);
}

TEST_F(GarageTest, AnAdBikeOfPriceThreeUnlocksOnTheThirdPressAfterTwoAds) {
    OpenMenu();
    AdsUtil* ads = AdsUtil::Instance();
    ASSERT_NE(ads, nullptr);
    Click("ShopButton");
    menu->OnClickSwitchCar(3);
    for (int ad = 1; ad <= 2; ++ad) {
        // The network needs time to start and to load an ad, and a new one has to be ready before
        // each press.
        ASSERT_TRUE(RunUntil([&] { return ads->IsRewardReady(); }, 10.f));
        Click("UnLockBtn");
        Run(1.5f);  // the ad plays to its end and pays its reward
        EXPECT_EQ(menu->GetWatchAdCount("DELTA"), ad);
        EXPECT_FALSE(Veloq_API::OwnedVehicle(3));
    }
    // With two ads counted, the third press unlocks the bike without playing another, so the count
    // stays at 2 although the price is 3.
    Click("UnLockBtn");
    EXPECT_TRUE(Veloq_API::OwnedVehicle(3));
    EXPECT_EQ(menu->GetWatchAdCount("DELTA"), 2);
}

TEST_F(GarageTest, LevelFiveGivesThePlayToUnlockBikeAndAFreeBikeIsOwnedWhenShown) {
    OpenMenu();
    EXPECT_FALSE(Veloq_API::OwnedVehicle(2));
    eng::Prefs::SetInt(PrefKeys::Level, 5);
    // The level was changed behind the menu's back; starting the menu again is what gives the
    // bike.
    OpenMenu();
    EXPECT_TRUE(Veloq_API::OwnedVehicle(2));
    // The starter is free: showing it owns it again after it was taken away.
    Veloq_API::LockVehice(0);
    Click("ShopButton");
    menu->OnClickSwitchCar(0);
    EXPECT_TRUE(Veloq_API::OwnedVehicle(0));
}

TEST_F(GarageTest, TheShopListWrapsStepsOnceAndGivesBackTheOwnedBike) {
    OpenMenu();
    // The catalog has nine entries, so the last index is 8. One step forward from there gives 0,
    // and one step back returns to 8.
    const int last = Veloq_PlayerCars::Instance()->Count() - 1;
    menu->OnClickSwitchCar(last);
    menu->PositiveCarIndex();
    EXPECT_EQ(menu->carIndex(), 0);
    menu->NegativeCarIndex();
    EXPECT_EQ(menu->carIndex(), last);

    // The shop is opened twice before stepping. If each opening made the button react once more, a
    // single click would move the list to 2 instead of 1.
    Click("ShopButton");
    Click("ShopBackButton");
    Click("ShopButton");
    EXPECT_EQ(menu->currentItemIndex(), 0);
    EXPECT_FALSE(Usable("PrevButton"));
    Click("NextButton");
    EXPECT_EQ(menu->currentItemIndex(), 1);
    EXPECT_EQ(menu->carIndex(), 1);
    // Leaving on a bike that is not owned brings back the owned one.
    Click("ShopBackButton");
    EXPECT_EQ(menu->carIndex(), 0);
    EXPECT_TRUE(menu->spawnedCar(0)->activeSelf());
    EXPECT_FALSE(menu->spawnedCar(1)->activeSelf());
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex), 0);
}

TEST_F(GarageTest, FaultyCatalogEntriesAreLoggedAndNeverSold) {
    // Capturing starts before OpenMenu, since the faulty entries are reported while the menu
    // starts.
    eng::LogCapture log;
    OpenMenu();
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "\"Bike_Missing\" does not exist"));
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "price -5 is negative"));
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "pay type 9 is not one of 0 to 3"));
    Veloq_API::AddCurrency(100000);
    Click("ShopButton");
    // Entry 6 names a template that does not exist, 7 has a negative price and 8 an unknown pay
    // type.
    for (int i : {6, 7, 8}) {
        SCOPED_TRACE(i);
        menu->OnClickSwitchCar(i);
        EXPECT_FALSE(menu->IsSound(i));
        EXPECT_EQ(TextOf("LockText"), "NOT AVAILABLE");
        EXPECT_FALSE(Usable("UnLockBtn"));
        // Skips the disabled button, to show that the purchase itself refuses the entry.
        menu->BuyCar();
        EXPECT_FALSE(Veloq_API::OwnedVehicle(i));
        EXPECT_EQ(menu->currentCar(), nullptr);
    }
    // The 1000 gift coins plus the 100000 added. A sale at -5 would have raised this sum.
    EXPECT_EQ(Veloq_API::GetCurrency(), 101000);
    // The next bike along is sold as usual.
    menu->OnClickSwitchCar(1);
    Click("UnLockBtn");
    EXPECT_TRUE(Veloq_API::OwnedVehicle(1));
}

TEST_F(GarageTest, TheRefitListShowsOwnedBikesAndSelectsThem) {
    OpenMenu();
    // The bike is unlocked before the garage opens, so the list already finds it owned when it is
    // shown.
    Veloq_API::UnlockVehice(5);
    Click("GarageButton");
    EXPECT_TRUE(Shown("RefitItem0"));
    EXPECT_TRUE(Shown("RefitItem5"));
    EXPECT_FALSE(Shown("RefitItem1"));
    Click("RefitItem5");
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex), 5);
    Click("RefitBackButton");
    EXPECT_TRUE(Shown("MainPanel"));
    EXPECT_TRUE(menu->spawnedCar(5)->activeSelf());
}

}  // namespace

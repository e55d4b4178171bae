// The three data assets: how Instance() loads and caches them, and the rules the
// shipped content must keep for the shop, the garage and the race to work.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "CleanRuntime.h"
#include "TempAssetRoot.h"
#include "engine/platform/Log.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_PlayerCars.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "profile/Veloq_Wheels.h"

using eng::LogCapture;
using eng::LogLevel;

namespace {

// Adds nothing to the base but a suite name. The tests still need the clean start it gives,
// because the loaded assets are cached behind static functions.
class GameDataInstanceTest : public RuntimeTest {};

TEST_F(GameDataInstanceTest, LoadsOnceAndCachesTheInstanceAndAFailure) {
    TempAssetRoot assets;
    {
        // The capture covers two lookups and expects one error: the first lookup fails and reports
        // it, and the second returns the remembered failure without trying again.
        LogCapture log;
        EXPECT_EQ(Veloq_Wheels::Instance(), nullptr);
        EXPECT_EQ(Veloq_Wheels::Instance(), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "a missing resource is reported once";
    }
    // The file appearing later changes nothing until the asset is reloaded.
    assets.Write("Veloq_Wheels", R"({"type": "Veloq_Wheels", "wheels": [{"wheel": "W0", "price": 3}]})");
    EXPECT_EQ(Veloq_Wheels::Instance(), nullptr);
    // Reload() drops the remembered failure, so the next Instance() call reads the file that has
    // been written in the meantime.
    Veloq_Wheels::Reload();
    const Veloq_Wheels* wheels = Veloq_Wheels::Instance();
    ASSERT_NE(wheels, nullptr);
    EXPECT_EQ(Veloq_Wheels::Instance(), wheels);
    ASSERT_EQ(wheels->Count(), 1);
    EXPECT_EQ(wheels->Wheel(0)->wheel.name, "W0");
    EXPECT_EQ(wheels->Wheel(0)->price, 3);
    // The file does not mention `unlocked`, so this is the default of the field: a wheel stays
    // locked unless the data says otherwise.
    EXPECT_FALSE(wheels->Wheel(0)->unlocked);
    // An index outside 0 to Count() - 1 gives null. With one wheel, 1 is just past the end and -1
    // just before the start.
    EXPECT_EQ(wheels->Wheel(1), nullptr);
    EXPECT_EQ(wheels->Wheel(-1), nullptr);
}

TEST_F(GameDataInstanceTest, AResourceOfAnotherTypeIsNone) {
    TempAssetRoot assets;
    // The file has the expected name but declares another type. The declared type decides, so the
    // lookup gives null instead of reading wheels as bikes.
    assets.Write("Veloq_PlayerCars", R"({"type": "Veloq_Wheels", "wheels": []})");
    LogCapture log;
    EXPECT_EQ(Veloq_PlayerCars::Instance(), nullptr);
    EXPECT_TRUE(log.ContainsPart(LogLevel::Error, "Mistyped resource 'Veloq_PlayerCars'"));
}

TEST_F(GameDataInstanceTest, TrafficLayerMustHoldExactlyOneLayer) {
    // The value is a bit mask: 0 holds no layer, 3 holds layers 0 and 1, 768 is 256 + 512 and so
    // holds layers 8 and 9, and -1 has every bit set. A wrong mask refuses the whole asset, unlike
    // a wrong coin rate.
    for (int mask : {0, 3, 768, -1}) {
        SCOPED_TRACE(mask);
        // Each pass has its own asset root, which makes Instance() load again. With a shared root
        // the later masks would meet the failure cached for the first.
        TempAssetRoot assets;
        assets.Write("Veloq_SkorvaneProperties",
                     R"({"type": "Veloq_SkorvaneProperties", "trafficCarsLayer": )" + std::to_string(mask) + "}");
        LogCapture log;
        EXPECT_EQ(Veloq_SkorvaneProperties::Instance(), nullptr);
        EXPECT_TRUE(log.ContainsPart(LogLevel::Error, "trafficCarsLayer"));
    }
}

// A coin rate is checked on load: one out of range is named with its file and
// gives no coins from that source, while the rest of the file still loads.
TEST_F(GameDataInstanceTest, CoinRatesOutOfRangeAreNamedAndGiveNoCoins) {
    // The accepted figures here go up to 100000 and the smallest refused one above that is
    // 100000000. The exact limit lies somewhere between and is not pinned by these rows.
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"2000000000", 0}, {"100000000", 0}, {"-5", 0}, {"0", 0}, {"100000", 100000}, {"37", 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TempAssetRoot assets;
        // The near-miss rate is a valid 20 in each case. Finding it unchanged shows that a bad
        // distance rate does not take its neighbours with it.
        assets.Write("Veloq_SkorvaneProperties",
                     std::string(R"({"type": "Veloq_SkorvaneProperties", "trafficCarsLayer": 256,
                                     "_totalNearMissMoneyMP": 20, "_totalDistanceMoneyMP": )") +
                         c.value + "}");
        LogCapture log;
        const Veloq_SkorvaneProperties* p = Veloq_SkorvaneProperties::Instance();
        ASSERT_NE(p, nullptr) << "one bad figure does not refuse the whole file";
        EXPECT_EQ(p->_totalDistanceMoneyMP, c.expected);
        EXPECT_EQ(p->_totalNearMissMoneyMP, 20);
        // An expected 0 can mean a refused figure or a real zero, so the text is needed to tell
        // them apart. For "-5" this is false and an error must be logged; for "0" it is true and
        // the log must stay free of one.
        const bool inRange = c.expected != 0 || std::string(c.value) == "0";
        EXPECT_EQ(log.ContainsPart(LogLevel::Error, "Veloq_SkorvaneProperties"), !inRange);
        EXPECT_EQ(log.ContainsPart(LogLevel::Error, "'_totalDistanceMoneyMP'"), !inRange);
    }
}

TEST_F(GameDataInstanceTest, ANewAssetRootLoadsAgainAndEarlierInstancesStayReadable) {
    // This pointer is held across a change of asset root on purpose. Loading the other file must
    // not overwrite or free the data it points to.
    const Veloq_Wheels* shipped = Veloq_Wheels::Instance();
    ASSERT_NE(shipped, nullptr);
    const int shippedCount = shipped->Count();
    {
        TempAssetRoot assets;
        assets.Write("Veloq_Wheels", R"({"type": "Veloq_Wheels", "wheels": [{"wheel": "W9", "price": 1}]})");
        const Veloq_Wheels* local = Veloq_Wheels::Instance();
        ASSERT_NE(local, nullptr);
        ASSERT_EQ(local->Count(), 1);
        EXPECT_EQ(local->Wheel(0)->wheel.name, "W9");
        EXPECT_EQ(shipped->Count(), shippedCount) << "a pointer taken earlier still reads its data";
    }
    // Once the temporary root has gone out of scope the shipped file is read again. The counts are
    // compared and not the pointers, so the new instance may be a different object.
    const Veloq_Wheels* back = Veloq_Wheels::Instance();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Count(), shippedCount);
}

// ---- The shipped assets ------------------------------------------------------

class ShippedDataTest : public RuntimeTest {
protected:
    // As a member it is already capturing when the test body first asks for an asset, so messages
    // from the load itself are included in the counts at the end.
    LogCapture log_;  // shipped data must load without a single warning
};

TEST_F(ShippedDataTest, PropertiesFitTheSpeedLimiterAndNameEveryClip) {
    const Veloq_SkorvaneProperties* p = Veloq_SkorvaneProperties::Instance();
    ASSERT_NE(p, nullptr);
    constexpr int kSpeedLimiter = 220;  // the bike's stock forward limit
    // These checks form a chain: 5 < speed for scoring < speed for the high-speed bonus < 220. A
    // threshold at or above the limiter could not be passed by the stock bike.
    EXPECT_GT(p->_minimumSpeedForGainScore, 5) << "below the stall reset speed nothing would ever stop scoring";
    EXPECT_LT(p->_minimumSpeedForGainScore, p->_minimumSpeedForHighSpeed);
    EXPECT_LT(p->_minimumSpeedForHighSpeed, kSpeedLimiter);
    // A rate out of range is turned into 0 on load, so a check for more than zero finds bad
    // figures as well as missing ones.
    for (int rate : {p->_totalDistanceMoneyMP, p->_totalNearMissMoneyMP, p->_totalOverspeedMoneyMP,
                     p->_totalOppositeDirectionMP}) {
        EXPECT_GT(rate, 0);
    }
    // Bit 8 alone, that is 256, which meets the rule that the mask holds exactly one layer.
    EXPECT_EQ(p->trafficCarsLayer, 1 << 8);
    EXPECT_FALSE(p->explosionEffect.empty());
    EXPECT_FALSE(p->mainMenuClips.empty());
    EXPECT_FALSE(p->gameplayClips.empty());
    for (const std::string* clip : {&p->labelSlideAudioClip, &p->countingPointsAudioClip, &p->bombTimerAudioClip,
                                    &p->hornClip, &p->sirenAudioClip, &p->buttonClickAudioClip,
                                    &p->nearMissAudioClip}) {
        EXPECT_FALSE(clip->empty());
    }
    EXPECT_FALSE(p->_1MMoneyForTesting) << "the test money switch must not ship";
    EXPECT_EQ(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 0u);
}

TEST_F(ShippedDataTest, BikeCatalogCoversEveryWayToGetABike) {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    ASSERT_NE(catalog, nullptr);
    ASSERT_GE(catalog->Count(), 6);

    // The sets do two jobs: the result of insert() exposes a duplicate, and the collected pay
    // types are compared as a whole after the loop.
    std::set<int> payTypes;
    std::set<std::string> templates, names;
    bool free = false, unlocked = false;
    for (const Cars& car : catalog->cars) {
        SCOPED_TRACE(car.vehicleName);
        payTypes.insert(car.payType);
        EXPECT_TRUE(templates.insert(car.playerCar.name).second) << "template names form the Owned keys";
        EXPECT_TRUE(names.insert(car.vehicleName).second) << "display names key the ad counters";
        EXPECT_FALSE(car.playerCar.empty());
        EXPECT_FALSE(car.CarSprite.empty());
        // These two gather over all the bikes, so one free bike and one unlocked bike anywhere in
        // the catalog are enough.
        free |= car.price <= 0;
        unlocked |= car.unlocked;
        EXPECT_GE(car.payType, 0);
        EXPECT_LE(car.payType, 3);
        if (car.price <= 0) {
            EXPECT_EQ(car.LockLevel, 0) << "a free bike is owned as soon as it is shown";
        }
        // A bike unlocked by play, or one bought with ads, still needs a price > 0,
        // else the shop would hand it out for free.
        if (car.payType >= 2) {
            EXPECT_GT(car.price, 0);
        }
        EXPECT_GE(car.LockLevel, 0);
        EXPECT_LT(car.LockLevel, 200);
        // Upgrade levels stop at 6, so a higher cap could never be reached.
        for (int cap : {car.MaxUpMaxSpeed, car.MaxUpEngine, car.MaxUpMaxHandling, car.MaxUpMaxNOS}) {
            EXPECT_GE(cap, 3);
            EXPECT_LE(cap, 6);
        }
        for (int price : {car.UpMaxSpeedPrice, car.UpEnginePrice, car.UpMaxHandlingPrice, car.UpMaxNOSPrice}) {
            EXPECT_GT(price, 0);
        }
        EXPECT_GE(car.StarCount, 1);
        EXPECT_LE(car.StarCount, 5);
    }
    // The loop already keeps each pay type within 0 to 3. Comparing the whole set adds that each
    // of the four is used by at least one bike.
    EXPECT_EQ(payTypes, (std::set<int>{0, 1, 2, 3}));
    EXPECT_TRUE(free);
    EXPECT_TRUE(unlocked);

    const Cars& starter = catalog->cars.front();
    EXPECT_TRUE(starter.unlocked || starter.price <= 0) << "the first bike is everyone's first ride";
    // The menu grants entry 2 at level 5: it is the bike earned by playing.
    EXPECT_EQ(catalog->cars[2].payType, Veloq_PlayerCars::PayByPlaying);

    // Coin bikes cost more as they get faster.
    int lastCoinPrice = -1;
    // The comparison runs in catalog order and skips bikes that are not sold for coins. Both
    // checks are strict, so two coin bikes with equal price or speed fail; starting at -1 still
    // lets the first one cost 0.
    float lastSpeed = 0.f;
    for (const Cars& car : catalog->cars) {
        if (car.payType != Veloq_PlayerCars::PayCoins) continue;
        EXPECT_GT(car.price, lastCoinPrice) << car.vehicleName;
        EXPECT_GT(car.maxSpeed, lastSpeed) << car.vehicleName;
        lastCoinPrice = car.price;
        lastSpeed = car.maxSpeed;
    }

    // The ad counter of a bike lives under its display name: it must not
    // overwrite a profile key.
    const std::string_view globalKeys[] = {
        PrefKeys::Currency, PrefKeys::Diamond, PrefKeys::FirstGame, PrefKeys::Level, PrefKeys::EndMileage,
        PrefKeys::PrizeCount, PrefKeys::SelectedPlayerCarIndex, PrefKeys::SelectedModeIndex, PrefKeys::Degree,
        PrefKeys::NickName, PrefKeys::Six, PrefKeys::NosCount, PrefKeys::Tutorials, PrefKeys::Guide,
        PrefKeys::MasterVolume, PrefKeys::MusicVolume, PrefKeys::DrawDistance, PrefKeys::ControllerType,
        PrefKeys::ControlUI, PrefKeys::QualityLv, PrefKeys::AntiAliasing, PrefKeys::Shadows,
        PrefKeys::Ads_RewardCount, PrefKeys::Ads_InsCount};
    // The comparison is by exact text, and a new global key has to be added to the list above to
    // be covered by it.
    for (const std::string& name : names) {
        EXPECT_EQ(std::find(std::begin(globalKeys), std::end(globalKeys), name), std::end(globalKeys)) << name;
    }
    EXPECT_EQ(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 0u);
}

TEST_F(ShippedDataTest, WheelCatalogStartsWithAFreeWheel) {
    const Veloq_Wheels* catalog = Veloq_Wheels::Instance();
    ASSERT_NE(catalog, nullptr);
    ASSERT_GE(catalog->Count(), 6);
    EXPECT_TRUE(catalog->wheels[0].unlocked);
    // Together with the check in the loop that no price is below 0, this pins the first wheel's
    // price to exactly 0.
    EXPECT_LE(catalog->wheels[0].price, 0);
    std::set<std::string> templates;
    for (const Wheels& w : catalog->wheels) {
        EXPECT_FALSE(w.wheel.empty());
        // Two entries with the same template name fail here, and the message names the wheel.
        EXPECT_TRUE(templates.insert(w.wheel.name).second) << w.wheel.name;
        EXPECT_GE(w.price, 0);
    }
    EXPECT_EQ(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 0u);
}

TEST_F(ShippedDataTest, PropertiesListTheCatalogsTemplates) {
    const auto* p = Veloq_SkorvaneProperties::Instance();
    const auto* cars = Veloq_PlayerCars::Instance();
    const auto* wheels = Veloq_Wheels::Instance();
    // All three assets must be there before the loops below read them; a null pointer stops the
    // test at this line.
    ASSERT_TRUE(p && cars && wheels);
    std::vector<eng::TemplateRef> carTemplates, wheelTemplates;
    for (const Cars& c : cars->cars) carTemplates.push_back(c.playerCar);
    for (const Wheels& w : wheels->wheels) wheelTemplates.push_back(w.wheel);
    // Vector equality covers order and length as well as content. A bike added to the catalog must
    // therefore be added to the properties at the same position, and the same goes for wheels.
    EXPECT_EQ(p->selectablePlayerCars, carTemplates);
    EXPECT_EQ(p->upgradableWheels, wheelTemplates);
    // The vehicle for the bomb mode has to be one of the bikes in the catalog, not a template of
    // its own.
    EXPECT_NE(std::find(carTemplates.begin(), carTemplates.end(), cars->bombedVehicleForBombMode),
              carTemplates.end());
}

}  // namespace

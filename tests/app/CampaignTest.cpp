// A short campaign from a fresh profile: the menu pilot spends the coins on
// the garage's upgrade screen by its own buttons, each step costs what the
// catalog asks, the levels it counts are the ones stored, and the balances
// printed add up to the ones in the profile file. A profile that has been
// played is refused rather than played over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/CampaignRun.h"
#include "app/GameScenes.h"
#include "content/menu/MenuPilot.h"
#include "engine/prefs/Prefs.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_PlayerCars.h"

namespace {

class CampaignTest : public apptest::GameWorldTest {
protected:
    void SetUp() override {
        apptest::GameWorldTest::SetUp();
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("campaign_" + std::to_string(::getpid()) + "_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(eng::Prefs::OpenFile(ProfilePath()));
        app::RegisterGameScenes();
    }
    void TearDown() override {
        apptest::GameWorldTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::string ProfilePath() const { return (folder / "prefs.db").string(); }
    std::filesystem::path folder;
};

int CatalogPrice(const Cars& car, const std::string& stat) {
    if (stat == "Speed") return car.UpMaxSpeedPrice;
    if (stat == "Engine") return car.UpEnginePrice;
    if (stat == "Handling") return car.UpMaxHandlingPrice;
    if (stat == "NOS") return car.UpMaxNOSPrice;
    return -1;
}

TEST_F(CampaignTest, AShortCampaignBuysThroughTheGarageAndItsBalancesAreTheStores) {
    std::vector<std::string> upgradePresses;
    eng::Subscription presses = MenuPilot::OnPressed.Subscribe([&](const MenuPilot*, std::string name) {
        if (name.size() > 10 && name.ends_with("UpgradeBtn")) upgradePresses.push_back(name);
    });
    app::CampaignOptions o;
    o.levels = 3;
    o.seed = 7;
    std::vector<std::string> lines;
    const app::CampaignSummary s =
        app::RunCampaign(o, [&](const app::CampaignRace& race) { lines.push_back(app::CampaignRaceJson(race)); });
    const std::string table = app::CampaignTable(s);
    const std::string closing = app::CampaignClosingJson(s);

    ASSERT_EQ(s.result, "done") << table;
    EXPECT_EQ(s.levelsWon, 3);
    EXPECT_EQ(s.levelReached, 3) << "each win moves the offered level on";
    EXPECT_EQ(lines.size(), s.races.size());
    // The only credit outside the races is the first visit's welcome gift.
    EXPECT_EQ(s.giftCoins, Veloq_MainMenuHandler::kGiftCoins) << table;
    EXPECT_EQ(s.giftDiamonds, Veloq_MainMenuHandler::kGiftDiamonds) << table;

    // Upgrade steps were bought by the garage's buttons, each at the
    // catalog's price, and the steps counted are the levels stored.
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    ASSERT_NE(catalog, nullptr);
    std::map<std::string, int> steps;  // "<bike root><Stat>" -> steps bought
    int upgrades = 0;
    for (const app::CampaignRace& race : s.races) {
        for (const MenuPurchase& p : race.purchases) {
            SCOPED_TRACE(p.what);
            const Cars* car = catalog->Car(p.bike);
            ASSERT_NE(car, nullptr);
            const std::string stat = p.what.substr(0, p.what.find(' '));
            const int price = CatalogPrice(*car, stat);
            if (price < 0) continue;  // a bike
            ++upgrades;
            EXPECT_EQ(p.coins, price);
            EXPECT_EQ(p.diamonds, 0);
            ++steps[car->playerCar.name + stat];
        }
    }
    ASSERT_GT(upgrades, 0) << table;
    EXPECT_EQ(static_cast<int>(upgradePresses.size()), upgrades);

    // What it printed is what the profile file holds.
    ASSERT_TRUE(eng::Prefs::OpenFile(ProfilePath()));
    EXPECT_TRUE(s.Balanced()) << table;
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::Currency, -1), s.coins);
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::Diamond, -1), s.diamonds);
    EXPECT_EQ(s.coinsAtStart + s.coinsEarned - s.coinsSpent, s.coins);
    EXPECT_NE(table.find("(store " + std::to_string(s.coins) + ")"), std::string::npos) << table;
    EXPECT_NE(closing.find("\"store\":" + std::to_string(s.coins) + "}"), std::string::npos) << closing;
    for (const auto& [key, count] : steps) {
        EXPECT_EQ(eng::Prefs::GetInt(key + "Level", -1), count) << key;
    }
}

TEST_F(CampaignTest, APlayedProfileIsRefusedAndLeftAsItWas) {
    eng::Prefs::SetInt(PrefKeys::Level, 12);
    eng::Prefs::SetInt(PrefKeys::Currency, 777);
    app::CampaignOptions o;
    o.levels = 2;
    const app::CampaignSummary s = app::RunCampaign(o);
    EXPECT_EQ(s.result, "error");
    EXPECT_NE(s.error.find("fresh profile"), std::string::npos) << s.error;
    EXPECT_TRUE(s.races.empty());
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::Level, -1), 12);
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::Currency, -1), 777);
}

}  // namespace

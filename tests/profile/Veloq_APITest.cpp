// The profile front: balances and their events, best scores, vehicle ownership.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <optional>
#include <string>

#include "CleanRuntime.h"
#include "TempAssetRoot.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "profile/Veloq_API.h"

using eng::LogCapture;
using eng::LogLevel;
using eng::Prefs;

namespace {

// Five bikes; entry 4 has no template and can never be owned.
constexpr const char* kCatalog = R"({
  "type": "Veloq_PlayerCars",
  "cars": [
    {"vehicleName": "A", "playerCar": "Bike_A"},
    {"vehicleName": "B", "playerCar": "Bike_B"},
    {"vehicleName": "C", "playerCar": "Bike_C"},
    {"vehicleName": "D", "playerCar": "Bike_D"},
    {"vehicleName": "E", "playerCar": null}
  ]
})";

// The folder lives exactly as long as one test body, so every test finds the same five-entry
// catalogue and no files carry over to the next one.
class Veloq_APITest : public RuntimeTest {
protected:
    void SetUp() override {
        // The base set-up has to run first: its runtime reset puts the resource store back to its
        // default root and would undo the redirect that emplace() makes.
        RuntimeTest::SetUp();
        assets_.emplace();
        assets_->Write("Veloq_PlayerCars", kCatalog);
    }
    void TearDown() override {
        assets_.reset();
        RuntimeTest::TearDown();
    }
    // Optional so that construction can wait for SetUp; a plain member would be built before the
    // base set-up had run.
    std::optional<TempAssetRoot> assets_;
};

// Coins and diamonds follow the same rules; each case runs for both.
struct Balance {
    // Serves as the preference key, as the trace label and as the name expected in the warning
    // about a negative value.
    const char* key;
    int (*get)();
    void (*add)(int);
    void (*consume)(int);
    eng::Event<>* changed;
};
// A balance added here runs through each of the looping tests below without further code.
const Balance kBalances[] = {
    {"Currency", Veloq_API::GetCurrency, Veloq_API::AddCurrency, Veloq_API::ConsumeCurrency,
     &Veloq_API::OnPlayerCoinsChanged},
    {"Diamond", Veloq_API::GetDiamond, Veloq_API::AddDiamond, Veloq_API::ConsumeDiamond,
     &Veloq_API::OnPlayerDiamondsChanged},
};

// Checks three things per balance: the event count, the value read through the API and the raw
// preference under it.
TEST_F(Veloq_APITest, BalancesChangeTheirKeyAndRaiseTheirEventEvenForZero) {
    for (const Balance& b : kBalances) {
        SCOPED_TRACE(b.key);
        int raised = 0;
        // The callback holds a reference to raised, so the counter is declared first and outlives
        // the subscription.
        auto sub = b.changed->Subscribe([&] { ++raised; });
        EXPECT_EQ(b.get(), 0);

        // A change of zero still raises the event, so listeners cannot take a call as proof that
        // the amount differs.
        b.add(0);
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(b.get(), 0);

        b.add(1000);
        b.consume(250);
        // One event each for add(0), add(1000) and consume(250) makes 3, and 1000 - 250 leaves
        // 750.
        EXPECT_EQ(raised, 3);
        EXPECT_EQ(b.get(), 750);
        // The default of -1 tells a missing key from a stored amount; the same default is used
        // again in the saturation test.
        EXPECT_EQ(Prefs::GetInt(b.key, -1), 750);

        // Nothing is cached: a write behind the API's back is seen at once.
        Prefs::SetInt(b.key, 42);
        EXPECT_EQ(b.get(), 42);
        // 42 + 8 = 50 shows that adding also starts from the stored value, not from the 750 seen
        // earlier.
        b.add(8);
        EXPECT_EQ(b.get(), 50);
    }
    int coins = 0;
    auto sub = Veloq_API::OnPlayerCoinsChanged.Subscribe([&] { ++coins; });
    Veloq_API::AddDiamond(1);
    EXPECT_EQ(coins, 0) << "a diamond change does not announce a coin change";
}

TEST_F(Veloq_APITest, BalancesSaturateInsteadOfWrappingAround) {
    for (const Balance& b : kBalances) {
        SCOPED_TRACE(b.key);
        // Five below the limit, so adding 10 would overflow by 5 and has to stop at INT_MAX.
        Prefs::SetInt(b.key, INT_MAX - 5);
        b.add(10);
        EXPECT_EQ(b.get(), INT_MAX);
        // INT_MIN has no positive counterpart in an int, so consuming it by plain negation would
        // overflow; the balance has to stay at the top.
        b.consume(INT_MIN);
        EXPECT_EQ(b.get(), INT_MAX);
        Prefs::SetInt(b.key, 3);
        // 3 - 10 would be -7. The raw read below shows that the 0 is what gets stored, not just
        // what the getter returns.
        b.consume(10);
        EXPECT_EQ(b.get(), 0) << "a balance never goes below 0";
        EXPECT_EQ(Prefs::GetInt(b.key, -1), 0);
    }
}

TEST_F(Veloq_APITest, ANegativeStoredBalanceReadsAsZeroWithAWarning) {
    for (const Balance& b : kBalances) {
        SCOPED_TRACE(b.key);
        Prefs::SetInt(b.key, INT_MIN + 1);
        // Made anew for each balance, so a warning about the first key cannot satisfy the check
        // for the second.
        LogCapture log;
        EXPECT_EQ(b.get(), 0);
        EXPECT_TRUE(log.ContainsPart(LogLevel::Warning, std::string("\"") + b.key + "\""));
        // Adding to the raw value would leave a huge negative number; 25 shows that the add goes
        // through the same clamp as the read.
        b.add(25);
        EXPECT_EQ(b.get(), 25) << "earning starts from 0, not from the negative value";
    }
}

// EarnedCoins needs neither preferences nor a catalogue, so this runs without the fixture.
TEST(Veloq_APICoins, EarnedCoinsFloorAndSaturate) {
    const struct {
        double amount;
        int coins;
    } cases[] = {
        {253.7, 253},  {0.0, 0},         {-5.5, 0},         {2.0e9, 2000000000}, {3.0e9, INT_MAX},
        {1.0e300, INT_MAX}, {std::numeric_limits<double>::infinity(), INT_MAX},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {-std::numeric_limits<double>::infinity(), 0},
    };
    // 253.7 floors to 253 and 3.0e9 is above INT_MAX, 2147483647. Converting an out-of-range or
    // NaN double to int is undefined in C++, so the limits have to be applied before the cast.
    for (const auto& c : cases) EXPECT_EQ(Veloq_API::EarnedCoins(c.amount), c.coins) << c.amount;
}

TEST_F(Veloq_APITest, HighScoresAreFourZerosThenRoundTripInModeOrder) {
    EXPECT_EQ(Veloq_API::GetHighScores(), (std::array<int, 4>{0, 0, 0, 0}));
    Veloq_API::SaveHighScores({11, 22, 33, 44});
    EXPECT_EQ(Prefs::GetInt("bestScoreOneWay"), 11);
    EXPECT_EQ(Prefs::GetInt("bestScoreTwoWay"), 22);
    EXPECT_EQ(Prefs::GetInt("bestScoreTimeAttack"), 33);
    EXPECT_EQ(Prefs::GetInt("bestScoreBomb"), 44);
    // Changing one key directly shows that the scores are read from preferences again at each
    // call.
    Prefs::SetInt("bestScoreBomb", 99);
    EXPECT_EQ(Veloq_API::GetHighScores(), (std::array<int, 4>{11, 22, 33, 99}));
}

TEST_F(Veloq_APITest, OwnershipIsTheTemplateNameFlagListedInCatalogOrder) {
    EXPECT_TRUE(Veloq_API::UnlockedVehicles().empty());
    // Unlocked as 3 then 1 but expected as 1, 3: the list follows the catalogue, not the order of
    // purchase.
    Veloq_API::UnlockVehice(3);
    Veloq_API::UnlockVehice(1);
    EXPECT_EQ(Veloq_API::UnlockedVehicles(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(Veloq_API::OwnedVehicle(3));
    EXPECT_FALSE(Veloq_API::OwnedVehicle(0));
    // The key is built from the template name, Bike_D, and not from the display name D.
    EXPECT_EQ(Prefs::GetInt("Bike_DOwned"), 1);
    EXPECT_TRUE(Prefs::HasKey("Bike_BOwned"));

    // Ownership written by other code (or an older save) counts too.
    Prefs::SetInt("Bike_AOwned", 1);
    EXPECT_EQ(Veloq_API::UnlockedVehicles(), (std::vector<int>{0, 1, 3}));

    // The whole key list is compared, so a stray write under another name would be noticed too.
    const auto before = Prefs::Store().Keys();
    Veloq_API::LockVehice(2);  // not owned: nothing happens
    EXPECT_EQ(Prefs::Store().Keys(), before);

    Veloq_API::LockVehice(3);
    // Locking removes the key altogether instead of storing a 0.
    EXPECT_FALSE(Prefs::HasKey("Bike_DOwned"));
    EXPECT_EQ(Veloq_API::UnlockedVehicles(), (std::vector<int>{0, 1}));
}

TEST_F(Veloq_APITest, IndicesOutsideTheCatalogOrWithoutTemplateAreErrorsThatWriteNothing) {
    // Below the range, the entry with a null template, the first index past the five entries, and
    // one far outside.
    for (int index : {-1, 4, 5, 1000}) {
        SCOPED_TRACE(index);
        LogCapture log;
        Veloq_API::UnlockVehice(index);
        EXPECT_FALSE(Veloq_API::OwnedVehicle(index));
        Veloq_API::LockVehice(index);
        // One error each from the unlock, the ownership query and the lock.
        EXPECT_EQ(log.Count(LogLevel::Error), 3u);
        EXPECT_TRUE(Prefs::Store().Keys().empty());
    }
    EXPECT_TRUE(Veloq_API::UnlockedVehicles().empty());
}

TEST_F(Veloq_APITest, WithoutACatalogOwnershipCallsAreErrors) {
    // Built after the fixture's folder, so the store points here for the rest of the test; it is
    // destroyed before TearDown releases the other one.
    TempAssetRoot empty;  // no Veloq_PlayerCars here
    LogCapture log;
    Veloq_API::UnlockVehice(0);
    EXPECT_FALSE(Veloq_API::OwnedVehicle(0));
    EXPECT_TRUE(Veloq_API::UnlockedVehicles().empty());
    EXPECT_TRUE(Prefs::Store().Keys().empty());
    EXPECT_TRUE(log.ContainsPart(LogLevel::Error, "car catalog is not loaded"));
}

}  // namespace

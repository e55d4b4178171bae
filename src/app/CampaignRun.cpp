/*
 * Plays a campaign on a fresh profile by giving RunFromBoot callbacks that choose a bike, decide
 * whether to go on and book each finished race. The booking carries an expected balance from race
 * to race, and whatever the profile holds beyond it is counted as a menu gift. The buying checks
 * read the preferences and the catalog anew on each call, so they judge the state as it is at that
 * moment. The finished summary is the sole input of the table and the closing JSON, which can
 * therefore be made after the profile has changed.
 */
#include "app/CampaignRun.h"

#include <algorithm>

#include "content/race/HeadlessRace.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "profile/Veloq_PlayerCars.h"
#include "race/Veloq_GamePlayHandler.h"

namespace app {

namespace {

// The two values of payType handled here. A bike with another value is neither bought by
// ChooseBike nor counted by BikeToSaveFor.
constexpr int kPayCoins = 0;
constexpr int kPayDiamonds = 1;

// Without a catalog or an entry the index serves as the name, so index 7 reads "bike 7" and a
// report line is never left without one.
std::string BikeName(int index) {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    const Cars* car = catalog ? catalog->Car(index) : nullptr;
    return car ? car->vehicleName : "bike " + std::to_string(index);
}

// The key is built from playerCar.name, not from the vehicleName shown in reports. A key that was
// never stored reads as level 0.
int StoredLevel(const Cars& car, std::string_view suffix) {
    return eng::Prefs::GetInt(PrefKeys::VehicleKey(car.playerCar.name, suffix), 0);
}

int OfferedLevel() { return eng::Prefs::GetInt(PrefKeys::Level, PrefKeys::LevelDefault); }

// Why the open profile is not a fresh one, or "" when it is.
std::string NotFresh() {
    // Tests that the key exists, not its value: a stored level equal to the default still means
    // the profile was used.
    if (eng::Prefs::HasKey(PrefKeys::Level)) return "it has a level stored (" + std::to_string(OfferedLevel()) + ")";
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    // Without a catalog no bike can be checked, so the profile passes on the level test alone.
    if (!catalog) return "";
    for (int i = 0; i < catalog->Count(); ++i) {
        const Cars* car = catalog->Car(i);
        if (!car) continue;
        // A bike that is unlocked from the start or has no price may be owned in a fresh profile.
        // Only an owned bike that had to be paid for shows an earlier purchase.
        if (Veloq_API::OwnedVehicle(i) && !car->unlocked && car->price > 0) return car->vehicleName + " is owned";
        for (std::string_view suffix : {PrefKeys::EngineLevel, PrefKeys::BrakeLevel, PrefKeys::HandlingLevel,
                                        PrefKeys::SpeedLevel, PrefKeys::NOSLevel}) {
            // Here too the key's presence decides, so an upgrade stored as 0 is enough to refuse
            // the profile.
            if (eng::Prefs::HasKey(PrefKeys::VehicleKey(car->playerCar.name, suffix))) {
                return car->vehicleName + " has upgrades stored";
            }
        }
    }
    return "";
}

// The shopping list's first line: the bike to ride next (see the header).
std::optional<int> ChooseBike() {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    if (!catalog) return std::nullopt;
    const int ridden = eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex, PrefKeys::SelectedPlayerCarIndexDefault);
    const int level = OfferedLevel();
    const int coins = Veloq_API::GetCurrency();
    const int diamonds = Veloq_API::GetDiamond();
    // Later catalog entries are taken to be better, so the search runs from the end and the first
    // hit wins. With six bikes and index 2 ridden it tries 5, 4 and 3; it never goes back to the
    // ridden bike or an earlier one.
    for (int i = catalog->Count() - 1; i > ridden; --i) {
        const Cars* car = catalog->Car(i);
        if (!car) continue;
        // Ownership is tested before level and price, so a bike already paid for is chosen even
        // when the balance is too low to buy it.
        if (Veloq_API::OwnedVehicle(i)) return i;
        if (level < car->LockLevel) continue;
        // Only the currency named by payType counts, and an exact balance is enough: 500 coins buy
        // a bike priced at 500 coins, however many diamonds are held.
        if ((car->payType == kPayCoins && coins >= car->price) || (car->payType == kPayDiamonds && diamonds >= car->price)) {
            return i;
        }
    }
    return std::nullopt;
}

// Whether the ridden bike has an upgrade step below its cap that the coins
// cover (the prices and caps its upgrade screen shows).
bool UpgradeAffordable() {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    const int ridden = eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex, PrefKeys::SelectedPlayerCarIndexDefault);
    const Cars* car = catalog ? catalog->Car(ridden) : nullptr;
    if (!car) return false;
    const int coins = Veloq_API::GetCurrency();
    // Each row ties a stored level to its own cap and price; a mixed-up row would test one upgrade
    // against another's limit. The brake has no row, so it never counts as a way forward.
    const struct {
        std::string_view suffix;
        int cap, price;
    } rows[] = {{PrefKeys::SpeedLevel, car->MaxUpMaxSpeed, car->UpMaxSpeedPrice},
                {PrefKeys::EngineLevel, car->MaxUpEngine, car->UpEnginePrice},
                {PrefKeys::HandlingLevel, car->MaxUpMaxHandling, car->UpMaxHandlingPrice},
                {PrefKeys::NOSLevel, car->MaxUpMaxNOS, car->UpMaxNOSPrice}};
    for (const auto& row : rows) {
        // At level 2 of 3 with a price of 300, 300 coins are enough. At 3 of 3 the row fails at
        // any balance.
        if (StoredLevel(*car, row.suffix) < row.cap && row.price <= coins) return true;
    }
    return false;
}

// Whether a better bike than the ridden one is open to buy by saving for
// it: not held back by the level, paid in coins or diamonds.
bool BikeToSaveFor() {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    if (!catalog) return false;
    const int ridden = eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex, PrefKeys::SelectedPlayerCarIndexDefault);
    for (int i = ridden + 1; i < catalog->Count(); ++i) {
        const Cars* car = catalog->Car(i);
        // The price is deliberately absent from this test: a bike far beyond the balance still
        // counts. While one exists the campaign is not walled, however many races are lost, and
        // only the race limit or the level goal ends it.
        if (car && !Veloq_API::OwnedVehicle(i) && OfferedLevel() >= car->LockLevel &&
            (car->payType == kPayCoins || car->payType == kPayDiamonds)) {
            return true;
        }
    }
    return false;
}

// Lists owned and unowned bikes in catalog order. Missing entries are skipped, so a position in
// the result can differ from the catalog index; use the index field to find the bike again.
// Without a catalog the list is empty.
std::vector<CampaignBike> Bikes() {
    std::vector<CampaignBike> bikes;
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    const int count = catalog ? catalog->Count() : 0;
    for (int i = 0; i < count; ++i) {
        const Cars* car = catalog->Car(i);
        if (!car) continue;
        CampaignBike b;
        b.index = i;
        b.name = car->vehicleName;
        b.owned = Veloq_API::OwnedVehicle(i);
        b.speed = StoredLevel(*car, PrefKeys::SpeedLevel);
        b.engine = StoredLevel(*car, PrefKeys::EngineLevel);
        b.handling = StoredLevel(*car, PrefKeys::HandlingLevel);
        b.nos = StoredLevel(*car, PrefKeys::NOSLevel);
        b.brake = StoredLevel(*car, PrefKeys::BrakeLevel);
        b.speedCap = car->MaxUpMaxSpeed;
        b.engineCap = car->MaxUpEngine;
        b.handlingCap = car->MaxUpMaxHandling;
        b.nosCap = car->MaxUpMaxNOS;
        bikes.push_back(b);
    }
    return bikes;
}

// Lays out one table cell with a space after it. Pad("12", 5, true) gives three spaces, "12" and
// the separator, six characters in all. Text that fills or exceeds the width is kept whole;
// returning early for it also keeps the unsigned subtraction below from wrapping to a huge count.
std::string Pad(std::string text, size_t width, bool right = false) {
    if (text.size() >= width) return text + " ";
    const std::string fill(width - text.size(), ' ');
    return (right ? fill + text : text + fill) + " ";
}

// Names only the currencies that were spent: 5 coins and 3 diamonds give "(5c+3d)", diamonds alone
// "(3d)", and a free item has no brackets.
std::string PurchaseText(const MenuPurchase& p) {
    std::string cost;
    if (p.coins != 0) cost = eng::Format::Int(p.coins) + "c";
    if (p.diamonds != 0) cost += (cost.empty() ? "" : "+") + eng::Format::Int(p.diamonds) + "d";
    return p.what + (cost.empty() ? "" : " (" + cost + ")");
}

std::string Steps(int level, int cap) { return eng::Format::Int(level) + "/" + eng::Format::Int(cap); }

}  // namespace

// A refused campaign returns before any race is run, with result "error" and the reason in the
// summary. Otherwise the result is "done", "walled" or "out of races", or the result of
// RunFromBoot when that is not "done". An empty onRace is allowed.
CampaignSummary RunCampaign(const CampaignOptions& options, const std::function<void(const CampaignRace&)>& onRace) {
    CampaignSummary summary;
    summary.levelsAsked = options.levels;
    if (options.levels < 1 || options.levels > Veloq_GamePlayHandler::LevelCount) {
        summary.result = "error";
        summary.error = "a campaign plays 1 to " + std::to_string(Veloq_GamePlayHandler::LevelCount) + " levels";
        eng::Debug::LogError("Campaign refused: " + summary.error);
        return summary;
    }
    if (const std::string why = NotFresh(); !why.empty()) {
        summary.result = "error";
        summary.error = "the campaign starts from a fresh profile, and this one is not: " + why;
        eng::Debug::LogError("Campaign refused: " + summary.error);
        return summary;
    }
    // Read before the boot run starts, so anything the first menu visit gives is measured against
    // these balances and booked as a gift.
    summary.coinsAtStart = Veloq_API::GetCurrency();
    summary.diamondsAtStart = Veloq_API::GetDiamond();

    // The balance expected when the next menu visit begins. It starts at the opening balance, so
    // the first race is booked by the same sum as the later ones.
    int coinsAfterLast = summary.coinsAtStart;
    int diamondsAfterLast = summary.diamondsAtStart;
    int lossesInARow = 0;
    // Means that no level has been lost yet.
    int lostLevel = -1;
    bool walled = false;
    FromBootOptions run;
    // One limit for the whole campaign, not one per level: many tries at an early level leave
    // fewer for those after it.
    run.races = options.levels * kRacesPerLevel;
    run.mode = Mode::OneWay;
    run.seed = options.seed;
    run.frameSeconds = options.frameSeconds;
    run.raceSeconds = options.raceSeconds;
    run.afterFrame = options.afterFrame;
    run.buyUpgrades = true;
    run.chooseBike = ChooseBike;
    // Reads the counters that the race callback below updates, both through references to locals
    // of this function. It has to be asked after a race is booked; asked earlier, it would judge
    // by the count of the race before.
    run.keepGoing = [&] {
        if (summary.levelsWon >= options.levels) return false;
        // Giving up needs all of these at once: enough losses in a row, no upgrade within reach,
        // no bike to switch to and none to save for. The flag is what later tells "walled" from
        // "out of races", since RunFromBoot reports "done" for both.
        if (lossesInARow >= kMostLossesInARow && !UpgradeAffordable() && !ChooseBike() && !BikeToSaveFor()) {
            walled = true;
            return false;
        }
        return true;
    };

    const FromBootSummary boot = RunFromBoot(run, [&](const FromBootRace& r) {
        CampaignRace race;
        race.number = r.number;
        race.level = r.summary.level;
        race.result = r.summary.result;
        race.bike = BikeName(r.car);
        race.distance = r.summary.distance;
        race.raceSeconds = r.summary.raceSeconds;
        // Goal and time limit are looked up for the level that was raced, not for the level stored
        // now, which can differ once the race is over.
        race.endMileage = Veloq_GamePlayHandler::EndMileageForLevel(race.level);
        race.timeLimit = Veloq_GamePlayHandler::LevelTimeForLevel(race.level);
        race.coins = r.summary.coinsCredited;
        race.diamonds = r.diamondsCredited;
        race.purchases = r.purchases;
        // Purchases are taken out first, so that spending does not look like a negative gift. With
        // 1000 coins expected, 300 spent and 750 held at the start of the race, menuCoins is 750 -
        // (1000 - 300) = 50.
        int spentCoins = 0, spentDiamonds = 0;
        for (const MenuPurchase& p : race.purchases) {
            spentCoins += p.coins;
            spentDiamonds += p.diamonds;
        }
        // What the menu changed beyond the purchases since the last race went.
        race.menuCoins = r.coinsBefore - (coinsAfterLast - spentCoins);
        race.menuDiamonds = r.diamondsBefore - (diamondsAfterLast - spentDiamonds);
        // Continues from the measured balance, not from the computed one, so a difference is
        // booked once and not again with each later race. Coins that arrive after the race beyond
        // the credited amount turn up in the next race's menu figure.
        coinsAfterLast = r.coinsBefore + race.coins;
        diamondsAfterLast = r.diamondsBefore + race.diamonds;
        summary.coinsSpent += spentCoins;
        summary.diamondsSpent += spentDiamonds;
        summary.giftCoins += race.menuCoins;
        summary.giftDiamonds += race.menuDiamonds;
        // Earnings include the gifts, which keeps start + earned - spent equal to the balance.
        // From 100 coins, with 50 as a gift, 30 spent and 80 from the race, earned is 130 and the
        // balance 200.
        summary.coinsEarned += race.coins + race.menuCoins;
        summary.diamondsEarned += race.diamonds + race.menuDiamonds;
        // Only the exact text "win" counts as a level won; every other result is treated as a
        // loss.
        if (race.result == "win") {
            ++summary.levelsWon;
            lossesInARow = 0;
        } else {
            // A loss after a purchase is a new try, not one more of the same.
            if (race.level != lostLevel || !race.purchases.empty()) lossesInARow = 0;
            // The count is reset before it is raised, so the first loss on a level, or the first
            // after a purchase, counts as 1. Two losses on level 4 give 1 and 2; a purchase and a
            // third loss give 1 again.
            lostLevel = race.level;
            ++lossesInARow;
        }
        summary.races.push_back(race);
        // The callback gets a reference into the vector, which the next push_back may move. It
        // must copy whatever it wants to keep.
        if (onRace) onRace(summary.races.back());
    });

    summary.stuckAt = boot.stuckAt;
    summary.error = boot.error;
    // The goal is checked first, so reaching it with the very last race still gives "done". If the
    // goal was missed, the flag set in keepGoing separates a stop for lack of progress from a
    // used-up race limit.
    if (boot.result == "done") {
        summary.result = summary.levelsWon >= options.levels ? "done" : walled ? "walled" : "out of races";
    } else {
        summary.result = boot.result;
    }
    summary.levelReached = OfferedLevel();
    summary.coins = Veloq_API::GetCurrency();
    summary.diamonds = Veloq_API::GetDiamond();
    // The last visit of the menu, after the last race, buys nothing.
    summary.giftCoins += summary.coins - coinsAfterLast;
    // The remainder just added to the gifts also belongs in the earnings, as in the race callback;
    // without it the books would miss the store by that amount. A purchase on this last visit
    // would appear here as a negative gift.
    summary.coinsEarned += summary.coins - coinsAfterLast;
    summary.giftDiamonds += summary.diamonds - diamondsAfterLast;
    summary.diamondsEarned += summary.diamonds - diamondsAfterLast;
    summary.bikes = Bikes();
    return summary;
}

// Writes one race as a single JSON object. Text goes through JsonString so that it is quoted;
// numbers are written bare. The menu gifts of the race are not part of it and appear only as
// totals in the closing object.
std::string CampaignRaceJson(const CampaignRace& r) {
    std::string bought = "[";
    for (size_t i = 0; i < r.purchases.size(); ++i) {
        const MenuPurchase& p = r.purchases[i];
        // The std::string around the literal is needed: the separator before it is a plain
        // character pointer, and two of those cannot be joined with +.
        bought += (i ? "," : "") + std::string("{\"what\":") + race_content::JsonString(p.what) + ",\"coins\":" + eng::Format::Int(p.coins) +
                  ",\"diamonds\":" + eng::Format::Int(p.diamonds) + "}";
    }
    bought += "]";
    return "{\"campaignRace\":" + eng::Format::Int(r.number) + ",\"level\":" + eng::Format::Int(r.level) +
           ",\"result\":" + race_content::JsonString(r.result) + ",\"bike\":" + race_content::JsonString(r.bike) + ",\"distance\":" +
           eng::Format::F(r.distance, 1) + ",\"endMileage\":" + eng::Format::Int(r.endMileage) +
           ",\"raceSeconds\":" + eng::Format::F(r.raceSeconds, 2) + ",\"timeLimit\":" + eng::Format::F(r.timeLimit, 0) +
           ",\"coins\":" + eng::Format::Int(r.coins) + ",\"diamonds\":" + eng::Format::Int(r.diamonds) +
           ",\"bought\":" + bought + "}";
}

std::string CampaignTable(const CampaignSummary& s) {
    std::string t;
    // The widths here must match those of the race rows below, cell by cell, or the columns drift
    // apart. Numbers are set to the right, names to the left, and the purchases come last because
    // their length is open.
    t += Pad("race", 5, true) + Pad("level", 6, true) + Pad("result", 11) + Pad("bike", 9) + Pad("distance", 9, true) +
         Pad("of", 5, true) + Pad("secs", 7, true) + Pad("coins", 6, true) + Pad("dia", 4, true) + "bought before the race\n";
    for (const CampaignRace& r : s.races) {
        std::string bought;
        for (const MenuPurchase& p : r.purchases) bought += (bought.empty() ? "" : ", ") + PurchaseText(p);
        // A dash stands for a race with no purchase before it, so the last column is never blank.
        t += Pad(eng::Format::Int(r.number), 5, true) + Pad(eng::Format::Int(r.level), 6, true) + Pad(r.result, 11) +
             Pad(r.bike, 9) + Pad(eng::Format::F(r.distance, 0), 9, true) + Pad(eng::Format::Int(r.endMileage), 5, true) +
             Pad(eng::Format::F(r.raceSeconds, 1), 7, true) + Pad(eng::Format::Int(r.coins), 6, true) +
             Pad(eng::Format::Int(r.diamonds), 4, true) + (bought.empty() ? "-" : bought) + "\n";
    }
    t += "levels won: " + eng::Format::Int(s.levelsWon) + " of " + eng::Format::Int(s.levelsAsked) + " in " +
         eng::Format::Int(static_cast<int>(s.races.size())) + " races (" + s.result + "); the menu now offers level " +
         eng::Format::Int(s.levelReached) + "\n";
    // The balance is worked out from the sums printed before it, while the store figure was read
    // from the profile. Printed side by side, they show at once when the booking missed something.
    t += "coins: start " + eng::Format::Int(s.coinsAtStart) + ", earned " + eng::Format::Int(s.coinsEarned) + " (" +
         eng::Format::Int(s.giftCoins) + " of it menu gifts), spent " +
         eng::Format::Int(s.coinsSpent) + ", balance " +
         eng::Format::Int(s.coinsAtStart + s.coinsEarned - s.coinsSpent) + " (store " + eng::Format::Int(s.coins) + ")\n";
    t += "diamonds: start " + eng::Format::Int(s.diamondsAtStart) + ", earned " + eng::Format::Int(s.diamondsEarned) +
         " (" + eng::Format::Int(s.giftDiamonds) + " of it menu gifts), spent " + eng::Format::Int(s.diamondsSpent) + ", balance " +
         eng::Format::Int(s.diamondsAtStart + s.diamondsEarned - s.diamondsSpent) + " (store " +
         eng::Format::Int(s.diamonds) + ")\n";
    std::string owned;
    for (const CampaignBike& b : s.bikes) {
        if (b.owned) owned += (owned.empty() ? "" : ", ") + b.name;
    }
    t += "bikes owned: " + owned + "\n";
    t += "upgrades owned (level/cap): speed, engine, handling, nitro; brake\n";
    for (const CampaignBike& b : s.bikes) {
        if (!b.owned) continue;
        // The brake is printed as a bare level because CampaignBike is given no cap for it here.
        t += "  " + Pad(b.name, 9) + "speed " + Steps(b.speed, b.speedCap) + "  engine " + Steps(b.engine, b.engineCap) +
             "  handling " + Steps(b.handling, b.handlingCap) + "  nitro " + Steps(b.nos, b.nosCap) + "  brake " +
             eng::Format::Int(b.brake) + "\n";
    }
    return t;
}

// Builds the closing object. The keys error and stuckAt are present only when they have text, so a
// reader must treat both as optional.
std::string CampaignClosingJson(const CampaignSummary& s) {
    std::string j = "{\"result\":" + race_content::JsonString(s.result);
    if (!s.error.empty()) j += ",\"error\":" + race_content::JsonString(s.error);
    if (!s.stuckAt.empty()) j += ",\"stuckAt\":" + race_content::JsonString(s.stuckAt);
    j += ",\"levelsWon\":" + eng::Format::Int(s.levelsWon) + ",\"levelsAsked\":" + eng::Format::Int(s.levelsAsked) +
         ",\"races\":" + eng::Format::Int(static_cast<int>(s.races.size())) +
         ",\"levelReached\":" + eng::Format::Int(s.levelReached);
    j += ",\"coins\":{\"start\":" + eng::Format::Int(s.coinsAtStart) + ",\"earned\":" + eng::Format::Int(s.coinsEarned) +
         ",\"gifts\":" + eng::Format::Int(s.giftCoins) + ",\"spent\":" + eng::Format::Int(s.coinsSpent) + ",\"store\":" + eng::Format::Int(s.coins) + "}";
    j += ",\"diamonds\":{\"start\":" + eng::Format::Int(s.diamondsAtStart) +
         ",\"earned\":" + eng::Format::Int(s.diamondsEarned) + ",\"gifts\":" + eng::Format::Int(s.giftDiamonds) + ",\"spent\":" + eng::Format::Int(s.diamondsSpent) +
         ",\"store\":" + eng::Format::Int(s.diamonds) + "}";
    j += ",\"balanced\":" + std::string(s.Balanced() ? "true" : "false");
    j += ",\"bikes\":[";
    bool first = true;
    // The flag places the commas because unowned bikes are skipped: going by position, an unowned
    // first bike would leave a comma at the head of the list.
    for (const CampaignBike& b : s.bikes) {
        if (!b.owned) continue;
        j += (first ? "" : ",") + std::string("{\"bike\":") + race_content::JsonString(b.name) + ",\"speed\":" + eng::Format::Int(b.speed) +
             ",\"engine\":" + eng::Format::Int(b.engine) + ",\"handling\":" + eng::Format::Int(b.handling) +
             ",\"nos\":" + eng::Format::Int(b.nos) + ",\"brake\":" + eng::Format::Int(b.brake) + "}";
        first = false;
    }
    // Closes the bike list and then the outer object, so anything added to the result must go in
    // before the list is opened or after its bracket.
    return j + "]}";
}

}  // namespace app

/*
 * Plays the game without a window from the boot scene through the menu into a number of races, and
 * writes the outcome as JSON lines. RunFromBoot steps the frames itself, while most of the
 * bookkeeping happens in callbacks that share its local variables: a scene load puts a menu pilot
 * or an autopilot in place, the riders' events fill the current race, and the scene's unloading
 * closes that race's figures. The next load of the menu then finds the race counted and either
 * starts another round or lets the frame loop finish. Callbacks and modules must therefore be in
 * place before the first load.
 */
#include "app/FromBootRun.h"

#include <cmath>
#include <memory>

#include "content/menu/MenuPilot.h"
#include "content/race/RaceScenes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeModule.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderModule.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "profile/Veloq_PlayerCars.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"
#include "rewards/TurntablePanel.h"
#include "world/Veloq_RoadPooling.h"

namespace app {

namespace {

constexpr int kBootScene = 0;
constexpr int kMenuScene = 1;
// Real seconds between the pause press and MAIN MENU, as a player reads.
constexpr double kLeaveReadSeconds = 1.0;

// The scene the run believes it is in. It follows the load events and falls back to Nowhere once a
// race has been closed, so that race cannot be recorded twice.
enum class Where { Nowhere, Boot, Menu, Race };

// {0, 3} becomes [0,3], and an empty list becomes [].
std::string IntList(const std::vector<int>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + eng::Format::Int(values[i]);
    return out + "]";
}

// Same shape as IntList, with each text passed through JsonString for its quotes and escapes.
std::string TextList(const std::vector<std::string>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + race_content::JsonString(values[i]);
    return out + "]";
}

// With no catalog instance the count is 0 and the list comes back empty.
std::vector<int> OwnedBikes() {
    std::vector<int> owned;
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    const int count = catalog ? catalog->Count() : 0;
    for (int i = 0; i < count; ++i) {
        if (Veloq_API::OwnedVehicle(i)) owned.push_back(i);
    }
    return owned;
}

// Calls `leaving` as the loaded scene is about to go, while its objects
// still exist and before the next scene's start-up.
class SceneExitWatch final : public eng::RuntimeModule {
public:
    // The callback given by RunFromBoot refers to that function's locals, so the watch has to
    // leave the runtime before they go.
    explicit SceneExitWatch(std::function<void()> leaving) : leaving_(std::move(leaving)) {}
    void OnSceneUnloading() override { leaving_(); }

private:
    std::function<void()> leaving_;
};

std::string PrizeJson(int sector) {
    const TurntablePrize prize = TurntablePanel::PrizeOf(sector);
    // Stays "nothing" for a prize without content and for a kind the switch does not know.
    const char* kind = "nothing";
    switch (prize.kind) {
        case TurntablePrize::Kind::Coins: kind = "coins"; break;
        case TurntablePrize::Kind::Diamonds: kind = "diamonds"; break;
        case TurntablePrize::Kind::Spins: kind = "spins"; break;
        case TurntablePrize::Kind::Nothing: break;
    }
    return "{\"kind\":" + race_content::JsonString(kind) + ",\"amount\":" + eng::Format::Int(prize.amount) + "}";
}

}  // namespace

std::string WheelJson(const MenuWheelSpin& w) {
    // Without a spin there is no sector to describe, so the line carries a reason: the pilot's
    // note, or a general one if it left none.
    if (!w.spun) return "{\"spun\":false,\"note\":" + race_content::JsonString(w.note.empty() ? "the wheel was not reached" : w.note) + "}";
    return "{\"spun\":true,\"sector\":" + eng::Format::Int(w.sector) + ",\"prize\":" + PrizeJson(w.sector) +
           ",\"paidBy\":" + race_content::JsonString(w.paidBy) + ",\"coins\":" + eng::Format::Int(w.coins) +
           ",\"diamonds\":" + eng::Format::Int(w.diamonds) + ",\"spins\":" + eng::Format::Int(w.spins) + "}";
}

std::string RaceLineJson(const FromBootRace& race) {
    // The race's figures arrive as a complete JSON object. Dropping its opening brace and putting
    // a comma in front joins its fields to the head, so both end up in one object closed by the
    // figures' own brace. This needs at least one field in the figures.
    const std::string figures = race_content::SummaryJson(race.summary);
    std::string head = "{\"race\":" + eng::Format::Int(race.number) + ",\"car\":" + eng::Format::Int(race.car) +
                       ",\"menuPressed\":" + TextList(race.menuPressed);
    if (!race.bikeNote.empty()) head += ",\"bikeNote\":" + race_content::JsonString(race.bikeNote);
    return head + "," + figures.substr(1);
}

std::string ClosingLineJson(const FromBootSummary& s) {
    std::string j = "{\"result\":" + race_content::JsonString(s.result);
    // `error` and `stuckAt` appear just when they say something; a reader of the line must treat
    // them as optional.
    if (!s.error.empty()) j += ",\"error\":" + race_content::JsonString(s.error);
    if (!s.stuckAt.empty()) j += ",\"stuckAt\":" + race_content::JsonString(s.stuckAt);
    j += ",\"races\":" + eng::Format::Int(static_cast<int>(s.races.size()));
    j += ",\"coins\":" + eng::Format::Int(s.coins);
    j += ",\"diamonds\":" + eng::Format::Int(s.diamonds);
    j += ",\"owned\":" + IntList(s.owned);
    j += ",\"bought\":" + IntList(s.bought);
    j += ",\"menuVisits\":" + eng::Format::Int(s.menuVisits);
    j += ",\"frames\":" + eng::Format::Int(s.frames);
    // Tied to the request and not to the spin, so a wheel that was asked for but not reached still
    // shows up, with its note.
    if (s.wheelAsked) j += ",\"wheel\":" + WheelJson(s.wheel);
    return j + "}";
}

FromBootSummary RunFromBoot(const FromBootOptions& options, const std::function<void(const FromBootRace&)>& onRace) {
    FromBootSummary summary;
    // Logs first, then moves the text into the summary. The refusals below come before any setting
    // is written, so a refused run leaves the screen, the random state and the stored level alone.
    auto refuse = [&](std::string why) {
        eng::Debug::LogError("Run from the boot scene refused: " + why);
        summary.result = "error";
        summary.error = std::move(why);
        return summary;
    };
    if (options.races < 1) return refuse("at least one race is needed");
    // The negated comparison also catches NaN; infinity needs the second test.
    if (!(options.frameSeconds > 0.f) || !std::isfinite(options.frameSeconds)) return refuse("the frame time must be above 0");
    if (!(options.raceSeconds > 0.f) || !(options.screenSeconds > 0.f)) return refuse("the time limits must be above 0");
    if (options.level && (*options.level < 0 || *options.level >= Veloq_GamePlayHandler::LevelCount)) {
        return refuse("level " + std::to_string(*options.level) + " is outside 0 to " +
                      std::to_string(Veloq_GamePlayHandler::LevelCount - 1));
    }
    if (!eng::SceneManager::HasScene(kBootScene) || !eng::SceneManager::HasScene(kMenuScene)) {
        return refuse("the boot and menu scenes are not registered");
    }
    // The loop below steps whole frames, which cannot be nested in a frame already running.
    if (eng::Runtime::Get().insideFrame()) return refuse("the game cannot be run from inside a frame");

    // The canvases scale to the screen; a run without one lays them out
    // for the reference screen, so taps land as on screen.
    eng::Screen::SetSize(race_content::kReferenceScreenWidth, race_content::kReferenceScreenHeight);
    // Seeded before the boot scene is loaded, so that the draws made during its start-up repeat
    // too.
    if (options.seed) eng::Random::InitState(*options.seed);
    // Written to the preference store, as if it had been reached by playing, and kept there after
    // the run by the final Save.
    if (options.level) eng::Prefs::SetInt(PrefKeys::Level, *options.level);

    Where where = Where::Nowhere;
    bool finishedEarly = false;  // keepGoing said the run is over
    double screenSince = 0.0;
    // Pilot and rider belong to scenes that come and go, so they are held as Ref and tested for
    // null at each use.
    eng::Ref<MenuPilot> pilot;
    eng::Ref<AutopilotRider> rider;
    std::vector<std::string> menuPresses;  // since the last race began
    std::string bikeNote;
    std::vector<MenuPurchase> purchases;  // since the last race began
    FromBootRace current;
    int coinsAtRaceStart = 0;
    int diamondsAtRaceStart = 0;
    bool ended = false;       // the race announced its end
    double leaveAskedAt = -1.0;
    float raceStartedAt = -1.f;  // game seconds from the race scene's load to its start signal

    // Declared after the variables the callbacks capture. Locals are destroyed in reverse order,
    // so the subscriptions go before the state they write to.
    eng::Subscription menuPressed =
        MenuPilot::OnPressed.Subscribe([&](const MenuPilot*, std::string name) { menuPresses.push_back(std::move(name)); });
    eng::Subscription riderPressed = AutopilotRider::OnPressed.Subscribe([&](const AutopilotRider* who, std::string name) {
        // Presses of a rider other than this run's are not counted.
        if (who != rider.get()) return;
        // The name is copied here and compared next, because the last use moves it away.
        current.summary.pressed.push_back(name);
        if (who->resultButton == name) current.summary.resultButton = std::move(name);
    });
    // The first ending counts: a fail announced after a win leaves the result at "win".
    auto end = [&](const char* result) {
        if (!ended) current.summary.result = result;
        ended = true;
    };
    eng::Subscription win = Veloq_PlayerHandler::OnWin.Subscribe([&](Veloq_PlayerHandler*, int, int, int coins) {
        current.summary.winCoins = coins;
        end("win");
    });
    eng::Subscription fail = Veloq_PlayerHandler::OnFail.Subscribe([&](bool, int, int) { end("fail"); });
    eng::Subscription died = Veloq_PlayerHandler::OnPlayerDied.Subscribe(
        [&](Veloq_PlayerHandler*, std::array<int, 4> money) {
            current.summary.bombMoney = money;
            end("exploded");
        });
    eng::Subscription nearMiss = Veloq_PlayerHandler::OnNearMiss.Subscribe(
        [&](Veloq_PlayerHandler*, int points, Side) { current.summary.nearMissPoints.push_back(points); });
    eng::Subscription fall = Veloq_PlayerHandler::OnDeathMimicry.Subscribe([&] { ++current.summary.falls; });
    eng::Subscription revive = Veloq_PlayerHandler::OnRevive.Subscribe([&] { ++current.summary.revives; });
    eng::Subscription timeOut = Veloq_PlayerHandler::OnTimeOut.Subscribe([&] { ++current.summary.timeOuts; });

    // What a scene leaves behind, read as it goes.
    SceneExitWatch exitWatch([&] {
        // The pilot goes with the menu, so its results are collected now. `bought` adds up over
        // the whole run, while the purchases and the note wait in locals for the race that
        // follows.
        if (where == Where::Menu) {
            if (MenuPilot* p = pilot.get()) {
                summary.bought.insert(summary.bought.end(), p->bought.begin(), p->bought.end());
                purchases.insert(purchases.end(), p->purchases.begin(), p->purchases.end());
                // Just the first visit's pilot has spinWheel set; without the test a later pilot's
                // empty result would overwrite the spin.
                if (p->spinWheel) summary.wheel = p->wheel;
                if (!p->note.empty()) bikeNote = p->note;
            }
            return;
        }
        if (where != Where::Race) return;
        race_content::HeadlessRaceSummary& s = current.summary;
        // Handler and player are tested separately; if either is gone, the figures keep their
        // defaults and the race is still recorded.
        if (const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) {
            if (const Veloq_PlayerHandler* player = race->player.get()) {
                s.score = player->score;
                // A player distance of 1.25 is reported as 1250.
                s.distance = player->distance * 1000.f;
                s.nearMisses = player->nearMisses;
                s.maxCombo = player->maxCombo;
                s.highSpeedSeconds = player->highSpeedTotal;
                s.oppositeLaneSeconds = player->oppositeDirectionTotal;
            }
        }
        s.gameSeconds = eng::Time::timeSinceLevelLoad();
        // Leaves out the wait before the start: started at 4 s and left at 64 s makes 60 s. A race
        // that did not start counts 0.
        s.raceSeconds = raceStartedAt >= 0.f ? s.gameSeconds - raceStartedAt : 0.f;
        // No ending was announced. If the pause button had been pressed for running over time it
        // is "time-limit", otherwise "stopped".
        if (!ended) s.result = leaveAskedAt >= 0.0 ? "time-limit" : "stopped";
        // Taken as a difference of balances, so it covers whatever changed the money while the
        // race scene was loaded, not just the win's coins.
        s.coinsCredited = Veloq_API::GetCurrency() - coinsAtRaceStart;
        current.diamondsCredited = Veloq_API::GetDiamond() - diamondsAtRaceStart;
        current.coinsBefore = coinsAtRaceStart;
        current.diamondsBefore = diamondsAtRaceStart;
        summary.races.push_back(current);
        // The callback sees the stored entry, not `current`. The reference may dangle once another
        // race is added, so a caller that wants to keep it must copy it.
        if (onRace) onRace(summary.races.back());
        where = Where::Nowhere;
    });

    eng::Subscription loads = eng::SceneManager::sceneLoaded.Subscribe([&](int index) {
        // Restarts the clock of the stuck checks: each loaded scene gets its own allowance.
        screenSince = eng::Time::unscaledTimeAsDouble();
        if (index == kBootScene) {
            where = Where::Boot;
        } else if (index == kMenuScene) {
            where = Where::Menu;
            ++summary.menuVisits;
            // The finished race was added while its scene unloaded, so the count is already up to
            // date. No pilot is made, which leaves the menu untouched until the frame loop sees
            // that the run is over.
            if (static_cast<int>(summary.races.size()) >= options.races) return;  // back at the menu: the run is over
            // Not asked before the first race, so a run includes at least one.
            if (!summary.races.empty() && options.keepGoing && !options.keepGoing()) {
                finishedEarly = true;
                return;
            }
            auto* made = eng::GameObject::Create("MenuPilot")->AddComponent<MenuPilot>();
            made->carIndex = options.carIndex;
            if (options.chooseBike) {
                // The chooser's answer overrides carIndex; when it has none, the fixed choice
                // stands.
                if (std::optional<int> bike = options.chooseBike()) made->carIndex = bike;
            }
            made->buyUpgrades = options.buyUpgrades;
            if (options.mode) made->modeIndex = static_cast<int>(*options.mode);
            // menuVisits was raised above, so 1 is the first visit.
            made->spinWheel = options.spinWheel && summary.menuVisits == 1;
            summary.wheelAsked = options.spinWheel;
            pilot = made;
        } else if (const race_content::RaceSceneSetup* setup = race_content::FindRaceScene(index)) {
            where = Where::Race;
            current = FromBootRace{};
            current.number = static_cast<int>(summary.races.size()) + 1;
            // Read from the store and not from the options, so it tells the bike really selected,
            // even if the pilot could not get the one wanted.
            current.car = eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex, PrefKeys::SelectedPlayerCarIndexDefault);
            current.menuPressed = std::move(menuPresses);
            // A moved-from vector may hold anything, so it is cleared to start the next round
            // empty. The note and the purchases get the same treatment.
            menuPresses.clear();
            current.bikeNote = std::move(bikeNote);
            bikeNote.clear();
            current.purchases = std::move(purchases);
            purchases.clear();
            current.summary.scene = index;
            current.summary.sceneName = setup->name;
            current.summary.mode = static_cast<Mode>(eng::Prefs::GetInt(PrefKeys::SelectedModeIndex, 0));
            // Read at the load, before a win can move the stored level on.
            current.summary.level = eng::Prefs::GetInt(PrefKeys::Level, PrefKeys::LevelDefault);
            // Taken after the menu's purchases, so these do not count against the race.
            coinsAtRaceStart = Veloq_API::GetCurrency();
            diamondsAtRaceStart = Veloq_API::GetDiamond();
            ended = false;
            leaveAskedAt = -1.0;
            raceStartedAt = -1.f;
            if (options.seed) {
                // Done again at every race load, so the bends of each race start from the same
                // seed however many draws came before.
                if (Veloq_RoadPooling* roads = Veloq_RoadPooling::Instance()) roads->SeedBendRandom(*options.seed);
            }
            auto* made = eng::GameObject::Create("Autopilot")->AddComponent<AutopilotRider>();
            made->slow = options.slow;
            made->onTimeOut = options.onTimeOut;
            // Fixed to Menu because the loop ends at the menu and nowhere else with "done"; any
            // other button would miss the next round's pilot.
            made->onResult = AutopilotRider::ResultChoice::Menu;
            // The race's end-of-race work (the best score) is done by then.
            made->reactionSeconds = 1.5f;
            rider = made;
        } else {
            where = Where::Nowhere;
        }
    });

    // Owned here while the runtime gets a plain pointer, so it must be removed again before this
    // function returns.
    auto renderer = std::make_unique<eng::RenderModule>();
    eng::Runtime::Get().AddModule(renderer.get());
    eng::Runtime::Get().AddModule(&exitWatch);

    eng::SceneManager::LoadScene(kBootScene);
    eng::HeadlessDriver driver(options.frameSeconds);
    // The allowance for one race, also used as the limit for one stay in a race scene. With 300 s
    // per race and 60 s per screen it is 900 + 120 + 240 = 1260 s; one race at 1/60 s then gets
    // (1260 + 60) * 60, about 79200 frames.
    const double perRace = 3.0 * options.raceSeconds + 2.0 * options.screenSeconds + 240.0;
    const double most = (static_cast<double>(options.races) * perRace + options.screenSeconds) / options.frameSeconds;
    // Capped before the cast, since converting a double beyond the range of int is undefined.
    const int maxFrames = static_cast<int>(std::min(most, 1e9));
    // Assumed from the start: the breaks for a stuck scene and the loop's plain end leave it
    // standing, and the other exits replace it.
    summary.result = "stuck";
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (driver.StepFrames(1) == 0 || eng::Application::isQuitting()) {
            summary.result = "stopped";
            break;
        }
        ++summary.frames;
        if (options.afterFrame) options.afterFrame();
        const double now = eng::Time::unscaledTimeAsDouble();
        // Being at the menu is part of the test, so the last race has been closed and its return
        // trip made before the run counts as done.
        if (where == Where::Menu && (finishedEarly || static_cast<int>(summary.races.size()) >= options.races)) {
            summary.result = "done";
            break;
        }
        if (where == Where::Race) {
            ++current.summary.frames;
            // Notes the first frame on which the race is seen as started; the test for a negative
            // value keeps later frames from moving it.
            if (const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
                race && race->gameStarted && raceStartedAt < 0.f) {
                raceStartedAt = eng::Time::timeSinceLevelLoad();
            }
            // Counted from the scene's load, not from the start signal. A race that has announced
            // its end is left to the rider, which presses the result panel's button.
            if (!ended && eng::Time::timeSinceLevelLoad() >= options.raceSeconds) {
                // Left as a player leaves a race that does not end: pause, then MAIN MENU.
                eng::GameObject* canvas = eng::GameObject::Find("RaceCanvas");
                if (leaveAskedAt < 0.0) {
                    // The time is noted when the tap lands; until then the press is tried again on
                    // every frame.
                    if (AutopilotRider::Tap(canvas, "PauseButton")) leaveAskedAt = now;
                } else if (now - leaveAskedAt >= kLeaveReadSeconds) {
                    // Repeated each frame until the scene goes, so a tap that does not land costs
                    // nothing but a frame.
                    AutopilotRider::Tap(canvas, "HomeButton");
                }
            }
            if (now - screenSince > perRace) {
                summary.stuckAt = "race " + std::to_string(current.number);
                break;
            }
        } else if (now - screenSince > options.screenSeconds) {
            // The pilot may be missing, as on a visit that made none; the step is then given as
            // -1.
            const MenuPilot* p = pilot.get();
            summary.stuckAt = where == Where::Boot ? "the boot screen"
                              : where == Where::Menu
                                  ? "the menu (pilot step " + std::to_string(p ? static_cast<int>(p->step) : -1) + ")"
                                  : "between scenes";
            break;
        }
    }
    // Must come before the return, as both modules live in this function. A race still loaded when
    // the loop broke off is not added to the summary, because nobody watches its unloading any
    // more.
    eng::Runtime::Get().RemoveModule(&exitWatch);
    eng::Runtime::Get().RemoveModule(renderer.get());
    // No place was named, so the loop ran out of frames while each single scene stayed within its
    // allowance.
    if (summary.result == "stuck" && summary.stuckAt.empty()) summary.stuckAt = "the frame limit";

    summary.coins = Veloq_API::GetCurrency();
    summary.diamonds = Veloq_API::GetDiamond();
    summary.owned = OwnedBikes();
    // Makes the level, purchases and earnings of the run last in the store; a stuck or stopped run
    // comes through here too.
    eng::Prefs::Save();
    return summary;
}

}  // namespace app

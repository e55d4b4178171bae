/*
 * Runs one whole race in a single blocking call and reports it as a summary that can be written
 * out as JSON. The options are checked first, then the choices go into the prefs, the race scene
 * is loaded and frames are stepped by hand. Event callbacks collect what the race announces, while
 * the loop polls the player and the clocks. Figures are read before the result panel is released,
 * because the press on it may load another scene and take the race's objects away. The verdict
 * comes from the announced ending, or from the last player state when there was none.
 */
#include "content/race/HeadlessRace.h"

#include <cmath>
#include <memory>

#include "content/race/AutopilotRider.h"
#include "content/race/ObjectCensus.h"
#include "content/race/RaceScenes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeModule.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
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
#include "world/Veloq_FixFloatingOrigin.h"
#include "world/Veloq_RoadPooling.h"

namespace race_content {

namespace {

// A jump of time left this large between two frames is the halfway bonus
// (near misses add 0.5 s each).
constexpr float kBonusJump = 10.f;

// How the race announced its end. Only the first announcement is kept, so a later event cannot
// change the verdict.
enum class Ending { None, Win, Fail, Exploded };

// Calls `leaving` as the loaded scene is about to go, before the next one is
// built: the moment to read what the race left behind, before the menu's
// start-up (its first-run gift) touches the balances.
class SceneExitWatch final : public eng::RuntimeModule {
public:
    explicit SceneExitWatch(std::function<void()> leaving) : leaving_(std::move(leaving)) {}
    void OnSceneUnloading() override { leaving_(); }

private:
    std::function<void()> leaving_;
};

// JSON has no literal for NaN or infinity, so such a value is written as null instead of making
// the whole text unreadable.
std::string Number(float value, int decimals) {
    return std::isfinite(value) ? eng::Format::F(value, decimals) : std::string("null");
}

// Works on its own copy of the summary, so the scene, mode and level already filled in reach the
// caller along with the error. The reason is logged before it is moved from.
HeadlessRaceSummary Refuse(HeadlessRaceSummary summary, std::string why) {
    eng::Debug::LogError("Headless race refused: " + why);
    summary.result = "error";
    summary.error = std::move(why);
    return summary;
}

}  // namespace

const char* ModeName(Mode mode) {
    switch (mode) {
        case Mode::OneWay: return "OneWay";
        case Mode::TwoWay: return "TwoWay";
        case Mode::TimeAttack: return "TimeAttack";
        case Mode::Bomb: return "Bomb";
    }
    // Reached only by a value outside the enum, for instance one cast from an integer.
    return "OneWay";
}

// Accepts the exact, case-sensitive name or the mode's enum value as a single digit. Empty text,
// longer numbers and other words give no value, leaving the caller to decide what that means.
std::optional<Mode> ParseMode(std::string_view text) {
    for (Mode m : {Mode::OneWay, Mode::TwoWay, Mode::TimeAttack, Mode::Bomb}) {
        if (text == ModeName(m) || (text.size() == 1 && text[0] == static_cast<char>('0' + static_cast<int>(m)))) {
            return m;
        }
    }
    return std::nullopt;
}

// Blocks until the race is over and always returns a summary: a refusal has result "error" and a
// reason. The caller's prefs for mode, level and, if given, vehicle are overwritten, and nothing
// here puts them back.
HeadlessRaceSummary RunHeadlessRace(const HeadlessRaceOptions& options) {
    HeadlessRaceSummary summary;
    summary.scene = options.scene;
    summary.mode = options.mode;
    summary.level = options.level;

    const RaceSceneSetup* setup = FindRaceScene(options.scene);
    if (!setup) {
        return Refuse(summary, "scene " + std::to_string(options.scene) + " is not a race scene (" +
                                   std::to_string(kFirstRaceScene) + " to " + std::to_string(kLastRaceScene) + ")");
    }
    if (options.level < 0 || options.level >= Veloq_GamePlayHandler::LevelCount) {
        return Refuse(summary, "level " + std::to_string(options.level) + " is outside 0 to " +
                                   std::to_string(Veloq_GamePlayHandler::LevelCount - 1));
    }
    // Written as a negated comparison so that NaN fails too; infinity is caught by the second
    // test. Both this value and the time limit enter the frame-count division below.
    if (!(options.frameSeconds > 0.f) || !std::isfinite(options.frameSeconds)) {
        return Refuse(summary, "the frame time must be above 0");
    }
    if (!(options.timeLimitSeconds > 0.f) || !std::isfinite(options.timeLimitSeconds)) {
        return Refuse(summary, "the time limit must be above 0");
    }
    if (options.carIndex) {
        const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
        if (!catalog || !catalog->Car(*options.carIndex)) {
            return Refuse(summary, "vehicle " + std::to_string(*options.carIndex) + " is not in the catalog");
        }
    }
    // The loop below steps frames itself, so starting it from within a frame would nest one frame
    // in another.
    if (eng::Runtime::Get().insideFrame()) return Refuse(summary, "a race cannot be run from inside a frame");
    summary.sceneName = setup->name;

    RegisterRaceScenes();
    // The race canvas scales to the screen; a run without one lays it out
    // for the reference screen.
    eng::Screen::SetSize(kReferenceScreenWidth, kReferenceScreenHeight);
    // Seeded before the scene loads, so that random draws made during loading come from the seed
    // as well.
    if (options.seed) eng::Random::InitState(*options.seed);
    eng::Prefs::SetInt(PrefKeys::SelectedModeIndex, static_cast<int>(options.mode));
    eng::Prefs::SetInt(PrefKeys::Level, options.level);
    if (options.carIndex) eng::Prefs::SetInt(PrefKeys::SelectedPlayerCarIndex, *options.carIndex);
    // Taken before the scene loads, as the baseline for coinsCredited.
    const int coinsBefore = Veloq_API::GetCurrency();

    // What the race announces.
    Ending ending = Ending::None;
    // Raised by the event and cleared by the loop once a frame, which turns a callback into
    // something that can be compared from frame to frame.
    bool timedOutThisFrame = false;
    eng::Subscription nearMiss = Veloq_PlayerHandler::OnNearMiss.Subscribe(
        [&](Veloq_PlayerHandler*, int points, Side) { summary.nearMissPoints.push_back(points); });
    eng::Subscription win = Veloq_PlayerHandler::OnWin.Subscribe([&](Veloq_PlayerHandler*, int, int, int coins) {
        // Recorded even when another ending came first; only the verdict is limited to the first
        // announcement.
        summary.winCoins = coins;
        if (ending == Ending::None) ending = Ending::Win;
    });
    eng::Subscription fail = Veloq_PlayerHandler::OnFail.Subscribe([&](bool, int, int) {
        if (ending == Ending::None) ending = Ending::Fail;
    });
    eng::Subscription died =
        Veloq_PlayerHandler::OnPlayerDied.Subscribe([&](Veloq_PlayerHandler*, std::array<int, 4> money) {
            summary.bombMoney = money;
            if (ending == Ending::None) ending = Ending::Exploded;
        });
    eng::Subscription timeOut = Veloq_PlayerHandler::OnTimeOut.Subscribe([&] { timedOutThisFrame = true; });
    eng::Subscription fall = Veloq_PlayerHandler::OnDeathMimicry.Subscribe([&] { ++summary.falls; });
    eng::Subscription revive = Veloq_PlayerHandler::OnRevive.Subscribe([&] { ++summary.revives; });
    int scenesLoaded = 0;
    // Subscribed before the load so the race's own scene is counted too; the loop later looks for
    // any change from that count.
    eng::Subscription loads = eng::SceneManager::sceneLoaded.Subscribe([&](int) { ++scenesLoaded; });

    std::unique_ptr<eng::RenderModule> renderer;
    if (options.nullRenderer) {
        // The runtime is handed a plain pointer while the module is owned here, so every way out
        // from this point has to remove it.
        renderer = std::make_unique<eng::RenderModule>();
        eng::Runtime::Get().AddModule(renderer.get());
    }

    eng::SceneManager::LoadScene(options.scene);
    const eng::Scene* loaded = eng::SceneManager::GetActiveScene();
    // A load that failed may leave another scene active, so the build index is compared and not
    // just the pointer.
    if (!loaded || loaded->buildIndex() != options.scene) {
        if (renderer) eng::Runtime::Get().RemoveModule(renderer.get());
        return Refuse(summary, "scene " + std::to_string(options.scene) + " did not load");
    }
    if (options.seed) {
        // The road pool takes its seed through a call of its own, made on the instance found once
        // the scene is loaded.
        if (Veloq_RoadPooling* roads = Veloq_RoadPooling::Instance()) roads->SeedBendRandom(*options.seed);
    }
    const int raceScene = scenesLoaded;
    // The race's credit is read as the race scene goes: the scene its
    // press loads (the menu) may pay out on its own.
    std::optional<int> coinsLeaving;
    SceneExitWatch exitWatch([&] {
        // Only the first unloading of the race scene counts: after another load scenesLoaded
        // differs from raceScene, and a value once read is not replaced.
        if (!coinsLeaving && scenesLoaded == raceScene) coinsLeaving = Veloq_API::GetCurrency();
    });
    eng::Runtime::Get().AddModule(&exitWatch);
    eng::Ref<AutopilotRider> rider;
    if (options.autopilot) {
        auto* made = eng::GameObject::Create("Autopilot")->AddComponent<AutopilotRider>();
        made->slow = options.slow;
        made->onTimeOut = options.onTimeOut;
        made->onResult = options.onResult;
        // Until the race's figures are taken.
        made->holdResult = true;
        rider = made;
    }
    // The presses as they happen: the last one loads another scene, which
    // takes the rider with the race.
    eng::Subscription presses = AutopilotRider::OnPressed.Subscribe([&](const AutopilotRider* who, std::string button) {
        // The event is static and shared by all riders, so presses of any other one are ignored.
        if (who != rider.get()) return;
        summary.pressed.push_back(button);
        // Compared with the name the rider holds as its last result press, so taps on other
        // buttons leave resultButton alone. The list above gets its copy first, because the string
        // is moved from here.
        if (who->resultButton == button) summary.resultButton = std::move(button);
    });

    eng::HeadlessDriver driver(options.frameSeconds);
    ObjectCensus census;
    // Room for the limit, for every frozen time-out countdown, the settling
    // and the result press.
    const int maxFrames =
        static_cast<int>(std::ceil(3.f * options.timeLimitSeconds / options.frameSeconds)) +
        static_cast<int>(std::ceil((options.settleSeconds + options.resultSeconds + 60.f) / options.frameSeconds));
    // Negative means the race has not started; otherwise it is the scene time of the first frame
    // that saw gameStarted.
    float startedAt = -1.f;
    float lastTimeLeft = 0.f;
    bool haveTimeLeft = false;
    bool timedOutBefore = false;
    // Both deadlines are in unscaled time, so they still arrive when the game is frozen. Negative
    // means not set.
    double settleUntil = -1.0;
    double pressUntil = -1.0;
    bool stoppedFromInside = false;
    bool figuresTaken = false;
    // The race's state as the last frame in the race scene left it.
    bool havePlayer = false, playerOver = false, timeWasOut = false;
    float percentage = 0.f;
    Mode raceMode = options.mode;

    // Copies everything the verdict and the summary need out of the live scene. It runs at most
    // once, so the call after the loop cannot overwrite figures already taken.
    auto takeFigures = [&] {
        if (figuresTaken) return;
        figuresTaken = true;
        const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
        const Veloq_PlayerHandler* player = race ? race->player.get() : nullptr;
        havePlayer = player != nullptr;
        if (player) {
            summary.score = player->score;
            // Multiplied by 1000 for the summary: a player distance of 1.25 is reported as 1250.
            summary.distance = player->distance * 1000.f;
            summary.nearMisses = player->nearMisses;
            summary.maxCombo = player->maxCombo;
            summary.highSpeedSeconds = player->highSpeedTotal;
            summary.oppositeLaneSeconds = player->oppositeDirectionTotal;
            playerOver = player->gameOver;
            percentage = player->percentage;
            timeWasOut = player->timeLeft < 0.f;
            raceMode = race->mode;
        }
        if (const auto* origin = eng::FindObjectOfType<Veloq_FixFloatingOrigin>(true)) {
            summary.floatingOriginShifts = origin->shiftCount();
        }
        // The census begins with the race, so a run that never started keeps the summary's default
        // counts.
        if (census.begun()) {
            const ObjectCensus::Counts counts = census.Finish();
            summary.objectsCreated = counts.created;
            summary.objectsDestroyed = counts.destroyed;
            summary.poolObjectsCreated = counts.poolCreated;
            summary.poolObjectsDestroyed = counts.poolDestroyed;
            summary.transientObjects = counts.unseen;
            summary.createdObjects = counts.createdByName;
        }
        summary.gameSeconds = eng::Time::timeSinceLevelLoad();
        summary.raceSeconds = startedAt >= 0.f ? summary.gameSeconds - startedAt : 0.f;
    };
    for (int frame = 0; frame < maxFrames; ++frame) {
        // Zero means no frame was run, so looping on would achieve nothing. It counts as a stop
        // from inside only while the figures are still to be taken.
        if (driver.StepFrames(1) == 0) {
            stoppedFromInside = !figuresTaken;
            break;
        }
        ++summary.frames;
        if (scenesLoaded != raceScene) {
            // The press's scene is in: the run is over.
            break;
        }
        Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
        const Veloq_PlayerHandler* player = race ? race->player.get() : nullptr;
        if (!figuresTaken) {
            // True on one frame only, since startedAt is set at once; the other frames, including
            // those before the start, go to Sample.
            if (race && race->gameStarted && startedAt < 0.f) {
                startedAt = eng::Time::timeSinceLevelLoad();
                census.Begin();
            } else {
                census.Sample();
            }
        }
        if (player) {
            // Needs a value from an earlier frame, so the first reading never counts. Going from
            // 20 to 20.5 is ignored as a near miss, while 20 to 45 is a jump of 25 and counts as a
            // bonus.
            if (haveTimeLeft && player->timeLeft - lastTimeLeft > kBonusJump) ++summary.halfwayBonuses;
            lastTimeLeft = player->timeLeft;
            haveTimeLeft = true;
        }
        // Counts the rising edge: an event raised in several frames running is one time-out, and a
        // frame without it is needed before the next can count.
        if (timedOutThisFrame && !timedOutBefore) ++summary.timeOuts;
        timedOutBefore = timedOutThisFrame;
        timedOutThisFrame = false;

        // Called before the quit check, so a quit requested in the callback ends the run in this
        // same frame.
        if (options.afterFrame) options.afterFrame();
        if (eng::Application::isQuitting()) {
            stoppedFromInside = ending == Ending::None;
            break;
        }
        // From here on the run only waits for the result press to load a scene. The check near the
        // top of the loop notices that load; this one gives up at the deadline, and the verdict
        // stays as it was.
        if (figuresTaken) {
            if (eng::Time::unscaledTimeAsDouble() >= pressUntil) {
                eng::Debug::LogWarning("Headless race: no scene was loaded from the result panel within " +
                                       eng::Format::F(options.resultSeconds, 0) + " s");
                break;
            }
            continue;
        }
        // Set once, on the first frame that sees an ending, so the settling time is not extended
        // by later events.
        if (ending != Ending::None && settleUntil < 0.0) {
            settleUntil = eng::Time::unscaledTimeAsDouble() + options.settleSeconds;
        }
        // The small margin absorbs rounding in the summed frame times: a deadline of 5.0 is met at
        // 4.9999999 instead of one frame later. With zero settleSeconds this holds on the very
        // frame the ending is seen.
        const bool settled = settleUntil >= 0.0 && eng::Time::unscaledTimeAsDouble() + 1e-6 >= settleUntil;
        // The limit is in game time since the scene loaded, and it no longer applies once an
        // ending has been announced; settling then decides.
        if (settled || (settleUntil < 0.0 && eng::Time::timeSinceLevelLoad() >= options.timeLimitSeconds)) {
            takeFigures();
            // A race that ended waits for the rider's press on its panel.
            if (!settled || !rider.get()) break;
            // Must follow takeFigures, since letting go allows the press that unloads the race.
            if (AutopilotRider* r = rider.get()) r->holdResult = false;
            pressUntil = eng::Time::unscaledTimeAsDouble() + options.resultSeconds;
        }
    }
    // Covers the exits that broke out before settling; otherwise it does nothing.
    takeFigures();
    // Prefers the balance read as the race scene was leaving; without such a reading the current
    // balance is still the race's own. The result is a difference, so spending during the race
    // lowers it.
    summary.coinsCredited = coinsLeaving.value_or(Veloq_API::GetCurrency()) - coinsBefore;
    // The watch is a local object whose callback refers to other locals, so it must leave the
    // runtime before this function returns.
    eng::Runtime::Get().RemoveModule(&exitWatch);
    if (renderer) eng::Runtime::Get().RemoveModule(renderer.get());

    switch (ending) {
        case Ending::Win: summary.result = "win"; break;
        case Ending::Fail: summary.result = "fail"; break;
        case Ending::Exploded: summary.result = "exploded"; break;
        // No ending was announced, so the result is worked out from the last player state. The
        // order matters: a missing player is an error before anything else is considered.
        case Ending::None:
            if (!havePlayer) {
                summary.result = "error";
                summary.error = "no player vehicle was spawned";
            } else if (playerOver && percentage >= 0.98f) {
                summary.result = "win";  // past the finish; OnWin follows 1.5 s later
            } else if (!playerOver && timeWasOut && (raceMode == Mode::OneWay || raceMode == Mode::TwoWay)) {
                summary.result = "timeout";
            } else {
                summary.result = stoppedFromInside ? "stopped" : "time-limit";
            }
            break;
    }
    return summary;
}

// Returns the text with its quotes, ready to be used as a key or a value.
std::string JsonString(std::string_view text) {
    std::string out = "\"";
    // Read as unsigned so that bytes of 0x80 and above, as in UTF-8 text, are not taken for
    // negative control codes; they pass through unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string SummaryJson(const HeadlessRaceSummary& s) {
    std::string j = "{";
    // Expects value to be finished JSON already; only the key is quoted here. A length above 1
    // means something follows the opening brace, so a comma is due.
    auto field = [&j](const char* key, const std::string& value) {
        if (j.size() > 1) j += ",";
        j += JsonString(key);
        j += ":";
        j += value;
    };
    field("result", JsonString(s.result));
    // Left out when empty, so readers should treat this key as optional.
    if (!s.error.empty()) field("error", JsonString(s.error));
    field("scene", eng::Format::Int(s.scene));
    field("sceneName", JsonString(s.sceneName));
    field("mode", JsonString(ModeName(s.mode)));
    field("level", eng::Format::Int(s.level));
    field("score", Number(s.score, 2));
    field("distance", Number(s.distance, 1));
    field("nearMisses", eng::Format::Int(s.nearMisses));
    field("maxCombo", eng::Format::Int(s.maxCombo));
    std::string points = "[";
    for (size_t i = 0; i < s.nearMissPoints.size(); ++i) {
        if (i) points += ",";
        points += eng::Format::Int(s.nearMissPoints[i]);
    }
    field("nearMissPoints", points + "]");
    field("highSpeedSeconds", Number(s.highSpeedSeconds, 2));
    field("oppositeLaneSeconds", Number(s.oppositeLaneSeconds, 2));
    field("coinsCredited", eng::Format::Int(s.coinsCredited));
    field("resultButton", JsonString(s.resultButton));
    std::string pressed = "[";
    for (size_t i = 0; i < s.pressed.size(); ++i) {
        if (i) pressed += ",";
        pressed += JsonString(s.pressed[i]);
    }
    field("pressed", pressed + "]");
    field("winCoins", eng::Format::Int(s.winCoins));
    field("bombMoney", "[" + eng::Format::Int(s.bombMoney[0]) + "," + eng::Format::Int(s.bombMoney[1]) + "," +
                           eng::Format::Int(s.bombMoney[2]) + "," + eng::Format::Int(s.bombMoney[3]) + "]");
    field("halfwayBonuses", eng::Format::Int(s.halfwayBonuses));
    field("timeOuts", eng::Format::Int(s.timeOuts));
    field("falls", eng::Format::Int(s.falls));
    field("revives", eng::Format::Int(s.revives));
    field("floatingOriginShifts", eng::Format::Int(s.floatingOriginShifts));
    field("objectsCreated", eng::Format::Int(s.objectsCreated));
    field("objectsDestroyed", eng::Format::Int(s.objectsDestroyed));
    field("poolObjectsCreated", eng::Format::Int(s.poolObjectsCreated));
    field("poolObjectsDestroyed", eng::Format::Int(s.poolObjectsDestroyed));
    field("transientObjects", eng::Format::Int(s.transientObjects));
    // Built as a nested object with the same length test for commas; with no entries it stays
    // "{}". The names are escaped because they come from the scene's objects.
    std::string created = "{";
    for (const auto& [name, count] : s.createdObjects) {
        if (created.size() > 1) created += ",";
        created += JsonString(name) + ":" + eng::Format::Int(count);
    }
    field("createdObjects", created + "}");
    field("raceSeconds", Number(s.raceSeconds, 2));
    field("gameSeconds", Number(s.gameSeconds, 2));
    field("frames", eng::Format::Int(s.frames));
    return j + "}";
}

}  // namespace race_content

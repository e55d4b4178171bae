// Whole races run headless with the autopilot: how they end, what they score
// and pay, what the world does while they run, and the one-line summary.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "RaceTestSupport.h"
#include "content/menu/MenuScene.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "content/race/AutopilotRider.h"
#include "content/race/RaceContent.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"
#include "race/hud/FailPanel.h"
#include "race/hud/TimeOutPanel.h"
#include "race/hud/Veloq_UIGameplayPanel.h"
#include "rewards/AdsUtil.h"
#include "world/Veloq_FixFloatingOrigin.h"
#include "world/Veloq_RoadPooling.h"
#include "world/traffic/Veloq_TrafficCar.h"
#include "world/traffic/Veloq_TrafficPooling.h"

using namespace race_test;

// Plays whole races without a window and checks them from two sides: the summary that
// RunHeadlessRace returns at the end, and what a test sees for itself while the race runs. The
// race tests build their options with Race(), hang a lambda on afterFrame or subscribe to the
// player's events, and let those fill local variables by reference. The assertions after the run
// then compare these variables with the summary, so a wrong total and a wrong event both show.
// Tests that run several cases call ResetWorld before each race, so that one ride does not start
// from the state of the last. The closing tests check that bad options are refused and that the
// summary text parses back as JSON.
class HeadlessRaceTest : public RaceTest {};
using race_content::HeadlessRaceOptions;
using race_content::HeadlessRaceSummary;
using race_content::RunHeadlessRace;
using race_content::SummaryJson;

namespace {

// Null while there is no race handler or it has no player yet. The afterFrame lambdas test for
// this, since they may run in frames where either is absent.
Veloq_PlayerHandler* Player() {
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    return race ? race->player.get() : nullptr;
}

// The seed is fixed, so two runs with equal options can be compared. The limit is a cap on the
// whole ride, not the level's own clock: a race still going when it is reached ends with the
// result "time-limit".
HeadlessRaceOptions Race(Mode mode, int level, float limit) {
    HeadlessRaceOptions o;
    o.scene = 2;
    o.mode = mode;
    o.level = level;
    o.seed = 7;
    o.timeLimitSeconds = limit;
    return o;
}

}  // namespace

TEST_F(HeadlessRaceTest, TheFirstOneWayLevelEndsAtTheFinishWithChainedNearMisses) {
    HeadlessRaceOptions o = Race(Mode::OneWay, 0, 90.f);
    // The chain length is stored together with the points because combo goes on changing after the
    // event; read after the race, it could not be matched to a single miss.
    std::vector<std::pair<int, int>> misses;  // points announced, chain length then
    eng::Subscription sub = Veloq_PlayerHandler::OnNearMiss.Subscribe(
        [&](Veloq_PlayerHandler* p, int points, Side) { misses.emplace_back(points, p->combo); });
    float finishZ = -1.f;
    bool celebrating = false;
    o.afterFrame = [&] {
        const Veloq_PlayerHandler* p = Player();
        // finishZ doubles as a latch: -1 means not recorded yet, so only the first frame with
        // gameOver set is kept and later movement of the bike does not change it.
        if (!p || !p->gameOver || finishZ >= 0.f) return;
        finishZ = p->transform()->position().z;
        const eng::GameObject* end = Live(Veloq_GamePlayHandler::Instance()).EndObj.get();
        celebrating = end && end->transform()->GetChild(0)->gameObject()->activeInHierarchy();
    };
    const HeadlessRaceSummary s = RunHeadlessRace(o);
    const std::string json = SummaryJson(s);

    // Both endings are accepted, and the branches below check what must hold for each. A failed
    // ride has to come from exactly one time-out.
    ASSERT_TRUE(s.result == "win" || s.result == "fail") << json;
    if (s.result == "win") {
        EXPECT_GE(finishZ, 980.f);
        EXPECT_LT(finishZ, 1000.f);
        EXPECT_TRUE(celebrating);
        // With 4 near misses this is 4 * 5 + 35 + 500 = 555 coins.
        EXPECT_EQ(s.winCoins, s.nearMisses * 5 + 35 + 500) << json;
    } else {
        EXPECT_EQ(s.timeOuts, 1) << json;
    }
    EXPECT_EQ(s.halfwayBonuses, 1) << json;

    // 100 for the first of a chain, 133 for the second, 200 for the third...
    ASSERT_GE(misses.size(), 3u) << json;
    // The longest chain is worked out from the events alone, so that the summary's maxCombo is
    // checked against an independent count.
    int longest = 0;
    for (const auto& [points, chain] : misses) {
        EXPECT_EQ(points, static_cast<int>(Veloq_PlayerHandler::NearMissPoints(chain))) << "chain " << chain;
        longest = std::max(longest, chain);
    }
    // Without at least one chain of two, the points check above would have covered nothing but
    // first misses.
    EXPECT_GE(longest, 2) << json;
    EXPECT_EQ(s.nearMissPoints.size(), misses.size());
    EXPECT_EQ(s.nearMisses, static_cast<int>(misses.size()));
    EXPECT_EQ(s.maxCombo, longest);

    // The pools made everything before the start and nothing since.
    EXPECT_EQ(s.poolObjectsCreated, 0) << json;
    EXPECT_EQ(s.poolObjectsDestroyed, 0) << json;
}

TEST_F(HeadlessRaceTest, AFloatingOriginShiftKeepsTheRaceTogether) {
    // The placement of everything that has to move together, taken in one frame. carRef serves to
    // tell whether two snapshots speak of the same car.
    struct Snapshot {
        eng::Vector3 player, camera, roads, traffic, car;
        const Veloq_TrafficCar* carRef = nullptr;
        int shifts = 0;
    };
    auto take = [] {
        Snapshot s;
        const Veloq_PlayerHandler* p = Player();
        const auto* origin = eng::FindObjectOfType<Veloq_FixFloatingOrigin>();
        const Veloq_RoadPooling* roads = Veloq_RoadPooling::Instance();
        const Veloq_TrafficPooling* traffic = Veloq_TrafficPooling::Instance();
        // While something is still absent the snapshot stays at its defaults with 0 shifts, so it
        // cannot pass for the frame of the first shift.
        if (!p || !origin || !roads || !traffic || !eng::Camera::main()) return s;
        s.player = p->transform()->position();
        s.camera = eng::Camera::main()->transform()->position();
        s.roads = Live(roads->allRoadsRoot).transform()->position();
        s.traffic = Live(traffic->container).position();
        s.shifts = origin->shiftCount();
        // The nearest active car ahead of the bike.
        float best = 1e9f;
        for (const auto& ref : traffic->spawnedTrafficCars) {
            const Veloq_TrafficCar* car = ref.get();
            if (!car || !car->gameObject()->activeInHierarchy()) continue;
            const float ahead = car->transform()->position().z - s.player.z;
            if (ahead > 5.f && ahead < best) {
                best = ahead;
                s.carRef = car;
                s.car = car->transform()->position();
            }
        }
        return s;
    };

    HeadlessRaceOptions o = Race(Mode::TimeAttack, 0, 60.f);
    Snapshot before, last;
    bool seen = false;
    float roadBelow = -1.f;
    o.afterFrame = [&] {
        Snapshot now = take();
        // True in the one frame where the shift count goes from 0 to 1; last then still holds the
        // frame just before it. Later shifts are not examined.
        if (!seen && now.shifts == 1 && last.shifts == 0) {
            before = last;
            seen = true;
            // The player, the camera, the road and the traffic all moved back
            // together: their relative placement changed only by one frame
            // of driving.
            EXPECT_FLOAT_EQ(now.roads.z - before.roads.z, -1000.f);
            EXPECT_FLOAT_EQ(now.traffic.z - before.traffic.z, -1000.f);
            // The bike also rides on during the frame, hence the 3 m of slack where the road and
            // traffic roots must move by exactly 1000. From 1000.5 to 1.3 is a move of -999.2,
            // which passes.
            EXPECT_NEAR(now.player.z - before.player.z, -1000.f, 3.f);
            EXPECT_LT(now.player.z, 10.f);
            // Subtracting the road's position cancels the shift. A bike at 1001 over a road at 0,
            // then at 2 over a road at -1000, went from 1001 to 1002 along the road: 1 m of
            // driving.
            const eng::Vector3 onRoad = (now.player - now.roads) - (before.player - before.roads);
            EXPECT_LT(onRoad.magnitude(), 3.f);
            // The camera follows the bike, so its offset may change less than the bike's place on
            // the road. A camera left out of the shift would be about 1000 m off here.
            const eng::Vector3 chase = (now.camera - now.player) - (before.camera - before.player);
            EXPECT_LT(chase.magnitude(), 1.5f);
            // The nearest car may be a different one in the two frames, or there may be none.
            // Comparing two different cars would measure the gap between them and not the shift.
            if (before.carRef && before.carRef == now.carRef) {
                const eng::Vector3 gap = (now.car - now.player) - (before.car - before.player);
                EXPECT_LT(gap.magnitude(), 3.f);
            }
            // Checks the physics side of the road, which the transforms above say nothing about.
            // The ray starts 1 m above the bike and looks 5 m down for asphalt; if it finds none,
            // roadBelow stays -1 and the check after the race fails.
            eng::RaycastHit hit;
            if (eng::Physics::Raycast(now.player + eng::Vector3{0.f, 1.f, 0.f}, eng::Vector3::down(), hit, 5.f,
                                      1 << GameLayers::kAsphalt)) {
                roadBelow = hit.distance;
            }
        }
        // This has to come last: assigned before the check, last would equal now and the first
        // shift would never be noticed.
        last = now;
    };
    const HeadlessRaceSummary s = RunHeadlessRace(o);
    const std::string json = SummaryJson(s);
    EXPECT_EQ(s.result, "time-limit") << json;
    ASSERT_TRUE(seen) << "the bike never reached z = 1000: " << json;
    // Shows that the shift came at the 1000 m mark and not earlier, again allowing for one frame
    // of riding.
    EXPECT_GE(before.player.z, 1000.f - 3.f);
    EXPECT_GE(roadBelow, 0.f) << "no road under the bike after the shift";
    EXPECT_GE(s.floatingOriginShifts, 1);
    EXPECT_EQ(s.poolObjectsCreated, 0) << json;
    EXPECT_EQ(s.poolObjectsDestroyed, 0) << json;
}

TEST_F(HeadlessRaceTest, ABombHeldBelowEightyExplodesTenSecondsAfterAFullGaugeAndPays) {
    HeadlessRaceOptions o = Race(Mode::Bomb, 0, 90.f);
    o.slow = true;
    bool armed = false, fastButUnarmed = false;
    float fullUntil = -1.f, lastGauge = 100.f;
    bool struck = false;  // a contact took a bite out of the gauge
    o.afterFrame = [&] {
        const Veloq_PlayerHandler* p = Player();
        // Nothing is noted once the game is over, so fullUntil keeps the value it had during the
        // ride.
        if (!p || p->gameOver) return;
        // The handler arms the bomb in the first frame its speed is above 80.
        if (p->speed > 80.f && !p->bombArmed) fastButUnarmed = true;
        // The speed is tested in the arming frame alone; the bike may drop below 80 afterwards,
        // which is what drains the gauge.
        if (p->bombArmed && !armed) {
            armed = true;
            EXPECT_GT(p->speed, 80.f) << "armed below the bomb speed";
        }
        // fullUntil moves along as long as the gauge is full and so ends at the last full moment.
        // From there the gauge loses 10 a second, about 0.17 in a frame of 1/60 s. A larger drop
        // means that a contact took part of it.
        if (p->bombGauge >= 100.f) fullUntil = eng::Time::time();
        else if (lastGauge - p->bombGauge > 10.f * eng::Time::deltaTime() + 1e-3f) struck = true;
        lastGauge = p->bombGauge;
    };
    float explodedAt = -1.f, scoreAtExplosion = 0.f, kmAtExplosion = 0.f;
    std::array<int, 4> announced{};
    // The figures are copied inside the event, where the player still has the values that the four
    // amounts were worked out from.
    eng::Subscription died =
        Veloq_PlayerHandler::OnPlayerDied.Subscribe([&](Veloq_PlayerHandler* p, std::array<int, 4> money) {
            explodedAt = eng::Time::time();
            scoreAtExplosion = p->score;
            kmAtExplosion = p->distance;
            announced = money;
            // Fractions are dropped, not rounded. A ride of 1.237 km pays 123, 3 near misses pay
            // 60, 12.5 of highSpeedTotal pays 62 and 4.25 of oppositeDirectionTotal pays 42.
            EXPECT_EQ(money[0], static_cast<int>(std::floor(p->distance * 100.f)));
            EXPECT_EQ(money[1], p->nearMisses * 20);
            EXPECT_EQ(money[2], static_cast<int>(std::floor(p->highSpeedTotal * 5.f)));
            EXPECT_EQ(money[3], static_cast<int>(std::floor(p->oppositeDirectionTotal * 10.f)));
        });
    std::vector<int> credits;
    int balance = Veloq_API::GetCurrency();
    // Moving balance along in the callback makes each entry one payment and not a running total:
    // 100, 223, 283 is recorded as 123, 60. The comparison below wants four entries, so an amount
    // of 0 has to raise the event as well.
    eng::Subscription coins = Veloq_API::OnPlayerCoinsChanged.Subscribe([&] {
        credits.push_back(Veloq_API::GetCurrency() - balance);
        balance = Veloq_API::GetCurrency();
    });

    const HeadlessRaceSummary s = RunHeadlessRace(o);
    const std::string json = SummaryJson(s);
    ASSERT_EQ(s.result, "exploded") << json;
    EXPECT_TRUE(armed);
    EXPECT_FALSE(fastButUnarmed);
    ASSERT_GE(fullUntil, 0.f);
    // A full gauge of 100 at 10 a second lasts 10 s. Contacts can only shorten that, so after one
    // the test asks for less than 10 s and no exact time.
    const float drained = explodedAt - fullUntil;
    if (!struck) {
        EXPECT_NEAR(drained, 10.f, 0.05f) << json;
    } else {
        EXPECT_LT(drained, 10.f) << json;
    }
    EXPECT_GT(kmAtExplosion, 0.f);

    // The four amounts, credited one by one in their order.
    EXPECT_EQ(credits, std::vector<int>(announced.begin(), announced.end()));
    EXPECT_EQ(s.bombMoney, announced);
    EXPECT_EQ(s.coinsCredited, announced[0] + announced[1] + announced[2] + announced[3]);
    // The default of -1 cannot be mistaken for a stored score, so a missing write fails here. The
    // stored score loses its fraction.
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::BestScoreBomb, -1), static_cast<int>(scoreAtExplosion));
    // The explosion is the only thing made during the race.
    EXPECT_GE(s.createdObjects.count(race_content::ExplosionTemplateName()), 1u) << json;
    EXPECT_EQ(s.poolObjectsCreated, 0) << json;
}

TEST_F(HeadlessRaceTest, TwoWayTrafficKeepsItsLanesAndOncomingTimeCountsOnTheLeftOnly) {
    HeadlessRaceOptions o = Race(Mode::TwoWay, 0, 45.f);
    // Where a car stood when the pool last placed it, and the latest reading of its own timer.
    struct Placement {
        float x = 0.f;
        int line = 0;
        float since = 0.f;
    };
    // Keyed by the car object, because the pool uses the same objects again: one key sees many
    // placements during a race.
    std::map<const Veloq_TrafficCar*, Placement> placed;
    int oncomingPlacements = 0, withUsPlacements = 0, drifted = 0;
    float lastOpposite = 0.f;
    int countedOnTheRight = 0;
    o.afterFrame = [&] {
        if (const Veloq_TrafficPooling* pool = Veloq_TrafficPooling::Instance()) {
            for (const auto& ref : pool->spawnedTrafficCars) {
                const Veloq_TrafficCar* car = ref.get();
                if (!car || !car->gameObject()->activeInHierarchy()) continue;
                const eng::Vector3 at = car->transform()->position();
                auto it = placed.find(car);
                // The timer runs up while a car is on the road, so a fall, say from 7.9 to 0.02,
                // means it was placed anew. Its jump to another lane must then not count as
                // drifting.
                if (it == placed.end() || car->timeSinceReAligned < it->second.since) {
                    // A fresh placement: oncoming on the left half, with us on the right.
                    const bool facesUs = car->transform()->forward().z < 0.f;
                    EXPECT_EQ(facesUs, at.x <= 0.f) << "car at x " << at.x;
                    (at.x <= 0.f ? oncomingPlacements : withUsPlacements) += 1;
                    placed[car] = {at.x, car->currentLine, car->timeSinceReAligned};
                    continue;
                }
                // Updated before crashed cars are skipped, so that a crashed car's next placement
                // is still recognised by its timer.
                it->second.since = car->timeSinceReAligned;
                if (car->crashed) continue;
                // Measured from the placement and not from the last frame, so that a slow creep
                // adds up: 0.01 m a frame goes past 0.3 m after about 30 frames.
                if (std::fabs(at.x - it->second.x) > 0.3f || car->currentLine != it->second.line) ++drifted;
            }
        }
        if (const Veloq_PlayerHandler* p = Player()) {
            // The total may grow only while the bike is on the left. The 0.05 m allows for a bike
            // right on the centre line.
            if (p->oppositeDirectionTotal > lastOpposite && p->transform()->position().x > 0.05f) ++countedOnTheRight;
            lastOpposite = p->oppositeDirectionTotal;
        }
    };
    const HeadlessRaceSummary s = RunHeadlessRace(o);
    const std::string json = SummaryJson(s);
    // Cars must have been seen in both directions, or the facing check would have proved only half
    // of the rule.
    EXPECT_GT(oncomingPlacements, 0);
    EXPECT_GT(withUsPlacements, 0);
    EXPECT_EQ(drifted, 0) << "a car changed lanes in a two-way race";
    EXPECT_EQ(countedOnTheRight, 0);
    EXPECT_GT(s.oppositeLaneSeconds, 0.f) << json;
}

TEST_F(HeadlessRaceTest, ATimeOutShowsItsPanelAndFailsByItsCountdownOrItsButton) {
    using Answer = AutopilotRider::TimeOutChoice;
    struct Case {
        const char* name;
        bool autopilot;
        Answer answer;
        float secondsToFail;  // real seconds from the time-out to the fail
    };
    const Case cases[] = {
        {"the countdown runs out under the autopilot", true, Answer::Wait, TimeOutPanel::CountdownSeconds},
        {"the autopilot declines", true, Answer::Decline, 0.5f},
        {"nobody rides, the countdown runs out", false, Answer::Wait, TimeOutPanel::CountdownSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The time-out, the payment and the time scale are judged per case, so each case starts
        // from a fresh world.
        ResetWorld();
        // Level 20: 5000 m in 40 s, out of any bike's reach. Falls and
        // revives on the way put the time-out off, so the cap leaves room
        // for a ride with several.
        HeadlessRaceOptions o = Race(Mode::OneWay, 20, 160.f);
        o.autopilot = c.autopilot;
        o.onTimeOut = c.answer;
        // Both moments are taken in unscaled time: the offer holds the time scale at 0, and on the
        // scaled clock the countdown would seem to take no time.
        float firstTimeOut = -1.f, failedAt = -1.f;
        bool frozeThrough = true, panelShown = false;
        int failReward = -1;
        eng::Subscription timeOut = Veloq_PlayerHandler::OnTimeOut.Subscribe([&] {
            if (firstTimeOut < 0.f) firstTimeOut = eng::Time::unscaledTime();
        });
        eng::Subscription fail =
            Veloq_PlayerHandler::OnFail.Subscribe([&](bool, int, int) { failedAt = eng::Time::unscaledTime(); });
        o.afterFrame = [&] {
            // Covers just the frames between the time-out and the fail. The freeze has to hold in
            // all of them, while the panel need be seen only once.
            if (firstTimeOut >= 0.f && failedAt < 0.f) {
                if (eng::Time::timeScale() != 0.f) frozeThrough = false;
                const auto* panel = eng::FindObjectOfType<TimeOutPanel>();
                if (panel && panel->gameObject()->activeInHierarchy()) panelShown = true;
            }
            // Read again every frame, so the last amount shown is the one kept. -1 at the end
            // means that no fail panel was found.
            if (const auto* panel = eng::FindObjectOfType<FailPanel>()) failReward = panel->reward;
        };
        const HeadlessRaceSummary s = RunHeadlessRace(o);
        const std::string json = SummaryJson(s);
        EXPECT_EQ(s.result, "fail") << json;
        EXPECT_EQ(s.timeOuts, 1) << json;
        EXPECT_TRUE(panelShown);
        ASSERT_GE(firstTimeOut, 0.f);
        // Two frames of slack at 60 a second, about 0.033 s. Declining after 0.5 s may thus be
        // measured as 0.47 to 0.53 s.
        EXPECT_NEAR(failedAt - firstTimeOut, c.secondsToFail, 2.f / 60.f) << json;
        EXPECT_TRUE(frozeThrough) << "the game ran on during the time-out offer";
        // The freeze must be lifted again after the fail, or whatever runs next would stand still.
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
        if (c.autopilot) {
            // The fail panel pays what it shows when its RETRY is pressed.
            ASSERT_GE(failReward, 0) << json;
            EXPECT_EQ(s.resultButton, "RestartButton") << json;
            EXPECT_EQ(s.coinsCredited, failReward) << json;
        } else {
            EXPECT_EQ(s.coinsCredited, 0) << "nobody pressed a button, nothing was paid";
        }
    }
}

TEST_F(HeadlessRaceTest, WithoutWorkingAdsATimedOutRaceStillEndsAndNothingIsGranted) {
    struct Case {
        const char* name;
        float fillRate;
        float displayFailureRate;
        bool working;
    };
    const Case cases[] = {
        {"no fill", 0.f, 0.f, false},
        {"every display fails", 1.f, 1.f, false},
        {"working ads, for contrast", 1.f, 0.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        // Only the four values that matter here are replaced. The short load and advert times let
        // a rewarded ad finish well inside the ride's 100 s.
        eng::SimulatedNetworkSettings net = eng::SimulatedNetworkSettings::LoadOrDefault();
        net.fillRate = c.fillRate;
        net.displayFailureRate = c.displayFailureRate;
        net.loadLatencySeconds = 0.5f;
        net.rewardedLengthSeconds = 2.f;
        eng::AdServices::InstallMediation(std::make_unique<eng::SimulatedAdNetwork>(net, 5));

        // Level 20 cannot be finished in its 40 s: the race times out and the
        // autopilot asks for more time with the panel's rewarded-ad button.
        // The limit leaves room for the halfway bonus (+15 s), which a quick
        // bike earns first.
        HeadlessRaceOptions o = Race(Mode::OneWay, 20, 100.f);
        o.onTimeOut = AutopilotRider::TimeOutChoice::MoreTime;
        // Starts at 0 and not -1, because a ride with working ads may reach its limit without a
        // fail panel, and then nothing may have been credited.
        int failReward = 0;
        o.afterFrame = [&] {
            if (const auto* panel = eng::FindObjectOfType<FailPanel>()) failReward = panel->reward;
        };
        const HeadlessRaceSummary s = RunHeadlessRace(o);
        const std::string json = SummaryJson(s);
        const int rewards = eng::Prefs::GetInt(AdsUtil::RewardAdCountKey, 0);
        const auto asked = std::count(s.pressed.begin(), s.pressed.end(), "AddTimeButton");
        // Only the fail panel's own pay, if it came up.
        EXPECT_EQ(s.coinsCredited, failReward) << json;
        // The result is left open for working ads: with time bought again and again, the ride may
        // end by failing or by the limit. Without them, one refused request has to lead straight
        // to the fail.
        if (c.working) {
            // The offer works: time was bought and the race ran into another time-out.
            EXPECT_GE(rewards, 1);
            EXPECT_GE(s.timeOuts, 2) << json;
            EXPECT_GE(asked, 2) << json;
        } else {
            EXPECT_EQ(s.result, "fail") << json;
            EXPECT_EQ(s.timeOuts, 1) << json;
            EXPECT_EQ(asked, 1) << json;
            EXPECT_EQ(rewards, 0);
        }
    }
}

TEST_F(HeadlessRaceTest, AWonRacePaysWhatItsPanelCreditsForTheButtonPressed) {
    using Choice = AutopilotRider::ResultChoice;
    // One way to leave the win panel and what must follow from it. levelAfter is the stored level
    // after a race on level 0.
    struct Case {
        const char* name;
        Choice choice;
        float fillRate;        // of the simulated network
        const char* button;    // the press that left the panel
        int factor;            // coins credited per coin announced
        int levelAfter;
        bool toMenu;
    };
    const Case cases[] = {
        {"next level", Choice::Next, 1.f, "NextLevelButton", 1, 1, false},
        {"again", Choice::Retry, 1.f, "AgainButton", 1, 0, false},
        {"main menu", Choice::Menu, 1.f, "WinMenuButton", 1, 1, true},
        {"x3 after a rewarded ad", Choice::Triple, 1.f, "WinTripleCoinButton", 3, 0, true},
        {"x3 without an ad to show", Choice::Triple, 0.f, "NextLevelButton", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        eng::SimulatedNetworkSettings net = eng::SimulatedNetworkSettings::LoadOrDefault();
        net.fillRate = c.fillRate;
        net.displayFailureRate = 0.f;
        net.loadLatencySeconds = 0.5f;
        net.rewardedLengthSeconds = 2.f;
        eng::AdServices::InstallMediation(std::make_unique<eng::SimulatedAdNetwork>(net, 5));
        // The way out is the real menu, whose first start grants a gift of
        // its own: the race's credit must not count it.
        menu_content::RegisterMenuScene();
        HeadlessRaceOptions o = Race(Mode::OneWay, 0, 90.f);
        o.onResult = c.choice;
        // Taken before the race, so that the difference afterwards holds everything paid, the
        // menu's gift included. For 555 coins tripled, coinsCredited is 1665 and the balance grows
        // by 1665 plus the gift.
        const int before = Veloq_API::GetCurrency();
        const HeadlessRaceSummary s = RunHeadlessRace(o);
        const std::string json = SummaryJson(s);

        // A failed ASSERT leaves the whole test and not just this case, so the cases after it are
        // not run.
        ASSERT_EQ(s.result, "win") << json;
        ASSERT_GT(s.winCoins, 0) << json;
        EXPECT_EQ(s.resultButton, c.button) << json;
        EXPECT_EQ(s.coinsCredited, c.factor * s.winCoins) << json;
        EXPECT_EQ(Veloq_API::GetCurrency() - before,
                  s.coinsCredited + (c.toMenu ? Veloq_MainMenuHandler::kGiftCoins : 0));
        EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::Level, -1), c.levelAfter);
        // The rewarded ad is counted once where it tripled the coins. The x3 case without an
        // advert falls back to the plain payout and must leave the count at 0.
        EXPECT_EQ(eng::Prefs::GetInt(AdsUtil::RewardAdCountKey, 0), c.factor == 3 ? 1 : 0);
        const eng::Scene* now = eng::SceneManager::GetActiveScene();
        ASSERT_NE(now, nullptr);
        if (c.toMenu) {
            EXPECT_EQ(now->buildIndex(), race_content::kMainMenuScene);
        } else {
            // Which race scene comes next is left open; it only has to be one of them.
            EXPECT_NE(race_content::FindRaceScene(now->buildIndex()), nullptr) << now->buildIndex();
        }
    }
}

TEST_F(HeadlessRaceTest, TheRaceRidesOnTheHudsNosCharge) {
    // What the HUD grants is what the race gets: the same race with the
    // HUD's charge spent beforehand, or its NOS button out of order, fires
    // no NOS and rides differently.
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> afterLoad;
        bool fires;
    };
    const Case cases[] = {
        {"the HUD's first charge", [] {}, [] {}, true},
        {"no charge in the store", [] { eng::Prefs::SetInt(PrefKeys::NosCount, 0); }, [] {}, false},
        {"the NOS button switched off", [] {},
         [] {
             auto* hud = eng::FindObjectOfType<Veloq_UIGameplayPanel>();
             if (eng::Button* nos = hud ? hud->NosGasBtn.get() : nullptr) nos->SetInteractable(false);
         },
         false},
    };
    // Filled by the first case, which therefore has to stay the one that fires. With -1 still in
    // place, the comparison in the other cases would pass whatever the ride was like.
    float withNosScore = -1.f, withNosHighSpeed = -1.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        // Comes after ResetWorld, so that the reset cannot undo what it stores.
        c.before();
        HeadlessRaceOptions o = Race(Mode::OneWay, 0, 90.f);
        bool changed = false;
        bool burnt = false;
        o.afterFrame = [&] {
            if (!changed) {
                c.afterLoad();
                changed = true;
            }
            const auto* hud = eng::FindObjectOfType<Veloq_UIGameplayPanel>();
            // A latch: the burn is over long before the race ends, so its state has to be caught
            // on the way.
            if (hud && hud->nosBurning) burnt = true;
        };
        const HeadlessRaceSummary s = RunHeadlessRace(o);
        const std::string json = SummaryJson(s);
        ASSERT_EQ(s.result, "win") << json;
        const auto presses = std::count(s.pressed.begin(), s.pressed.end(), "NosGasBtn");
        EXPECT_EQ(presses, c.fires ? 1 : 0) << json;
        EXPECT_EQ(burnt, c.fires);
        if (c.fires) {
            withNosScore = s.score;
            withNosHighSpeed = s.highSpeedSeconds;
        } else {
            // Seed, level and mode are the same in all cases, so a difference in either figure
            // comes from the charge. One of the two is enough.
            EXPECT_TRUE(s.score != withNosScore || s.highSpeedSeconds != withNosHighSpeed) << json;
        }
    }
}

TEST_F(HeadlessRaceTest, TheSameSeedRidesTheSameRace) {
    HeadlessRaceOptions o = Race(Mode::TimeAttack, 0, 20.f);
    // Comparing the whole text covers all that the summary prints. State left over from the first
    // ride, or a random source outside the seed, would show up as a difference.
    const std::string first = SummaryJson(RunHeadlessRace(o));
    ResetWorld();
    const std::string second = SummaryJson(RunHeadlessRace(o));
    EXPECT_EQ(first, second);
}

TEST_F(HeadlessRaceTest, RefusedOptionsRunNothing) {
    struct Case {
        const char* name;
        HeadlessRaceOptions options;
    };
    std::vector<Case> cases;
    // Starts from options that would run and spoils one field, so that a refusal can have just one
    // cause.
    auto add = [&](const char* name, auto change) {
        HeadlessRaceOptions o = Race(Mode::OneWay, 0, 30.f);
        change(o);
        cases.push_back({name, o});
    };
    add("the menu scene", [](HeadlessRaceOptions& o) { o.scene = 1; });
    add("past the last race scene", [](HeadlessRaceOptions& o) { o.scene = 11; });
    add("a level below 0", [](HeadlessRaceOptions& o) { o.level = -1; });
    add("a level past 199", [](HeadlessRaceOptions& o) { o.level = 200; });
    add("no frame time", [](HeadlessRaceOptions& o) { o.frameSeconds = 0.f; });
    add("no time limit", [](HeadlessRaceOptions& o) { o.timeLimitSeconds = 0.f; });
    add("a vehicle not in the catalog", [](HeadlessRaceOptions& o) { o.carIndex = 99; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The world is not reset between these cases: a refused run must leave nothing behind, and
        // a scene or stored mode left by one would also fail those after it.
        const HeadlessRaceSummary s = RunHeadlessRace(c.options);
        EXPECT_EQ(s.result, "error");
        EXPECT_FALSE(s.error.empty());
        EXPECT_EQ(s.frames, 0);
        EXPECT_EQ(eng::SceneManager::GetActiveScene()->buildIndex(), -1) << "a scene was loaded";
        EXPECT_FALSE(eng::Prefs::HasKey(PrefKeys::SelectedModeIndex)) << "the profile was written";
    }
}

TEST_F(HeadlessRaceTest, TheSummaryIsOneLineOfJson) {
    HeadlessRaceSummary s;
    s.result = "win";
    // Holds a quote and a backslash, the two characters that would break the JSON if they were
    // written out unescaped.
    s.sceneName = "Down\"town\\";
    s.mode = Mode::TwoWay;
    s.distance = 1234.56f;
    s.nearMissPoints = {100, 133};
    s.bombMoney = {1, 2, 3, 4};
    s.createdObjects = {{"Horn \"A\"", 2}};
    const std::string line = SummaryJson(s);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const nlohmann::json j = nlohmann::json::parse(line);
    EXPECT_EQ(j["result"], "win");
    EXPECT_EQ(j["sceneName"], "Down\"town\\");
    EXPECT_EQ(j["mode"], "TwoWay");
    // The summary gives the distance to one decimal, so 1234.56 comes back as 1234.6.
    EXPECT_DOUBLE_EQ(j["distance"].get<double>(), 1234.6);
    EXPECT_EQ(j["nearMissPoints"], nlohmann::json::array({100, 133}));
    EXPECT_EQ(j["bombMoney"], nlohmann::json::array({1, 2, 3, 4}));
    EXPECT_EQ(j["createdObjects"]["Horn \"A\""], 2);
    // No error was set above, so the key has to be missing altogether and not merely blank.
    EXPECT_FALSE(j.contains("error"));
    // Most of these were left at their defaults, which shows that a reader of the line can count
    // on the keys even when nothing happened.
    for (const char* key : {"score", "nearMisses", "maxCombo", "highSpeedSeconds", "oppositeLaneSeconds",
                            "coinsCredited", "floatingOriginShifts", "objectsCreated", "poolObjectsCreated"}) {
        EXPECT_TRUE(j.contains(key)) << key;
    }
}

/*
 * Checks the player's ride: near misses, distance, time limit, win, bomb and the money paid at the
 * end. Tests set the speed and position by hand, step a 50 Hz driver, and then look at the
 * handler's fields and at the events it raised. The handler takes its mode and level from the race
 * controller, its speed from the bike controller and its surroundings from colliders on the
 * traffic layer. Payouts go through the profile API, so balances and their events are checked
 * there.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <vector>

#include "CleanRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "profile/Veloq_API.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/bike/BikeControl.h"

namespace {

// A race controller and a player vehicle whose bike controller is switched
// off, so a test sets the speed figure by hand; the body is kinematic so the
// handler's off-road reset stays out of the way unless a test wants it.
class PlayerHandlerTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The number has to match the one TrafficCar() sets on its objects.
        eng::LayerMask::SetLayerName(8, "TrafficCar");
        race = eng::GameObject::Create("GamePlayHandler")->AddComponent<Veloq_GamePlayHandler>();
        auto* bikeObject = eng::GameObject::Create("Bike_Test");
        // Kept inactive while it is assembled, so that the handler comes up with the other
        // components in place and the bike controller already off.
        bikeObject->SetActive(false);
        body = bikeObject->AddComponent<eng::Rigidbody>();
        body->SetIsKinematic(true);
        car = bikeObject->AddComponent<Drivo_CarControllerV3>();
        bike = bikeObject->AddComponent<BikeControl>();
        bike->SetEnabled(false);
        player = bikeObject->AddComponent<Veloq_PlayerHandler>();
        bikeObject->SetActive(true);
        // Distance is counted from this point, so the first frame of a test measures from the
        // origin.
        player->previousPosition = eng::Vector3::zero();
        // The spawn announcement holds the start; these tests begin mid-race.
        race->gameStarted = true;
    }

    eng::GameObject* TrafficCar(const eng::Vector3& at) {
        auto* go = eng::GameObject::Create("Traffic Car");
        go->SetLayer(8);
        // Half the width is 0.9 m, so a car centred at x = -1.5 has its near side at -0.6.
        go->AddComponent<eng::BoxCollider>()->SetSize({1.8f, 1.5f, 4.f});
        go->transform()->SetPosition(at);
        return go;
    }

    Veloq_GamePlayHandler* race = nullptr;
    eng::Rigidbody* body = nullptr;
    Drivo_CarControllerV3* car = nullptr;
    BikeControl* bike = nullptr;
    Veloq_PlayerHandler* player = nullptr;
    eng::HeadlessDriver driver{1.f / 50.f};
};

TEST(PlayerHandlerPoints, NearMissChainPoints) {
    struct Case {
        int combo;
        float points;
    } cases[] = {{1, 100.f}, {2, 133.333f}, {3, 200.f}, {10, 666.667f}, {30, 2000.f}, {45, 2000.f}};
    // The values fit combo * 100 / 1.5 held to 100..2000: combo 1 gives 66.7 and is raised to 100,
    // 2 gives 133.3, and 45 gives 3000 and is cut to 2000.
    for (const auto& c : cases) EXPECT_NEAR(Veloq_PlayerHandler::NearMissPoints(c.combo), c.points, 1e-2f) << c.combo;
}

TEST_F(PlayerHandlerTest, APassedCarOnTheLeftIsANearMissOnlyAboveTheScoringSpeed) {
    std::vector<std::pair<int, Side>> misses;
    auto sub = Veloq_PlayerHandler::OnNearMiss.Subscribe(
        [&](Veloq_PlayerHandler*, int points, Side side) { misses.emplace_back(points, side); });

    bike->speed = 120.f;
    auto* left = TrafficCar({-1.5f, 0.f, 0.f});
    driver.StepFrames(3);
    // Being alongside only records the name; nothing is scored until the car is no longer there.
    EXPECT_EQ(player->leftCarName, std::optional<std::string>("Traffic Car"));
    left->transform()->SetPosition({-1.5f, 0.f, -50.f});  // left behind
    driver.StepFrames(3);
    ASSERT_EQ(misses.size(), 1u);
    // The first miss of a chain is worth the minimum of 100 points.
    EXPECT_EQ(misses[0], std::make_pair(100, Side::Left));
    EXPECT_EQ(player->combo, 1);
    EXPECT_FALSE(player->leftCarName.has_value());

    // At the scoring speed itself (not above it) the car is forgotten unscored.
    bike->speed = static_cast<float>(player->minimumSpeedForGainScore());
    auto* right = TrafficCar({1.5f, 0.f, 0.f});
    driver.StepFrames(3);
    right->transform()->SetPosition({1.5f, 0.f, -50.f});
    driver.StepFrames(3);
    // Still the single miss from the left side.
    EXPECT_EQ(misses.size(), 1u);
    EXPECT_FALSE(player->rightCarName.has_value());
}

TEST_F(PlayerHandlerTest, ACarTheBikeRunsIntoIsNoNearMiss) {
    int misses = 0;
    auto sub = Veloq_PlayerHandler::OnNearMiss.Subscribe([&](Veloq_PlayerHandler*, int, Side) { ++misses; });
    bike->speed = 120.f;
    // The fixture's bike has no collider of its own, and without one the car would pass through
    // it.
    player->gameObject()->AddComponent<eng::BoxCollider>()->SetSize({0.6f, 1.2f, 2.f});

    // A car seen alongside on the left swerves into the bike...
    auto* swerving = TrafficCar({-1.5f, 0.f, 0.f});
    driver.StepFrames(2);
    ASSERT_TRUE(player->leftCarName.has_value());
    // The body is added only after the car has been noticed, so that it stood still alongside
    // first.
    auto* carBody = swerving->AddComponent<eng::Rigidbody>();
    carBody->SetUseGravity(false);
    carBody->SetVelocity({8.f, 0.f, 0.f});
    // It closes the 0.3 m gap within two steps and is held by the bike.
    driver.StepFrames(10);
    // Contact is at x = -1.2, from half widths of 0.3 and 0.9 m; getting past -1.25 shows that the
    // car really reached the bike.
    EXPECT_GT(swerving->transform()->position().x, -1.25f);
    // ...and is then left behind: passing a car just hit pays nothing.
    carBody->SetVelocity(eng::Vector3::zero());
    swerving->transform()->SetPosition({-1.5f, 0.f, -50.f});
    driver.StepFrames(3);
    EXPECT_EQ(misses, 0);

    // Another car passed cleanly a moment later still counts.
    auto* clean = TrafficCar({1.5f, 0.f, 0.f});
    driver.StepFrames(3);
    clean->transform()->SetPosition({1.5f, 0.f, -50.f});
    driver.StepFrames(3);
    // A hit spoils only the pass it belongs to and leaves no lasting block on scoring.
    EXPECT_EQ(misses, 1);
}

TEST_F(PlayerHandlerTest, TheBikeLosesItsControlWhenTheRaceEndsAndGetsItBackOnARevive) {
    bike->activeControl = true;
    // One of two ways to end the race here; GameOver() below is the other. Both must take the
    // bike's control away, not just the car controller's.
    player->NoAddTime();
    EXPECT_FALSE(bike->activeControl);
    EXPECT_FALSE(car->canControl);
    player->Revive();
    EXPECT_TRUE(bike->activeControl);
    player->GameOver();
    EXPECT_FALSE(bike->activeControl);
}

TEST_F(PlayerHandlerTest, HalfwayBonusOnceAndTheWinNeedsTimeLeft) {
    race->Level = 0;  // 1000 m
    // The bonus is paid even with the clock below zero: -3 + 15 = 12, less the 0.02 s of the frame
    // itself, which the tolerance covers.
    player->timeLeft = -3.f;
    player->transform()->SetPosition({0, 0, 500});
    driver.StepFrames(1);
    EXPECT_TRUE(player->halfwayBonusGiven);
    EXPECT_NEAR(player->timeLeft, 12.f, 0.05f);
    driver.StepFrames(5);
    // A second bonus would have lifted the clock to about 27.
    EXPECT_LT(player->timeLeft, 12.f);  // only once

    int wins = 0;
    auto sub = Veloq_PlayerHandler::OnWin.Subscribe([&](Veloq_PlayerHandler*, int, int km, int coins) {
        ++wins;
        // The finish distance is reported in whole kilometres: 1000 m gives 1.
        EXPECT_EQ(km, 1);
        EXPECT_EQ(coins, 0 * 5 + 35 + 500);
    });
    // Zero is the lowest clock value that still allows a win; the next test covers the negative
    // side.
    player->timeLeft = 0.f + 1.f / 50.f;  // reaches exactly 0 this frame
    // 20 m short of the 1000 m line already counts as finished.
    player->transform()->SetPosition({0, 0, 980});
    driver.StepFrames(1);
    EXPECT_TRUE(player->gameOver);
    EXPECT_FALSE(car->canControl);
    EXPECT_EQ(eng::Prefs::GetInt("EndMileage"), 1);
    // Control is lost in the finishing frame, but the win event is only checked after this wait.
    driver.RunSeconds(1.6f);
    EXPECT_EQ(wins, 1);
}

TEST_F(PlayerHandlerTest, NoWinWithTimeBelowZero) {
    int timeouts = 0;
    auto sub = Veloq_PlayerHandler::OnTimeOut.Subscribe([&] { ++timeouts; });
    // Otherwise z = 990, being past halfway, would add 15 s to the clock and make a win possible.
    player->halfwayBonusGiven = true;
    player->timeLeft = -0.5f;
    player->transform()->SetPosition({0, 0, 990});
    driver.StepFrames(3);
    EXPECT_FALSE(player->gameOver);
    // The time-out event is raised on every frame spent below zero, so listeners have to cope with
    // repeats.
    EXPECT_EQ(timeouts, 3);
}

TEST_F(PlayerHandlerTest, BombArmsAboveEightyAndExplodesAfterTenSecondsBelow) {
    race->mode = Mode::Bomb;
    bike->speed = 70.f;
    // Slow riding before arming must not drain the gauge, however long it lasts.
    driver.RunSeconds(3.f);
    EXPECT_FALSE(player->bombArmed);
    EXPECT_FLOAT_EQ(player->bombGauge, 100.f);

    bike->speed = 90.f;
    driver.StepFrames(2);
    EXPECT_TRUE(player->bombArmed);
    // Once armed, the gauge stays full while the speed is above the limit.
    EXPECT_FLOAT_EQ(player->bombGauge, 100.f);

    std::vector<std::array<int, 4>> died;
    auto sub = Veloq_PlayerHandler::OnPlayerDied.Subscribe(
        [&](Veloq_PlayerHandler*, std::array<int, 4> money) { died.push_back(money); });
    bike->speed = 60.f;
    // A full gauge of 100 lasts 10 s, so 9.9 s leaves about 1 and the next 0.2 s crosses zero.
    driver.RunSeconds(9.9f);
    EXPECT_TRUE(died.empty());
    driver.RunSeconds(0.2f);
    ASSERT_EQ(died.size(), 1u);
    EXPECT_TRUE(player->gameOver);
    EXPECT_TRUE(body->isKinematic());
}

TEST_F(PlayerHandlerTest, ExplosionMoneyIsCreditedInOrder) {
    // The fractions in these figures show that each product is cut to whole coins separately,
    // before anything is added up.
    player->distance = 2.537f;
    player->nearMisses = 7;
    player->highSpeedTotal = 12.5f;
    player->oppositeDirectionTotal = 3.99f;
    std::vector<int> balances;
    // The balance is read inside the callback, so the list holds the running total after each
    // credit and reveals their order.
    auto coins = Veloq_API::OnPlayerCoinsChanged.Subscribe([&] { balances.push_back(Veloq_API::GetCurrency()); });
    std::array<int, 4> reported{};
    auto sub = Veloq_PlayerHandler::OnPlayerDied.Subscribe(
        [&](Veloq_PlayerHandler*, std::array<int, 4> money) { reported = money; });
    player->GameOver();
    const int nearMissMoney = 7 * player->totalNearMissMoneyMP();
    const int distanceMoney = static_cast<int>(2.537f * static_cast<float>(player->totalDistanceMoneyMP()));
    const int overspeed = static_cast<int>(12.5f * static_cast<float>(player->totalOverspeedMoneyMP()));
    const int opposite = static_cast<int>(3.99f * static_cast<float>(player->totalOppositeDirectionMP()));
    // The order is distance, near misses, overspeed, opposite direction; listeners rely on these
    // positions.
    EXPECT_EQ(reported, (std::array<int, 4>{distanceMoney, nearMissMoney, overspeed, opposite}));
    // Four separate credits, each with its own coin event.
    ASSERT_EQ(balances.size(), 4u);
    EXPECT_EQ(balances[0], distanceMoney);
    EXPECT_EQ(balances[1], distanceMoney + nearMissMoney);
    EXPECT_EQ(balances[3], distanceMoney + nearMissMoney + overspeed + opposite);
}

// Figures far beyond any real ride saturate each amount and the balance
// instead of wrapping into a negative credit; NaN earns nothing.
TEST_F(PlayerHandlerTest, ExplosionMoneySaturatesInsteadOfWrapping) {
    // With a multiplier of 1, INT_MAX near misses would fit exactly and the overflow would go
    // untested.
    ASSERT_GT(player->totalNearMissMoneyMP(), 1);
    player->distance = 3.0e30f;
    player->nearMisses = INT_MAX;
    player->highSpeedTotal = std::numeric_limits<float>::quiet_NaN();
    player->oppositeDirectionTotal = std::numeric_limits<float>::infinity();
    // A non-zero start means that even the first credit of INT_MAX pushes the balance past its
    // limit.
    eng::Prefs::SetInt("Currency", 500);
    std::array<int, 4> reported{};
    auto sub = Veloq_PlayerHandler::OnPlayerDied.Subscribe(
        [&](Veloq_PlayerHandler*, std::array<int, 4> money) { reported = money; });
    player->GameOver();
    EXPECT_EQ(reported, (std::array<int, 4>{INT_MAX, INT_MAX, 0, INT_MAX}));
    EXPECT_EQ(Veloq_API::GetCurrency(), INT_MAX);
}

TEST_F(PlayerHandlerTest, TimeAttackHasNoTimeLimitOrBomb) {
    race->mode = Mode::TimeAttack;
    // In a timed mode this would raise a time-out on each frame.
    player->timeLeft = -10.f;
    int timeouts = 0;
    auto sub = Veloq_PlayerHandler::OnTimeOut.Subscribe([&] { ++timeouts; });
    bike->speed = 90.f;
    // Far past the 1000 m of the default level, so reaching the end mileage must not finish the
    // race in this mode either.
    player->transform()->SetPosition({0, 0, 5000});
    driver.RunSeconds(2.f);
    EXPECT_EQ(timeouts, 0);
    EXPECT_FALSE(player->gameOver);
    EXPECT_FALSE(player->bombArmed);
    // Scoring still runs, which shows that the ride was being processed and not merely idle.
    EXPECT_GT(player->score, 0.f);
}

TEST_F(PlayerHandlerTest, FirstCountedFrameAddsTheDistanceFromTheOrigin) {
    race->mode = Mode::TimeAttack;
    player->transform()->SetPosition({0, 0, 250});
    driver.StepFrames(1);
    // Distance is kept in kilometres: 250 m from the zero start point is 0.25.
    EXPECT_NEAR(player->distance, 0.25f, 1e-4f);
}

}  // namespace

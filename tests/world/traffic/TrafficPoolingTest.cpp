#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TrafficTestSupport.h"
#include "engine/platform/Log.h"
#include "race/Veloq_PlayerHandler.h"

namespace traffic_test {
namespace {

using eng::Vector3;

bool OnALane(const Veloq_TrafficPooling& p, const Vector3& pos) {
    for (eng::Transform* line : All(p.lines)) {
        const Vector3 m = line->position();
        if (std::fabs(pos.x - m.x) < 1e-4f && std::fabs(pos.y - m.y) < 1e-4f) return true;
    }
    return false;
}

class TrafficPoolingTest : public TrafficTest {};

TEST_F(TrafficPoolingTest, BuildsTheAuthoredCopiesOfEveryTemplateHiddenAtStart) {
    pool = TrafficContent::BuildTrafficPool();
    // The race scenes author the density setting for every template...
    for (const TrafficCars& entry : pool->trafficCars) EXPECT_EQ(entry.frequence, 5);
    // ...and the pool builds what the scene says.
    pool->trafficCars[0].frequence = 1;
    pool->trafficCars[1].frequence = 0;
    pool->trafficCars[2].frequence = 12;
    driver.StepFrames(1);

    const std::vector<int> copies = {1, 0, 12, 5};
    ASSERT_EQ(pool->spawnedTrafficCars.size(), 18u);
    ASSERT_TRUE(pool->container);
    EXPECT_EQ(Must(pool->container)->gameObject()->name(), "Traffic Container");
    size_t i = 0;
    for (size_t entry = 0; entry < copies.size(); ++entry) {
        for (int n = 0; n < copies[entry]; ++n, ++i) {
            Veloq_TrafficCar* car = Car(i);
            ASSERT_NE(car, nullptr);
            // Creation order: the copies of one entry together.
            EXPECT_EQ(car->gameObject()->templateName(), TrafficContent::TemplateNames()[entry]);
            EXPECT_FALSE(car->gameObject()->activeSelf());
            EXPECT_EQ(car->transform()->parent(), pool->container.get());
            EXPECT_TRUE(car->transform()->position() == Vector3::zero());
        }
    }

    // Until the race starts the pool leaves every car hidden at the origin.
    MoveCamera(500.f);
    driver.StepFrames(30);
    for (Veloq_TrafficCar* car : Cars()) EXPECT_FALSE(car->gameObject()->activeSelf());

    // A second build makes nothing.
    const int objects = eng::SceneManager::GetActiveScene()->objectCount();
    pool->CreateTraffic();
    EXPECT_EQ(pool->spawnedTrafficCars.size(), 18u);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->objectCount(), objects);
}

// The density comes from the shipped traffic settings (5 copies) unless a
// run overrides it; an override out of range is clamped.
TEST_F(TrafficPoolingTest, TheDensitySettingDecidesTheCopiesTheScenesAuthor) {
    EXPECT_EQ(Veloq_TrafficPooling::CopiesPerTemplate(), 5);
    for (const auto& [asked, used] : std::vector<std::pair<int, int>>{{10, 10}, {0, 1}, {1000, 50}}) {
        Veloq_TrafficPooling::SetCopiesPerTemplate(asked);
        EXPECT_EQ(Veloq_TrafficPooling::CopiesPerTemplate(), used) << asked;
    }
    Veloq_TrafficPooling::SetCopiesPerTemplate(10);
    pool = TrafficContent::BuildTrafficPool();
    driver.StepFrames(1);
    EXPECT_EQ(pool->spawnedTrafficCars.size(), 40u);
}

// The camera rides 3 km at 30 units/s: cars fill the lanes ahead without
// overlapping, every car passed is placed ahead again, and not one object
// is created or destroyed on the way.
TEST_F(TrafficPoolingTest, RecyclesPassedCarsAheadFor3KmWithoutCreatingAnything) {
    MakePool();
    const int objects = eng::SceneManager::GetActiveScene()->objectCount();
    session->gameStarted = true;

    std::vector<float> lastZ(pool->spawnedTrafficCars.size(), 0.f);
    int placements = 0;
    int activeFrames = 0;  // active cars summed over the frames after the first 1000
    float cz = 0.f;
    for (int frame = 0; frame < 5000; ++frame) {
        cz += 0.6f;
        MoveCamera(cz);
        driver.StepFrames(1);
        ASSERT_EQ(eng::SceneManager::GetActiveScene()->objectCount(), objects) << "frame " << frame;
        if (frame >= 1000) {
            for (Veloq_TrafficCar* car : Cars()) activeFrames += car->gameObject()->activeSelf() ? 1 : 0;
        }

        for (size_t i = 0; i < pool->spawnedTrafficCars.size(); ++i) {
            Veloq_TrafficCar* car = Car(i);
            const Vector3 pos = car->transform()->position();
            // Nobody is left behind: at most one frame of camera travel past the limit.
            ASSERT_LE(cz - pos.z, 15.f + 0.61f) << "car " << i << " frame " << frame;
            if (pos.z - lastZ[i] > 60.f) {  // a jump ahead: a fresh placement
                ++placements;
                const float ahead = pos.z - cz;
                EXPECT_GE(ahead, 90.f);
                EXPECT_LE(ahead, 374.f);
                EXPECT_TRUE(OnALane(*pool, pos));
                // A car left active never sits inside another one.
                if (car->gameObject()->activeSelf()) {
                    for (size_t j = 0; j < pool->spawnedTrafficCars.size(); ++j) {
                        Veloq_TrafficCar* other = Car(j);
                        if (j == i || !other->gameObject()->activeSelf()) continue;
                        ASSERT_FALSE(BodyBounds(car).Intersects(BodyBounds(other)))
                            << "car " << i << " placed onto car " << j << " at frame " << frame;
                    }
                }
            }
            lastZ[i] = pos.z;
        }
    }
    // 3 km past a pool of 20 cars spread over ~400 units: each car comes round many times.
    EXPECT_GT(placements, 100);
    // The lanes are busy: on average about half the pool is on the road
    // (placements onto another car wait hidden for their next turn).
    EXPECT_GT(activeFrames / 4000.f, 8.f);
}

TEST_F(TrafficPoolingTest, PlacesEveryCarOnAMarkerAheadOfTheCamera) {
    MakePool();
    session->gameStarted = true;
    MoveCamera(1000.f);  // every car at the origin is now far behind
    driver.StepFrames(1);

    std::set<int> lanesUsed;
    for (Veloq_TrafficCar* car : Cars()) {
        const Vector3 pos = car->transform()->position();
        EXPECT_TRUE(OnALane(*pool, pos));
        const float ahead = pos.z - 1000.f;
        // Placed a whole number of units ahead; the car may have rolled a
        // step since.
        EXPECT_GE(ahead, 90.f);
        EXPECT_LE(ahead, 374.f + 1.f);
        EXPECT_TRUE(car->transform()->rotation() == eng::Quaternion::identity());
        lanesUsed.insert(car->currentLine);
    }
    EXPECT_EQ(lanesUsed.size(), 4u);
}

TEST_F(TrafficPoolingTest, RecyclesOnlyBeyond15BehindOr400Ahead) {
    MakePool();
    struct Case {
        float offset;  // car z minus camera z
        bool recycled;
    } cases[] = {{-15.f, false}, {-15.05f, true}, {0.f, false}, {400.f, false}, {400.05f, true}};
    Veloq_TrafficCar* car = Car(0);
    for (const Case& c : cases) {
        MoveCamera(1000.f);
        Place(car, pool, 1, 1000.f + c.offset);
        const float before = car->transform()->position().z;
        pool->AnimateTraffic();
        EXPECT_EQ(car->transform()->position().z != before, c.recycled) << "offset " << c.offset;
    }
}

TEST_F(TrafficPoolingTest, ClippingIgnoresTheCarItselfAndInactiveCars) {
    MakePool();
    Veloq_TrafficCar* a = Car(0);
    Veloq_TrafficCar* b = Car(1);
    Place(a, pool, 1, 200.f);
    EXPECT_FALSE(pool->CheckIfClipping(a->triggerVolume.get()));  // alone: only itself

    b->transform()->SetPosition({a->transform()->position().x, 0.f, 204.f});
    EXPECT_FALSE(pool->CheckIfClipping(a->triggerVolume.get()));  // b is still inactive
    Place(b, pool, 1, 204.f);
    EXPECT_TRUE(pool->CheckIfClipping(a->triggerVolume.get()));
    EXPECT_TRUE(pool->CheckIfClipping(b->triggerVolume.get()));

    Place(b, pool, 3, 204.f);  // the next lane but one
    EXPECT_FALSE(pool->CheckIfClipping(a->triggerVolume.get()));
}

TEST_F(TrafficPoolingTest, APlacementOntoAnotherCarIsHiddenWhereItWasPut) {
    // One lane: every placement lands in the same lane, so crowding is certain.
    MakePool({0.f});
    session->gameStarted = true;
    MoveCamera(1000.f);
    driver.StepFrames(1);
    int hidden = 0;
    for (Veloq_TrafficCar* ref : Cars()) {
        if (ref->gameObject()->activeSelf()) continue;
        ++hidden;
        EXPECT_GE(ref->transform()->position().z, 1000.f + 90.f);  // kept at its new spot
    }
    EXPECT_GT(hidden, 0);
}

TEST_F(TrafficPoolingTest, TwoWayCarsOnTheLeftFaceThePlayerAndKeepTheirLanes) {
    session->mode = Mode::TwoWay;
    MakePool({-3.5f, 0.f, 3.5f, 7.f});
    session->gameStarted = true;

    const eng::Quaternion halfTurn = eng::Quaternion::Euler(0.f, 180.f, 0.f);
    bool sawLaneAtZero = false;
    int oncomingMoving = 0;
    float cz = 0.f;
    for (int frame = 0; frame < 2000; ++frame) {
        cz += 0.5f;
        MoveCamera(cz);
        if (frame % 50 == 0) {
            for (Veloq_TrafficCar* ref : Cars())
                if (ref->gameObject()->activeSelf()) ref->gameObject()->SendMessage("ChangeLines");
        }
        driver.StepFrames(1);
        for (Veloq_TrafficCar* car : Cars()) {
            if (!car->gameObject()->activeSelf()) continue;
            const Vector3 pos = car->transform()->position();
            if (car->crashed) continue;  // a crash may push it anywhere
            const float laneX = Must(pool->lines.at(static_cast<size_t>(car->currentLine)))->position().x;
            ASSERT_NEAR(pos.x, laneX, 0.05f) << "frame " << frame;
            ASSERT_EQ(car->signalsOn, Veloq_TrafficCar::SignalsOn::Off);
            const eng::Quaternion expected = laneX <= 0.f ? halfTurn : eng::Quaternion::identity();
            ASSERT_TRUE(car->transform()->rotation() == expected)
                << "lane x " << laneX << " yaw " << car->transform()->eulerAngles().y << " since placed "
                << car->timeSinceReAligned << " frame " << frame << " z " << pos.z;
            if (laneX == 0.f) sawLaneAtZero = true;
            if (car->timeSinceReAligned > 1.f) {
                // Oncoming cars drive towards the player, the others with him.
                const float vz = Must(car->carBody)->velocity().z;
                const float along = laneX <= 0.f ? -vz : vz;
                ASSERT_GE(along, -0.05f) << "lane x " << laneX;
                if (laneX <= 0.f && along > 1.f) ++oncomingMoving;
            }
        }
    }
    EXPECT_TRUE(sawLaneAtZero);
    EXPECT_GT(oncomingMoving, 100);
}

TEST_F(TrafficPoolingTest, OneWayCarsChangeLanesAndStayOnValidLanes) {
    MakePool();
    session->gameStarted = true;
    int changes = 0;
    std::vector<int> lastLane(pool->spawnedTrafficCars.size(), -1);
    std::vector<float> lastZ(pool->spawnedTrafficCars.size(), 0.f);
    float cz = 0.f;
    for (int frame = 0; frame < 4000; ++frame) {  // 80 s: the timed lane changes come round
        cz += 0.4f;
        MoveCamera(cz);
        driver.StepFrames(1);
        for (size_t i = 0; i < pool->spawnedTrafficCars.size(); ++i) {
            Veloq_TrafficCar* car = Car(i);
            const float z = car->transform()->position().z;
            const bool placed = std::fabs(z - lastZ[i]) > 60.f;
            lastZ[i] = z;
            if (!car->gameObject()->activeSelf()) continue;
            ASSERT_GE(car->currentLine, 0);
            ASSERT_LE(car->currentLine, 3);
            if (!placed && lastLane[i] >= 0 && car->currentLine != lastLane[i]) {
                ++changes;
                ASSERT_EQ(std::abs(car->currentLine - lastLane[i]), 1);
                // A change ends within half a unit of the new lane's centre.
                const float laneX = Must(pool->lines.at(static_cast<size_t>(car->currentLine)))->position().x;
                EXPECT_LE(std::fabs(car->transform()->position().x - laneX), 0.5f + 0.05f);
            }
            lastLane[i] = car->currentLine;
        }
    }
    EXPECT_GT(changes, 3);
}

TEST_F(TrafficPoolingTest, NitroMakesEveryCarHeavierUntilItStops) {
    MakePool();
    Veloq_PlayerHandler::OnStartNOs.Raise();
    for (Veloq_TrafficCar* ref : Cars())
        EXPECT_FLOAT_EQ(Must(ref->carBody)->mass(), static_cast<float>(ref->NosMass));
    Veloq_PlayerHandler::OnStopNOs.Raise();
    for (Veloq_TrafficCar* ref : Cars()) {
        EXPECT_FLOAT_EQ(Must(ref->carBody)->mass(), static_cast<float>(ref->NormalMass));
        EXPECT_GT(ref->NosMass, ref->NormalMass);
    }

    // A disabled pool no longer listens; enabled again, it does.
    pool->SetEnabled(false);
    Veloq_PlayerHandler::OnStartNOs.Raise();
    EXPECT_FLOAT_EQ(Must(Car(0)->carBody)->mass(),
                    static_cast<float>(Car(0)->NormalMass));
    pool->SetEnabled(true);
    Veloq_PlayerHandler::OnStartNOs.Raise();
    EXPECT_FLOAT_EQ(Must(Car(0)->carBody)->mass(),
                    static_cast<float>(Car(0)->NosMass));
}

TEST_F(TrafficPoolingTest, WithoutCameraOrLanesNothingIsPlaced) {
    MakePool();
    session->gameStarted = true;
    camera->gameObject()->SetActive(false);
    driver.StepFrames(3);
    for (Veloq_TrafficCar* ref : Cars()) EXPECT_FALSE(ref->gameObject()->activeSelf());

    camera->gameObject()->SetActive(true);
    pool->lines.clear();
    MoveCamera(1000.f);
    eng::LogCapture log;
    driver.StepFrames(3);
    for (Veloq_TrafficCar* ref : Cars()) EXPECT_FALSE(ref->gameObject()->activeSelf());
    int laneWarnings = 0;
    for (const eng::LogEntry& e : log.Entries())
        if (e.level == eng::LogLevel::Warning && e.text.find("no lanes") != std::string::npos) ++laneWarnings;
    EXPECT_EQ(laneWarnings, 1);  // said once, not once per car and frame
}

}  // namespace
}  // namespace traffic_test

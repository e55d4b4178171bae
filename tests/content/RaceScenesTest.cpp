// The race scenes as built: every scene 2..10 has the parts a race needs,
// its HUD, panels and controls included, and the bike it spawns is
// race-ready; the floating origin
// stays clear of the finish; the road pieces' street lamps burn by night
// only; a row of posts follows the camera.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "RaceTestSupport.h"
#include "camera/BikeCamera.h"
#include "content/race/RaceBikes.h"
#include "content/race/RaceContent.h"
#include "content/race/StreetLightRow.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/render/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldBendController.h"
#include "engine/ui/EventSystem.h"
#include "options/Veloq_UIOptionsHandler.h"
#include "profile/PrefKeys.h"
#include "race/Veloq_Bomb.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"
#include "race/hud/Veloq_UIGameplayPanel.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_InputManager.h"
#include "world/Veloq_BarrierCollisionProtector.h"
#include "world/Veloq_FixFloatingOrigin.h"
#include "world/Veloq_RoadPooling.h"
#include "world/traffic/Veloq_TrafficCar.h"
#include "world/traffic/Veloq_TrafficPooling.h"

using namespace race_test;

class RaceSceneTest : public RaceTest {};

namespace {

// Loads a race scene and runs its first frame (every Start: the pools build
// and the bike is spawned).
void LoadAndStart(int scene) {
    race_content::RegisterRaceScenes();
    eng::SceneManager::LoadScene(scene);
    eng::HeadlessDriver().StepFrames(1);
}

// The road pieces' street lamps, counted by whether they burn.
struct StreetLamps {
    int lit = 0, out = 0;
};
StreetLamps CountStreetLamps() {
    StreetLamps n;
    for (const eng::Light* light : eng::FindObjectsOfType<eng::Light>()) {
        if (light->type != eng::LightType::Point || light->gameObject()->name().rfind("Lamp Head", 0) != 0) continue;
        ++(light->intensity > 0.f ? n.lit : n.out);
    }
    return n;
}

}  // namespace

TEST_F(RaceSceneTest, EveryRaceSceneHasTheWholeRace) {
    eng::Prefs::SetInt(PrefKeys::DrawDistance, 420);
    std::set<std::string> themes;
    std::set<DayOrNight> lighting;
    ASSERT_EQ(race_content::RaceSceneSetups().size(), 9u);
    for (const race_content::RaceSceneSetup& setup : race_content::RaceSceneSetups()) {
        SCOPED_TRACE(setup.name);
        LoadAndStart(setup.buildIndex);
        ASSERT_EQ(Live(eng::SceneManager::GetActiveScene()).buildIndex(), setup.buildIndex);

        // The race controller, as authored for this scene.
        Veloq_GamePlayHandler& race = Live(Veloq_GamePlayHandler::Instance(), "race controller");
        EXPECT_EQ(race.dayOrNight, setup.dayOrNight);
        lighting.insert(setup.dayOrNight);
        ASSERT_TRUE(race.spawnLocation);
        EXPECT_TRUE(eng::Templates::Has(race.EndObjTemplate.name));
        eng::GameObject& finish = Live(race.EndObj, "finish line");
        EXPECT_FLOAT_EQ(finish.transform()->position().z, 1000.f);
        ASSERT_GE(finish.transform()->childCount(), 1);
        EXPECT_FALSE(finish.transform()->GetChild(0)->gameObject()->activeSelf());
        EXPECT_FALSE(finish.transform()->GetChild(0)->gameObject()->GetComponentsInChildren<eng::ParticleSystem>(true).empty());

        // What the player sees and works, once: the HUD and its panels, the
        // pause menu, the touch controls, the event system, the keyboard.
        EXPECT_EQ(eng::FindObjectsOfType<Veloq_UIGameplayPanel>(true).size(), 1u);
        EXPECT_EQ(eng::FindObjectsOfType<Veloq_UIOptionsHandler>(true).size(), 1u);
        EXPECT_EQ(eng::FindObjectsOfType<Drivo_MobileButtons>(true).size(), 1u);
        EXPECT_EQ(eng::FindObjectsOfType<eng::EventSystem>(true).size(), 1u);
        EXPECT_EQ(eng::FindObjectsOfType<Drivo_InputManager>(true).size(), 1u);

        // The road: two templates of different lengths, copied into the pool.
        Veloq_RoadPooling& roads = Live(Veloq_RoadPooling::Instance(), "road pool");
        ASSERT_EQ(roads.roadLengths.size(), 2u);
        EXPECT_NE(roads.roadLengths[0], roads.roadLengths[1]);
        EXPECT_EQ(roads.pooledRoads.size(), 2u * static_cast<size_t>(roads.roadAmountInPool));
        themes.insert(Live(roads.roadObjects.at(0).roadObject).templateName());
        EXPECT_NE(eng::WorldBendController::Instance(), nullptr);

        // Barriers on both sides, each with its push-back trigger.
        bool left = false, right = false;
        for (const auto* p : eng::FindObjectsOfType<Veloq_BarrierCollisionProtector>()) {
            left = left || p->collisionSide == CollisionSide::Left;
            right = right || p->collisionSide == CollisionSide::Right;
        }
        EXPECT_TRUE(left && right);

        // Four lanes left to right, and the traffic: car, van, truck, bus.
        Veloq_TrafficPooling& traffic = Live(Veloq_TrafficPooling::Instance(), "traffic pool");
        ASSERT_EQ(traffic.lines.size(), 4u);
        for (size_t i = 1; i < traffic.lines.size(); ++i) {
            EXPECT_LT(Live(traffic.lines[i - 1]).position().x, Live(traffic.lines[i]).position().x);
        }
        ASSERT_GE(traffic.trafficCars.size(), 4u);
        EXPECT_EQ(traffic.spawnedTrafficCars.size(), 5u * traffic.trafficCars.size());
        const int trafficLayer = Live(Veloq_SkorvaneProperties::Instance()).trafficCarsLayer;
        for (const auto& car : traffic.spawnedTrafficCars) {
            EXPECT_EQ(1 << Live(car).transform()->GetChild(0)->gameObject()->layer(), trafficLayer);
            EXPECT_TRUE(Live(car).triggerVolume);
        }

        // The camera: main, drawing as far as the setting says, listening,
        // chasing the bike.
        eng::Camera& camera = Live(eng::Camera::main(), "main camera");
        EXPECT_FLOAT_EQ(camera.farClipPlane, 420.f);
        EXPECT_NE(camera.GetComponent<eng::AudioListener>(), nullptr);
        BikeCamera& chase = Live(camera.GetComponent<BikeCamera>(), "chase camera");
        EXPECT_NE(eng::FindObjectOfType<Veloq_FixFloatingOrigin>(), nullptr);
        EXPECT_NE(AdsUtil::Instance(), nullptr);

        // The sun by day; the dim moon and the lamps by night.
        const bool night = setup.dayOrNight == DayOrNight::Night;
        const eng::Light& sun = Live(eng::RenderSettings::sun(), "sun");
        EXPECT_EQ(sun.type, eng::LightType::Directional);
        const StreetLamps lamps = CountStreetLamps();
        if (night) {
            EXPECT_LT(sun.intensity, 0.3f);
            EXPECT_GE(lamps.lit, 8);
            EXPECT_EQ(lamps.out, 0);
        } else {
            EXPECT_GE(sun.intensity, 0.8f);
            EXPECT_EQ(lamps.lit, 0);
            EXPECT_GE(lamps.out, 8);
        }

        // The catalog's bike, spawned at the spawn point, race-ready.
        Veloq_PlayerHandler& player = Live(race.player, "player");
        EXPECT_EQ(player.gameObject()->templateName(), Live(Veloq_PlayerCars::Instance()).Car(0)->playerCar.name);
        EXPECT_NEAR(player.transform()->position().z, race_content::kSpawnZ, 0.5f);
        EXPECT_EQ(chase.target.get(), player.transform());
        EXPECT_NE(player.GetComponentInChildren<Veloq_Bomb>(true), nullptr);
        // The near-miss probes start at body height, where traffic is.
        const eng::Transform& probe = Live(Live(player.carController).COM, "probe point");
        const float probeHeight = probe.position().y - player.transform()->position().y;
        EXPECT_GT(probeHeight, -0.2f);
        EXPECT_LT(probeHeight, 0.8f);
    }
    EXPECT_GE(themes.size(), 2u);
    EXPECT_EQ(lighting.size(), 2u);
}

TEST_F(RaceSceneTest, TheBombDeviceShowsInBombRacesOnly) {
    for (Mode mode : {Mode::OneWay, Mode::Bomb}) {
        SCOPED_TRACE(race_content::ModeName(mode));
        eng::Prefs::SetInt(PrefKeys::SelectedModeIndex, static_cast<int>(mode));
        LoadAndStart(3);
        Veloq_PlayerHandler& player = Live(Live(Veloq_GamePlayHandler::Instance()).player);
        Veloq_Bomb& bomb = Live(player.GetComponentInChildren<Veloq_Bomb>(true), "bomb");
        EXPECT_EQ(bomb.gameObject()->activeSelf(), mode == Mode::Bomb);
        EXPECT_EQ(bomb.playerHandler.get(), &player);
    }
}

TEST_F(RaceSceneTest, FittingTheRacePartsTwiceAddsNothing) {
    race_content::RegisterRaceContent();
    eng::GameObject& bike = Live(eng::Instantiate(eng::TemplateRef{"Bike_Sparrow"}), "bike");
    race_content::FitRaceParts(&bike);
    EXPECT_EQ(bike.GetComponents<Veloq_PlayerHandler>().size(), 1u);
    EXPECT_EQ(bike.GetComponentsInChildren<Veloq_Bomb>(true).size(), 1u);
    int probes = 0;
    for (const eng::Transform* t : bike.GetComponentsInChildren<eng::Transform>(true)) {
        probes += t->name() == race_content::kProbePointName ? 1 : 0;
    }
    EXPECT_LE(probes, 1);
}

TEST_F(RaceSceneTest, TheFloatingOriginWaitsUntilPastTheFinish) {
    struct Case {
        Mode mode;
        int level;
        float limit;
    };
    const Case cases[] = {
        {Mode::TimeAttack, 0, 1000.f}, {Mode::Bomb, 150, 1000.f}, {Mode::OneWay, 0, 2000.f},
        {Mode::TwoWay, 4, 3000.f},     {Mode::OneWay, 19, 5000.f}, {Mode::TwoWay, 199, 6000.f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(race_content::FloatingOriginLimit(c.mode, c.level), c.limit)
            << race_content::ModeName(c.mode) << " level " << c.level;
    }
    // The scene reads the mode and level the race controller will race with.
    eng::Prefs::SetInt(PrefKeys::SelectedModeIndex, static_cast<int>(Mode::TwoWay));
    eng::Prefs::SetInt(PrefKeys::Level, 12);
    LoadAndStart(4);
    EXPECT_FLOAT_EQ(Live(eng::FindObjectOfType<Veloq_FixFloatingOrigin>()).zLimit, 5000.f);
}

TEST_F(RaceSceneTest, StreetLampsStayAroundTheCameraAcrossAShift) {
    constexpr int kCount = 12;
    constexpr float kSpacing = 40.f, kBehind = 30.f;
    for (float camera : {0.f, 17.f, 995.f, -5.f}) {
        std::set<float> slots;
        for (int j = 0; j < kCount; ++j) {
            const float z = StreetLightRow::PostZ(j, kCount, kSpacing, kBehind, camera);
            EXPECT_GE(z, camera - kBehind);
            EXPECT_LT(z, camera - kBehind + kCount * kSpacing);
            const long long slot = std::llround(z / kSpacing);
            EXPECT_EQ(((slot - j) % kCount + kCount) % kCount, 0) << "lamp " << j << " off its own slots";
            slots.insert(z);
        }
        EXPECT_EQ(slots.size(), static_cast<size_t>(kCount)) << "two lamps on one slot at camera z " << camera;
    }
    // A lamp still ahead of the camera does not move as the camera drives on.
    EXPECT_FLOAT_EQ(StreetLightRow::PostZ(3, kCount, kSpacing, kBehind, 10.f),
                    StreetLightRow::PostZ(3, kCount, kSpacing, kBehind, 90.f));
    // Once passed by more than `behind`, it moves to the far end of the row.
    EXPECT_FLOAT_EQ(StreetLightRow::PostZ(0, kCount, kSpacing, kBehind, 31.f), kCount * kSpacing);
}

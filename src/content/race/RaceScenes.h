// The race scenes, build indices 2 to 10. Their panels leave to the main
// menu, scene 1, which the menu content registers (menu_content).
//
// Every race scene has the same parts, built by BuildRaceScene from the
// scene's entry in RaceSceneSetups() (scenery theme, day or night, light and
// sky): the four-lane highway from the road pool (two templates of
// different lengths, side barriers with their push-back triggers) with its
// lane markers, the world-bending controller, the traffic pool with the car,
// van, truck and bus templates, the floating origin, the spawn point, a sun
// by day or a dim moon and a row of street lamps by night, the main camera
// with the chase camera, and the race controller holding the finish line
// template, and the race canvas (HUD, result and time-out panels, pause
// menu, touch controls, event system; see options/RaceCanvas.h) with the
// keyboard and gamepad manager. The race controller spawns the bike of the
// catalog when the scene starts. The ad manager is made if it does not
// exist yet. Every run builds this same scene; a window only adds devices.
//
// The floating origin shifts the world back every 1000 m in endless races
// (TimeAttack, Bomb). Races to an end mileage (OneWay, TwoWay) measure their
// progress by the bike's z and place the finish line at a fixed z, so there
// the shift is moved past the finish (see FloatingOriginLimit); shifting
// before it would make every level beyond the first unwinnable.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "profile/SharedTypes.h"
#include "content/world/RoadContent.h"

namespace eng {
class GameObject;
}

namespace race_content {

inline constexpr int kMainMenuScene = 1;
inline constexpr int kFirstRaceScene = 2;
inline constexpr int kLastRaceScene = 10;

// Where the bike starts: the right-hand carriageway's inner lane, on the
// first road piece.
inline constexpr float kSpawnZ = 10.f;

struct RaceSceneSetup {
    int buildIndex = 0;
    const char* name = "";
    world_content::RoadTheme theme = world_content::RoadTheme::City;
    DayOrNight dayOrNight = DayOrNight::Day;
    eng::Color sky;         // the camera's clear colour and the fog
    eng::Color ambient;
    eng::Color sunColor;    // the sun, or the moon at night
    float sunIntensity = 1.f;
    eng::Vector3 sunAngles; // Euler degrees of the sun's direction
    float fogDensity = 0.f;
};

// The nine race scenes in build-index order.
const std::vector<RaceSceneSetup>& RaceSceneSetups();
// The entry of a race scene, or nullptr for another index.
const RaceSceneSetup* FindRaceScene(int buildIndex);

// Registers the race scenes 2..10. Safe to call again.
void RegisterRaceScenes();

// The race camera for the races of this run in place of the stored
// "RaceCamera" choice (PrefKeys::RaceCameraChase or RaceCameraGameplay; the
// command line's --camera); nullopt goes back to the stored one. Nothing
// is stored.
void SetRaceCameraForRun(std::optional<int> choice);

// Builds a race scene into the scene being loaded (the scene builders call
// it; tests may call it directly in an empty scene).
void BuildRaceScene(const RaceSceneSetup& setup);

// Gives the scene being built an event system of its own when the only one
// found belongs to the scene it replaces (a scene built in the background
// sees the old scene's objects). `built` is an object of the new scene.
void EnsureOwnEventSystem(eng::GameObject& built);

// The z at which the floating origin shifts for a race in this mode and
// level: 1000 in endless races; in races to an end mileage, the next whole
// 1000 m beyond the level's end mileage.
float FloatingOriginLimit(Mode mode, int level);

}  // namespace race_content

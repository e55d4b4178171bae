// The player bikes as a race spawns them.
//
// The bike templates build the physical bike with its rider and controllers.
// A race vehicle also needs the player handler (scoring and the race's end)
// and, on a child, the bomb device of Bomb races. RegisterRaceBikes() wraps
// every bike template of the catalog under its own name, so the catalog's
// template names give race-ready vehicles wherever they are spawned (the
// device deactivates itself outside Bomb races, and the handler does nothing
// without a race controller, so a showroom copy is unaffected).
//
// The wrapper builds the plain bike through the bike templates' own builder
// and then fits the race parts. A bike whose template already carries a
// player handler or a bomb keeps its own and gets no second one.
//
// Handler set-up: the rider's animation, the head zone on the rider's
// "Head" bone (radius kHeadZoneRadius), and the two nitro exhausts as the
// NOS effects (stopped until NOS burns).
//
// The handler's near-miss probes start at the car controller's COM marker.
// When that marker lies below the road with the bike resting on its wheels
// (a bike template may put it low for a steady ride), the probes would pass
// under every car; the bike then gets a "Probe Point" kProbeHeight above the
// road, and the COM reference points at it.
#pragma once

namespace eng {
class GameObject;
}

namespace race_content {

inline constexpr const char* kBombObjectName = "Bomb";
inline constexpr float kHeadZoneRadius = 1.f;
inline constexpr const char* kProbePointName = "Probe Point";
// Height above the road of the probe point: through the bodies of cars,
// vans, trucks and buses alike.
inline constexpr float kProbeHeight = 0.9f;

// Registers the wrapped bike templates (and the plain ones they build on).
// Safe to call again.
void RegisterRaceBikes();

// Fits the player handler and the bomb device to a bike built by the bike
// templates (what the wrapper does after building it). Parts it already
// has are left alone.
void FitRaceParts(eng::GameObject* bike);

}  // namespace race_content

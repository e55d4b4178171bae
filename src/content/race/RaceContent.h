// The authored pieces of a race scene beyond the road and the traffic: the
// finish line, the bomb explosion, the collision sparks, the race bikes, and the one call that
// registers everything a race scene builder instantiates.
//
// The finish line doubles as the halfway marker (the race controller places
// a copy at each). It is a gantry over the road with a chequered strip, and
// its FIRST child, "Celebration", starts inactive and holds the particle
// effects that the player handler switches on and plays on a win.
//
// The explosion is registered under the name the game properties give it
// (explosionEffect), and only when nothing else registered that name: a
// burst of fire and smoke with a flash of light, which removes itself after
// a few seconds.
#pragma once

#include <string>

namespace race_content {

inline constexpr const char* kFinishLineTemplate = "Race_FinishLine";
inline constexpr const char* kCelebrationName = "Celebration";
// Seconds an explosion stays in the scene.
inline constexpr float kExplosionSeconds = 3.f;

void RegisterFinishLine();
// The explosion of Bomb races under the properties' name (none when the
// properties name no effect). A template already registered under that
// name is kept.
void RegisterExplosion();
// The name the explosion is registered under ("" when none).
std::string ExplosionTemplateName();

// The sparks of a vehicle's collisions under the name the vehicle settings
// give them (contactParticles); kept when already registered.
void RegisterContactSparkle();
std::string ContactSparkleTemplateName();

// Everything a race scene instantiates: the road layers and pieces, the
// traffic layers and cars, the race bikes, the finish line and the
// explosion. Cheap to call again; race scene builders call it first, so a
// runtime reset (which forgets templates and layer names) loses nothing.
void RegisterRaceContent();

}  // namespace race_content

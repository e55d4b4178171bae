// The scenery themes of the road pieces (internal to the road content).
// Each adds the verges with their colliders and the theme's props to a
// piece whose origin is at its near end and which runs `length` metres
// along +z. `seed` varies the props from copy to copy.
//
// The plain surfaces and props of a theme share one white material and
// carry their colours in their vertices, so the piece's static batching
// draws them in one go; lit windows and lamp heads glow and have their own.
// The builders return the parts other code holds on to (the lamp heads'
// glow, which a light box tints), which the batching must leave alone.
// The street lamps burn in night races and are out in day races (they
// stay on when there is no race session).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace world_content {

struct SceneryStyle {
    eng::Color barrier;  // tint of the road-side barriers
};

SceneryStyle CityStyle();
SceneryStyle CoastStyle();

std::vector<const eng::GameObject*> BuildCityScenery(eng::Transform* piece, float length, uint32_t seed);
std::vector<const eng::GameObject*> BuildCoastScenery(eng::Transform* piece, float length, uint32_t seed);

}  // namespace world_content

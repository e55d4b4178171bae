// The scenery themes of the road pieces (internal to the road content).
// Each adds the verges with their colliders and the theme's props to a
// piece whose origin is at its near end and which runs `length` metres
// along +z. `seed` varies the props from copy to copy.
#pragma once

#include <cstdint>

#include "engine/math/Color.h"

namespace eng {
class Transform;
}

namespace world_content {

struct SceneryStyle {
    eng::Color barrier;  // tint of the road-side barriers
};

SceneryStyle CityStyle();
SceneryStyle CoastStyle();

void BuildCityScenery(eng::Transform* piece, float length, uint32_t seed);
void BuildCoastScenery(eng::Transform* piece, float length, uint32_t seed);

}  // namespace world_content

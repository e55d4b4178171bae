// The street lamps of a night race: a fixed set of lamp posts kept spread
// along the stretch of road around the main camera, alternating between the
// two road sides.
//
// Post j stands in the slots z = k x spacing whose k equals j modulo the
// number of posts, at the first such slot no more than `behind` metres
// behind the camera; so once the camera has passed a post by `behind`, the
// post moves to the far end of the row. The positions follow from the
// camera's z alone, which keeps the row right across a floating-origin
// shift (the camera jumps back and the posts with it) with no bookkeeping.
// Nothing is created after start-up; the posts are made by the scene
// builder. With no main camera the posts stay where they are.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Transform;
}

class StreetLightRow : public eng::Behaviour {
public:
    float spacing = 40.f;
    float behind = 30.f;
    // The posts, index j standing in the slots of residue j.
    std::vector<eng::Ref<eng::Transform>> posts;

    // The z of post `index` of `count` for a camera at cameraZ.
    static float PostZ(int index, int count, float spacing, float behind, float cameraZ);
    // Moves every post to its place for a camera at cameraZ.
    void Place(float cameraZ);

protected:
    void LateUpdate() override;
};

// The process-wide physics settings behind the Physics class (internal).
#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"

namespace eng::detail {

struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    float bounceThreshold = 2.0f;
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;
    // collide[a] has bit b set when layers a and b collide.
    uint32_t collide[32];
    // Bumped on every change, so worlds notice without being told.
    uint32_t gravityRevision = 1;
    uint32_t matrixRevision = 1;

    PhysicsSettings() { ResetMatrix(); }
    void ResetMatrix() {
        for (uint32_t& m : collide) m = 0xFFFFFFFFu;
    }
    bool LayersCollide(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (collide[a] >> b & 1u) != 0;
    }
};

PhysicsSettings& Settings();

}  // namespace eng::detail

// Heading helpers: the signed turn between two rotations seen from above,
// and on which side of a forward direction a target lies.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Veloq_CalculateAngle {
public:
    // The heading of transformB's forward axis minus that of transformA's,
    // in degrees within (-180, 180]. Headings are measured in the ground
    // plane (atan2 of x over z), so pitch and roll do not count.
    static float CalculateAngle(const eng::Quaternion& transformA, const eng::Quaternion& transformB);

    // 1 when targetDirection lies clockwise of forward seen along up (to the
    // right for up = +y), -1 on the other side, 0 when straight ahead,
    // straight behind or undecidable.
    static float ChaseAngle(const eng::Vector3& forward, const eng::Vector3& targetDirection,
                            const eng::Vector3& up);
};

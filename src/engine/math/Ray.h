// A half-line for picking and ray casts: an origin and a unit direction.
#pragma once

#include "engine/math/Vector3.h"

namespace eng {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    // The direction is normalised; a zero direction stays zero (the ray then
    // hits nothing).
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_.normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng

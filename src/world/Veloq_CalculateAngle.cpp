/*
 * Turns rotations and directions into signed turns by stateless arithmetic; one function gives
 * degrees, the other only a sign.
 */
#include "world/Veloq_CalculateAngle.h"

#include <cmath>

float Veloq_CalculateAngle::CalculateAngle(const eng::Quaternion& transformA,
                                           const eng::Quaternion& transformB) {
    const eng::Vector3 a = transformA * eng::Vector3::forward();
    const eng::Vector3 b = transformB * eng::Vector3::forward();
    double diff = (std::atan2(static_cast<double>(b.x), static_cast<double>(b.z)) -
                   std::atan2(static_cast<double>(a.x), static_cast<double>(a.z))) *
                  (180.0 / 3.14159265358979323846);
    // Into [0, 360) first, then the upper half folds down, so exactly 180
    // stays 180 and the result lies in (-180, 180].
    diff = std::fmod(diff, 360.0);
    // fmod keeps the sign of its input: headings of 170 and -170 give -340, which becomes 20 here.
    if (diff < 0.0) diff += 360.0;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0.
    if (diff >= 360.0) diff -= 360.0;
    if (diff > 180.0) diff -= 360.0;
    return static_cast<float>(diff);
}

float Veloq_CalculateAngle::ChaseAngle(const eng::Vector3& forward, const eng::Vector3& targetDirection,
                                       const eng::Vector3& up) {
    // Forward +z, target +x and up +y give a cross product of +y, so d is 1.
    const float d = eng::Vector3::Dot(eng::Vector3::Cross(forward, targetDirection), up);
    if (d > 0.f) return 1.f;
    if (d < 0.f) return -1.f;
    return 0.f;
}

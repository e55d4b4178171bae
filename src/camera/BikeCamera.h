// The race camera that follows the player's motorbike: it chases from behind
// at a fixed pitch with a smoothed yaw, pulls in when scenery or traffic
// blocks the line of sight, widens its field of view with speed, cycles the
// bike's fixed views, and looks at the rider while he lies on the road.
//
// The camera never sits inside a body of its line-of-sight mask: where the
// chase position (or, after a crash, the place it watches the rider from)
// lies inside one, it rises until it is clear, and after a crash it keeps
// between CrashMinDistance and CrashMaxDistance of the rider, so a bus or a
// truck driving on cannot swallow it. Its yaw follows the bike at no more
// than maxYawSpeed degrees a second, so a long steer does not swing the view
// into the barrier. The floating
// origin moves its object with the world; the pause menu calls ChangeCamera.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {
class Rigidbody;
class Transform;
}  // namespace eng
class BikeControl;
class Veloq_PlayerHandler;

class BikeCamera : public eng::Behaviour {
public:
    // --- authored ---------------------------------------------------------
    eng::Ref<eng::Transform> target;
    eng::Ref<eng::Transform> BikerMan;
    float smooth = 0.3f;
    float distance = 5.f;
    float height = 1.f;
    float Angle = 20.f;
    float maxYawSpeed = 25.f;  // degrees a second
    std::vector<eng::Ref<eng::Transform>> cameraSwitchView;
    eng::LayerMask lineOfSightMask{0};
    int Switch = 0;

    // --- run-time state -----------------------------------------------------
    eng::Ref<BikeControl> bike;
    eng::Ref<eng::Rigidbody> bikeBody;
    float yawVelocity = 0.f;
    float restCooldown = 0.f;
    int policeLightState = 0;

    void OnPlayerSpawned(Veloq_PlayerHandler* player);
    // Chase, view 1, ..., view n, chase.
    void ChangeCamera();
    void CameraSwitch() { ChangeCamera(); }
    // Rights the bike, at most once every 2 s.
    void RestBike();
    void PoliceLightSwitch();

    // Forwarders for on-screen bike buttons.
    void BikeAccelForward(float amount);
    void BikeAccelBack(float amount);
    void BikeSteer(float amount);
    void BikeHandBrake(bool on);
    void BikeShift(bool on);

    // The camera's clearance from what it must not enter.
    static constexpr float Radius = 0.35f;
    static constexpr float CrashMinDistance = 3.f;
    static constexpr float CrashMaxDistance = 9.f;

    // Distance along `direction` to the first blocker within `distance`,
    // less the camera's clearance (never below 0.3 m).
    float AdjustLineOfSight(const eng::Vector3& origin, const eng::Vector3& direction) const;
    // `position`, or the first point straight above it (up to 10 m) that
    // is clear of every body of the line-of-sight mask.
    eng::Vector3 OutOfBodies(const eng::Vector3& position) const;

    // The field of view for a speed figure: 60 at rest, +1 per 10, at most 90.
    static float FieldOfViewForSpeed(float speedFigure);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    eng::Subscription spawned_;
};

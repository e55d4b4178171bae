/*
 * Places the race camera once a frame in LateUpdate, trying three placements in order: watching a
 * crashed rider, a fixed view on the bike, then the smoothed chase. The spawn event supplies the
 * target, and without one LateUpdate returns before it reads a key or runs down the cooldown. The
 * crash and chase placements pass through OutOfBodies, while a fixed view is copied as it stands.
 */
#include "camera/BikeCamera.h"

#include "camera/PoliceLights.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "race/Veloq_PlayerHandler.h"
#include "vehicle/bike/BikeControl.h"
#include "world/Veloq_FixFloatingOrigin.h"

void BikeCamera::OnEnable() {
    // The floating origin moves the chase camera with the world.
    Veloq_FixFloatingOrigin::RegisterFollower(transform());
    spawned_ = Veloq_PlayerHandler::OnPlayerSpawned.Subscribe(
        [this](Veloq_PlayerHandler* player) { OnPlayerSpawned(player); });
}

void BikeCamera::OnDisable() {
    // The handler captures this object, so the subscription must end with the enabled state;
    // OnEnable makes a new one.
    spawned_.Reset();
    Veloq_FixFloatingOrigin::UnregisterFollower(transform());
}

void BikeCamera::OnPlayerSpawned(Veloq_PlayerHandler* player) {
    if (!player) return;
    target = player->transform();
    bike = player->GetComponent<BikeControl>();
    bikeBody = player->GetComponent<eng::Rigidbody>();
    // Only a player with a BikeControl replaces the fixed views and the rider. LateUpdate fetches
    // the bike and body again each frame, but not these two.
    if (BikeControl* b = bike.get()) {
        cameraSwitchView = b->bikeSetting.cameraSwitchView;
        BikerMan = b->bikeSetting.bikerMan;
    }
}

void BikeCamera::ChangeCamera() {
    ++Switch;
    // Switch is one above the view's index, so it may equal the size: with two views it runs 0, 1,
    // 2, 0.
    if (static_cast<int>(cameraSwitchView.size()) < Switch) Switch = 0;
}

void BikeCamera::RestBike() {
    if (restCooldown > 0.f) return;
    eng::Rigidbody* body = bikeBody.get();
    // Returning here leaves the cooldown unspent, so a press without a body costs nothing.
    if (!body) return;
    body->AddForce(eng::Vector3::up() * 500000.f);
    // Pitch and roll go to zero and the yaw comes from the camera, so the bike ends up facing the
    // way the player looks.
    body->SetRotation(eng::Quaternion::Euler(0.f, transform()->eulerAngles().y, 0.f));
    restCooldown = 2.f;
}

void BikeCamera::PoliceLightSwitch() {
    eng::Transform* t = target.get();
    if (!t) return;
    PoliceLights* lights = t->GetComponent<PoliceLights>();
    if (!lights) return;
    policeLightState = policeLightState == 0 ? 1 : 0;
    lights->activeLight = policeLightState == 1;
}

void BikeCamera::BikeAccelForward(float amount) {
    if (BikeControl* b = bike.get()) b->accelFwd = amount;
}
void BikeCamera::BikeAccelBack(float amount) {
    if (BikeControl* b = bike.get()) b->accelBack = amount;
}
void BikeCamera::BikeSteer(float amount) {
    if (BikeControl* b = bike.get()) b->steerAmount = amount;
}
void BikeCamera::BikeHandBrake(bool on) {
    if (BikeControl* b = bike.get()) b->brake = on;
}
void BikeCamera::BikeShift(bool on) {
    if (BikeControl* b = bike.get()) b->shift = on;
}

float BikeCamera::AdjustLineOfSight(const eng::Vector3& origin, const eng::Vector3& direction) const {
    eng::RaycastHit hit;
    // An empty mask means nothing can block, so the full distance stands. A blocker 3.2 m away
    // gives 2.85 m; one at 0.5 m would give 0.15 m and is held at 0.3 m.
    if (lineOfSightMask.value != 0 &&
        eng::Physics::Raycast(origin, direction, hit, distance, lineOfSightMask.value,
                              eng::QueryTriggerInteraction::Ignore)) {
        return eng::Mathf::Max(hit.distance - Radius, 0.3f);
    }
    return distance;
}

eng::Vector3 BikeCamera::OutOfBodies(const eng::Vector3& position) const {
    if (lineOfSightMask.value == 0) return position;
    auto clear = [this](const eng::Vector3& at) {
        return eng::Physics::OverlapSphere(at, Radius, lineOfSightMask.value, eng::QueryTriggerInteraction::Ignore)
            .empty();
    };
    if (clear(position)) return position;
    // Tries up to 20 heights in half-metre steps. If all are blocked the position comes back
    // unchanged, so callers cannot take the result as clear.
    for (float rise = 0.5f; rise <= 10.f; rise += 0.5f) {
        const eng::Vector3 up = position + eng::Vector3{0.f, rise, 0.f};
        if (clear(up)) return up;
    }
    return position;
}

float BikeCamera::FieldOfViewForSpeed(float speedFigure) {
    // A figure of 100 gives 70 degrees; 300 and above stay at 90.
    return eng::Mathf::Clamp(speedFigure / 10.f + 60.f, 60.f, 90.f);
}

void BikeCamera::LateUpdate() {
    eng::Transform* t = target.get();
    if (!t) return;
    bike = t->GetComponent<BikeControl>();
    bikeBody = t->GetComponent<eng::Rigidbody>();
    const float dt = eng::Time::deltaTime();

    if (eng::Input::GetKeyDown(eng::KeyCode::G)) RestBike();
    // R (restart, with a second press to confirm) is the HUD's; the police
    // lights have no key while no bike carries them.
    if (eng::Input::GetKeyDown(eng::KeyCode::C)) ChangeCamera();

    restCooldown = eng::Mathf::MoveTowards(restCooldown, 0.f, dt);

    BikeControl* b = bike.get();
    if (eng::Camera* cam = GetComponent<eng::Camera>()) {
        cam->fieldOfView = FieldOfViewForSpeed(b ? b->speed : 0.f);
    }

    // The crash view comes before the fixed views, so it also takes over when one of those is
    // selected.
    if (b && b->crash) {
        // Watch the rider from where the camera is, drawn in or out to a
        // watching distance and a little above him, and never inside the
        // vehicle that was hit (traffic keeps driving through this spot).
        eng::Transform* rider = BikerMan.get();
        const eng::Vector3 focus = rider ? rider->position() : t->position();
        eng::Vector3 away = transform()->position() - focus;
        away.y = 0.f;
        // Straight above the rider there is no horizontal direction to normalise, so the camera's
        // own backward direction stands in.
        if (away.sqrMagnitude() < 1e-4f) away = transform()->rotation() * eng::Vector3::back();
        const float reach = eng::Mathf::Clamp(away.magnitude(), CrashMinDistance, CrashMaxDistance);
        // From 15 m away the camera heads for 9 m, from 1 m for 3 m; in between it keeps its
        // distance.
        eng::Vector3 wanted = focus + away.normalized() * reach;
        wanted.y = eng::Mathf::Max(transform()->position().y, focus.y + 1.5f);
        const eng::Vector3 step = eng::Vector3::Lerp(transform()->position(), wanted, eng::Mathf::Clamp01(4.f * dt));
        // The clearance test is on this frame's step, not the final spot, because the glide itself
        // can cross a vehicle.
        transform()->SetPosition(OutOfBodies(step));
        transform()->LookAt(focus, eng::Vector3::up());
        return;
    }

    if (Switch != 0) {
        const size_t view = static_cast<size_t>(Switch - 1);
        if (view < cameraSwitchView.size()) {
            // A view whose transform is gone falls through to the chase placement below.
            if (eng::Transform* v = cameraSwitchView[view].get()) {
                transform()->SetPosition(v->position());
                transform()->SetRotation(
                    eng::Quaternion::Lerp(transform()->rotation(), v->rotation(), 5.f * dt));
                return;
            }
        }
    }

    const float currentYaw = transform()->eulerAngles().y;
    const float bikeYaw = t->eulerAngles().y;
    // yawVelocity carries the damping from frame to frame and must not be reset between calls.
    const float yaw = eng::Mathf::SmoothDampAngle(currentYaw, bikeYaw, yawVelocity, smooth, maxYawSpeed, dt);
    transform()->SetEulerAngles({Angle, yaw, 0.f});

    // Read after the new rotation is set, so the camera sits behind along the direction it now
    // looks and the pivot stays centred.
    const eng::Vector3 back = transform()->rotation() * eng::Vector3::back();
    const eng::Vector3 pivot = t->position() + eng::Vector3{0.f, height, 0.f};
    transform()->SetPosition(OutOfBodies(pivot + back * AdjustLineOfSight(pivot, back)));
}

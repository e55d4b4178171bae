/*
 * Runs the race camera from events and two update steps. The player handler's events set the
 * references and the gameover flag, FixedUpdate smooths the speed, and LateUpdate moves the
 * camera, calling one view method a frame. Each view method eases the rotation, sets
 * targetPosition and leaves a targetFOV that the next frame eases towards. The last positions are
 * stored at the end of LateUpdate because SmoothApproach needs the previous frame's values.
 */
#include "camera/Veloq_CarCamera.h"

#include <cmath>
#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "profile/GameLayers.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "race/Veloq_PlayerHandler.h"
#include "vehicle/Drivo_HoodCamera.h"
#include "vehicle/Drivo_InputManager.h"
#include "world/Veloq_FixFloatingOrigin.h"

namespace {

bool IsZero(const eng::Vector3& v) { return v == eng::Vector3::zero(); }

// Without a properties instance the tilt counts as off.
bool TiltCamera() {
    const Veloq_SkorvaneProperties* properties = Veloq_SkorvaneProperties::Instance();
    return properties && properties->_tiltCamera;
}

}  // namespace

void Veloq_CarCamera::Start() {
    cameraComponent = GetComponent<eng::Camera>();
    // Removed at once, before the child gets its listener, so the two do not exist side by side.
    if (auto* own = GetComponent<eng::AudioListener>()) eng::DestroyImmediate(own);
    eng::GameObject* child = eng::GameObject::Create(ListenerName);
    child->transform()->SetParent(transform(), false);
    child->transform()->SetLocalPosition(eng::Vector3::zero());
    child->transform()->SetLocalRotation(eng::Quaternion::identity());
    child->AddComponent<eng::AudioListener>();
    listener = child;
}

void Veloq_CarCamera::OnEnable() {
    Veloq_FixFloatingOrigin::RegisterFollower(transform());
    spawned_ = Veloq_PlayerHandler::OnPlayerSpawned.Subscribe(
        [this](Veloq_PlayerHandler* player) { OnPlayerSpawned(player); });
    died_ = Veloq_PlayerHandler::OnPlayerDied.Subscribe(
        [this](Veloq_PlayerHandler*, std::array<int, 4>) { OnPlayerCrashed(); });
    failed_ = Veloq_PlayerHandler::OnFail.Subscribe([this](bool, int, int) { Veloq_PlayerHandler_OnFail(); });
    revived_ = Veloq_PlayerHandler::OnRevive.Subscribe([this] { Veloq_PlayerHandler_OnRevive(); });
    changeCamera_ = Drivo_InputManager::OnChangeCamera.Subscribe([this] { Drivo_InputManager_OnChangeCamera(); });
}

void Veloq_CarCamera::OnDisable() {
    // Each handler captures this object, so all five subscriptions end here and OnEnable makes
    // them anew.
    spawned_.Reset();
    died_.Reset();
    failed_.Reset();
    revived_.Reset();
    changeCamera_.Reset();
    Veloq_FixFloatingOrigin::UnregisterFollower(transform());
}

// Leaves gameover as it is: a spawn alone does not restart a stopped camera, the revive handler
// does.
void Veloq_CarCamera::OnPlayerSpawned(Veloq_PlayerHandler* player) {
    if (!player) return;
    playerCar = player->transform();
    playerBody = player->GetComponent<eng::Rigidbody>();
    hoodAnchor = player->GetComponentInChildren<Drivo_HoodCamera>(true);
    // The earlier mirrors reference stays when no object of that name is found.
    if (eng::GameObject* found = eng::GameObject::Find(MirrorsName)) mirrors = found;
}

void Veloq_CarCamera::ChangeCamera() {
    if (viewToggle >= 1 && viewToggle <= std::numeric_limits<int>::max() - 1) viewToggle = 0;
    else ++viewToggle;
}

void Veloq_CarCamera::FixedUpdate() {
    eng::Rigidbody* body = playerBody.get();
    if (!body) return;
    // Metres a second to km/h: 20 becomes 72.
    const float speed = body->velocity().magnitude() * 3.6f;
    // Closes part of the gap each step: at 0.02 s the share is 0.03, so from rest towards 72 the
    // first step gives 2.16. The clamp stops a long step from overshooting.
    smoothedSpeed += (speed - smoothedSpeed) * eng::Mathf::Clamp(1.5f * eng::Time::deltaTime(), 0.f, 1.f);
}

void Veloq_CarCamera::LateUpdate() {
    eng::Transform* player = playerCar.get();
    if (!player) return;
    eng::Transform* self = transform();
    const float dt = eng::Time::deltaTime();

    // The drift also covers a player without a body, however long the scene has run. At 3 m a
    // second the full intro moves the camera 4.5 m.
    if (!playerBody || eng::Time::timeSinceLevelLoad() < IntroSeconds) {
        self->SetPosition(self->position() + eng::Vector3::forward() * (3.f * dt));
    } else {
        if (eng::Camera* cam = cameraComponent.get()) {
            // Stays outside the gameover check, so the field of view finishes easing even while
            // the camera holds still.
            cam->fieldOfView += (targetFOV - cam->fieldOfView) * eng::Mathf::Clamp(3.f * dt, 0.f, 1.f);
        }
        if (!gameover) {
            switch (cameraMode) {
                case CameraMode::FPS:
                    if (hoodAnchor) {
                        FPS();
                        ShowMirrors(true);
                        HideFirstPersonLayer(true);
                    } else {
                        // Turns a toggle of 1 into 0, which the lines below map to the
                        // third-person mode in this same frame. The camera keeps its place until
                        // that view runs on the next frame.
                        viewToggle = viewToggle + 2 < 2 ? viewToggle + 2 : 0;
                    }
                    break;
                case CameraMode::TPS:
                    TPS();
                    ShowMirrors(false);
                    HideFirstPersonLayer(false);
                    break;
                case CameraMode::Top:
                    TOP();
                    ShowMirrors(false);
                    HideFirstPersonLayer(false);
                    break;
            }
        }
        // The mode is chosen after the view has run, so a toggle shows one frame later. It is
        // still read while gameover is set, and other toggle values leave the mode alone.
        if (viewToggle == 1) cameraMode = CameraMode::FPS;
        else if (viewToggle == 0) cameraMode = CameraMode::TPS;
    }

    if (eng::GameObject* ear = listener.get()) {
        const eng::Vector3 at = self->position();
        // Set in world space after the camera has moved; as a child the listener would otherwise
        // keep the camera's x.
        ear->transform()->SetPosition({player->position().x, at.y, at.z});
    }
    pastPosition = self->position();
    pastTargetPosition = targetPosition;
}

void Veloq_CarCamera::EaseRotation(const eng::Quaternion& towards) {
    transform()->SetRotation(eng::Quaternion::Lerp(transform()->rotation(), towards, 2.f * eng::Time::deltaTime()));
}

void Veloq_CarCamera::TOP() {
    eng::Transform* player = playerCar.get();
    if (!player) return;
    EaseRotation(eng::Quaternion::Euler(rotation, 0.f, 0.f));
    const eng::Vector3 f = transform()->rotation() * eng::Vector3::forward();
    // Centred on the road, not on the player.
    targetPosition = {-f.x * distance, height, player->position().z - f.z * distance};
    const float sinceLoad = eng::Time::timeSinceLevelLoad();
    if (sinceLoad < 3.f) {
        // The factor grows from 0 at the end of the intro to 1.5 at three seconds, so the camera
        // gathers pace instead of jumping to its target.
        const float speed = smoothedSpeed * 0.5f * eng::Mathf::Clamp(sinceLoad - IntroSeconds, 0.f, 10.f);
        transform()->SetPosition(SmoothApproach(pastPosition, pastTargetPosition, targetPosition, speed));
    } else {
        transform()->SetPosition(targetPosition);
    }
    targetFOV = topFOV;
}

void Veloq_CarCamera::TPS() {
    eng::Transform* player = playerCar.get();
    if (!player) return;
    EaseRotation(eng::Quaternion::Euler(rotation / 3.f, 0.f, 0.f));
    const eng::Vector3 p = player->position();
    // With the default height and distance this is about 1.63 m above the player's position and
    // 6.86 m behind it, at a pitch of 10 degrees.
    targetPosition = {p.x, p.y - 1.2f + height / 3.f, p.z - distance / 1.75f};
    transform()->SetPosition(targetPosition);
    targetFOV = tpsFOV;
}

void Veloq_CarCamera::FPS() {
    Drivo_HoodCamera* anchor = hoodAnchor.get();
    if (!anchor) return;
    EaseRotation(eng::Quaternion::identity());
    if (TiltCamera()) {
        if (eng::Rigidbody* body = playerBody.get()) {
            const eng::Vector3 v = transform()->InverseTransformDirection(body->velocity());
            const float pitch = transform()->localEulerAngles().x;
            // Replaces yaw and roll but keeps the pitch just eased: 2 m a second to the side gives
            // 1 degree of yaw and -1 of roll.
            transform()->SetLocalEulerAngles({pitch, 0.5f * v.x, -0.5f * v.x});
        }
    }
    targetPosition = anchor->transform()->position();
    transform()->SetPosition(targetPosition);
    targetFOV = fpsFOV;
}

eng::Vector3 Veloq_CarCamera::SmoothApproach(const eng::Vector3& pastPos, const eng::Vector3& pastTargetPos,
                                             const eng::Vector3& targetPos, float speed) const {
    const eng::Vector3 current = transform()->position();
    if (eng::Time::timeScale() == 0.f || !std::isfinite(speed) || speed == 0.f) return current;
    if (IsZero(pastPos) || IsZero(pastTargetPos) || IsZero(targetPos)) return current;
    // The small constant keeps the division below from dividing by zero when the frame time is
    // zero.
    const float t = eng::Time::deltaTime() * speed + 0.00001f;
    const eng::Vector3 v = (targetPos - pastTargetPos) / t;
    // Solves the approach exactly for a target moving evenly through the frame, so it does not
    // depend on small steps. On one axis with t = 1, a camera at 5 and a target going from 10 to
    // 20, v is 10 and the result is 10 + 5 * 0.368, about 11.84.
    const eng::Vector3 result = targetPos - v + (pastPos - pastTargetPos + v) * std::exp(-t);
    // A target far off in one frame overflows; infinite or undefined
    // results keep the camera where it is.
    if (!std::isfinite(result.x) || !std::isfinite(result.y) || !std::isfinite(result.z) || IsZero(result)) {
        return current;
    }
    return result;
}

void Veloq_CarCamera::HideFirstPersonLayer(bool hidden) {
    eng::Camera* cam = cameraComponent.get();
    if (!cam) return;
    const int layer = 1 << GameLayers::kFirstPersonHidden;
    if (hidden) {
        // This runs every frame of the first-person view. Later calls find the bit already clear
        // and leave the flag set, which the restore depends on.
        if ((cam->cullingMask & layer) != 0) {
            cam->cullingMask &= ~layer;
            firstPersonLayerCulled_ = true;
        }
    } else if (firstPersonLayerCulled_) {
        // Only a layer this camera took out goes back in.
        cam->cullingMask |= layer;
        firstPersonLayerCulled_ = false;
    }
}

void Veloq_CarCamera::ShowMirrors(bool shown) {
    if (eng::GameObject* m = mirrors.get()) {
        // Called every frame, so SetActive runs only on a real change.
        if (m->activeSelf() != shown) m->SetActive(shown);
    }
}

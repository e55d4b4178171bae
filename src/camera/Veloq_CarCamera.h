// The gameplay camera of a race: a top-down chase view, a low third-person
// chase view and a first-person view from the vehicle's hood-camera anchor
// (on a motorbike: the rider's eyes). It takes its target from the player
// handler's spawn event, drifts forward for the first 1.5 s of the scene,
// eases its field of view towards the active view's, holds still while the
// run is over (after a death or a fail) and follows again after a revive.
//
// It owns the scene's audio listener: a child "Audio Listener" kept at the
// player's x and at the camera's height and depth, so traffic is heard from
// the side it passes on. An audio listener on the camera's own object is
// removed at start.
//
// The view toggle: viewToggle 0 is the third-person view, 1 the first-person
// view; the change-camera input (Drivo_InputManager::OnChangeCamera) and
// ChangeCamera() flip it. Without a hood anchor the first-person view falls
// back to the third-person one on the next frame. With the properties'
// _tiltCamera on, the first-person view yaws into and rolls against sideways
// motion.
//
// The first-person view sits in the rider's helmet: while it is on, the
// camera's culling mask leaves out the first-person-hidden layer (GameLayers:
// the helmet's shell and the windscreen), and the other views put it back. The anchor is read in LateUpdate, once the bike
// and the rider are where the frame draws them.
//
// The floating origin moves this camera with the world while it is enabled.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {
class Camera;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace eng
class Drivo_HoodCamera;
class Veloq_PlayerHandler;

class Veloq_CarCamera : public eng::Behaviour {
public:
    enum class CameraMode { Top, TPS, FPS };

    // --- authored ---------------------------------------------------------
    CameraMode cameraMode = CameraMode::Top;
    float topFOV = 48.f;
    float tpsFOV = 55.f;
    float fpsFOV = 65.f;
    float distance = 12.f;
    float height = 8.5f;
    float rotation = 30.f;
    eng::Ref<eng::GameObject> mirrors;

    // --- run-time state ---------------------------------------------------
    eng::Ref<eng::Transform> playerCar;
    bool gameover = false;
    eng::Ref<eng::Rigidbody> playerBody;
    eng::Ref<Drivo_HoodCamera> hoodAnchor;
    int viewToggle = 0;
    float targetFOV = 50.f;
    eng::Vector3 targetPosition{0.f, 0.f, 50.f};
    eng::Vector3 pastPosition;
    eng::Vector3 pastTargetPosition;
    float smoothedSpeed = 0.f;
    eng::Ref<eng::GameObject> listener;
    eng::Ref<eng::Camera> cameraComponent;

    static constexpr const char* ListenerName = "Audio Listener";
    static constexpr const char* MirrorsName = "Mirrors";
    // Seconds after the scene load spent drifting forward.
    static constexpr float IntroSeconds = 1.5f;

    void OnPlayerSpawned(Veloq_PlayerHandler* player);
    void OnPlayerCrashed() { gameover = true; }
    void Veloq_PlayerHandler_OnFail() { gameover = true; }
    void Veloq_PlayerHandler_OnRevive() { gameover = false; }
    void Drivo_InputManager_OnChangeCamera() { ChangeCamera(); }

    // Flips between the third- and first-person views.
    void ChangeCamera();
    // One update of the named view.
    void TOP();
    void TPS();
    void FPS();
    // Exponential approach of a moving target, from the last frame's camera
    // and target positions; the camera's own position whenever the inputs
    // or the result are unusable (paused time, a zero or non-finite speed, a
    // zero vector).
    eng::Vector3 SmoothApproach(const eng::Vector3& pastPos, const eng::Vector3& pastTargetPos,
                                const eng::Vector3& targetPos, float speed) const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void ShowMirrors(bool shown);
    void HideFirstPersonLayer(bool hidden);
    void EaseRotation(const eng::Quaternion& towards);

    bool firstPersonLayerCulled_ = false;
    eng::Subscription spawned_, died_, failed_, revived_, changeCamera_;
};

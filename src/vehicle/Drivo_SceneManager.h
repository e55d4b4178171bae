// The scene-wide vehicle registry: which vehicle is the player's, every
// vehicle that announced itself, and the notification when the player
// vehicle changes. One per scene, reached through Instance(), which finds or
// makes it on demand.
//
// At creation it applies the settings' physics step and frame-rate
// overrides, listens for vehicles announcing themselves and going away, and
// looks up the scene's dashboard canvas (an object named
// "Drivo_DashboardCanvas"). When the scene has no device input manager it
// adds one to its own object, so keyboard and gamepad control work in every
// scene with vehicles.
//
// Each frame it raises OnVehicleChanged once when the registered player
// vehicle differs from the one it saw the frame before, lets the dashboard
// canvas follow the presence of a player vehicle (when asked to) and
// refreshes activeMainCamera.
#pragma once

#include <mutex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

class Drivo_CarControllerV3;

class Drivo_SceneManager : public eng::Behaviour {
public:
    eng::Ref<Drivo_CarControllerV3> activePlayerVehicle;
    eng::Ref<eng::GameObject> activePlayerCanvas;
    eng::Ref<eng::Camera> activeMainCamera;
    // Authored switches. They default to off: a registry made on demand
    // leaves registration to the game's explicit SpawnDrivo calls, so
    // showroom vehicles never become the player's.
    bool registerFirstVehicleAsPlayer = false;
    bool disableUIWhenNoPlayerVehicle = false;
    bool loadCustomizationAtFirst = false;
    std::vector<eng::Ref<Drivo_CarControllerV3>> allVehicles;

    static inline eng::Event<> OnVehicleChanged;
    static inline eng::Event<> OnBehaviorChanged;

    // The scene's registry: the stored one, else the first found in the
    // scene, else a new object "Drivo_SceneManager" with a new registry.
    // Locked, so lazy creation is safe even off the main thread's path.
    static Drivo_SceneManager* Instance();
    // The stored registry without finding or making one (may be null).
    static Drivo_SceneManager* Existing();

    // The player vehicle, or null when none is registered (or it is gone).
    Drivo_CarControllerV3* playerVehicle() const { return activePlayerVehicle.get(); }
    void RegisterPlayer(Drivo_CarControllerV3* playerVehicle);
    // Alive vehicles of allVehicles, pruning those that were destroyed.
    std::vector<Drivo_CarControllerV3*> Vehicles();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnPlayerSpawned(Drivo_CarControllerV3* vehicle);
    void OnPlayerDestroyed(Drivo_CarControllerV3* vehicle);

    eng::Ref<Drivo_CarControllerV3> lastRegisteredVehicle_;
    eng::Subscription spawned_;
    eng::Subscription destroyed_;
};

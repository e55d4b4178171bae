// The upgrade manager of a player vehicle: it holds the five level
// components (on its child objects "Engine", "Brake", "Handling", "NOS" and
// "Speed"; SetUp() makes a missing one) and mirrors their levels, every
// frame, into its own fields, which are all the garage screens read. A
// missing component leaves its mirror as it was. The mirrors lag the
// components by at most one frame.
//
// UpgradeX() raises the level by one when the result stays within the range
// and then stores it through the component's UpdateStats (also when the
// level did not change). UpgradeNOS first sets nosState.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Veloq_VehicleUpgrade_Engine;
class Veloq_VehicleUpgrade_Brake;
class Veloq_VehicleUpgrade_Handling;
class Veloq_VehicleUpgrade_NOS;
class Veloq_VehicleUpgrade_Speed;

class Veloq_VehicleUpgrade_UpgradeManager : public eng::Behaviour {
public:
    eng::Ref<Veloq_VehicleUpgrade_Engine> engine;
    eng::Ref<Veloq_VehicleUpgrade_Brake> brake;
    eng::Ref<Veloq_VehicleUpgrade_Handling> handling;
    eng::Ref<Veloq_VehicleUpgrade_NOS> nos;
    eng::Ref<Veloq_VehicleUpgrade_Speed> speed;

    // Mirrors.
    int engineLevel = 0;
    int brakeLevel = 0;
    int handlingLevel = 0;
    int speedLevel = 0;
    int nosLevel = 0;
    bool nosState = false;

    // Finds or makes the five children with their components.
    void SetUp();
    // Copies the component levels into the mirrors now (Update does it each frame).
    void Mirror();

    void UpgradeEngine();
    void UpgradeBrake();
    void UpgradeHandling();
    void UpgradeNOS();
    void UpgradeSpeed();

protected:
    void Awake() override;
    void Update() override;
};

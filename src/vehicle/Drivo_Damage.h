// The damage model a car controller passes its hard contacts to. It keeps a
// layer filter (contacts with objects on other layers do no damage and make
// no crash sound or sparks), initialises itself on first use and records each
// hit: how many there were and the damage they added up to. Damage per hit
// is the impact speed (m/s) times damageMultiplier, and the total is capped
// at maximumDamage. Mesh deformation, detachable parts and lights are not
// modelled; the figures are there for the HUD and the game to read.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace eng {
struct Collision;
}

class Drivo_CarControllerV3;

class Drivo_Damage : public eng::Behaviour {
public:
    // Layers whose objects can damage the vehicle (all by default).
    eng::LayerMask damageFilter{~0};
    float damageMultiplier = 1.0f;
    float maximumDamage = 1000.0f;

    bool initialized() const { return initialized_; }
    int hitCount() const { return hitCount_; }
    float totalDamage() const { return totalDamage_; }
    float lastDamage() const { return lastDamage_; }
    Drivo_CarControllerV3* carController() const { return carController_.get(); }

    bool Accepts(int layer) const { return damageFilter.Contains(layer); }
    // Once, before the first collision: remembers the vehicle.
    void Initialize(Drivo_CarControllerV3* carController);
    void OnCollision(const eng::Collision& collision);
    // Back to undamaged (a repair).
    void Repair();

private:
    eng::Ref<Drivo_CarControllerV3> carController_;
    int hitCount_ = 0;
    float totalDamage_ = 0.0f;
    float lastDamage_ = 0.0f;
    bool initialized_ = false;
};

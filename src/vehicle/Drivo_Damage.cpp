/*
 * Turns contacts into damage figures: each hit adds impact speed times the multiplier to a capped
 * total, and Repair clears the figures but keeps the vehicle link.
 */
#include "vehicle/Drivo_Damage.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "vehicle/Drivo_CarControllerV3.h"

void Drivo_Damage::Initialize(Drivo_CarControllerV3* carController) {
    carController_ = carController;
    initialized_ = true;
}

void Drivo_Damage::OnCollision(const eng::Collision& collision) {
    if (!initialized_) Initialize(GetComponent<Drivo_CarControllerV3>());
    ++hitCount_;
    lastDamage_ = collision.relativeVelocity.magnitude() * damageMultiplier;
    if (!(lastDamage_ >= 0.0f)) lastDamage_ = 0.0f;  // a negative multiplier or NaN repairs nothing
    // At a cap of 1000, 995 plus 12 gives 1000.
    totalDamage_ = eng::Mathf::Min(totalDamage_ + lastDamage_, maximumDamage);
}

void Drivo_Damage::Repair() {
    hitCount_ = 0;
    totalDamage_ = 0.0f;
    lastDamage_ = 0.0f;
}

/*
 * Turns stored upgrade levels into figures on the bike and car controllers. In the four Level
 * components, Awake captures the starting value D, OnEnable loads the level and applies it, and
 * UpdateStats applies and stores a level changed by SetLevel. The figure written comes from Value,
 * and Update keeps lifting M whenever the controller's own figure exceeds it. The NOS component
 * stands apart from that rule: it copies its level and flag straight to a car controller found
 * once in Awake.
 */
#include "vehicle/bike/Veloq_VehicleUpgrade.h"

#include <cmath>

#include "engine/core/Core.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/bike/BikeControl.h"

// Preference keys begin with this name, so vehicles with equal names share their stored levels,
// and a renamed vehicle no longer finds its old ones.
std::string vehicle_upgrade::VehicleRootName(const eng::Component& c) {
    if (const Drivo_CarControllerV3* car = c.GetComponentInParent<Drivo_CarControllerV3>(true)) return car->name();
    const eng::Transform* t = c.transform();
    return t ? t->root()->name() : std::string();
}

// --- the shared rule ---------------------------------------------------------------

BikeControl* Veloq_VehicleUpgrade_Level::Bike() const { return GetComponentInParent<BikeControl>(true); }
Drivo_CarControllerV3* Veloq_VehicleUpgrade_Level::Car() const {
    return GetComponentInParent<Drivo_CarControllerV3>(true);
}

std::string Veloq_VehicleUpgrade_Level::Key() const { return vehicle_upgrade::VehicleRootName(*this) + Suffix(); }

// Only the field changes here. UpdateStats has to follow, or the next OnEnable replaces the level
// with the stored one.
void Veloq_VehicleUpgrade_Level::SetLevel(int value) {
    if (value <= RangeMax()) level_ = value;
}

// The cast to float keeps the division from truncating. With D 500, M 750 and level 3 of 6 the
// result is 500 + 0.5 x 250 = 625; a level of -1 is clamped and gives D.
float Veloq_VehicleUpgrade_Level::Value() const {
    const float n = static_cast<float>(RangeMax());
    return default_ + eng::Mathf::Clamp(static_cast<float>(level_) / n, 0.f, 1.f) * (upper_ - default_);
}

// D has to be read before the first Write: the brake, handling and speed components overwrite the
// very field they capture, so a later reading would take an upgraded figure as the base.
void Veloq_VehicleUpgrade_Level::Awake() {
    found_ = Capture(default_);
    if (!found_) {
        eng::Debug::LogWarning(std::string(Suffix()) + " upgrade on " + vehicle_upgrade::VehicleRootName(*this) +
                               ": no controller among its parents; the level changes nothing");
    }
}

void Veloq_VehicleUpgrade_Level::OnEnable() {
    const int stored = eng::Prefs::GetInt(Key(), 0);
    // A key that was never stored reads as 0. A stored level above the range leaves level_ as it
    // was, which is 0 on a fresh component.
    if (stored <= RangeMax()) {
        level_ = stored;
    } else {
        eng::Debug::LogWarning("Stored " + Key() + " = " + std::to_string(stored) + " is above " +
                               std::to_string(RangeMax()) + "; ignored");
    }
    // M is corrected before the level is applied; with M still below D, Apply could write a value
    // under the bike's own figure.
    RaiseUpper();
    Apply();
}

void Veloq_VehicleUpgrade_Level::Update() { RaiseUpper(); }

void Veloq_VehicleUpgrade_Level::RaiseUpper() {
    if (!found_) return;
    // Never below the bike's own figure: a ceiling under it would make an
    // upgrade a downgrade. The template value is D; the controller's
    // current one can only be higher through this component.
    const float current = std::max(Current(), default_);
    // A NaN or infinite reading is skipped, since it would stay in M and spoil later results of
    // Value. With D 300 and M 280, M becomes 300 and every level then gives 300.
    if (std::isfinite(current) && current > upper_) {
        if (!warned_) {
            warned_ = true;
            eng::Debug::LogWarning(std::string(Suffix()) + " upgrade on " + vehicle_upgrade::VehicleRootName(*this) +
                                   ": upper value " + std::to_string(upper_) + " is below the bike's own " +
                                   std::to_string(current) + "; raised to it, the level changes nothing");
        }
        // This sits outside the warned_ check, so M can rise again later without another log
        // entry.
        upper_ = current;
    }
}

void Veloq_VehicleUpgrade_Level::Apply() {
    if (found_) Write(Value());
}

// The level is stored even when no controller was found, because only Apply depends on found_.
void Veloq_VehicleUpgrade_Level::UpdateStats() {
    Apply();
    eng::Prefs::SetInt(Key(), level_);
}

// --- engine ------------------------------------------------------------------------

bool Veloq_VehicleUpgrade_Engine::Capture(float& d) {
    const BikeControl* bike = Bike();
    if (!bike) return false;
    d = bike->bikeSetting.bikePower;
    return true;
}

void Veloq_VehicleUpgrade_Engine::Write(float value) {
    BikeControl* bike = Bike();
    if (!bike) return;
    bike->curTorque = value;
    // With D 500 and a value of 625 the gain is 1.25. The test on D avoids a division by zero and
    // falls back to a gain of 1.
    bike->powerGain = defaultValue() > 0.f ? value / defaultValue() : 1.f;
    // The garage's engine bar reads the car controller's figure.
    if (Drivo_CarControllerV3* car = Car()) car->maxEngineTorque = value;
}

float Veloq_VehicleUpgrade_Engine::Current() const {
    const BikeControl* bike = Bike();
    // Write leaves bikePower untouched, so the gain is multiplied in to get the power now in
    // effect.
    return bike ? bike->bikeSetting.bikePower * bike->powerGain : 0.f;
}

// --- brake -------------------------------------------------------------------------

bool Veloq_VehicleUpgrade_Brake::Capture(float& d) {
    const Drivo_CarControllerV3* car = Car();
    if (!car) return false;
    d = car->brakeTorque;
    return true;
}

void Veloq_VehicleUpgrade_Brake::Write(float value) {
    if (Drivo_CarControllerV3* car = Car()) car->brakeTorque = value;
    // The gain is a ratio of the car controller's torques, because D was captured there and not
    // from the bike.
    if (BikeControl* bike = Bike()) bike->brakeGain = defaultValue() > 0.f ? value / defaultValue() : 1.f;
}

float Veloq_VehicleUpgrade_Brake::Current() const {
    const Drivo_CarControllerV3* car = Car();
    return car ? car->brakeTorque : 0.f;
}

// --- handling ----------------------------------------------------------------------

bool Veloq_VehicleUpgrade_Handling::Capture(float& d) {
    const Drivo_CarControllerV3* car = Car();
    if (!car) return false;
    // D is taken from the angular strength alone; Write then gives both strengths the same value.
    d = car->steerHelperAngularVelStrength;
    return true;
}

void Veloq_VehicleUpgrade_Handling::Write(float value) {
    if (Drivo_CarControllerV3* car = Car()) {
        car->steerHelperAngularVelStrength = value;
        car->steerHelperLinearVelStrength = value;
    }
    if (BikeControl* bike = Bike()) bike->handlingGain = defaultValue() > 0.f ? value / defaultValue() : 1.f;
}

float Veloq_VehicleUpgrade_Handling::Current() const {
    const Drivo_CarControllerV3* car = Car();
    return car ? car->steerHelperAngularVelStrength : 0.f;
}

// --- speed -------------------------------------------------------------------------

bool Veloq_VehicleUpgrade_Speed::Capture(float& d) {
    const BikeControl* bike = Bike();
    if (!bike) return false;
    d = bike->bikeSetting.LimitForwardSpeed;
    return true;
}

void Veloq_VehicleUpgrade_Speed::Write(float value) {
    if (BikeControl* bike = Bike()) bike->bikeSetting.LimitForwardSpeed = value;
    // The garage's speed bar reads the car controller's figure.
    if (Drivo_CarControllerV3* car = Car()) car->maxspeed = value;
}

float Veloq_VehicleUpgrade_Speed::Current() const {
    const BikeControl* bike = Bike();
    return bike ? bike->bikeSetting.LimitForwardSpeed : 0.f;
}

// --- NOS ---------------------------------------------------------------------------

std::string Veloq_VehicleUpgrade_NOS::Key() const { return vehicle_upgrade::VehicleRootName(*this) + "NOSLevel"; }
std::string Veloq_VehicleUpgrade_NOS::StateKey() const { return vehicle_upgrade::VehicleRootName(*this) + "NOS"; }

Drivo_CarControllerV3* Veloq_VehicleUpgrade_NOS::carController() const { return car_.get(); }

void Veloq_VehicleUpgrade_NOS::SetNosLevel(int value) {
    if (value <= kRangeMax) level_ = value;
}

// The reference found here serves OnEnable and UpdateStats; without a controller both still handle
// the stored level.
void Veloq_VehicleUpgrade_NOS::Awake() {
    car_ = GetComponentInParent<Drivo_CarControllerV3>(true);
    if (!car_) eng::Debug::LogWarning("NOS upgrade on " + vehicle_upgrade::VehicleRootName(*this) + ": no car controller");
}

void Veloq_VehicleUpgrade_NOS::OnEnable() {
    const int stored = eng::Prefs::GetInt(Key(), 0);
    // The flag follows the stored number, not level_: a stored 7 gives false while level_ keeps
    // its earlier value.
    nosState = stored <= 0;
    if (stored <= kRangeMax) level_ = stored;
    if (Drivo_CarControllerV3* car = car_.get()) {
        car->useNOS = nosState;
        car->NosLevel = level_;
    }
}

void Veloq_VehicleUpgrade_NOS::UpdateStats() {
    eng::Prefs::SetInt(Key(), level_);
    // Reading the level back makes the flag and the controller follow what the store really holds.
    const int stored = eng::Prefs::GetInt(Key(), 0);
    nosState = stored <= 0;
    if (stored <= 0) eng::Prefs::SetInt(StateKey(), 1);
    if (Drivo_CarControllerV3* car = car_.get()) {
        car->useNOS = nosState;
        car->NosLevel = stored;
    }
}

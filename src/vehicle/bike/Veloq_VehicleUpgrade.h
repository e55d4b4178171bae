// The five level components of a player vehicle's upgrade manager: engine,
// brake, handling, speed and NOS. Each lives on its own child object of the
// manager ("Engine", "Brake", "Handling", "Speed", "NOS"), stores its level
// in the preference store under the vehicle's root name followed by its
// suffix ("EngineLevel", ...) and applies the level whenever it is enabled,
// so that what was bought in the garage holds when the same vehicle is
// spawned for a race.
//
// Engine, brake, handling and speed share one rule. With L the level, N the
// top of the range (5 for the brake, 6 for the others), D the value the
// controller had when the component was made and M the upper value:
//     value = D + clamp(L / N, 0, 1) x (M - D).
// M never stays below the controller's own value: every frame it is raised
// to it (so a template or tuning file whose M is below the bike's own figure
// upgrades nothing; that is logged once).
//
// What each value reaches on the bike, so that a bought level is felt:
//   engine    BikeControl::curTorque, and the bike's powerGain (value / D),
//             which scales bikePower and shiftPower in every physics step;
//             D is the tuning's bikePower.
//   brake     the car controller's brakeTorque, and the bike's brakeGain
//             (value / D): how hard the tyres grip while braking (the
//             tuned brake torque already locks a wheel; more would skid).
//   handling  the car controller's two steer-helper strengths, and the
//             bike's handlingGain (value / D): how far the front wheel
//             steers at speed and how firmly the tyres hold sideways.
//   speed     bikeSetting.LimitForwardSpeed (the forward limiter) and the
//             car controller's maxspeed.
// NOS carries no value of its own: its level becomes the car controller's
// NosLevel (the HUD lengthens the first charge by it) and useNOS follows
// the rule of the level-0 state below.
//
// Levels are set through SetLevel, which ignores a value above the range's
// top; values below 0 are taken as they are (the formula clamps them).
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class BikeControl;
class Drivo_CarControllerV3;

// The shared part of the engine, brake, handling and speed components.
class Veloq_VehicleUpgrade_Level : public eng::Behaviour {
public:
    int level() const { return level_; }
    // Takes `value` when it is at most RangeMax(); a larger one is ignored.
    void SetLevel(int value);
    // Applies the current level to the controller, then stores it.
    void UpdateStats();

    // The preference key: the vehicle's root name followed by Suffix().
    std::string Key() const;
    // Top of the level range.
    virtual int RangeMax() const { return 6; }
    virtual const char* Suffix() const = 0;

    // D: the controller's value when the component was made.
    float defaultValue() const { return default_; }
    // M, as the template (or the race's player handler) sets it.
    float upperValue() const { return upper_; }
    void SetUpperValue(float m) { upper_ = m; }
    // The value the current level gives.
    float Value() const;
    // True once a controller was found at creation.
    bool hasController() const { return found_; }

protected:
    explicit Veloq_VehicleUpgrade_Level(float upper) : upper_(upper) {}
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Finds the controller among the parents and reads D; false without one.
    virtual bool Capture(float& d) = 0;
    // Writes the value to what the bike reads.
    virtual void Write(float value) = 0;
    // The controller's current value (compared with M every frame).
    virtual float Current() const = 0;

    BikeControl* Bike() const;
    Drivo_CarControllerV3* Car() const;

private:
    void Apply();
    void RaiseUpper();
    int level_ = 0;
    float default_ = 0.f;
    float upper_ = 0.f;
    bool found_ = false;
    bool warned_ = false;
};

class Veloq_VehicleUpgrade_Engine : public Veloq_VehicleUpgrade_Level {
public:
    static constexpr float kDefaultMax = 750.f;
    Veloq_VehicleUpgrade_Engine() : Veloq_VehicleUpgrade_Level(kDefaultMax) {}
    const char* Suffix() const override { return "EngineLevel"; }
    int engineLevel() const { return level(); }
    float defaultEngine() const { return defaultValue(); }
    float maxEngine() const { return upperValue(); }

protected:
    bool Capture(float& d) override;
    void Write(float value) override;
    float Current() const override;
};

class Veloq_VehicleUpgrade_Brake : public Veloq_VehicleUpgrade_Level {
public:
    static constexpr float kDefaultMax = 4000.f;
    Veloq_VehicleUpgrade_Brake() : Veloq_VehicleUpgrade_Level(kDefaultMax) {}
    const char* Suffix() const override { return "BrakeLevel"; }
    int RangeMax() const override { return 5; }
    int brakeLevel() const { return level(); }
    float defaultBrake() const { return defaultValue(); }
    float maxBrake() const { return upperValue(); }

protected:
    bool Capture(float& d) override;
    void Write(float value) override;
    float Current() const override;
};

class Veloq_VehicleUpgrade_Handling : public Veloq_VehicleUpgrade_Level {
public:
    static constexpr float kDefaultMax = 0.4f;
    Veloq_VehicleUpgrade_Handling() : Veloq_VehicleUpgrade_Level(kDefaultMax) {}
    const char* Suffix() const override { return "HandlingLevel"; }
    int handlingLevel() const { return level(); }
    float defaultHandling() const { return defaultValue(); }
    float maxHandling() const { return upperValue(); }

protected:
    bool Capture(float& d) override;
    void Write(float value) override;
    float Current() const override;
};

class Veloq_VehicleUpgrade_Speed : public Veloq_VehicleUpgrade_Level {
public:
    static constexpr float kDefaultMax = 280.f;
    Veloq_VehicleUpgrade_Speed() : Veloq_VehicleUpgrade_Level(kDefaultMax) {}
    const char* Suffix() const override { return "SpeedLevel"; }
    int speedLevel() const { return level(); }
    float defaultSpeed() const { return defaultValue(); }
    float maxSpeed() const { return upperValue(); }

protected:
    bool Capture(float& d) override;
    void Write(float value) override;
    float Current() const override;
};

// NOS: a level (0..6) and the flag nosState, which is true exactly while the
// stored level is 0 or less.
//   When enabled: the stored "NOSLevel" (default 0) gives nosState = (value
//   <= 0) and, when at most 6, the level; the car controller's useNOS and
//   NosLevel follow.
//   UpdateStats: stores the level, reads it back, nosState and useNOS become
//   (value <= 0); at 0 or less the root name followed by "NOS" is set to 1;
//   NosLevel becomes the stored value.
class Veloq_VehicleUpgrade_NOS : public eng::Behaviour {
public:
    static constexpr int kRangeMax = 6;
    bool nosState = false;
    int nosLevel() const { return level_; }
    void SetNosLevel(int value);
    void UpdateStats();
    std::string Key() const;      // root name + "NOSLevel"
    std::string StateKey() const; // root name + "NOS"
    Drivo_CarControllerV3* carController() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    int level_ = 0;
    eng::Ref<Drivo_CarControllerV3> car_;
};

namespace vehicle_upgrade {
// The name of the vehicle a component belongs to: the object of the car
// controller among its parents, else the root of its hierarchy.
std::string VehicleRootName(const eng::Component& c);
}  // namespace vehicle_upgrade

// The plain records of the motorbike: what a bike template authors for its
// wheels, lights, sounds, effects and tuning, and the wheel record the bike
// controller builds for itself at creation. BikeControl reads and writes
// them; nothing here has behaviour of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng {
class AudioClip;
class AudioSource;
class Light;
class ParticleSystem;
class Transform;
class WheelCollider;
}  // namespace eng

// Where the bike controller takes its input from. Creation always selects
// Mobile (the shared touch record); the other two are kept for desktop tools.
enum class ControlMode { simple = 1, touch = 2, Mobile = 3 };

// The wheel meshes (each carrying its own mesh collider, used only while the
// rider has crashed) and the axles the suspension display moves.
struct ConnectWheel {
    eng::Ref<eng::Transform> wheelFront;
    eng::Ref<eng::Transform> wheelBack;
    eng::Ref<eng::Transform> AxleFront;
    eng::Ref<eng::Transform> AxleBack;
};

// Physics of both wheels.
struct WheelSetting {
    float Radius = 0.3f;
    float Weight = 1000.0f;   // wheel mass; heavy on purpose, see the wheel model notes
    float Distance = 0.2f;    // suspension travel
};

struct BikeWheels {
    ConnectWheel wheels;
    WheelSetting setting;
};

struct BikeLights {
    std::vector<eng::Ref<eng::Light>> brakeLights;
};

struct BikeSounds {
    eng::Ref<eng::AudioSource> IdleEngine;
    eng::Ref<eng::AudioSource> LowEngine;
    eng::Ref<eng::AudioSource> HighEngine;
    eng::Ref<eng::AudioSource> lowCrash;
    eng::Ref<eng::AudioSource> nitro;
    eng::Ref<eng::AudioSource> switchGear;
};

struct BikeParticles {
    // Template of the per-wheel skid and dust effect; none disables ground effects.
    eng::TemplateRef brakeParticleTemplate;
    // Nitro exhaust effects.
    eng::Ref<eng::ParticleSystem> shiftParticle1;
    eng::Ref<eng::ParticleSystem> shiftParticle2;
};

// How one kind of ground (matched by the tag of the collider a wheel stands
// on) sounds and looks under the wheels.
struct HitGround {
    std::string tag = "street";
    // The surface throws the effect whenever it is driven on (dirt, sand).
    bool grounded = false;
    std::shared_ptr<eng::AudioClip> brakeSound;
    std::shared_ptr<eng::AudioClip> groundSound;
    eng::Color brakeColor = eng::Color::white();
};

// One wheel as the bike controller runs it (made at creation).
struct WheelComponent {
    eng::Ref<eng::Transform> wheel;           // the wheel mesh
    eng::Ref<eng::Transform> axle;            // moved by the suspension display
    eng::Ref<eng::WheelCollider> collider;
    eng::Vector3 startPos;                    // the axle's rest local position
    float rotation = 0.0f;                    // displayed spin, degrees
    float maxSteer = 0.0f;                    // degrees
    bool drive = false;                       // powered
    float pos_y = 0.0f;                       // the collider's rest local height
};

// The bike's tuning. Defaults are the stock bike's; templates load their own
// values from assets/vehicles/.
struct BikeSetting {
    bool showNormalGizmos = false;
    std::vector<HitGround> hitGround;
    eng::Ref<eng::Transform> bikerMan;                      // the rider
    std::vector<eng::Ref<eng::Transform>> cameraSwitchView; // fixed camera points
    eng::Ref<eng::Transform> MainBody;                      // leans and wheelies
    eng::Ref<eng::Transform> bikeSteer;                     // handlebar
    float maxWheelie = 40.0f;
    float speedWheelie = 30.0f;
    float slipBrake = 3.0f;
    float springs = 35000.0f;
    float dampers = 4000.0f;
    float bikePower = 120.0f;
    float shiftPower = 150.0f;
    float brakePower = 8000.0f;
    eng::Vector3 shiftCentre{0.0f, -0.6f, 0.0f};  // centre of mass while riding
    float maxSteerAngle = 30.0f;
    float maxTurn = 1.5f;
    float shiftDownRPM = 1500.0f;
    float shiftUpRPM = 4000.0f;
    float idleRPM = 700.0f;
    float stiffness = 1.0f;
    bool automaticGear = true;
    // Index 0 is reverse, 1 to 5 forward.
    std::vector<float> gears{-10.0f, 9.0f, 6.0f, 4.5f, 3.0f, 2.5f};
    float LimitBackwardSpeed = 60.0f;
    float LimitForwardSpeed = 220.0f;
};

#include "content/vehicles/BikeTemplates.h"

#include <memory>

#include <cmath>

#include "content/vehicles/BikeClips.h"
#include "content/vehicles/BikeCosmetics.h"
#include "content/vehicles/BikeShapes.h"
#include "content/vehicles/BikeTuning.h"
#include "content/vehicles/BrakeLightGlow.h"
#include "content/vehicles/LightDetailByQuality.h"
#include "content/vehicles/RiderBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/StaticBatching.h"
#include "profile/Veloq_PlayerCars.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_HoodCamera.h"
#include "vehicle/Drivo_Light.h"
#include "vehicle/bike/BikeAnimation.h"
#include "vehicle/bike/BikeControl.h"
#include "vehicle/bike/Veloq_ModApplier.h"
#include "vehicle/bike/Veloq_VehicleUpgrade.h"
#include "vehicle/bike/Veloq_VehicleUpgrade_UpgradeManager.h"

using eng::Color;
using eng::GameObject;
using eng::Quaternion;
using eng::Transform;
using eng::Vector3;
using MaterialPtr = std::shared_ptr<eng::Material>;

namespace {

// Layout in the bike's space: +z forward, the origin 0.55 m above the road
// when the bike rests on its wheels.
constexpr float kWheelY = -0.15f;
constexpr float kFrontWheelZ = 0.72f;
constexpr float kRearWheelZ = -0.68f;
const Vector3 kHandlebarPivot{0.0f, 0.45f, 0.55f};
const Vector3 kSeat{0.0f, 0.33f, -0.2f};

// The headlight: a spot a little below the horizontal, so that the beam
// meets the road a few metres ahead and still reaches well past the next
// car; the lens glows with it.
const Vector3 kHeadlampLens{0.0f, -0.02f, 0.12f};
constexpr float kHeadlightIntensity = 10.0f;
constexpr float kHeadlightRange = 45.0f;
constexpr float kHeadlightAngle = 56.0f;  // full cone
constexpr float kHeadlightPitch = 5.0f;   // degrees below the bike's forward
// The rider's eye point in rider space (origin on the saddle): at eye height
// on the head, just ahead of the visor.
const Vector3 kRiderEyes{0.0f, 0.70f, 0.42f};

GameObject* Child(Transform* parent, const char* name, const Vector3& localPosition,
                  const Quaternion& localRotation = Quaternion::identity()) {
    GameObject* go = GameObject::Create(name);
    Transform* t = go->transform();
    t->SetParent(parent, false);
    t->SetLocalPosition(localPosition);
    t->SetLocalRotation(localRotation);
    return go;
}

void Draw(GameObject* go, std::shared_ptr<eng::Mesh> mesh, const MaterialPtr& material) {
    go->AddComponent<eng::MeshFilter>(std::move(mesh));
    go->AddComponent<eng::MeshRenderer>(material);
}

GameObject* Part(Transform* parent, const char* name, const Vector3& at, std::shared_ptr<eng::Mesh> mesh,
                 const MaterialPtr& material, const Quaternion& rotation = Quaternion::identity()) {
    GameObject* go = Child(parent, name, at, rotation);
    Draw(go, std::move(mesh), material);
    return go;
}

MaterialPtr Paint(const std::string& name, const Color& color) {
    auto m = std::make_shared<eng::Material>("Standard", name);
    m->color = color;
    return m;
}

// A wheel mesh (tyre and rim) with the mesh collider it uses while the rider
// has crashed; the collider stays off until then.
GameObject* Wheel(Transform* axle, const char* name, float radius, float width, const MaterialPtr& tyre,
                  const MaterialPtr& rim) {
    GameObject* wheel = Child(axle, name, Vector3::zero());
    auto tyreMesh = eng::MeshBuilder::Cylinder(radius, width, 20, eng::Axis::X);
    Draw(wheel, tyreMesh, tyre);
    Part(wheel->transform(), "Rim", Vector3::zero(),
         eng::MeshBuilder::Cylinder(radius * 0.6f, width + 0.01f, 16, eng::Axis::X), rim);
    auto* collider = wheel->AddComponent<eng::MeshCollider>();
    collider->SetMesh(tyreMesh->vertices);
    collider->SetEnabled(false);
    return wheel;
}


// --- the bodywork by shape ------------------------------------------------------------
// Lengths along the bike: the tank ends at the steering head, the seat
// starts behind the tank, the tail follows the seat.
constexpr float kTankFront = 0.47f;
constexpr float kSeatFront = 0.02f;
constexpr float kSeatTop = 0.34f;

float SeatBack(const BikeShape& s) { return kSeatFront - s.seatLength; }

// The top of the tail's rear end, where the brake lamp sits.
Vector3 TailEnd(const BikeShape& s) {
    return {0.0f, kSeatTop - 0.04f + s.tailRise, SeatBack(s) + 0.05f - s.tailLength};
}

void BuildBodywork(Transform* body, const BikeShape& s, const MaterialPtr& paint, const MaterialPtr& accent,
                   const MaterialPtr& metal) {
    Part(body, "Tank", {0.0f, 0.11f + s.tankHeight * 0.5f, kTankFront - s.tankLength * 0.5f},
         eng::MeshBuilder::Box({s.tankWidth, s.tankHeight, s.tankLength}), paint);
    Part(body, "Seat", {0.0f, kSeatTop - 0.04f + s.seatRise, kSeatFront - s.seatLength * 0.5f},
         eng::MeshBuilder::Box({0.26f, 0.08f, s.seatLength}), accent);

    // The tail runs from under the seat's end up to its own end.
    const Vector3 end = TailEnd(s);
    const Vector3 start{0.0f, kSeatTop - 0.06f, SeatBack(s) + 0.1f};
    const Vector3 along = end - start;
    const float length = along.magnitude();
    const float pitch = std::atan2(along.y, -along.z) * 57.29578f;
    Part(body, "Tail", (start + end) * 0.5f, eng::MeshBuilder::Box({0.2f, 0.12f, length}), paint,
         Quaternion::Euler(pitch, 0.0f, 0.0f));

    if (s.fairing != BikeShape::Fairing::None) {
        // The upper cowl round the headlamp, open at the front for it.
        Part(body, "Cowl", {0.0f, 0.4f, 0.55f}, eng::MeshBuilder::Box({0.44f, 0.3f, 0.2f}), paint,
             Quaternion::Euler(-20.0f, 0.0f, 0.0f));
    }
    if (s.fairing == BikeShape::Fairing::Full) {
        // Side panels over the engine down to a belly pan.
        Part(body, "SidePanels", {0.0f, 0.06f, 0.22f}, eng::MeshBuilder::Box({0.38f, 0.34f, 0.62f}), paint);
        Part(body, "BellyPan", {0.0f, -0.14f, 0.1f}, eng::MeshBuilder::Box({0.3f, 0.1f, 0.5f}), accent);
        Part(body, "Stripe", {0.0f, 0.1f, 0.22f}, eng::MeshBuilder::Box({0.385f, 0.05f, 0.6f}), accent);
    }
    if (s.topBox) {
        Part(body, "Rack", end + Vector3(0.0f, 0.02f, 0.08f), eng::MeshBuilder::Box({0.24f, 0.02f, 0.3f}), metal);
        Part(body, "TopBox", end + Vector3(0.0f, 0.16f, 0.08f), eng::MeshBuilder::Box({0.34f, 0.26f, 0.32f}), accent);
    }
    if (s.tailFin) {
        Part(body, "TailFin", end + Vector3(0.0f, 0.12f, 0.12f), eng::MeshBuilder::Box({0.03f, 0.24f, 0.3f}), accent,
             Quaternion::Euler(-15.0f, 0.0f, 0.0f));
    }
    if (s.rearSpat) {
        // Covers the upper half of the rear wheel (axle at y -0.15, z -0.68).
        Part(body, "RearSpat", {0.0f, 0.08f, -0.68f}, eng::MeshBuilder::Box({0.3f, 0.2f, 0.62f}), paint);
    }
    if (s.winglets) {
        for (float side : {-0.26f, 0.26f}) {
            Part(body, "Winglet", {side, 0.3f, 0.5f}, eng::MeshBuilder::Box({0.14f, 0.03f, 0.2f}), accent,
                 Quaternion::Euler(0.0f, 0.0f, side > 0.0f ? -12.0f : 12.0f));
        }
    }
    if (s.screenHeight > 0.0f) {
        const MaterialPtr screen = Paint("Bike Screen", Color{0.2f, 0.28f, 0.36f, 1.0f});
        GameObject* windscreen =
            Part(body, "Windscreen", {0.0f, 0.55f + s.screenHeight * 0.45f, 0.58f},
                 eng::MeshBuilder::Box({0.34f, s.screenHeight, 0.02f}), screen, Quaternion::Euler(-30.0f, 0.0f, 0.0f));
        // Tucked at speed, the rider's eyes sit a hand's width behind its
        // top edge: the first-person view looks through it, so it is drawn
        // only from outside.
        windscreen->SetLayer(FirstPersonHiddenLayer());
    }
    if (s.sideCases) {
        for (float side : {-0.25f, 0.25f}) {
            Part(body, "SideCase", {side, 0.2f, SeatBack(s) - 0.05f}, eng::MeshBuilder::Box({0.16f, 0.28f, 0.4f}),
                 accent);
        }
    }
}

void BuildExhaust(Transform* body, const BikeShape& s, const MaterialPtr& metal) {
    const float r = s.exhaustRadius;
    auto pipe = [&](float x, float y, float z, float length, float rise) {
        Part(body, "ExhaustPipe", {x, y, z}, eng::MeshBuilder::Cylinder(r, length, 12, eng::Axis::Z), metal,
             Quaternion::Euler(rise, 0.0f, 0.0f));
    };
    switch (s.exhaust) {
        case BikeShape::Exhaust::LowSide: pipe(0.17f, -0.08f, -0.45f, 0.5f, 0.0f); break;
        case BikeShape::Exhaust::HighSide:
            // Up from the engine beside the seat.
            Part(body, "Header", {0.17f, 0.06f, -0.05f}, eng::MeshBuilder::Box({0.05f, 0.3f, 0.05f}), metal,
                 Quaternion::Euler(30.0f, 0.0f, 0.0f));
            pipe(0.18f, 0.2f, -0.42f, 0.5f, 8.0f);
            break;
        case BikeShape::Exhaust::UnderTail: {
            const Vector3 end = TailEnd(s);
            Part(body, "Header", {0.0f, -0.12f, -0.2f}, eng::MeshBuilder::Box({0.06f, 0.06f, 0.45f}), metal);
            Part(body, "Muffler", {0.0f, end.y - 0.12f, end.z + 0.16f}, eng::MeshBuilder::Box({0.2f, 0.1f, 0.26f}),
                 metal);
            break;
        }
        case BikeShape::Exhaust::TwinLow:
            pipe(0.17f, -0.1f, -0.5f, 0.62f, -3.0f);
            pipe(-0.17f, -0.1f, -0.5f, 0.62f, -3.0f);
            break;
        case BikeShape::Exhaust::TwinHigh: {
            const Vector3 end = TailEnd(s);
            pipe(0.14f, end.y - 0.1f, end.z + 0.2f, 0.36f, 12.0f);
            pipe(-0.14f, end.y - 0.1f, end.z + 0.2f, 0.36f, 12.0f);
            Part(body, "Header", {0.0f, -0.12f, -0.15f}, eng::MeshBuilder::Box({0.06f, 0.06f, 0.4f}), metal);
            break;
        }
    }
}

// The engine's own loops are heard at full level from the chase camera,
// about 5 m behind: the rider's bike is the loudest thing in the race.
constexpr float kEngineMinDistance = 6.0f;

eng::AudioSource* Sound(Transform* parent, const char* name, std::string_view clip, bool loop, bool playOnAwake,
                        float volume, const Vector3& at = Vector3::zero(), float minDistance = 2.0f) {
    GameObject* go = Child(parent, name, at);
    auto* source = go->AddComponent<eng::AudioSource>();
    source->clip = eng::AudioClips::Find(clip);
    source->loop = loop;
    source->playOnAwake = playOnAwake;
    source->spatialBlend = 1.0f;
    source->minDistance = minDistance;
    source->maxDistance = 60.0f;
    source->dopplerLevel = 0.5f;
    source->SetVolume(volume);
    return source;
}

eng::ParticleSystem* Exhaust(Transform* parent, const char* name, const Vector3& at) {
    GameObject* go = Child(parent, name, at, Quaternion::Euler(0.0f, 180.0f, 0.0f));
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->main.loop = true;
    ps->main.playOnAwake = true;
    ps->main.startLifetime = 0.35f;
    ps->main.startSpeed = 6.0f;
    ps->main.startSize = 0.18f;
    ps->main.startColor = Color{0.4f, 0.6f, 1.0f, 0.9f};
    ps->main.maxParticles = 120;
    ps->main.simulationSpace = eng::ParticleSystemSimulationSpace::World;
    ps->shape.angle = 8.0f;
    ps->emission.rateOverTime = 0.0f;  // the bike controller opens it while NOS burns
    return ps;
}

GameObject* BuildWheelEffect() {
    GameObject* go = GameObject::Create(std::string(BikeTemplates::WheelEffect));
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->main.loop = true;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = 0.9f;
    ps->main.startSpeed = 1.2f;
    ps->main.startSize = 0.5f;
    ps->main.startColor = Color{0.8f, 0.8f, 0.8f, 0.6f};
    ps->main.maxParticles = 150;
    ps->main.simulationSpace = eng::ParticleSystemSimulationSpace::World;
    ps->shape.angle = 35.0f;
    ps->emission.enabled = false;
    ps->emission.rateOverTime = 35.0f;
    return go;
}

void AddUpgrades(GameObject* bike, const BikeTuning::Upgrades& ceilings) {
    auto* manager = Child(bike->transform(), "UpgradeManager", Vector3::zero())
                        ->AddComponent<Veloq_VehicleUpgrade_UpgradeManager>();
    manager->SetUp();
    if (auto* c = manager->engine.get()) c->SetUpperValue(ceilings.maxEngine);
    if (auto* c = manager->brake.get()) c->SetUpperValue(ceilings.maxBrake);
    if (auto* c = manager->handling.get()) c->SetUpperValue(ceilings.maxHandling);
    if (auto* c = manager->speed.get()) c->SetUpperValue(ceilings.maxSpeed);
    bike->AddComponent<Veloq_ModApplier>();
}

GameObject* BuildBike(const std::string& templateName) {
    BikeClips::Register();
    const BikeTuning& tune = BikeTuning::For(templateName);

    GameObject* bike = GameObject::Create(templateName);
    // Built inactive so that nothing wakes before every reference is filled,
    // whether this runs inside a template builder or not.
    bike->SetActive(false);
    bike->SetTag("Player");
    Transform* root = bike->transform();

    const MaterialPtr paint = Paint(templateName + " Paint", tune.bodyColor);
    const MaterialPtr accent = Paint(templateName + " Trim", tune.accentColor);
    const MaterialPtr metal = Paint("Bike Metal", Color{0.55f, 0.56f, 0.6f, 1.0f});
    const MaterialPtr tyre = Paint("Bike Tyre", Color{0.05f, 0.05f, 0.05f, 1.0f});
    const MaterialPtr lens = Paint("Bike Headlamp", Color{0.95f, 0.95f, 0.85f, 1.0f});

    // --- physics body ---------------------------------------------------------------
    auto* rb = bike->AddComponent<eng::Rigidbody>();
    rb->SetMass(tune.mass);
    rb->SetInterpolation(eng::RigidbodyInterpolation::Interpolate);
    rb->SetNeverSleep(true);
    // Kept low and narrow, under the rider's legs, so the rider's ragdoll does
    // not start inside it when he falls.
    auto* chassis = Child(root, "Chassis", Vector3::zero())->AddComponent<eng::BoxCollider>();
    chassis->SetSize(Vector3(0.26f, 0.35f, 1.1f));
    chassis->SetCenter(Vector3(0.0f, -0.025f, 0.0f));
    GameObject* com = Child(root, "COM", tune.setting.shiftCentre);

    // --- the visual body ------------------------------------------------------------
    const BikeShape& shape = BikeShapes::For(templateName);
    Transform* body = Child(root, "MainBody", Vector3::zero())->transform();
    BuildBodywork(body, shape, paint, accent, metal);
    Part(body, "Engine", {0.0f, -0.02f, 0.05f},
         eng::MeshBuilder::Box(Vector3(0.28f, 0.3f, 0.42f) * shape.engineScale), metal);
    Part(body, "Frame", {0.0f, 0.12f, 0.05f}, eng::MeshBuilder::Box({0.08f, 0.08f, 0.9f}), paint);
    Part(body, "SwingarmRight", {0.1f, -0.1f, -0.4f}, eng::MeshBuilder::Box({0.05f, 0.06f, 0.6f}), metal);
    Part(body, "SwingarmLeft", {-0.1f, -0.1f, -0.4f}, eng::MeshBuilder::Box({0.05f, 0.06f, 0.6f}), metal);
    BuildExhaust(body, shape, metal);

    // Handlebar, fork and front wheel turn together about the steering axis.
    Transform* handlebar = Child(body, "Handlebar", kHandlebarPivot)->transform();
    Part(handlebar, "Bar", {0.0f, shape.barHeight, -0.05f},
         eng::MeshBuilder::Cylinder(0.02f, shape.barHalfWidth * 2.0f, 10, eng::Axis::X), metal);
    if (shape.barHeight > 0.12f) {
        // Risers carry a tall bar up from the yoke.
        const float rise = shape.barHeight - 0.02f;
        for (float side : {-0.07f, 0.07f}) {
            Part(handlebar, "Riser", {side, rise * 0.5f, -0.05f}, eng::MeshBuilder::Box({0.025f, rise, 0.025f}), metal);
        }
    }
    const Quaternion forkRake = Quaternion::Euler(-15.8f, 0.0f, 0.0f);
    Part(handlebar, "ForkRight", {0.08f, -0.3f, 0.085f}, eng::MeshBuilder::Box({0.035f, 0.62f, 0.035f}), metal, forkRake);
    Part(handlebar, "ForkLeft", {-0.08f, -0.3f, 0.085f}, eng::MeshBuilder::Box({0.035f, 0.62f, 0.035f}), metal, forkRake);
    GameObject* headlamp =
        Part(handlebar, "Headlamp", kHeadlampLens,
             shape.roundLamp ? eng::MeshBuilder::Cylinder(0.075f, 0.08f, 16, eng::Axis::Z)
                             : eng::MeshBuilder::Box({0.16f, 0.12f, 0.08f}),
             lens);
    // On the handlebar, so the beam turns with the front wheel. The head
    // light switches of the car controller (low beams by night, the high
    // beams while they flash) turn it on; lit per pixel from the medium
    // quality level up, per vertex (a softer pool) at the lowest.
    GameObject* beam = Child(handlebar, "HeadLight", kHeadlampLens + Vector3(0.0f, 0.0f, 0.05f),
                             Quaternion::Euler(kHeadlightPitch, 0.0f, 0.0f));
    auto* headlight = beam->AddComponent<eng::Light>(eng::LightType::Spot);
    headlight->color = Color{1.0f, 0.95f, 0.85f, 1.0f};
    headlight->intensity = 0.0f;
    headlight->range = kHeadlightRange;
    headlight->spotAngle = kHeadlightAngle;
    headlight->renderMode = eng::LightRenderMode::ForcePixel;
    beam->AddComponent<LightDetailByQuality>()->light = headlight;
    auto* headlightSwitch = beam->AddComponent<Drivo_Light>();
    headlightSwitch->lightType = Drivo_Light::LightType::HeadLight;
    headlightSwitch->defaultIntensity = kHeadlightIntensity;
    auto* lensGlow = headlamp->AddComponent<BrakeLightGlow>();
    lensGlow->light = headlight;
    lensGlow->fullIntensity = kHeadlightIntensity;
    // Hands hold the grips with the fingers forward over the bar.
    const Quaternion gripHold = Quaternion::FromToRotation(Vector3::down(), Vector3(0.0f, -0.4f, 1.0f));
    GameObject* rightGrip = Part(handlebar, "RightGrip", {shape.barHalfWidth, shape.barHeight, -0.05f},
                                 eng::MeshBuilder::Cylinder(0.028f, 0.1f, 10, eng::Axis::X), tyre, gripHold);
    GameObject* leftGrip = Part(handlebar, "LeftGrip", {-shape.barHalfWidth, shape.barHeight, -0.05f},
                                eng::MeshBuilder::Cylinder(0.028f, 0.1f, 10, eng::Axis::X), tyre, gripHold);
    const Vector3 frontAxleInBar = Vector3(0.0f, kWheelY, kFrontWheelZ) - kHandlebarPivot;
    Transform* axleFront = Child(handlebar, "AxleFront", frontAxleInBar)->transform();
    GameObject* wheelFront = Wheel(axleFront, "WheelFront", tune.wheel.Radius, shape.frontTyreWidth, tyre, metal);

    Transform* axleBack = Child(body, "AxleBack", {0.0f, kWheelY, kRearWheelZ})->transform();
    GameObject* wheelBack = Wheel(axleBack, "WheelBack", tune.wheel.Radius, shape.rearTyreWidth, tyre, metal);

    // Feet rest on the pegs with the toes forward.
    const Quaternion footRest = Quaternion::FromToRotation(Vector3::down(), Vector3::forward());
    GameObject* rightPeg = Part(body, "RightPeg", {0.2f, -0.15f, -0.1f},
                                eng::MeshBuilder::Cylinder(0.015f, 0.08f, 8, eng::Axis::X), metal, footRest);
    GameObject* leftPeg = Part(body, "LeftPeg", {-0.2f, -0.15f, -0.1f},
                               eng::MeshBuilder::Cylinder(0.015f, 0.08f, 8, eng::Axis::X), metal, footRest);

    // Brake light: a lamp that glows with its light.
    const MaterialPtr lamp = Paint(templateName + " Brake Lamp", Color{0.6f, 0.02f, 0.02f, 1.0f});
    GameObject* brakeLamp = Part(body, "BrakeLight", TailEnd(shape) + Vector3(0.0f, 0.0f, -0.01f),
                                 eng::MeshBuilder::Box({0.14f, 0.06f, 0.03f}), lamp);
    auto* brakeLight = brakeLamp->AddComponent<eng::Light>(eng::LightType::Point);
    brakeLight->color = Color{1.0f, 0.05f, 0.02f, 1.0f};
    brakeLight->intensity = 0.0f;
    brakeLight->range = 4.0f;
    brakeLamp->AddComponent<BrakeLightGlow>();

    eng::ParticleSystem* exhaustRight = Exhaust(body, "NitroExhaustRight", {0.17f, -0.08f, -0.72f});
    eng::ParticleSystem* exhaustLeft = Exhaust(body, "NitroExhaustLeft", {-0.17f, -0.08f, -0.72f});

    // --- rider ------------------------------------------------------------------------
    RiderParts rider = BuildRider(body, kSeat, tune.riderColor, tune.helmetColor);
    // The first-person view's anchor at the rider's eyes, on his head so it
    // leans and tucks with him, a little in front of the helmet so the
    // helmet stays behind the camera.
    if (Transform* head = rider.root->transform()->Find("Hips/Spine/Head")) {
        GameObject* eyes = Child(head, "HoodCamera", Vector3::zero());
        eyes->transform()->SetPosition(rider.root->transform()->TransformPoint(kRiderEyes));
        eyes->AddComponent<Drivo_HoodCamera>();
    }

    // --- sounds and camera points (on the bike, not the leaning body) --------------------
    Transform* audio = Child(root, "Bike Audio", Vector3::zero())->transform();
    BikeSounds sounds;
    sounds.IdleEngine = Sound(audio, "IdleEngine", BikeClips::EngineIdle, true, true, 1.0f, {}, kEngineMinDistance);
    sounds.LowEngine = Sound(audio, "LowEngine", BikeClips::EngineLow, true, true, 0.0f, {}, kEngineMinDistance);
    sounds.HighEngine = Sound(audio, "HighEngine", BikeClips::EngineHigh, true, true, 0.0f, {}, kEngineMinDistance);
    sounds.lowCrash = Sound(audio, "lowCrash", BikeClips::Crash, false, false, 0.6f);
    sounds.nitro = Sound(audio, "nitro", BikeClips::Nitro, true, false, 0.0f, {0.0f, 0.0f, -0.7f});
    sounds.switchGear = Sound(audio, "switchGear", BikeClips::Shift, false, false, 0.8f);
    eng::AudioSource* riderCrash = Sound(audio, "RiderCrash", BikeClips::Crash, false, false, 1.0f);

    GameObject* chaseView = Child(root, "CameraView_Chase", {0.0f, 1.3f, -3.8f});
    GameObject* cockpitView = Child(root, "CameraView_Cockpit", {0.0f, 0.95f, 0.2f});
    GameObject* eventPoint = Child(root, "EventPoint", {0.0f, 0.6f, 1.0f});

    // --- controllers: the bike controller first (it makes the wheel colliders) -------------
    auto* control = bike->AddComponent<BikeControl>();
    control->activeControl = true;
    control->bikeWheels.wheels.wheelFront = wheelFront->transform();
    control->bikeWheels.wheels.wheelBack = wheelBack->transform();
    control->bikeWheels.wheels.AxleFront = axleFront;
    control->bikeWheels.wheels.AxleBack = axleBack;
    control->bikeWheels.setting = tune.wheel;
    control->bikeLights.brakeLights.push_back(brakeLight);
    control->bikeSounds = sounds;
    control->bikeParticles.brakeParticleTemplate = eng::TemplateRef{std::string(BikeTemplates::WheelEffect)};
    control->bikeParticles.shiftParticle1 = exhaustRight;
    control->bikeParticles.shiftParticle2 = exhaustLeft;
    control->bikeAnimation = rider.animation;

    BikeSetting& s = control->bikeSetting;
    s = tune.setting;
    s.hitGround.clear();
    for (const BikeTuning::Ground& g : tune.grounds) {
        HitGround hg;
        hg.tag = g.tag;
        hg.grounded = g.grounded;
        hg.brakeSound = eng::AudioClips::Find(g.brakeSound);
        hg.groundSound = eng::AudioClips::Find(g.groundSound);
        hg.brakeColor = g.brakeColor;
        s.hitGround.push_back(std::move(hg));
    }
    s.bikerMan = rider.root->transform();
    s.cameraSwitchView = {chaseView->transform(), cockpitView->transform()};
    s.MainBody = body;
    s.bikeSteer = handlebar;

    auto* car = bike->AddComponent<Drivo_CarControllerV3>();
    car->COM = com->transform();
    car->maxspeed = s.LimitForwardSpeed;
    car->brakeTorque = s.brakePower;

    // The garage's upgrades: the manager's five level components with the
    // tuning's upper values, and the access point the garage reaches them by.
    AddUpgrades(bike, tune.upgrades);

    // The static parts of the body, and of the handlebar, drawn as one mesh
    // per material. What moves on its own stays as it is: the handlebar
    // (the body's batch leaves it for its own), the wheels and axles, the
    // rider, and the lamps (their glow is a behaviour). The grips and pegs
    // keep their objects, which the rider's hands and feet hold on to.
    eng::StaticBatching::Options bodyParts;
    bodyParts.keepSeparate = {handlebar->gameObject(), axleBack->gameObject(), rider.root};
    eng::StaticBatching::Combine(body->gameObject(), bodyParts);
    eng::StaticBatching::Options barParts;
    barParts.keepSeparate = {axleFront->gameObject()};
    eng::StaticBatching::Combine(handlebar->gameObject(), barParts);

    BikeCosmetics::FitParts(bike, body, TailEnd(shape), paint, tune.bodyColor);

    BikeAnimation* anim = rider.animation;
    anim->myBike = root;
    anim->eventPoint = eventPoint->transform();
    anim->crashSound = riderCrash;
    anim->IKPoints.rightHand = rightGrip->transform();
    anim->IKPoints.leftHand = leftGrip->transform();
    anim->IKPoints.rightFoot = rightPeg->transform();
    anim->IKPoints.leftFoot = leftPeg->transform();

    BikeCosmetics::AddPackageWheelFitter(bike);
    bike->SetActive(true);
    return bike;
}

}  // namespace

std::vector<std::string> BikeTemplates::Names() {
    std::vector<std::string> names{std::string(StockBike)};
    if (const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance()) {
        for (const Cars& car : catalog->cars) {
            const std::string& name = car.playerCar.name;
            if (name.empty()) continue;
            bool known = false;
            for (const std::string& n : names) known = known || n == name;
            if (!known) names.push_back(name);
        }
    }
    return names;
}

void BikeTemplates::Register() {
    BikeClips::Register();
    BikeCosmetics::RegisterTemplates();
    eng::Templates::Register(std::string(WheelEffect), [] { return BuildWheelEffect(); });
    for (const std::string& name : Names()) {
        eng::Templates::Register(name, [name] { return BuildBike(name); });
    }
}

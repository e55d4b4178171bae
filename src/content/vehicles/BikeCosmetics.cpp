/*
 * Builds the bike's exchangeable looks from primitive meshes and attaches the upgrade components
 * that work on them. RegisterTemplates stores factories by name for wheels, skid marks and dust.
 * FitParts hangs paint, spoilers, sirens, neons and decals under the body, each group below its
 * own holder object with a manager component; spoilers, sirens and neons start inactive.
 * FitPackageWheels runs separately, because it needs the physics wheels to exist, and so is called
 * from a small behaviour when the bike wakes.
 */
#include "content/vehicles/BikeCosmetics.h"

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Core.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "garage/Veloq_VehicleUpgrade.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_WheelCollider.h"

using eng::Color;
using eng::GameObject;
using eng::Quaternion;
using eng::Transform;
using eng::Vector3;
using MaterialPtr = std::shared_ptr<eng::Material>;

namespace {

// Every catalog wheel has the bikes' radius: a change of wheels changes the
// look, not the ride height.
constexpr float kWheelRadius = 0.3f;
// Rims, hubs and spokes are made slightly wider than this, so that they stand out from the flat
// sides of the solid tyre cylinder.
constexpr float kWheelWidth = 0.14f;

// The pose is set after parenting, so both the position and the rotation are read in the parent's
// space.
GameObject* Child(Transform* parent, const std::string& name, const Vector3& at,
                  const Quaternion& rotation = Quaternion::identity()) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalRotation(rotation);
    return go;
}

// Returns the renderer so that a caller can hand it to an upgrade component, as the spoilers do.
eng::MeshRenderer* Draw(GameObject* go, std::shared_ptr<eng::Mesh> mesh, const MaterialPtr& m) {
    go->AddComponent<eng::MeshFilter>(std::move(mesh));
    return go->AddComponent<eng::MeshRenderer>(m);
}

// Each call makes a new material, so changing one look leaves the others alone. Parts change
// together only where the same pointer is passed to several Draw calls, as with trim and metal.
MaterialPtr Look(const std::string& name, const Color& c, const Color& glow = Color::black()) {
    auto m = std::make_shared<eng::Material>("Standard", name);
    m->color = c;
    m->emissionColor = glow;
    return m;
}

// --- wheels of the catalog ---------------------------------------------------------------

struct WheelLook {
    // Serves as the template key, as the name of the wheel object and as the prefix of its
    // material names.
    const char* name;
    Color rim;
    int spokes;        // 0: a solid disc
    float rimScale;    // rim radius / tyre radius
    Color tyre;
};

const WheelLook kWheels[] = {
    {"Wheel_Classic", {0.55f, 0.56f, 0.6f, 1.f}, 0, 0.6f, {0.05f, 0.05f, 0.05f, 1.f}},
    {"Wheel_Spoke", {0.8f, 0.8f, 0.82f, 1.f}, 8, 0.7f, {0.05f, 0.05f, 0.05f, 1.f}},
    {"Wheel_Blade", {0.1f, 0.1f, 0.12f, 1.f}, 3, 0.72f, {0.05f, 0.05f, 0.05f, 1.f}},
    {"Wheel_Star", {0.95f, 0.75f, 0.1f, 1.f}, 5, 0.7f, {0.05f, 0.05f, 0.05f, 1.f}},
    {"Wheel_Turbine", {0.2f, 0.5f, 0.95f, 1.f}, 10, 0.68f, {0.05f, 0.05f, 0.05f, 1.f}},
    {"Wheel_Carbon", {0.15f, 0.15f, 0.15f, 1.f}, 0, 0.75f, {0.9f, 0.15f, 0.1f, 1.f}},
    {"Wheel_Flame", {0.95f, 0.35f, 0.05f, 1.f}, 6, 0.72f, {0.05f, 0.05f, 0.05f, 1.f}},
    {"Wheel_Chrome", {0.92f, 0.93f, 0.97f, 1.f}, 12, 0.74f, {0.12f, 0.12f, 0.14f, 1.f}},
};

GameObject* BuildWheel(const WheelLook& look) {
    GameObject* wheel = GameObject::Create(look.name);
    Draw(wheel, eng::MeshBuilder::Cylinder(kWheelRadius, kWheelWidth, 24, eng::Axis::X),
         Look(std::string(look.name) + " Tyre", look.tyre));
    const MaterialPtr rim = Look(std::string(look.name) + " Rim", look.rim, look.rim * 0.15f);
    // For Wheel_Spoke this is 0.3 * 0.7 = 0.21.
    const float r = kWheelRadius * look.rimScale;
    if (look.spokes == 0) {
        Draw(Child(wheel->transform(), "Rim", Vector3::zero()),
             eng::MeshBuilder::Cylinder(r, kWheelWidth + 0.01f, 20, eng::Axis::X), rim);
    } else {
        Draw(Child(wheel->transform(), "Hub", Vector3::zero()),
             eng::MeshBuilder::Cylinder(r * 0.25f, kWheelWidth + 0.02f, 12, eng::Axis::X), rim);
        Draw(Child(wheel->transform(), "RimRing", Vector3::zero()),
             eng::MeshBuilder::Cylinder(r, kWheelWidth * 0.6f, 20, eng::Axis::X), Look(std::string(look.name) + " Well", look.rim * 0.5f));
        for (int i = 0; i < look.spokes; ++i) {
            const float angle = 360.f * static_cast<float>(i) / static_cast<float>(look.spokes);
            // The axle lies along X, so a turn about X moves a spoke around the wheel. With 8
            // spokes the steps are 45 degrees.
            const Quaternion turn = Quaternion::Euler(angle, 0.f, 0.f);
            // A spoke is r long and its centre is pushed out by r / 2 along its own turned
            // direction, so it reaches from the axle to the rim's edge. With r = 0.21 the centre
            // sits 0.105 out. Wheels with more than 6 spokes get thinner ones to keep gaps between
            // them; Wheel_Flame, with exactly 6, still has the thick kind.
            Draw(Child(wheel->transform(), "Spoke", turn * Vector3(0.f, r * 0.5f, 0.f), turn),
                 eng::MeshBuilder::Box({kWheelWidth + 0.015f, r, look.spokes > 6 ? 0.025f : 0.05f}), rim);
        }
    }
    return wheel;
}

// --- ground effects -------------------------------------------------------------------------

GameObject* BuildSkidmark(const char* name, const Color& color) {
    GameObject* go = GameObject::Create(name);
    auto* trail = go->AddComponent<eng::TrailRenderer>();
    trail->SetSharedMaterial(Look(std::string(name) + " Mark", color));
    trail->time = 6.f;
    trail->startColor = color;
    // The end keeps the same colour with zero alpha, so an old mark fades out without shifting in
    // hue.
    trail->endColor = Color{color.r, color.g, color.b, 0.f};
    trail->minVertexDistance = 0.2f;
    // No mark is laid until the user of the template switches this on.
    trail->emitting = false;
    return go;
}

GameObject* BuildDust(const char* name, const Color& color, float size) {
    GameObject* go = GameObject::Create(name);
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->main.loop = true;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = 1.0f;
    ps->main.startSpeed = 1.5f;
    ps->main.startSize = size;
    ps->main.startColor = color;
    // At 40 particles a second that live 1 second, about 40 are alive at once, so this cap leaves
    // room to spare.
    ps->main.maxParticles = 120;
    // In world space the puffs stay where they were raised; in local space they would be dragged
    // along with the moving wheel.
    ps->main.simulationSpace = eng::ParticleSystemSimulationSpace::World;
    ps->shape.angle = 40.f;
    // Emission starts off with its rate already set, so a user only has to flip this flag to raise
    // dust.
    ps->emission.enabled = false;
    ps->emission.rateOverTime = 40.f;
    return go;
}

// --- flashing siren lights --------------------------------------------------------------------

// Alternates a siren's lamps (and their glow) while the siren is shown.
class SirenFlasher final : public eng::Behaviour {
public:
    struct Lamp {
        // May come back null, so Update tests it before each use.
        eng::Ref<eng::Light> light;
        // The same material the lamp's mesh is drawn with, so a change to its emission shows on
        // the lamp.
        MaterialPtr glow;
        Color color;
    };
    // AddLamp appends here, and the order of its calls is the order of flashing.
    std::vector<Lamp> lamps;
    float period = 0.25f;
    int lit() const { return lit_; }

protected:
    // Moves the light on by one lamp each time period has passed. AddLamp creates every lamp lit,
    // so all of them shine until the first switch.
    void Update() override {
        timer_ += eng::Time::deltaTime();
        if (timer_ < period) return;
        // The timer restarts from zero and drops the excess, so a switch falls on the first frame
        // at or past the period. With period 0.25 and frames of 0.1 s that is every 0.3 s, and a
        // long frame still advances only one lamp.
        timer_ = 0.f;
        // The test for an empty list avoids a modulo by zero. Two lamps give 0, 1, 0, 1; a single
        // lamp would give (0 + 1) % 1 = 0 and stay lit.
        lit_ = lamps.empty() ? 0 : (lit_ + 1) % static_cast<int>(lamps.size());
        for (size_t i = 0; i < lamps.size(); ++i) {
            const bool on = static_cast<int>(i) == lit_;
            if (eng::Light* l = lamps[i].light.get()) l->intensity = on ? 3.f : 0.f;
            if (lamps[i].glow) lamps[i].glow->emissionColor = on ? lamps[i].color : Color::black();
        }
    }

private:
    float timer_ = 0.f;
    int lit_ = 0;
};

// Makes one lamp as a glowing box with a point light, and enters both in the flasher under the
// same colour so that they switch together.
void AddLamp(SirenFlasher& flasher, Transform* parent, const std::string& name, const Vector3& at,
             const Vector3& size, const Color& c) {
    const MaterialPtr glow = Look(name + " Glow", c * 0.8f, c);
    GameObject* lamp = Child(parent, name, at);
    Draw(lamp, eng::MeshBuilder::Box(size), glow);
    auto* light = lamp->AddComponent<eng::Light>(eng::LightType::Point);
    light->color = c;
    light->intensity = 3.f;
    light->range = 5.f;
    flasher.lamps.push_back({light, glow, c});
}

// --- parts --------------------------------------------------------------------------------------

void FitSpoilers(Transform* body, const Vector3& tail, const MaterialPtr& trim) {
    GameObject* holder = Child(body, "Spoilers", Vector3::zero());
    auto* manager = holder->AddComponent<Veloq_VehicleUpgrade_SpoilerManager>();
    (void)manager;
    // All spoilers share the tail position and start hidden; their meshes are added as children
    // and placed relative to it.
    auto spoiler = [&](const char* name) {
        GameObject* go = Child(holder->transform(), name, tail);
        go->SetActive(false);
        return go;
    };
    // Names the one renderer of a spoiler that takes paint. Each of these has its own white
    // material, so painting one spoiler leaves the others as they are, while struts and end plates
    // keep the shared trim.
    auto paintable = [&](GameObject* part, eng::MeshRenderer* r) {
        auto* s = part->AddComponent<Veloq_VehicleUpgrade_Spoiler>();
        s->bodyRenderer = r;
        s->index = 0;
    };
    // 0: a duck tail kicked up off the tail.
    GameObject* duck = spoiler("Spoiler_DuckTail");
    paintable(duck, Draw(Child(duck->transform(), "Lip", {0.f, 0.05f, -0.04f}, Quaternion::Euler(-25.f, 0.f, 0.f)),
                         eng::MeshBuilder::Box({0.26f, 0.04f, 0.18f}), Look("Spoiler Paint 0", Color::white())));
    // 1: a wing on two struts.
    GameObject* wing = spoiler("Spoiler_Wing");
    // Each strut is 0.2 tall and centred at 0.1, so its top is at 0.2, just inside the underside
    // of the blade centred at 0.21.
    for (float x : {-0.09f, 0.09f})
        Draw(Child(wing->transform(), "Strut", {x, 0.1f, 0.02f}), eng::MeshBuilder::Box({0.025f, 0.2f, 0.04f}), trim);
    paintable(wing, Draw(Child(wing->transform(), "Blade", {0.f, 0.21f, 0.f}, Quaternion::Euler(-8.f, 0.f, 0.f)),
                         eng::MeshBuilder::Box({0.44f, 0.025f, 0.16f}), Look("Spoiler Paint 1", Color::white())));
    // The plates sit at half the blade's width of 0.44, which puts them on its two tips.
    for (float x : {-0.22f, 0.22f})
        Draw(Child(wing->transform(), "EndPlate", {x, 0.2f, 0.f}), eng::MeshBuilder::Box({0.015f, 0.08f, 0.18f}), trim);
    // 2: a tall fin.
    GameObject* fin = spoiler("Spoiler_Fin");
    paintable(fin, Draw(Child(fin->transform(), "Fin", {0.f, 0.16f, 0.05f}, Quaternion::Euler(-20.f, 0.f, 0.f)),
                        eng::MeshBuilder::Box({0.03f, 0.3f, 0.28f}), Look("Spoiler Paint 2", Color::white())));
}

void FitSirens(Transform* body, const Vector3& tail, const MaterialPtr& metal) {
    GameObject* holder = Child(body, "Sirens", Vector3::zero());
    holder->AddComponent<Veloq_VehicleUpgrade_SirenManager>();
    // 0: a red and blue light bar on a mast behind the seat.
    GameObject* bar = Child(holder->transform(), "Siren_LightBar", tail + Vector3(0.f, 0.02f, 0.1f));
    bar->SetActive(false);
    bar->AddComponent<Veloq_VehicleUpgrade_Siren>();
    // The pieces overlap slightly so that no gap shows: the mast ends at 0.28, the base spans
    // 0.275 to 0.305, and the lamps start at 0.30.
    Draw(Child(bar->transform(), "Mast", {0.f, 0.14f, 0.f}), eng::MeshBuilder::Box({0.03f, 0.28f, 0.03f}), metal);
    Draw(Child(bar->transform(), "Base", {0.f, 0.29f, 0.f}), eng::MeshBuilder::Box({0.36f, 0.03f, 0.08f}), metal);
    auto* barFlash = bar->AddComponent<SirenFlasher>();
    AddLamp(*barFlash, bar->transform(), "RedLamp", {-0.1f, 0.33f, 0.f}, {0.15f, 0.06f, 0.07f}, Color{1.f, 0.05f, 0.05f, 1.f});
    AddLamp(*barFlash, bar->transform(), "BlueLamp", {0.1f, 0.33f, 0.f}, {0.15f, 0.06f, 0.07f}, Color{0.1f, 0.3f, 1.f, 1.f});
    // 1: an amber beacon on the tail.
    GameObject* beacon = Child(holder->transform(), "Siren_Beacon", tail + Vector3(0.f, 0.04f, 0.05f));
    beacon->SetActive(false);
    beacon->AddComponent<Veloq_VehicleUpgrade_Siren>();
    auto* beaconFlash = beacon->AddComponent<SirenFlasher>();
    beaconFlash->period = 0.18f;
    AddLamp(*beaconFlash, beacon->transform(), "AmberLamp", {0.f, 0.06f, 0.f}, {0.09f, 0.1f, 0.09f},
            Color{1.f, 0.6f, 0.05f, 1.f});
    // The second lamp is what makes the beacon pulse, since the flasher alternates between bright
    // and dim amber. Its box is a little smaller than the first and shares its centre, so their
    // faces do not coincide.
    AddLamp(*beaconFlash, beacon->transform(), "AmberLampDim", {0.f, 0.06f, 0.f}, {0.085f, 0.095f, 0.085f},
            Color{0.4f, 0.22f, 0.02f, 1.f});
}

void FitNeons(Transform* body) {
    GameObject* holder = Child(body, "Neons", Vector3::zero());
    auto* manager = holder->AddComponent<Veloq_VehicleUpgrade_NeonManager>();
    (void)manager;
    // In the order of the neon index: red, green, blue, yellow, orange, white.
    const std::pair<const char*, Color> colours[] = {
        {"Neon_Red", {1.f, 0.1f, 0.1f, 1.f}},   {"Neon_Green", {0.1f, 1.f, 0.25f, 1.f}},
        {"Neon_Blue", {0.15f, 0.35f, 1.f, 1.f}}, {"Neon_Yellow", {1.f, 0.9f, 0.1f, 1.f}},
        {"Neon_Orange", {1.f, 0.5f, 0.05f, 1.f}}, {"Neon_White", {1.f, 1.f, 1.f, 1.f}},
    };
    // The holder's children are created in table order, so a new colour belongs at the end if the
    // existing indices are to keep their meaning.
    for (const auto& [name, c] : colours) {
        GameObject* neon = Child(holder->transform(), name, {0.f, -0.2f, 0.f});
        neon->SetActive(false);
        neon->AddComponent<Veloq_VehicleUpgrade_Neon>();
        // Both strips of one neon share this material, while each colour has its own.
        const MaterialPtr glow = Look(std::string(name) + " Glow", c, c * 1.5f);
        for (float x : {-0.16f, 0.16f})
            Draw(Child(neon->transform(), "Strip", {x, 0.f, 0.f}), eng::MeshBuilder::Box({0.03f, 0.02f, 1.1f}), glow);
        // The pool of light on the road under the bike.
        auto* light = Child(neon->transform(), "Glow", {0.f, -0.1f, 0.f})->AddComponent<eng::Light>(eng::LightType::Point);
        light->color = c;
        light->intensity = 2.5f;
        light->range = 2.2f;
    }
}

void FitDecals(Transform* body) {
    GameObject* holder = Child(body, "Decals", Vector3::zero());
    auto* manager = holder->AddComponent<Veloq_VehicleUpgrade_DecalManager>();
    // Both stickers start with this one material, which stands for having no decal.
    manager->nullMaterial = Look("Decal None", Color{0.f, 0.f, 0.f, 0.f});
    manager->materials = {
        Look("Decal Flames", {1.f, 0.45f, 0.05f, 1.f}, {0.4f, 0.1f, 0.f, 1.f}),
        Look("Decal Racing Stripe", {0.95f, 0.95f, 0.95f, 1.f}),
        Look("Decal Lightning", {1.f, 0.9f, 0.1f, 1.f}, {0.3f, 0.25f, 0.f, 1.f}),
        Look("Decal Skull", {0.1f, 0.1f, 0.1f, 1.f}),
    };
    // One slot each side of the tank; the slot's name is its key.
    for (float side : {-1.f, 1.f}) {
        // Negative x is the left side, so the slots sit at -0.152 and 0.152.
        GameObject* slot = Child(holder->transform(), side < 0.f ? "Decal_TankLeft" : "Decal_TankRight",
                                 {side * 0.152f, 0.2f, 0.28f});
        slot->AddComponent<Veloq_VehicleUpgrade_Decal>();
        // The tilt is on a child, so the slot itself stays aligned with the body.
        Draw(Child(slot->transform(), "Sticker", Vector3::zero(), Quaternion::Euler(-12.f, 0.f, 0.f)),
             eng::MeshBuilder::Box({0.012f, 0.1f, 0.26f}), manager->nullMaterial);
    }
}

}  // namespace

void BikeCosmetics::RegisterTemplates() {
    for (const WheelLook& look : kWheels) {
        // The factory keeps a reference to the table entry, not a copy. That holds because kWheels
        // has static storage and outlives every later call; a local table would leave the
        // reference dangling.
        eng::Templates::Register(look.name, [&look] { return BuildWheel(look); });
    }
    eng::Templates::Register("Skidmarks_Asphalt", [] { return BuildSkidmark("Skidmarks_Asphalt", {0.03f, 0.03f, 0.03f, 0.85f}); });
    eng::Templates::Register("Skidmarks_Soft", [] { return BuildSkidmark("Skidmarks_Soft", {0.3f, 0.24f, 0.15f, 0.8f}); });
    eng::Templates::Register("GroundDust_Asphalt", [] { return BuildDust("GroundDust_Asphalt", {0.8f, 0.8f, 0.8f, 0.5f}, 0.5f); });
    eng::Templates::Register("GroundDust_Sand", [] { return BuildDust("GroundDust_Sand", {0.9f, 0.8f, 0.55f, 0.7f}, 0.8f); });
    eng::Templates::Register("GroundDust_Grass", [] { return BuildDust("GroundDust_Grass", {0.45f, 0.38f, 0.22f, 0.7f}, 0.7f); });
    eng::Templates::Register("GroundDust_Kerb", [] { return BuildDust("GroundDust_Kerb", {0.7f, 0.7f, 0.68f, 0.5f}, 0.4f); });
}

// Adds all upgrade parts to a bike whose painted meshes are already in place. The paint pointer
// must be the very material those meshes use, because it is how they are found.
void BikeCosmetics::FitParts(GameObject* bike, Transform* body, const Vector3& tailEnd, const MaterialPtr& paint,
                             const Color& bodyColor) {
    const MaterialPtr trim = Look("Cosmetic Trim", {0.1f, 0.1f, 0.11f, 1.f});
    const MaterialPtr metal = Look("Cosmetic Metal", {0.55f, 0.56f, 0.6f, 1.f});

    // Paint: one part per renderer drawing the body paint (the body's batch).
    GameObject* paintHolder = Child(body, "Paint", Vector3::zero());
    auto* paintManager = paintHolder->AddComponent<Veloq_VehicleUpgrade_PaintManager>();
    int n = 0;
    // The search includes inactive children and runs before the other parts are added, so it sees
    // only what the bike already had.
    for (eng::MeshRenderer* r : bike->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        // Materials are compared by pointer, so one that merely has the same colour is not taken
        // for body paint. Disabled renderers are passed over.
        if (!r->enabled() || r->sharedMaterial() != paint) continue;
        auto* part = Child(paintHolder->transform(), "Paint_" + std::to_string(++n), Vector3::zero())
                         ->AddComponent<Veloq_VehicleUpgrade_Paint>();
        part->bodyRenderer = r;
        part->index = 0;
        // Keeps the original body colour with the part, next to the renderer it belongs to.
        part->DefaultColor = bodyColor;
    }
    // Comes after the loop so that every paint part is already below the holder.
    paintManager->SetUp();

    FitSpoilers(body, tailEnd, trim);
    FitSirens(body, tailEnd, metal);
    FitNeons(body);
    FitDecals(body);
    // Goes on the bike itself and not on a holder under the body, unlike the other managers.
    bike->AddComponent<Veloq_VehicleUpgrade_WheelManager>();
}

namespace {
// Wakes after the bike controller (which makes the physics wheels when it
// wakes) and puts the package wheels on them.
class PackageWheelFitter final : public eng::Behaviour {
protected:
    // Were this to run before the physics wheels exist, the search would find none and nothing
    // would be fitted.
    void Awake() override { BikeCosmetics::FitPackageWheels(gameObject()); }
};
}  // namespace

void BikeCosmetics::AddPackageWheelFitter(GameObject* bike) { bike->AddComponent<PackageWheelFitter>(); }

// Gives each physics wheel a package wheel, links it to its visible model and enters it in the car
// controller if the bike has one.
void BikeCosmetics::FitPackageWheels(GameObject* bike) {
    auto* car = bike->GetComponent<Drivo_CarControllerV3>();
    for (eng::WheelCollider* physics : bike->GetComponentsInChildren<eng::WheelCollider>(true)) {
        GameObject* go = physics->gameObject();
        // Wheels that already have the component are skipped, so a second call changes nothing on
        // them.
        if (go->GetComponent<Drivo_WheelCollider>()) continue;
        auto* wheel = go->AddComponent<Drivo_WheelCollider>();
        // The bike controller places its wheels under the leaning body.
        wheel->alignWheel = false;
        // Its heavy wheels are part of the bike's tuning.
        wheel->keepColliderMass = true;
        wheel->wheelWidth = 0.12f;
        // Each wheel object must be named after its model plus the suffix WheelCollider:
        // WheelFrontWheelCollider gives WheelFront. Renaming either object breaks the link.
        const std::string modelName = go->name().substr(0, go->name().size() - std::string("WheelCollider").size());
        // The first transform with the name wins, inactive ones included. If none matches,
        // wheelModel is left untouched.
        for (Transform* t : bike->GetComponentsInChildren<Transform>(true)) {
            if (t->name() == modelName) {
                wheel->wheelModel = t;
                break;
            }
        }
        // Without a car controller the wheels are still fitted, but they are not entered anywhere
        // and none gets the handbrake.
        if (car) {
            // A bike has one wheel per axle, so only the left slots of the four-wheel controller
            // are filled. Any name other than WheelFront counts as the rear wheel, which alone
            // takes the handbrake.
            const bool front = modelName == "WheelFront";
            (front ? car->FrontLeftWheelCollider : car->RearLeftWheelCollider) = wheel;
            if (!front) wheel->canHandbrake = true;
        }
    }
}

#include "content/race/RaceBikes.h"

#include <string>
#include <string_view>

#include "content/vehicles/BikeTemplates.h"
#include "content/vehicles/FlatTestTrack.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "race/Veloq_Bomb.h"
#include "race/Veloq_PlayerHandler.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/bike/BikeAnimation.h"
#include "vehicle/bike/BikeControl.h"
#include "content/world/RoadMeshKit.h"

namespace race_content {

namespace {

eng::Transform* FindDeep(eng::Transform* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (int i = 0; i < root->childCount(); ++i) {
        if (eng::Transform* found = FindDeep(root->GetChild(i), name)) return found;
    }
    return nullptr;
}

void AddPlayerHandler(eng::GameObject* bike) {
    auto* handler = bike->AddComponent<Veloq_PlayerHandler>();
    if (!handler) return;
    const BikeControl* control = bike->GetComponent<BikeControl>();
    if (!control) {
        eng::Debug::LogWarning("Race bike " + bike->name() + " has no BikeControl; its player handler has no rider");
        return;
    }
    handler->m_bikeAnimation = control->bikeAnimation;
    handler->NosParticle1 = control->bikeParticles.shiftParticle1;
    handler->NosParticle2 = control->bikeParticles.shiftParticle2;
    eng::Transform* rider = control->bikeSetting.bikerMan.get();
    if (eng::Transform* head = FindDeep(rider, "Head")) {
        handler->headCollisionArea = head;
    } else {
        // Without a head bone the zone sits where a seated rider's head is.
        auto* zone = eng::GameObject::Create("Head Zone");
        zone->transform()->SetParent(bike->transform(), false);
        zone->transform()->SetLocalPosition({0.f, 1.3f, 0.f});
        handler->headCollisionArea = zone->transform();
    }
    handler->headCollisionRadius = kHeadZoneRadius;
}

// The near-miss probes start at the car controller's COM marker. A marker
// that sits below the road when the bike rests on its wheels (a low centre
// of mass that keeps the bike steady) would send them under every car, so
// the probes get a point of their own at the height of the traffic's bodies.
void RaiseProbePoint(eng::GameObject* bike) {
    Drivo_CarControllerV3* car = bike->GetComponent<Drivo_CarControllerV3>();
    if (!car) return;
    const eng::Transform* com = car->COM.get();
    if (com && bike->transform()->InverseTransformPoint(com->position()).y >= -FlatTestTrack::RestHeight) return;
    auto* probe = eng::GameObject::Create(kProbePointName);
    probe->transform()->SetParent(bike->transform(), false);
    probe->transform()->SetLocalPosition({0.f, kProbeHeight - FlatTestTrack::RestHeight, 0.f});
    car->COM = probe->transform();
}

void AddBomb(eng::GameObject* bike) {
    // On the bike itself rather than the leaning body: the device only shows
    // and ticks, and a fixed mount keeps it clear of the rider's legs.
    auto* bomb = eng::GameObject::Create(kBombObjectName);
    bomb->transform()->SetParent(bike->transform(), false);
    bomb->transform()->SetLocalPosition({0.f, 0.5f, -0.72f});

    auto casing = eng::MeshBuilder::Cylinder(0.09f, 0.3f, 12, eng::Axis::X);
    world_content::AddDrawnPart(bomb->transform(), "Casing", std::move(casing),
                                world_content::MakeMaterial("Bomb Casing", {0.12f, 0.12f, 0.12f}), 0);
    auto* lamp = world_content::AddDrawnPart(bomb->transform(), "Timer Lamp", eng::MeshBuilder::Box({0.06f, 0.04f, 0.06f}),
                                             world_content::MakeMaterial("Bomb Lamp", {0.5f, 0.02f, 0.02f},
                                                                         {0.6f, 0.02f, 0.02f}),
                                             0, {0.f, 0.1f, 0.f});
    auto* light = lamp->AddComponent<eng::Light>(eng::LightType::Point);
    light->color = eng::Color{1.f, 0.1f, 0.05f, 1.f};
    light->intensity = 0.f;
    light->range = 2.5f;
    bomb->AddComponent<Veloq_Bomb>();
}

eng::GameObject* BuildRaceBike(const std::string& name) {
    // The plain bike builders go back under their names for the nested build
    // and the wrappers over them again afterwards: the registry offers no
    // other way to reach a builder that a name already stands for.
    BikeTemplates::Register();
    eng::GameObject* bike = eng::Instantiate(eng::TemplateRef{name});
    RegisterRaceBikes();
    if (!bike) return nullptr;
    FitRaceParts(bike);
    return bike;
}

}  // namespace

void FitRaceParts(eng::GameObject* bike) {
    if (!bike) return;
    if (!bike->GetComponent<Veloq_PlayerHandler>()) AddPlayerHandler(bike);
    RaiseProbePoint(bike);
    if (!bike->GetComponentInChildren<Veloq_Bomb>(true)) AddBomb(bike);
}

void RegisterRaceBikes() {
    BikeTemplates::Register();
    for (const std::string& name : BikeTemplates::Names()) {
        eng::Templates::Register(name, [name] { return BuildRaceBike(name); });
    }
}

}  // namespace race_content

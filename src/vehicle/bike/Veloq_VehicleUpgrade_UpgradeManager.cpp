/*
 * Builds or finds the five upgrade components, raises their levels on request and copies the
 * results into plain fields. SetUp creates what is missing under this object, while Awake only
 * searches, filling references that are still empty. An upgrade call changes and stores the
 * component's level at once, but the mirrored fields show it only after the next Mirror.
 */
#include "vehicle/bike/Veloq_VehicleUpgrade_UpgradeManager.h"

#include "engine/core/Core.h"
#include "vehicle/bike/Veloq_VehicleUpgrade.h"

namespace {

// Both the child and its component are reused when present, so calling SetUp again makes no
// duplicates.
template <typename T>
T* FindOrMake(eng::Transform* parent, const char* name) {
    eng::Transform* child = parent->Find(name);
    if (!child) {
        eng::GameObject* go = eng::GameObject::Create(name);
        // The child is attached before the component is added, so that the component's Awake can
        // find the vehicle's controllers among its parents.
        go->transform()->SetParent(parent, false);
        child = go->transform();
    }
    T* c = child->GetComponent<T>();
    return c ? c : child->gameObject()->AddComponent<T>();
}

// Raises a level by one when the result stays within the range, then stores it.
template <typename T>
void Raise(T* c) {
    if (!c) return;
    // At the top of the range, 6 + 1 = 7 is refused by SetLevel, and UpdateStats then stores 6
    // again.
    c->SetLevel(c->level() + 1);
    c->UpdateStats();
}

}  // namespace

void Veloq_VehicleUpgrade_UpgradeManager::SetUp() {
    eng::Transform* t = transform();
    engine = FindOrMake<Veloq_VehicleUpgrade_Engine>(t, "Engine");
    brake = FindOrMake<Veloq_VehicleUpgrade_Brake>(t, "Brake");
    handling = FindOrMake<Veloq_VehicleUpgrade_Handling>(t, "Handling");
    nos = FindOrMake<Veloq_VehicleUpgrade_NOS>(t, "NOS");
    speed = FindOrMake<Veloq_VehicleUpgrade_Speed>(t, "Speed");
}

void Veloq_VehicleUpgrade_UpgradeManager::Awake() {
    // A template that made the children itself only needs them found.
    if (!engine) engine = GetComponentInChildren<Veloq_VehicleUpgrade_Engine>(true);
    // The search goes by component type, so here the child's name does not matter, unlike in
    // SetUp.
    if (!brake) brake = GetComponentInChildren<Veloq_VehicleUpgrade_Brake>(true);
    if (!handling) handling = GetComponentInChildren<Veloq_VehicleUpgrade_Handling>(true);
    if (!nos) nos = GetComponentInChildren<Veloq_VehicleUpgrade_NOS>(true);
    if (!speed) speed = GetComponentInChildren<Veloq_VehicleUpgrade_Speed>(true);
    Mirror();
}

void Veloq_VehicleUpgrade_UpgradeManager::Update() { Mirror(); }

void Veloq_VehicleUpgrade_UpgradeManager::Mirror() {
    if (auto* c = engine.get()) engineLevel = c->level();
    if (auto* c = brake.get()) brakeLevel = c->level();
    if (auto* c = handling.get()) handlingLevel = c->level();
    if (auto* c = speed.get()) speedLevel = c->level();
    if (auto* c = nos.get()) {
        nosLevel = c->nosLevel();
        nosState = c->nosState;
    }
}

void Veloq_VehicleUpgrade_UpgradeManager::UpgradeEngine() { Raise(engine.get()); }
void Veloq_VehicleUpgrade_UpgradeManager::UpgradeBrake() { Raise(brake.get()); }
void Veloq_VehicleUpgrade_UpgradeManager::UpgradeHandling() { Raise(handling.get()); }
void Veloq_VehicleUpgrade_UpgradeManager::UpgradeSpeed() { Raise(speed.get()); }

// NOS does not derive from the shared level class and names its level methods differently, so
// Raise cannot serve it. The limit works alike: at 6, the request for 7 is ignored and 6 is stored
// again.
void Veloq_VehicleUpgrade_UpgradeManager::UpgradeNOS() {
    Veloq_VehicleUpgrade_NOS* c = nos.get();
    if (!c) return;
    c->nosState = true;
    c->SetNosLevel(c->nosLevel() + 1);
    c->UpdateStats();
}

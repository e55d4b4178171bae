#include "world/Veloq_FixFloatingOrigin.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "race/Veloq_PlayerHandler.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_SceneManager.h"
#include "world/Veloq_RoadPooling.h"

namespace {
// The transform that shifts with the world (the player's bike).
eng::Ref<eng::Transform> follower_;
const eng::ResetRegistration kReset{"floating origin follower", [] { follower_.reset(); }};
}  // namespace

namespace {

Drivo_CarControllerV3* ActivePlayerVehicle() {
    // Existing(), not Instance(): a scene without a vehicle registry has no
    // player vehicle, and asking must not create a registry every frame.
    Drivo_SceneManager* registry = Drivo_SceneManager::Existing();
    return registry ? registry->playerVehicle() : nullptr;
}

}  // namespace

void Veloq_FixFloatingOrigin::RegisterFollower(eng::Transform* follower) { follower_ = follower; }

void Veloq_FixFloatingOrigin::UnregisterFollower(eng::Transform* follower) {
    if (follower_.get() == follower) follower_.reset();
}

eng::Transform* Veloq_FixFloatingOrigin::follower() { return follower_.get(); }

void Veloq_FixFloatingOrigin::Update() {
    const Drivo_CarControllerV3* player = ActivePlayerVehicle();
    if (!player) return;
    if (player->transform()->position().z >= zLimit) ResetBack();
}

void Veloq_FixFloatingOrigin::WarnOnce(Missing what, const char* text) {
    if (warned_ & what) return;
    warned_ |= what;
    eng::Debug::LogWarning(text);
}

void Veloq_FixFloatingOrigin::ResetBack() {
    movedObjects.clear();

    eng::GameObject* traffic = nullptr;
    if (eng::Transform* c = trafficQuery_ ? trafficQuery_() : nullptr) traffic = c->gameObject();
    if (!traffic) WarnOnce(kTraffic, "Floating origin: the scene has no traffic container; traffic is not shifted");

    eng::GameObject* roads = nullptr;
    if (Veloq_RoadPooling* pool = Veloq_RoadPooling::Instance()) roads = pool->allRoadsRoot.get();
    if (!roads) WarnOnce(kRoads, "Floating origin: the scene has no \"All Roads\" object; the road is not shifted");

    Drivo_CarControllerV3* vehicle = ActivePlayerVehicle();
    eng::GameObject* player = vehicle ? vehicle->gameObject() : nullptr;

    eng::GameObject* camera = nullptr;
    if (eng::Transform* f = follower_.get()) {
        camera = f->gameObject();
    } else if (eng::Camera* main = eng::Camera::main()) {
        camera = main->transform()->root()->gameObject();
    }
    if (!camera) WarnOnce(kCamera, "Floating origin: the scene has no chase camera; the camera is not shifted");

    std::vector<eng::Transform*> listed;
    for (eng::GameObject* go : {traffic, roads, player, camera}) {
        if (!go) continue;
        movedObjects.emplace_back(go);
        listed.push_back(go->transform());
    }

    // Only the top-most of nested listed objects is re-parented: the others
    // ride along with it. Duplicates (the camera rig being the vehicle, say)
    // collapse the same way.
    struct Moved {
        eng::Transform* transform;
        eng::Transform* formerParent;
    };
    std::vector<Moved> tops;
    for (eng::Transform* t : listed) {
        const bool nested = std::any_of(listed.begin(), listed.end(),
                                        [t](const eng::Transform* o) { return o != t && t->IsChildOf(o); });
        const bool duplicate =
            std::any_of(tops.begin(), tops.end(), [t](const Moved& m) { return m.transform == t; });
        if (!nested && !duplicate) tops.push_back({t, t->parent()});
    }
    if (tops.empty()) return;

    const eng::Vector3 offset = eng::Vector3::forward() * -zLimit;
    auto* shiftParent = eng::GameObject::Create("Parent");
    eng::Transform* pt = shiftParent->transform();
    for (const Moved& m : tops) m.transform->SetParent(pt, true);
    pt->SetPosition(pt->position() + offset);
    for (const Moved& m : tops) {
        m.transform->SetParent(m.formerParent, true);
        for (eng::TrailRenderer* trail : m.transform->gameObject()->GetComponentsInChildren<eng::TrailRenderer>(true)) {
            trail->ShiftPoints(offset);
        }
    }
    eng::DestroyImmediate(shiftParent);
    // The player handler measures distance from its last position; that
    // position moves with the world, or every shift would count zLimit
    // metres ridden.
    if (player) {
        if (auto* handler = player->GetComponent<Veloq_PlayerHandler>()) handler->previousPosition += offset;
    }
    ++shiftCount_;
}

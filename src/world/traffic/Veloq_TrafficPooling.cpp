/*
 * Builds the traffic cars once in Start, then recycles them by moving them about. Each frame of a
 * running race, Update has AnimateTraffic compare every car's z with the camera's. Cars outside
 * the window go to ReAlignTraffic, which activates, places and resets the car, then hides it again
 * if CheckIfClipping finds an overlap. Hidden cars stay in the same list and come back through the
 * same distance test, so there is no separate free list. The remembered pool and the density
 * settings are static state shared by all callers, and each has a registered reset.
 */
#include "world/traffic/Veloq_TrafficPooling.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"
#include "world/Veloq_BoundsExtension.h"
#include "world/Veloq_FixFloatingOrigin.h"
#include "world/traffic/Veloq_TrafficCar.h"

namespace {
// What Instance() returns: the first one awake, or the one it found.
eng::Ref<Veloq_TrafficPooling> instance_;
const eng::ResetRegistration kResetInstance{"Veloq_TrafficPooling instance", [] { instance_.reset(); }};

// The override is kept apart from the loaded number, so setting one neither triggers a load nor is
// lost when the asset is read later.
struct Density {
    bool loaded = false;  // also after a failed load: the failure is not retried
    int copies = Veloq_TrafficPooling::DefaultCopiesPerTemplate;
    std::optional<int> override;
};

// A function-local static is built on first use, so callers do not depend on the initialisation
// order of statics in other source files.
Density& TheDensity() {
    static Density density;
    return density;
}
// Assigning a fresh Density drops the override as well as the loaded number, so the next
// CopiesPerTemplate call reads the asset again.
const eng::ResetRegistration kResetDensity{"traffic density", [] { TheDensity() = Density{}; }};

int LoadCopies() {
    int copies = Veloq_TrafficPooling::DefaultCopiesPerTemplate;
    if (!eng::Resources::Exists(Veloq_TrafficPooling::SettingsResource)) return copies;
    // The reader writes into a separate variable, so a read that fails halfway cannot alter the
    // default returned below.
    int read = copies;
    const bool ok = eng::Resources::Read(Veloq_TrafficPooling::SettingsResource, "Veloq_TrafficSettings",
                                         [&read](eng::AssetReader& reader) {
                                             reader.Int("copiesPerTemplate", read);
                                             return true;
                                         });
    if (!ok) return copies;
    // Out-of-range values fall back to the default instead of being clamped: 0 or 51 both give 5,
    // whereas SetCopiesPerTemplate(51) gives 50.
    if (read < 1 || read > Veloq_TrafficPooling::MaxCopiesPerTemplate) {
        eng::Debug::LogWarning("Veloq_TrafficSettings: copiesPerTemplate " + std::to_string(read) +
                               " is outside 1 to " + std::to_string(Veloq_TrafficPooling::MaxCopiesPerTemplate) +
                               "; " + std::to_string(copies) + " are used");
        return copies;
    }
    return read;
}

}  // namespace

int Veloq_TrafficPooling::CopiesPerTemplate() {
    Density& d = TheDensity();
    if (d.override) return *d.override;
    if (!d.loaded) {
        // Set before loading, so a missing or bad asset is tried, and its warning logged, just
        // once until the next reset.
        d.loaded = true;
        d.copies = LoadCopies();
    }
    return d.copies;
}

void Veloq_TrafficPooling::SetCopiesPerTemplate(int copies) {
    TheDensity().override = std::clamp(copies, 1, MaxCopiesPerTemplate);
}

Veloq_TrafficPooling* Veloq_TrafficPooling::Instance() {
    if (Veloq_TrafficPooling* current = instance_.get()) return current;
    instance_ = eng::FindObjectOfType<Veloq_TrafficPooling>();
    return instance_.get();
}

bool Veloq_TrafficPooling::animateNow() const {
    Veloq_GamePlayHandler* session = Veloq_GamePlayHandler::Instance();
    return session && session->gameStarted;
}

// --- lifecycle ---------------------------------------------------------------------

void Veloq_TrafficPooling::Awake() {
    // The first pool to wake stays the remembered one; a later pool does not displace it.
    if (!instance_) instance_ = this;
    // The floating origin (below traffic) shifts the pool's container.
    Veloq_FixFloatingOrigin::SetTrafficContainerQuery([]() -> eng::Transform* {
        // The pool is looked up at each call instead of being captured, so the query holds no
        // pointer to a pool that may since have been destroyed. It yields null when there is no
        // pool.
        Veloq_TrafficPooling* pool = Instance();
        return pool ? pool->container.get() : nullptr;
    });
}

void Veloq_TrafficPooling::Start() {
    // The pool builds what the scene authored: the density is the scene's
    // (the race scenes take it from the traffic settings).
    CreateTraffic();
    // Until this is set, OnEnable skips subscribing, so nitro events are first listened to once
    // the cars exist.
    started_ = true;
    Subscribe();
}

void Veloq_TrafficPooling::OnEnable() {
    // Re-enabled after start-up: listen to the nitro events again.
    if (started_) Subscribe();
}

void Veloq_TrafficPooling::OnDisable() { Unsubscribe(); }

void Veloq_TrafficPooling::OnDestroy() {
    Unsubscribe();
    // Only the remembered pool clears the reference; destroying a surplus pool leaves the current
    // one in place.
    if (instance_.get() == this) instance_.reset();
}

void Veloq_TrafficPooling::Subscribe() {
    // The handlers capture this, so the tokens must be reset before the pool goes away. OnDisable
    // and OnDestroy both do so through Unsubscribe.
    startNosToken_ = Veloq_PlayerHandler::OnStartNOs.Subscribe([this] { Veloq_PlayerHandler_OnStartNOs(); });
    stopNosToken_ = Veloq_PlayerHandler::OnStopNOs.Subscribe([this] { Veloq_PlayerHandler_OnStopNOs(); });
}

void Veloq_TrafficPooling::Unsubscribe() {
    startNosToken_.Reset();
    stopNosToken_.Reset();
}

void Veloq_TrafficPooling::Update() {
    if (animateNow()) AnimateTraffic();
}

// --- building ------------------------------------------------------------------------

void Veloq_TrafficPooling::CreateTraffic() {
    if (created_) {
        eng::Debug::LogWarning("The traffic pool is already built; nothing more is created");
        return;
    }
    created_ = true;

    eng::GameObject* containerObject = eng::GameObject::Create("Traffic Container");
    container = containerObject->transform();

    for (const TrafficCars& entry : trafficCars) {
        for (int i = 0; i < entry.frequence; ++i) {
            eng::GameObject* copy =
                eng::Instantiate(entry.trafficCar, eng::Vector3::zero(), eng::Quaternion::identity());
            // Leaves only this entry's copy loop; the remaining templates are still built.
            if (!copy) break;  // unknown template: already logged, no point in retrying
            auto* car = copy->GetComponent<Veloq_TrafficCar>();
            if (!car) {
                eng::Debug::LogError("Traffic template " + entry.trafficCar.name +
                                     " has no Veloq_TrafficCar; it is left out of the pool");
                eng::Destroy(copy);
                break;
            }
            spawnedTrafficCars.emplace_back(car);
            copy->SetActive(false);
            copy->transform()->SetParent(container.get(), true);
        }
    }
}

// --- recycling ------------------------------------------------------------------------

void Veloq_TrafficPooling::AnimateTraffic() {
    eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    const float cz = camera->transform()->position().z;
    // By index: placing a car never changes the list, but stay safe if a
    // handler ever does.
    for (size_t i = 0; i < spawnedTrafficCars.size(); ++i) {
        Veloq_TrafficCar* car = spawnedTrafficCars[i].get();
        if (!car) continue;  // destroyed by someone else; the pool never does
        const float tz = car->transform()->position().z;
        // With the camera at z 1000, cars from 985 to 1400 are left alone, while one at 984 or
        // 1401 is placed again. Inactive cars are tested too, which is how hidden ones return to
        // the road.
        if (cz > tz + RecycleBehind || cz < tz - RecycleAhead) ReAlignTraffic(car);
    }
}

void Veloq_TrafficPooling::ReAlignTraffic(Veloq_TrafficCar* realignableObject) {
    if (!realignableObject) return;
    eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    if (lines.empty()) {
        if (!warnedNoLanes_) eng::Debug::LogWarning("The traffic pool has no lanes; cars stay hidden");
        // One flag serves both lane warnings, so a pool logs at most one of them, though this path
        // may run for many cars every frame.
        warnedNoLanes_ = true;
        return;
    }
    // The upper bound is exclusive, so the result is always a valid index into lines.
    const int lane = eng::Random::Range(0, static_cast<int>(lines.size()));
    eng::Transform* marker = lines[static_cast<size_t>(lane)].get();
    if (!marker) {
        if (!warnedNoLanes_) eng::Debug::LogWarning("Traffic lane " + std::to_string(lane) + " has no marker");
        warnedNoLanes_ = true;
        return;
    }

    eng::GameObject* go = realignableObject->gameObject();
    if (!go->activeSelf()) go->SetActive(true);
    realignableObject->currentLine = lane;

    const eng::Vector3 lanePos = marker->position();
    const float cz = camera->transform()->position().z;
    // The + 1 makes PlaceMaxAhead reachable. With the camera at z 1000 the car lands between 1090
    // and 1374, well inside the 985 to 1400 window, so it is not recycled again on the next pass.
    const auto ahead = static_cast<float>(eng::Random::Range(PlaceMinAhead, PlaceMaxAhead + 1));
    const eng::Vector3 pos(lanePos.x, lanePos.y, cz + ahead);

    // On the oncoming carriageway (x <= 0 in two-way races) cars face the player.
    Veloq_GamePlayHandler* session = Veloq_GamePlayHandler::Instance();
    // Without a race controller every car faces forward. A lane at exactly x = 0 counts as
    // oncoming.
    const bool oncoming = session && session->mode == Mode::TwoWay && pos.x <= 0.f;
    const eng::Quaternion rot = oncoming ? eng::Quaternion::Euler(0.f, 180.f, 0.f) : eng::Quaternion::identity();
    realignableObject->transform()->SetPositionAndRotation(pos, rot);

    realignableObject->OnReAligned();
    // No retry in the same frame: a clipping car waits, hidden, until the
    // camera has passed its spot and the next pass tries again.
    if (CheckIfClipping(realignableObject->triggerVolume.get())) go->SetActive(false);
}

// A null volume counts as not clipping, so a car without one stays visible where it was placed.
bool Veloq_TrafficPooling::CheckIfClipping(eng::BoxCollider* trafficCarBound) const {
    if (!trafficCarBound) return false;
    eng::Transform* boundTransform = trafficCarBound->transform();
    const eng::Bounds bounds = trafficCarBound->bounds();
    for (const eng::Ref<Veloq_TrafficCar>& ref : spawnedTrafficCars) {
        Veloq_TrafficCar* other = ref.get();
        if (!other) continue;
        // Skips the car that owns the tested volume, which would otherwise be compared with
        // itself.
        if (boundTransform->IsChildOf(other->transform())) continue;
        // Hidden cars keep the position where they were last put, so counting them would block
        // spots that look empty.
        if (!other->gameObject()->activeInHierarchy()) continue;
        eng::BoxCollider* otherVolume = other->triggerVolume.get();
        if (!otherVolume) continue;
        if (Veloq_BoundsExtension::ContainBounds(boundTransform, bounds, otherVolume->bounds())) return true;
    }
    return false;
}

// --- nitro relay ------------------------------------------------------------------------

void Veloq_TrafficPooling::Veloq_PlayerHandler_OnStartNOs() {
    // Inactive cars are told as well, so a car hidden when nitro starts does not miss the change.
    for (const eng::Ref<Veloq_TrafficCar>& ref : spawnedTrafficCars) {
        if (Veloq_TrafficCar* car = ref.get()) car->Veloq_PlayerHandler_OnStartNOs();
    }
}

void Veloq_TrafficPooling::Veloq_PlayerHandler_OnStopNOs() {
    for (const eng::Ref<Veloq_TrafficCar>& ref : spawnedTrafficCars) {
        if (Veloq_TrafficCar* car = ref.get()) car->Veloq_PlayerHandler_OnStopNOs();
    }
}

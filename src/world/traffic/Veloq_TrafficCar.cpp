#include "world/traffic/Veloq_TrafficCar.h"

#include <bit>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "profile/GameLayers.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "race/Veloq_CreateAudioSource.h"
#include "race/Veloq_GamePlayHandler.h"
#include "world/traffic/Veloq_TrafficPooling.h"

namespace {

constexpr float kLaneArrival = 0.5f;    // within this of the target lane's x a change is done
constexpr float kLaneChangeYaw = 5.f;   // degrees off straight while drifting across
constexpr float kBlinkPeriod = 1.f;     // seconds; lit for the first half
constexpr float kTailLightGlow = 0.6f;  // brake lights at night when not braking

constexpr eng::RigidbodyConstraints kCarConstraints = eng::RigidbodyConstraints::FreezePositionY |
                                                      eng::RigidbodyConstraints::FreezeRotationX |
                                                      eng::RigidbodyConstraints::FreezeRotationZ;

// The layer number of a one-layer mask, or -1 when the mask holds no layer or several.
int LayerOfMask(int mask) {
    const auto bits = static_cast<unsigned>(mask);
    if (bits == 0 || !std::has_single_bit(bits)) return -1;
    return std::countr_zero(bits);
}

}  // namespace

// --- creation -----------------------------------------------------------------

void Veloq_TrafficCar::Awake() {
    RegisterCall("SpeedUp", [this] { SpeedUp(); });
    RegisterCall("ChangeLines", [this] { ChangeLines(); });

    SetUpBody();

    // The lights only drive the glow of their lenses; lighting the world
    // with dozens of car lamps would cost more than it shows.
    for (eng::Light* light : GetComponentsInChildren<eng::Light>(true)) {
        light->renderMode = eng::LightRenderMode::ForceVertex;
        light->cullingMask = 0;
    }

    distanceAhead = NothingAhead;
    if (!bodyCollider) bodyCollider = GetComponentInChildren<eng::BoxCollider>(true);
    BuildTriggerVolume();

    Veloq_GamePlayHandler* session = GamePlayHandler();
    headlightsOn = session && session->dayOrNight == DayOrNight::Night;

    if (eng::AudioSource* source = Veloq_CreateAudioSource::NewAudioSource(
            gameObject(), "Engine Sound", 2.f, 5.f, 1.f, engineSound, true, true, false)) {
        source->pitch = 1.5f;
        // A car is meant to be heard only while it is close: at full level
        // within 2 m, silent beyond 5 m. The default inverse-distance rolloff
        // holds its 2/5 level past the maximum distance, so every car on the
        // road would hum at that level however far away it is, and a dozen
        // of them drown the bike.
        source->rolloffMode = eng::AudioRolloffMode::Linear;
        engineSource = source;
    }

    baseMaximumSpeed = maximumSpeed;
    MoveToTrafficLayers();
}

void Veloq_TrafficCar::SetUpBody() {
    eng::Rigidbody* body = GetComponent<eng::Rigidbody>();
    if (!body) {
        // A car without a body cannot drive; give it the authoring defaults.
        eng::Debug::LogWarning("Traffic car " + name() + " has no Rigidbody; adding one");
        body = gameObject()->AddComponent<eng::Rigidbody>();
        if (!body) return;
        body->SetInterpolation(eng::RigidbodyInterpolation::Interpolate);
        body->SetMass(1500.f);
    }
    body->SetDrag(1.f);
    body->SetAngularDrag(4.f);
    body->SetMaxAngularVelocity(2.5f);
    body->SetConstraints(kCarConstraints);
    carBody = body;
}

void Veloq_TrafficCar::BuildTriggerVolume() {
    eng::BoxCollider* body = bodyCollider.get();
    if (!body) {
        eng::Debug::LogWarning("Traffic car " + name() +
                               " has no box collider: it sees no traffic ahead");
        return;
    }
    eng::Transform* bodyTransform = body->transform();
    const eng::Vector3 size = body->size();
    const eng::Vector3 center = body->center();

    auto* zone = eng::GameObject::Create("TriggerVolume");
    eng::Transform* zt = zone->transform();
    zt->SetParent(transform(), true);
    // The centre of the body's box in the world (what its world bounds are
    // centred on), read from the transform so it holds before the collider
    // has joined the physics world.
    zt->SetPositionAndRotation(bodyTransform->TransformPoint(center), bodyTransform->rotation());
    zt->SetLocalScale(bodyTransform->localScale());

    auto* box = zone->AddComponent<eng::BoxCollider>();
    if (!box) return;
    box->SetIsTrigger(true);
    // From the rear of the body to three body lengths beyond its front, half
    // as wide again as the body.
    box->SetSize({1.5f * size.x, size.y, 4.f * size.z});
    box->SetCenter({center.x, 0.f, center.z + 1.5f * size.z});
    triggerVolume = box;
}

void Veloq_TrafficCar::MoveToTrafficLayers() {
    const Veloq_SkorvaneProperties* props = Veloq_SkorvaneProperties::Instance();
    trafficLayer_ = props ? LayerOfMask(props->trafficCarsLayer) : -1;
    if (trafficLayer_ < 0) {
        trafficLayer_ = eng::LayerMask::NameToLayer("TrafficCar");
        eng::Debug::LogWarning("No traffic layer in the game properties; traffic cars use layer " +
                               std::to_string(trafficLayer_));
    }
    if (trafficLayer_ >= 0) {
        eng::Transform* t = transform();
        for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetLayer(trafficLayer_);
    }
    if (eng::BoxCollider* zone = triggerVolume.get()) {
        const int volumeLayer = eng::LayerMask::NameToLayer(GameLayers::kTrafficCarVolumeName);
        if (volumeLayer >= 0) {
            zone->gameObject()->SetLayer(volumeLayer);
        } else {
            eng::Debug::LogWarning("No layer named TrafficCarVolume; look-ahead zones stay on the traffic layer");
        }
    }
}

void Veloq_TrafficCar::Start() {
    // First placement: from now on the car forgets stale traffic every four
    // seconds and changes lanes at its own random rhythm.
    InvokeRepeating("SpeedUp", 4.f, 4.f);
    const auto firstChange = static_cast<float>(eng::Random::Range(5, 20));
    const auto changeEvery = static_cast<float>(eng::Random::Range(5, 20));
    InvokeRepeating("ChangeLines", firstChange, changeEvery);
}

// --- placement and events ------------------------------------------------------

void Veloq_TrafficCar::OnReAligned() {
    crashed = false;
    timeSinceReAligned = 0.f;
    if (eng::Rigidbody* body = carBody.get()) {
        // The pool moved the transform; put the body there now, so the
        // clipping check and the next step agree on where the car is. Both
        // are read first: setting the body's position re-applies the body's
        // own (old) rotation to the transform.
        const eng::Vector3 placedAt = transform()->position();
        const eng::Quaternion facing = transform()->rotation();
        body->SetPosition(placedAt);
        body->SetRotation(facing);
        body->SetVelocity(eng::Vector3::zero());
        body->SetAngularVelocity(eng::Vector3::zero());
    }
    signalsOn = SignalsOn::Off;
    changingLines = ChangingLines::Straight;
    maximumSpeed = eng::Random::Range(baseMaximumSpeed, 1.5f * baseMaximumSpeed);
    distanceAhead = NothingAhead;
}

void Veloq_TrafficCar::Veloq_PlayerHandler_OnStartNOs() { SetMass(NosMass); }

void Veloq_TrafficCar::Veloq_PlayerHandler_OnStopNOs() { SetMass(NormalMass); }

void Veloq_TrafficCar::SetMass(int mass) {
    if (eng::Rigidbody* body = carBody.get()) body->SetMass(static_cast<float>(mass));
}

void Veloq_TrafficCar::SpeedUp() { distanceAhead = NothingAhead; }

void Veloq_TrafficCar::ChangeLines() {
    if (changingLines == ChangingLines::Right || changingLines == ChangingLines::Left) return;
    changingLines = eng::Random::value() < 0.5f ? ChangingLines::Left : ChangingLines::Right;
}

Veloq_GamePlayHandler* Veloq_TrafficCar::GamePlayHandler() {
    if (!gamePlayHandler_) gamePlayHandler_ = Veloq_GamePlayHandler::Instance();
    return gamePlayHandler_.get();
}

Veloq_TrafficPooling* Veloq_TrafficCar::TrafficPooling() {
    if (!trafficPooling_) trafficPooling_ = Veloq_TrafficPooling::Instance();
    return trafficPooling_.get();
}

// --- frame and physics step -----------------------------------------------------

void Veloq_TrafficCar::Update() {
    timeSinceReAligned += eng::Time::deltaTime();
    Lights();
    Wheels();
}

void Veloq_TrafficCar::FixedUpdate() {
    const float dt = eng::Time::deltaTime();
    Veloq_GamePlayHandler* session = GamePlayHandler();
    const bool twoWay = session && session->mode == Mode::TwoWay;

    UpdateSpeed(dt);
    UpdateHeadingAndVelocity(dt);
    // Oncoming traffic keeps its lane: a change would turn it across the
    // carriageways.
    if (!crashed && !twoWay) UpdateLaneChange();
}

void Veloq_TrafficCar::UpdateSpeed(float dt) {
    if (crashed) {
        currentSpeed += (0.f - currentSpeed) * eng::Mathf::Min(dt, 1.f);
    } else {
        // Stopped at 10 units or less from traffic ahead, full speed from 60 on.
        const float t = eng::Mathf::Clamp((distanceAhead - 10.f) / 50.f, 0.f, 1.f);
        currentSpeed = eng::Mathf::Clamp(maximumSpeed * t, 0.f, maximumSpeed);
    }
    braking = distanceAhead < NothingAhead;
}

void Veloq_TrafficCar::UpdateHeadingAndVelocity(float dt) {
    eng::Rigidbody* body = carBody.get();
    if (!body) return;
    Veloq_GamePlayHandler* session = GamePlayHandler();
    const bool twoWay = session && session->mode == Mode::TwoWay;
    if (!crashed && !twoWay) {
        body->SetRotation(eng::Quaternion::Lerp(body->rotation(), targetRotation, 3.f * dt));
    }
    const eng::Vector3 forward = body->rotation() * eng::Vector3::forward();
    body->SetVelocity(eng::Vector3::Slerp(body->velocity(), forward * currentSpeed, 3.f * dt));
    body->SetAngularVelocity(
        eng::Vector3::Slerp(body->angularVelocity(), eng::Vector3::zero(), 10.f * dt));
}

void Veloq_TrafficCar::UpdateLaneChange() {
    Veloq_TrafficPooling* pool = TrafficPooling();
    const int laneCount = pool ? static_cast<int>(pool->lines.size()) : 0;
    if (laneCount == 0) {
        if (!warnedNoLanes_ && changingLines != ChangingLines::Straight) {
            eng::Debug::LogWarning("Traffic car " + name() + " has no lanes to change to");
            warnedNoLanes_ = true;
        }
        changingLines = ChangingLines::Straight;
        targetRotation = eng::Quaternion::identity();
        return;
    }
    // Four lanes are what the rules are made for; a scene with fewer keeps
    // its cars on the lanes it has rather than sending them to a missing one.
    const int lastLane = eng::Mathf::Min(MaxLane, laneCount - 1);
    currentLine = eng::Mathf::Clamp(currentLine, 0, lastLane);
    const float x = transform()->position().x;

    switch (changingLines) {
        case ChangingLines::Left: {
            eng::Transform* target = currentLine > 0 ? pool->lines[static_cast<size_t>(currentLine - 1)].get() : nullptr;
            if (!target) {
                changingLines = ChangingLines::Straight;
            } else if (x > target->position().x + kLaneArrival) {
                targetRotation = eng::Quaternion::Euler(0.f, -kLaneChangeYaw, 0.f);
                signalsOn = SignalsOn::Left;
            } else {
                signalsOn = SignalsOn::Off;
                --currentLine;
                changingLines = ChangingLines::Straight;
            }
            break;
        }
        case ChangingLines::Right: {
            eng::Transform* target = currentLine < lastLane ? pool->lines[static_cast<size_t>(currentLine + 1)].get() : nullptr;
            if (!target) {
                changingLines = ChangingLines::Straight;
            } else if (x < target->position().x - kLaneArrival) {
                targetRotation = eng::Quaternion::Euler(0.f, kLaneChangeYaw, 0.f);
                signalsOn = SignalsOn::Right;
            } else {
                signalsOn = SignalsOn::Off;
                ++currentLine;
                changingLines = ChangingLines::Straight;
            }
            break;
        }
        case ChangingLines::Straight:
            targetRotation = eng::Quaternion::identity();
            break;
    }
}

void Veloq_TrafficCar::OnTriggerStay(eng::Collider& other) {
    if (other.isTrigger() || IsOwnCollider(other)) return;
    eng::GameObject* go = other.gameObject();
    if (!go || trafficLayer_ < 0 || go->layer() != trafficLayer_) return;
    distanceAhead = eng::Vector3::Distance(transform()->position(), other.transform()->position());
}

bool Veloq_TrafficCar::IsOwnCollider(const eng::Collider& collider) const {
    // The zone surrounds the car's own body as well; that is not traffic ahead.
    if (collider.attachedRigidbody() && collider.attachedRigidbody() == carBody.get()) return true;
    return collider.transform() && collider.transform()->IsChildOf(transform());
}

void Veloq_TrafficCar::OnCollisionEnter(const eng::Collision&) {
    if (crashed || timeSinceReAligned < CrashGraceSeconds) return;
    crashed = true;
    signalsOn = SignalsOn::All;
}

// --- visuals ---------------------------------------------------------------------

void Veloq_TrafficCar::Wheels() {
    const float step = currentSpeed * 20.f * eng::Time::deltaTime();
    for (const eng::Ref<eng::Transform>& wheel : wheelModels) {
        // Wrapped so a long race keeps the angle precise.
        wheelAngle = std::fmod(wheelAngle + step, 360.f);
        if (eng::Transform* t = wheel.get()) t->SetLocalRotation(eng::Quaternion::Euler(wheelAngle, 0.f, 0.f));
    }
}

void Veloq_TrafficCar::Lights() {
    signalTimer += eng::Time::deltaTime();
    const bool lit = signalTimer < 0.5f * kBlinkPeriod;
    for (const eng::Ref<eng::Light>& ref : signalLights) {
        eng::Light* light = ref.get();
        if (!light) continue;
        const float side = light->transform()->localPosition().x;
        switch (signalsOn) {
            case SignalsOn::Off: SetLight(light, 0.f); break;
            case SignalsOn::Left:
                if (side < 0.f) SetLight(light, lit ? 1.f : 0.f);
                break;
            case SignalsOn::Right:
                if (side > 0.f) SetLight(light, lit ? 1.f : 0.f);
                break;
            case SignalsOn::All: SetLight(light, lit ? 1.f : 0.f); break;
        }
    }
    // Once per frame, after every lamp has read the same phase, so the
    // lamps of one car never blink out of step.
    if (signalsOn != SignalsOn::Off && signalTimer >= kBlinkPeriod) signalTimer = 0.f;

    for (const eng::Ref<eng::Light>& ref : headLights) {
        if (eng::Light* light = ref.get()) SetLight(light, headlightsOn ? 1.f : 0.f);
    }
    const float brake = braking ? 1.f : (headlightsOn ? kTailLightGlow : 0.f);
    for (const eng::Ref<eng::Light>& ref : brakeLights) {
        if (eng::Light* light = ref.get()) SetLight(light, brake);
    }
}

void Veloq_TrafficCar::SetLight(eng::Light* light, float intensity) {
    light->intensity = intensity;
    // The lamp's lens, when it has one, glows with the lamp.
    if (auto* lens = light->GetComponent<eng::MeshRenderer>()) {
        if (auto material = lens->material()) material->emissionColor = light->finalColor().WithAlpha(1.f);
    }
}

/*
 * Sets up a vehicle, switches its engine, applies behaviour presets and answers crashes with
 * events, damage, sound and sparks. Awake prepares the wheel models, the damage model, the sparkle
 * holder and the engine sounds; OnEnable listens for preset changes and announces the vehicle at
 * the end of the frame. engineRunning and fuelInput change together, either at once or through a
 * delayed coroutine, which an instant start or a kill has to cancel. A collision must pass the
 * speed and layer checks before damage, sound and sparks follow.
 */
#include "vehicle/Drivo_CarControllerV3.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/Drivo_Damage.h"
#include "vehicle/Drivo_SceneManager.h"
#include "vehicle/Drivo_WheelCollider.h"

namespace {
// Contacts slower than this (m/s) are bumps, not crashes.
constexpr float kCollisionSpeedThreshold = 5.0f;
// The impulse at which a crash sounds at full volume.
constexpr float kFullVolumeImpulse = 10000.0f;
constexpr float kEngineStartDelay = 1.0f;
constexpr std::string_view kContactParticlesName = "All Contact Particles";

// The missing crash clips are warned about once per run.
bool g_crashClipsReported = false;
const eng::ResetRegistration kReset{"crash clip warning", [] { g_crashClipsReported = false; }};

}  // namespace

eng::Rigidbody* Drivo_CarControllerV3::rigid() const { return GetComponent<eng::Rigidbody>(); }

eng::Transform* Drivo_CarControllerV3::allContactParticles() const { return allContactParticles_.get(); }

// Searches the children anew on each call, so the list reflects the present hierarchy; callers
// that need it often should keep the result.
std::vector<Drivo_WheelCollider*> Drivo_CarControllerV3::allWheelColliders() const {
    return GetComponentsInChildren<Drivo_WheelCollider>(true);
}

void Drivo_CarControllerV3::Awake() {
    const Drivo_Settings* settings = Drivo_Settings::Instance();

    // 1. The body's spin limit.
    if (eng::Rigidbody* body = rigid()) body->SetMaxAngularVelocity(settings->maxAngularVelocity);

    // 2. Tuning a driving model would divide by or step with.
    gearShiftingThreshold = eng::Mathf::Clamp(gearShiftingThreshold, 0.25f, 1.0f);
    // Too large a value falls back to 0.15 rather than to the limit, while too small a one is
    // raised to the limit: 0.5 becomes 0.15, 0.3 stays, 0.01 becomes 0.02.
    if (engineInertia > 0.4f) engineInertia = 0.15f;
    if (engineInertia < 0.02f) engineInertia = 0.02f;

    // 3. Sub-stepping waits for Start, see the header.

    // 4. Each package wheel gets its visual model.
    const std::pair<eng::Ref<Drivo_WheelCollider>*, eng::Ref<eng::Transform>*> wheels[] = {
        {&FrontLeftWheelCollider, &FrontLeftWheelTransform},
        {&FrontRightWheelCollider, &FrontRightWheelTransform},
        {&RearLeftWheelCollider, &RearLeftWheelTransform},
        {&RearRightWheelCollider, &RearRightWheelTransform},
    };
    for (const auto& [wheel, model] : wheels) {
        // An unset model is skipped, so it does not wipe a wheelModel the wheel already has.
        if (Drivo_WheelCollider* w = wheel->get(); w && *model) w->wheelModel = *model;
    }
    // Colliders and models are paired by index and the shorter list sets the end: with four
    // colliders and two models, the last two colliders are left as they are.
    for (size_t i = 0; i < ExtraRearWheelsCollider.size() && i < ExtraRearWheelsTransform.size(); ++i) {
        if (Drivo_WheelCollider* w = ExtraRearWheelsCollider[i].get(); w && ExtraRearWheelsTransform[i])
            w->wheelModel = ExtraRearWheelsTransform[i];
    }

    // An assigned damage model wins, then one found on this object; a new one is added only when
    // both are missing.
    if (!damage) damage = GetComponent<Drivo_Damage>();
    if (!damage) damage = gameObject()->AddComponent<Drivo_Damage>();

    // 5. The sparkle holder and the engine sounds.
    auto* holder = eng::GameObject::Create(std::string(kContactParticlesName));
    holder->transform()->SetParent(transform(), false);
    holder->transform()->SetLocalPosition(eng::Vector3::zero());
    holder->transform()->SetLocalRotation(eng::Quaternion::identity());
    allContactParticles_ = holder->transform();
    CreateEngineSounds();

    // 6. The behaviour preset.
    CheckBehavior();

    // 7. Engines that start running.
    if (settings->runEngineAtStart || externalController) {
        // Sets the fields directly instead of calling StartEngine, so the engine runs from the
        // first frame without the delay or the start sound.
        engineRunning = true;
        fuelInput = 1.0f;
    }
}

void Drivo_CarControllerV3::Start() {
    // Only the first wheel found receives the settings; a vehicle without wheels is left
    // unconfigured.
    if (auto* wheel = GetComponentInChildren<eng::WheelCollider>(true)) {
        wheel->ConfigureVehicleSubsteps(configureVehicleSubsteps.speedThreshold,
                                        configureVehicleSubsteps.stepsBelowThreshold,
                                        configureVehicleSubsteps.stepsAboveThreshold);
    }
}

void Drivo_CarControllerV3::OnEnable() {
    changingGear = false;
    currentGear = 0;
    // The announcement waits for the end of the frame, so its listeners see a vehicle whose
    // spawner has finished: Drivo's Finish sets canControl, the player registration and the engine
    // state after it has activated the copy.
    if (!externalController) StartCoroutine(AnnounceAtEndOfFrame());
    behaviorChanged_ = Drivo_SceneManager::OnBehaviorChanged.Subscribe([this] { CheckBehavior(); });
}

// The subscribed callback captures this, so it must not stay registered while the vehicle is
// disabled; OnEnable subscribes again.
void Drivo_CarControllerV3::OnDisable() { behaviorChanged_.Reset(); }

void Drivo_CarControllerV3::OnDestroy() { OnDrivoPlayerDestroyed.Raise(this); }

eng::Coroutine Drivo_CarControllerV3::AnnounceAtEndOfFrame() {
    co_await eng::WaitForEndOfFrame{};
    // Disabled again before the frame ended: it announces when next enabled.
    if (isActiveAndEnabled() && !externalController) OnDrivoPlayerSpawned.Raise(this);
}

void Drivo_CarControllerV3::CreateEngineSounds() {
    const struct {
        const char* name;
        const std::shared_ptr<eng::AudioClip>& clip;
    } sounds[] = {
        {"Engine Sound On AudioSource", engineClipOn},
        {"Engine Sound Off AudioSource", engineClipOff},
        {"Engine Sound Idle AudioSource", engineClipIdle},
    };
    // Silent and stopped: a driving model would set their volume and pitch.
    for (const auto& s : sounds) {
        if (s.clip) NewAudioSource(gameObject(), engineSoundPosition, s.name, 5, 100, 0, s.clip, true, false, false);
    }
}

// --- engine --------------------------------------------------------------------

void Drivo_CarControllerV3::StartEngine() {
    // Asking again while the engine runs or is starting changes nothing, so the start sound is not
    // doubled and the delay is not restarted.
    if (engineRunning || engineStarting()) return;
    startHandle_ = StartCoroutine(DelayedStart());
    // The flag is set from the handle because an inactive vehicle may get no coroutine; a plain
    // true would then claim a start that never completes.
    engineStarting_ = static_cast<bool>(startHandle_) && IsCoroutineRunning(startHandle_);
    if (!startHandle_) eng::Debug::LogWarning("StartEngine: " + name() + " is inactive; the engine stays off");
}

void Drivo_CarControllerV3::StartEngine(bool instantStart) {
    if (!instantStart) {
        StartEngine();
        return;
    }
    // A delayed start under way is cancelled, since the engine is switched on right here and the
    // coroutine has nothing left to do.
    if (engineStarting()) StopCoroutine(startHandle_);
    engineStarting_ = false;
    fuelInput = 1.0f;
    engineRunning = true;
}

void Drivo_CarControllerV3::KillEngine() {
    // A start still under way would otherwise bring the engine back.
    if (engineStarting()) StopCoroutine(startHandle_);
    engineStarting_ = false;
    fuelInput = 0.0f;
    engineRunning = false;
}

void Drivo_CarControllerV3::SetEngine(bool state) {
    if (state) StartEngine();
    else KillEngine();
}

bool Drivo_CarControllerV3::engineStarting() const {
    // The flag alone is not enough: DelayedStart clears it only when it reaches its end, so a
    // coroutine stopped midway, as when the object is disabled, would leave it set.
    return engineStarting_ && IsCoroutineRunning(startHandle_);
}

eng::Coroutine Drivo_CarControllerV3::DelayedStart() {
    // The sound begins at once, while engineRunning and fuelInput follow only after the delay;
    // until then engineStarting() reports true and KillEngine can still call the start off.
    NewAudioSource(gameObject(), engineSoundPosition, "Engine Start AudioSource", 1, 10, 1, engineStartClip, false,
                   true, true);
    co_await eng::WaitForSeconds{kEngineStartDelay};
    engineStarting_ = false;
    engineRunning = true;
    fuelInput = 1.0f;
}

// --- behaviour presets -----------------------------------------------------------

void Drivo_CarControllerV3::CheckBehavior() {
    // A vehicle with overrideBehavior keeps its own tuning, both in Awake and when the selection
    // changes. The same goes for any vehicle while no preset is selected.
    if (overrideBehavior) return;
    if (const auto* preset = Drivo_Settings::Instance()->SelectedBehavior()) SetBehavior(*preset);
}

void Drivo_CarControllerV3::SetBehavior(const Drivo_Settings::BehaviorType& preset) {
    using eng::Mathf;
    // Switches and the steering type are taken over from the preset as they are; the strengths
    // further down are only brought into its range, so a vehicle's own tuning survives where it
    // fits.
    steeringHelper = preset.steeringHelper;
    tractionHelper = preset.tractionHelper;
    angularDragHelper = preset.angularDragHelper;
    useSteeringLimiter = preset.limitSteering;
    useSteeringSensitivity = preset.steeringSensitivity;
    useCounterSteering = preset.counterSteering;
    ABS = preset.ABS;
    ESP = preset.ESP;
    TCS = preset.TCS;
    steeringType = preset.steeringType;
    // The other steering types leave the vehicle's curve untouched.
    if (steeringType == Drivo_Settings::SteeringType::Curve) steerAngleCurve = preset.steeringCurve;

    // With a range of 0.5 to 1, a factor of 0.3 becomes 0.5 and 0.8 stays. The result replaces the
    // vehicle's value, so a later preset starts from the clamped number, not from the original
    // one.
    steeringSensitivityFactor = Mathf::Clamp(steeringSensitivityFactor, preset.steeringSensitivityMinimum,
                                             preset.steeringSensitivityMaximum);
    highspeedsteerAngle = Mathf::Clamp(highspeedsteerAngle, preset.highSpeedSteerAngleMinimum,
                                       preset.highSpeedSteerAngleMaximum);
    highspeedsteerAngleAtspeed = Mathf::Clamp(highspeedsteerAngleAtspeed, preset.highSpeedSteerAngleAtspeedMinimum,
                                              preset.highSpeedSteerAngleAtspeedMaximum);
    counterSteeringFactor = Mathf::Clamp(counterSteeringFactor, preset.counterSteeringMinimum,
                                         preset.counterSteeringMaximum);
    steerHelperAngularVelStrength = Mathf::Clamp(steerHelperAngularVelStrength,
                                                 preset.steerHelperAngularVelStrengthMinimum,
                                                 preset.steerHelperAngularVelStrengthMaximum);
    steerHelperLinearVelStrength = Mathf::Clamp(steerHelperLinearVelStrength,
                                                preset.steerHelperLinearVelStrengthMinimum,
                                                preset.steerHelperLinearVelStrengthMaximum);
    tractionHelperStrength = Mathf::Clamp(tractionHelperStrength, preset.tractionHelperStrengthMinimum,
                                          preset.tractionHelperStrengthMaximum);
    angularDragHelperStrength = Mathf::Clamp(angularDragHelperStrength, preset.angularDragHelperMinimum,
                                             preset.angularDragHelperMaximum);
    // The anti-roll values have a lower bound only; a stiffer vehicle keeps its own.
    antiRollFrontHorizontal = Mathf::Max(antiRollFrontHorizontal, preset.antiRollFrontHorizontalMinimum);
    antiRollRearHorizontal = Mathf::Max(antiRollRearHorizontal, preset.antiRollRearHorizontalMinimum);
    gearShiftingDelay = Mathf::Clamp(gearShiftingDelay, 0.0f, preset.gearShiftingDelayMaximum);
    // Drops the input left over from the previous preset.
    counterSteerInput = 0.0f;
    if (eng::Rigidbody* body = rigid()) body->SetAngularDrag(preset.angularDrag);
}

// --- collisions --------------------------------------------------------------------

void Drivo_CarControllerV3::OnCollisionEnter(const eng::Collision& collision) {
    // The check for contacts also protects the sound and sparkle steps, which read
    // contacts.front() without testing again.
    if (collision.contacts.empty() || collision.relativeVelocity.magnitude() < kCollisionSpeedThreshold) return;

    // Raised before the layer check below, so listeners hear of the player's crashes even when the
    // damage model does not accept the other object's layer.
    if (Drivo_SceneManager* registry = Drivo_SceneManager::Existing();
        registry && registry->activePlayerVehicle.get() == this) {
        OnDrivoPlayerCollision.Raise(this, collision);
    }

    Drivo_Damage* damageModel = damage.get();
    const int otherLayer = collision.gameObject ? collision.gameObject->layer() : 0;
    // A refused layer ends everything that follows: the count, the damage, the sound and the
    // sparks. Another body without a game object is treated as layer 0.
    if (damageModel && !damageModel->Accepts(otherLayer)) return;

    ++collisionCount_;
    if (useDamage && damageModel) {
        // The damage model is initialized on the first accepted crash that needs it, and must be
        // before OnCollision is passed on.
        if (!damageModel->initialized()) damageModel->Initialize(this);
        damageModel->OnCollision(collision);
    }
    if (useCollisionAudio) PlayCrashSound(collision);
    if (useCollisionParticles) EmitSparkle(collision);
}

void Drivo_CarControllerV3::PlayCrashSound(const eng::Collision& collision) {
    const Drivo_Settings* settings = Drivo_Settings::Instance();
    if (settings->crashClips.empty()) return;
    // A vehicle riding on another body (a trailer on its truck) stays quiet
    // against its carrier.
    const eng::Collider* own = collision.contacts.front().thisCollider;
    if (own && transform()->parent() && own->transform() == transform()->parent()) return;

    std::vector<std::shared_ptr<eng::AudioClip>> clips;
    for (const std::string& clipName : settings->crashClips) {
        // Names missing from the sound bank drop out, so the random pick below is made among clips
        // that exist.
        if (auto clip = eng::AudioClips::Find(clipName)) clips.push_back(std::move(clip));
    }
    if (clips.empty()) {
        if (!g_crashClipsReported) {
            eng::Debug::LogWarning("None of the crash clips of Drivo_Settings is in the sound bank");
        }
        g_crashClipsReported = true;
        return;
    }
    const auto& clip = clips[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(clips.size())))];
    // The volume grows linearly with the impulse: 5000 gives half of maxCrashSoundVolume.
    const float volume = settings->maxCrashSoundVolume * collision.impulse.magnitude() / kFullVolumeImpulse;
    NewAudioSource(gameObject(), "Crash Sound AudioSource", 5, 20, volume, clip, false, true, true);
}

void Drivo_CarControllerV3::EmitSparkle(const eng::Collision& collision) {
    const Drivo_Settings* settings = Drivo_Settings::Instance();
    if (!settings->contactParticles) return;
    if (!sparklesFilled_) {
        // Set before the loop, so a template that fails is tried and logged once and not on each
        // crash.
        sparklesFilled_ = true;
        for (int i = 0; i < maximumContactSparkle; ++i) {
            eng::GameObject* copy = eng::Instantiate(settings->contactParticles, allContactParticles_.get());
            if (!copy) break;  // logged by Instantiate
            auto* sparkle = copy->GetComponentInChildren<eng::ParticleSystem>(true);
            if (!sparkle) {
                eng::Debug::LogWarning("The contact particle template \"" + settings->contactParticles.name +
                                       "\" has no particle system");
                eng::Destroy(copy);
                break;
            }
            // A sparkle is a one-off burst, whatever the template says.
            sparkle->main.loop = false;
            sparkle->emission.enabled = false;
            // Stops and clears whatever the copy may already be playing, so that it counts as idle
            // in the search below.
            sparkle->Stop(true, eng::ParticleSystemStopBehavior::StopEmittingAndClear);
            contactSparkles_.emplace_back(sparkle);
        }
    }
    // The first idle sparkle is moved to the contact point and played. Those still playing are not
    // interrupted, so when all are busy this crash shows none.
    for (const auto& ref : contactSparkles_) {
        eng::ParticleSystem* sparkle = ref.get();
        if (!sparkle || sparkle->isPlaying()) continue;
        sparkle->transform()->SetPosition(collision.contacts.front().point);
        // Emission was switched off when the pool was filled; without this line Play would emit
        // nothing.
        sparkle->emission.enabled = true;
        sparkle->Play();
        break;
    }
}

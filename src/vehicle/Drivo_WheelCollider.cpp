/*
 * Ties one physics wheel to the ground it rolls on. FixedUpdate finds the ground index first, and
 * the later steps build on it and on the smoothed slip, so their order matters. Start fills lists
 * that hold one entry per ground, in the order of the friction table, and the effects draw on
 * them. LateUpdate works apart from this and only poses the visual model. Deflate and Inflate
 * switch a flag that the next friction update turns into grip and sound.
 */
#include "vehicle/Drivo_WheelCollider.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_GroundMaterials.h"
#include "vehicle/Drivo_SceneManager.h"
#include "vehicle/Drivo_Settings.h"

using eng::Mathf;

namespace {
// The visual wheel sits this far outside the physics wheel's plane.
constexpr float kModelOutset = 0.075f;
// Skid marks float this far over the ground so they never sink into it.
constexpr float kSkidLift = 0.02f;
// A stiffness this close to the last one written counts as unchanged.
constexpr float kSameStiffness = 1e-4f;

using Entry = Drivo_GroundMaterials::GroundMaterialFrictions;
const Entry& GroundEntry(int index) { return Drivo_GroundMaterials::Instance()->Entry(index); }
}  // namespace

// Awake caches the pointer. While the cached reference is empty the component is looked up on each
// call, and callers still have to test for null.
eng::WheelCollider* Drivo_WheelCollider::wheelCollider() const {
    if (auto* w = wheelCollider_.get()) return w;
    return GetComponent<eng::WheelCollider>();
}

Drivo_CarControllerV3* Drivo_WheelCollider::carController() const {
    if (auto* c = carController_.get()) return c;
    return GetComponentInParent<Drivo_CarControllerV3>(true);
}

bool Drivo_WheelCollider::isGrounded() const {
    const eng::WheelCollider* w = wheelCollider();
    return w && w->isGrounded();
}

bool Drivo_WheelCollider::wheelHit(eng::WheelHit& hit) const {
    const eng::WheelCollider* w = wheelCollider();
    return w && w->GetGroundHit(hit);
}

eng::WheelFrictionCurve Drivo_WheelCollider::SetFrictionCurves(eng::WheelFrictionCurve curve, float extremumSlip,
                                                               float extremumValue, float asymptoteSlip,
                                                               float asymptoteValue) {
    curve.extremumSlip = extremumSlip;
    curve.extremumValue = extremumValue;
    curve.asymptoteSlip = asymptoteSlip;
    curve.asymptoteValue = asymptoteValue;
    return curve;
}

void Drivo_WheelCollider::Awake() {
    wheelCollider_ = GetComponent<eng::WheelCollider>();
    carController_ = GetComponentInParent<Drivo_CarControllerV3>(true);
}

void Drivo_WheelCollider::Start() {
    Drivo_CarControllerV3* car = carController();
    // 1. The other wheels of the vehicle, and the behaviour preset.
    allWheels_.clear();
    if (car) {
        for (Drivo_WheelCollider* w : car->allWheelColliders()) allWheels_.emplace_back(w);
    }
    CheckBehavior();
    eng::WheelCollider* wheel = wheelCollider();
    const Drivo_Settings* settings = Drivo_Settings::Instance();

    // 2. Light wheels, when the settings ask for them.
    if (wheel && car && settings->useFixedWheelColliders && !keepColliderMass) {
        // A fifteenth of the body's mass per wheel: a 1500 kg body gets wheels of 100 kg.
        if (const eng::Rigidbody* body = car->rigid()) wheel->SetMass(body->mass() / 15.0f);
    }

    // 3. The skid sound, on the vehicle at this wheel.
    eng::GameObject* owner = car ? car->gameObject() : gameObject();
    const eng::Vector3 here = owner->transform()->InverseTransformPoint(transform()->position());
    skidSound_ = NewAudioSource(owner, here, "Skid Sound AudioSource", 5.0f, 50.0f, 0.0f,
                                std::shared_ptr<eng::AudioClip>{}, true, true, false);

    // 4. One copy of each ground's particles at the wheel, not emitting.
    groundParticles_.clear();
    const Drivo_GroundMaterials* table = Drivo_GroundMaterials::Instance();
    // The list must stay in step with the table, so a ground without particles, or with effects
    // switched off, still adds an empty entry. The position in the list is the ground index, as it
    // is for the three trail lists below.
    for (const Entry& entry : table->frictions) {
        eng::ParticleSystem* ps = nullptr;
        if (!settings->dontUseAnyParticleEffects && entry.groundParticles) {
            if (eng::GameObject* copy =
                    eng::Instantiate(entry.groundParticles, transform()->position(), transform()->rotation(), transform())) {
                ps = copy->GetComponentInChildren<eng::ParticleSystem>();
                if (ps) ps->emission.enabled = false;
            }
        }
        groundParticles_.emplace_back(ps);
    }
    skidmarks_.assign(table->frictions.size(), {});
    skidTrails_.assign(table->frictions.size(), {});
    nextSkidTrail_.assign(table->frictions.size(), 0);
    // Every trail this wheel will lay is made now, idle: a skid in the race
    // makes nothing.
    for (size_t g = 0; g < skidTrails_.size(); ++g) {
        const Entry& m = GroundEntry(static_cast<int>(g));
        if (!m.skidmark) continue;
        for (eng::Ref<eng::GameObject>& slot : skidTrails_[g]) {
            eng::GameObject* go = eng::Instantiate(m.skidmark, transform()->position(), eng::Quaternion::identity());
            auto* trail = go ? go->GetComponentInChildren<eng::TrailRenderer>() : nullptr;
            if (!trail) {
                if (go) eng::Destroy(go);
                continue;
            }
            trail->emitting = false;
            // The object is laid again later, so it must not delete itself once its trail has
            // faded.
            trail->autodestruct = false;
            trail->Reserve(kSkidTrailPoints);
            trail->startWidth = wheelWidth;
            trail->endWidth = wheelWidth;
            slot = go;
        }
    }

    // 5. The model turns about its own centre: a pivot at the bounds centre
    //    (only when this component places it).
    if (alignWheel) {
        if (eng::Transform* model = wheelModel.get()) {
            eng::GameObject* pivot = eng::GameObject::Create("Pivot_" + model->name());
            pivot->transform()->SetParent(model->parent(), false);
            pivot->transform()->SetPositionAndRotation(model->position(), model->rotation());
            model->SetParent(pivot->transform(), true);
        }
    }
}

void Drivo_WheelCollider::OnEnable() {
    behaviorChanged_ = Drivo_SceneManager::OnBehaviorChanged.Subscribe([this] { CheckBehavior(); });
}

// Dropping the subscription keeps the callback, which captures this, from reaching a disabled
// component. Ending the skid marks keeps a trail from emitting with no physics step left to stop
// it.
void Drivo_WheelCollider::OnDisable() {
    behaviorChanged_.Reset();
    StopSkidmarks();
}

// Only the four points of each curve change. The stiffness read from the wheel goes back as it
// was, which UpdateFrictions relies on: a different value would be taken for a new request of the
// drivetrain. With no preset selected, the wheel's current curves become the base.
void Drivo_WheelCollider::CheckBehavior() {
    eng::WheelCollider* wheel = wheelCollider();
    if (!wheel) return;
    eng::WheelFrictionCurve forward = wheel->forwardFriction();
    eng::WheelFrictionCurve sideways = wheel->sidewaysFriction();
    if (const auto* preset = Drivo_Settings::Instance()->SelectedBehavior()) {
        forward = SetFrictionCurves(forward, preset->forwardExtremumSlip, preset->forwardExtremumValue,
                                    preset->forwardAsymptoteSlip, preset->forwardAsymptoteValue);
        sideways = SetFrictionCurves(sideways, preset->sidewaysExtremumSlip, preset->sidewaysExtremumValue,
                                     preset->sidewaysAsymptoteSlip, preset->sidewaysAsymptoteValue);
    }
    wheel->SetForwardFriction(forward);
    wheel->SetSidewaysFriction(sideways);
    forwardBase_ = forward;
    sidewaysBase_ = sideways;
}

// The surface is told by the name of its physics material, so the names in the friction table must
// match those on the colliders. Entry 0 therefore has to work as the default ground.
int Drivo_WheelCollider::GetGroundMaterialIndex() const {
    eng::WheelHit hit;
    if (!wheelHit(hit)) return 0;
    if (hit.point == eng::Vector3::zero() || !hit.collider) return 0;
    const auto& material = hit.collider->sharedMaterial();
    if (!material) return 0;
    // No terrains in this game: a surface the table does not list is entry 0.
    return Drivo_GroundMaterials::Instance()->IndexOf(material->name);
}

// --- physics step -------------------------------------------------------------------

void Drivo_WheelCollider::FixedUpdate() {
    // The steps below need the physics wheel. For the rim speed, a radius of 0.3 gives 1.884 m per
    // turn; at 500 rpm that is 942 m a minute, or 56.52 km/h. The sign of rpm is kept, so turning
    // backwards reads negative.
    eng::WheelCollider* wheel = wheelCollider();
    if (!wheel) return;
    Drivo_CarControllerV3* car = carController();

    // 1. Rim speed, and which wheels the drivetrain kind powers.
    wheelSpeedKmh_ = wheel->radius() * 6.28f * wheel->rpm() * 60.0f / 1000.0f;
    // canPower is worked out anew at each step, so a value set from outside lasts only with
    // overrideAllWheels on or without a vehicle. A wheel that is none of the four named ones is
    // unpowered under FWD and RWD.
    if (car && !car->overrideAllWheels) {
        const bool front = car->FrontLeftWheelCollider.get() == this || car->FrontRightWheelCollider.get() == this;
        const bool rear = car->RearLeftWheelCollider.get() == this || car->RearRightWheelCollider.get() == this;
        switch (car->wheelTypeChoise) {
            case Drivo_CarControllerV3::WheelType::FWD: canPower = front; break;
            case Drivo_CarControllerV3::WheelType::RWD: canPower = rear; break;
            case Drivo_CarControllerV3::WheelType::AWD:
            case Drivo_CarControllerV3::WheelType::BIASED: canPower = true; break;
        }
    }

    // 2. Grip from the ground.
    groundIndex_ = GetGroundMaterialIndex();
    // Reads the ground's factors, damping and sound through the index just found. Deflate comes
    // later in the step, so a fresh puncture lowers grip from the next step on.
    UpdateFrictions();
    // 3. Slip.
    TotalSlip();
    // 4. Skid marks, dust and skid sound.
    UpdateEffects();
    // 5. Spiky ground.
    if (isGrounded() && GroundEntry(groundIndex_).deflate) Deflate();
    // 6. Stability braking.
    UpdateESP();
}

// FixedUpdate has already checked the physics wheel. Base and result are held apart so that the
// ground's factor does not pile up. With a base of 1 and a factor of 0.5 the wheel gets 0.5; the
// next step finds its own 0.5, keeps the base at 1 and writes 0.5 again, not 0.25. If the
// drivetrain has set 2 meanwhile, that becomes the base and 1 is written.
void Drivo_WheelCollider::UpdateFrictions() {
    eng::WheelCollider* wheel = wheelCollider();
    const Drivo_CarControllerV3* car = carController();
    const Entry& m = GroundEntry(groundIndex_);

    // A firmly pulled handbrake costs a quarter of the sideways grip and no forward grip. A ground
    // factor of 0.8 then becomes 0.6, or 0.3 on a flat tyre with the default multipliers.
    const float h = canHandbrake && car && car->handbrakeInput > 0.75f ? 0.75f : 1.0f;
    float forwardFactor = m.forwardStiffness;
    float sidewaysFactor = h * m.sidewaysStiffness * tractionHelpedSidewaysStiffness;
    if (deflated) {
        forwardFactor *= deflatedStiffnessMultiplier;
        sidewaysFactor *= deflatedStiffnessMultiplier;
        if (!flatSound_) {
            eng::GameObject* owner = car ? car->gameObject() : gameObject();
            flatSound_ = NewAudioSource(owner, owner->transform()->InverseTransformPoint(transform()->position()),
                                        "Flat Tyre AudioSource", 1.0f, 15.0f, 0.0f, wheelFlatClip, true, true, false);
        }
        if (eng::AudioSource* flat = flatSound_.get()) {
            // The volume follows the turning speed: 400 rpm gives 0.4, and 1000 rpm or more gives
            // 1.
            flat->SetVolume(isGrounded() ? Mathf::Min(Mathf::Abs(wheel->rpm()) * 0.001f, 1.0f) : 0.0f);
            if (!flat->isPlaying()) flat->Play();
        }
    } else if (eng::AudioSource* flat = flatSound_.get()) {
        if (flat->isPlaying()) flat->Stop();
    }

    eng::WheelFrictionCurve forward = wheel->forwardFriction();
    eng::WheelFrictionCurve sideways = wheel->sidewaysFriction();
    // What the drivetrain set since this component's last write is its new base.
    if (Mathf::Abs(forward.stiffness - writtenForward_) > kSameStiffness) driveForwardStiffness_ = forward.stiffness;
    if (Mathf::Abs(sideways.stiffness - writtenSideways_) > kSameStiffness)
        driveSidewaysStiffness_ = sideways.stiffness;
    forward.stiffness = driveForwardStiffness_ * forwardFactor;
    sideways.stiffness = driveSidewaysStiffness_ * sidewaysFactor;
    wheel->SetForwardFriction(forward);
    wheel->SetSidewaysFriction(sideways);
    // Read back rather than remembered from above, so that whatever form the physics wheel keeps
    // the value in compares equal at the next step.
    writtenForward_ = wheel->forwardFriction().stiffness;
    writtenSideways_ = wheel->sidewaysFriction().stiffness;
    wheel->SetWheelDampingRate(m.damp);

    if (eng::AudioSource* skid = skidSound_.get()) {
        // The clip changes only when the ground names another sound, because calling Play at each
        // step would keep restarting it. A ground without a sound name leaves the previous clip in
        // place.
        if (!m.groundSound.empty() && (!skid->clip || skid->clip->name() != m.groundSound)) {
            skid->clip = eng::AudioClips::Find(m.groundSound);
            if (skid->clip) skid->Play();
        }
    }
}

void Drivo_WheelCollider::TotalSlip() {
    eng::WheelHit hit;
    if (wheelHit(hit) && hit.point != eng::Vector3::zero()) {
        wheelSlipAmountForward = hit.forwardSlip;
        wheelSlipAmountSideways = hit.sidewaysSlip;
    } else {
        wheelSlipAmountForward = 0.0f;
        wheelSlipAmountSideways = 0.0f;
    }
    // Half the sum of both sizes: -0.6 sideways and 0.2 forward give 0.4.
    const float target = (Mathf::Abs(wheelSlipAmountSideways) + Mathf::Abs(wheelSlipAmountForward)) * 0.5f;
    // With a step of 0.02 s a fifth of the gap is closed each time, so towards 0.4 the figure runs
    // 0, 0.08, 0.144. The clamp keeps a long step from overshooting the target.
    totalSlip += (target - totalSlip) * Mathf::Clamp01(eng::Time::fixedDeltaTime() * 10.0f);
}

bool Drivo_WheelCollider::IsSkidding() const {
    const float threshold = GroundEntry(groundIndex_).slip;
    for (const eng::Ref<Drivo_WheelCollider>& ref : allWheels_) {
        if (const Drivo_WheelCollider* w = ref.get(); w && w->totalSlip > threshold) return true;
    }
    // Covers a wheel whose list is empty, as it is without a vehicle.
    return totalSlip > threshold;
}

// Returns the trail being laid on this ground, else the next slot of its ring, else a new object.
// Only StopSkidmarks moves the ring on, so repeated calls during one skid get the same trail.
// Callers must accept null, for an index outside the lists or a ground without a usable template.
eng::TrailRenderer* Drivo_WheelCollider::SkidmarkFor(int index) {
    if (index < 0 || index >= static_cast<int>(skidmarks_.size())) return nullptr;
    const size_t i = static_cast<size_t>(index);
    if (eng::GameObject* go = skidmarks_[i].get()) return go->GetComponentInChildren<eng::TrailRenderer>();
    // The next trail of this ground's few, in the world (not on the wheel):
    // a skid stays where it was laid and fades there.
    eng::Ref<eng::GameObject>& slot = skidTrails_[i][nextSkidTrail_[i]];
    if (eng::GameObject* old = slot.get()) {
        auto* trail = old->GetComponentInChildren<eng::TrailRenderer>();
        if (trail) {
            // The old points must go, or the marks of the last skid would join up with the new
            // ones.
            trail->Clear();
            old->transform()->SetPosition(transform()->position());
            skidmarks_[i] = old;
            return trail;
        }
    }
    const Entry& m = GroundEntry(index);
    if (!m.skidmark) return nullptr;
    eng::GameObject* go = eng::Instantiate(m.skidmark, transform()->position(), eng::Quaternion::identity());
    if (!go) return nullptr;
    auto* trail = go->GetComponentInChildren<eng::TrailRenderer>();
    if (!trail) {
        eng::Debug::LogWarning("Skid mark template " + m.skidmark.name + " has no trail renderer");
        eng::Destroy(go);
        return nullptr;
    }
    trail->startWidth = wheelWidth;
    trail->endWidth = wheelWidth;
    trail->autodestruct = false;
    slot = go;
    skidmarks_[i] = go;
    return trail;
}

// The ring moves on only for a ground that had a trail in use; with three slots the turns run 0,
// 1, 2, 0. Clearing the reference makes SkidmarkFor take another slot next time, where it would
// otherwise stretch the old trail to the new spot.
void Drivo_WheelCollider::StopSkidmarks() {
    for (size_t i = 0; i < skidmarks_.size(); ++i) {
        eng::Ref<eng::GameObject>& ref = skidmarks_[i];
        if (eng::GameObject* go = ref.get()) {
            // It stops growing and fades where it lies; the next skid on this
            // ground takes the next trail.
            if (auto* trail = go->GetComponentInChildren<eng::TrailRenderer>()) trail->emitting = false;
            nextSkidTrail_[i] = (nextSkidTrail_[i] + 1) % kSkidTrailsPerGround;
        }
        ref = {};
    }
    skidmarkIndex_ = -1;
}

eng::TrailRenderer* Drivo_WheelCollider::activeSkidmark() const {
    if (skidmarkIndex_ < 0 || skidmarkIndex_ >= static_cast<int>(skidmarks_.size())) return nullptr;
    eng::GameObject* go = skidmarks_[static_cast<size_t>(skidmarkIndex_)].get();
    return go ? go->GetComponentInChildren<eng::TrailRenderer>() : nullptr;
}

eng::ParticleSystem* Drivo_WheelCollider::groundParticles(int i) const {
    if (i < 0 || i >= static_cast<int>(groundParticles_.size())) return nullptr;
    return groundParticles_[static_cast<size_t>(i)].get();
}

// Contact is asked for again because totalSlip fades slowly: a wheel that has just left the ground
// can still be over the threshold, yet must not lay marks or throw dust.
void Drivo_WheelCollider::UpdateEffects() {
    const Entry& m = GroundEntry(groundIndex_);
    eng::WheelHit hit;
    const bool grounded = wheelHit(hit);
    const bool skidding = grounded && totalSlip > m.slip;
    const Drivo_Settings* settings = Drivo_Settings::Instance();

    // Skid marks: one trail while this wheel slides on this ground.
    if (drawSkid && skidding && !settings->dontUseAnyParticleEffects) {
        if (skidmarkIndex_ != groundIndex_) StopSkidmarks();
        if (eng::TrailRenderer* trail = SkidmarkFor(groundIndex_)) {
            skidmarkIndex_ = groundIndex_;
            trail->transform()->SetPosition(hit.point + hit.normal * kSkidLift);
            trail->emitting = true;
        }
    } else if (skidmarkIndex_ >= 0) {
        StopSkidmarks();
    }

    // Dust of the ground under the wheel while it slides; the others stop.
    for (size_t i = 0; i < groundParticles_.size(); ++i) {
        eng::ParticleSystem* ps = groundParticles_[i].get();
        if (!ps) continue;
        const bool on = skidding && static_cast<int>(i) == groundIndex_;
        // Switching emission rather than the whole system lets particles already in the air live
        // out their time.
        ps->emission.enabled = on;
        if (on && !ps->isPlaying()) ps->Play();
    }

    // Skid sound: louder the further past the threshold.
    if (eng::AudioSource* skid = skidSound_.get()) {
        // A threshold of zero cannot be divided by, so it counts as fully over while skidding.
        // With a threshold of 0.4 and a slip of 0.5 this is 0.25, and the target is 0.55 of the
        // ground's volume; from a slip of 0.68 on it is the full volume.
        const float over = m.slip > 0.0f ? (totalSlip - m.slip) / m.slip : (skidding ? 1.0f : 0.0f);
        const float target = skidding ? m.volume * Mathf::Clamp01(0.3f + over) : 0.0f;
        skid->SetVolume(Mathf::Lerp(skid->volume(), target, Mathf::Clamp01(eng::Time::fixedDeltaTime() * 10.0f)));
    }
}

// The sign of the slip picks the side, and Max turns the other side's share into zero. With
// brakeTorque 2000, ESPStrength 0.25 and rearSlip -0.3, understeer asks for 150 at the front left
// and 0 at the front right. The helper stands back once either brake input reaches one half.
void Drivo_WheelCollider::UpdateESP() {
    Drivo_CarControllerV3* car = carController();
    eng::WheelCollider* wheel = wheelCollider();
    if (!car || !wheel || !car->ESP || car->brakeInput >= 0.5f || car->handbrakeInput >= 0.5f) return;
    const float b = car->brakeTorque * car->ESPStrength;
    if (car->underSteering) {
        if (car->FrontLeftWheelCollider.get() == this) ApplyBrakeTorque(b * Mathf::Max(-car->rearSlip, 0.0f));
        if (car->FrontRightWheelCollider.get() == this) ApplyBrakeTorque(b * Mathf::Max(car->rearSlip, 0.0f));
    }
    if (car->overSteering) {
        if (car->RearLeftWheelCollider.get() == this) ApplyBrakeTorque(b * Mathf::Max(-car->frontSlip, 0.0f));
        if (car->RearRightWheelCollider.get() == this) ApplyBrakeTorque(b * Mathf::Max(car->frontSlip, 0.0f));
    }
}

// --- driving-model operations -----------------------------------------------------------

bool Drivo_WheelCollider::CheckOvertorque() const {
    const Drivo_CarControllerV3* car = carController();
    // True means the torque must be cut, so a wheel without a vehicle gets none.
    if (!car) return true;
    if (car->speed > car->maxspeed) return true;
    if (car->engineRPM > car->maxEngineRPM) return true;
    return !car->engineRunning;
}

// Traction control comes first, then the cut for overspeed or a stopped engine. Torques of 1 or
// less are dropped before powerMultiplier is applied, so that limit does not depend on the
// multiplier.
void Drivo_WheelCollider::ApplyMotorTorque(float torque) {
    eng::WheelCollider* wheel = wheelCollider();
    if (!wheel) return;
    if (Drivo_CarControllerV3* car = carController(); car && car->TCS && Mathf::Abs(wheel->rpm()) >= 1.0f) {
        eng::WheelHit hit;
        const float slip = wheelHit(hit) ? Mathf::Abs(hit.forwardSlip) : 0.0f;
        const float threshold = GroundEntry(groundIndex_).slip;
        if (slip > threshold) {
            car->TCSAct = true;
            // The further past the threshold, the more torque is taken away.
            const float over = threshold > 0.0f ? Mathf::Clamp01((slip - threshold) / threshold) : 1.0f;
            // With a threshold of 0.4, a slip of 0.5 and a strength of 0.5, over is 0.25 and 87.5
            // percent of the torque is left. The clamp keeps a strength above 1 from reversing the
            // drive.
            torque *= Mathf::Clamp01(1.0f - car->TCSStrength * over);
        } else {
            car->TCSAct = false;
        }
    }
    if (CheckOvertorque()) torque = 0.0f;
    if (Mathf::Abs(torque) <= 1.0f) torque = 0.0f;
    wheel->SetMotorTorque(torque * powerMultiplier);
}

void Drivo_WheelCollider::ApplyBrakeTorque(float torque) {
    eng::WheelCollider* wheel = wheelCollider();
    if (!wheel) return;
    if (Drivo_CarControllerV3* car = carController(); car && car->ABS && car->handbrakeInput <= 0.1f) {
        eng::WheelHit hit;
        const float slip = wheelHit(hit) ? Mathf::Abs(hit.forwardSlip) : 0.0f;
        // A negative torque turns the slip into 0, so it cannot trip a threshold above zero. When
        // ABS does trip, the brake is let go entirely for this call rather than eased.
        if ((torque >= 0.0f ? 1.0f : 0.0f) * slip >= car->ABSThreshold) {
            car->ABSAct = true;
            torque = 0.0f;
        } else {
            car->ABSAct = false;
        }
    }
    if (Mathf::Abs(torque) <= 1.0f) torque = 0.0f;
    wheel->SetBrakeTorque(torque * brakingMultiplier);
}

void Drivo_WheelCollider::ApplySteering(float steerInput, float angle) {
    eng::WheelCollider* wheel = wheelCollider();
    if (!wheel) return;
    // An input of 0.5 with an angle of 40 and a multiplier of 1 steers by 20 degrees.
    wheel->SetSteerAngle(steerInput == 0.0f ? 0.0f : steerInput * angle * steeringMultiplier);
}

// --- flat tyres ---------------------------------------------------------------------------

void Drivo_WheelCollider::Deflate() {
    // FixedUpdate calls this at each step spent on spiky ground; the early return makes the sound
    // and the kick happen once per puncture.
    if (deflated) return;
    eng::WheelCollider* wheel = wheelCollider();
    if (!wheel) return;
    deflated = true;
    // Taken once and kept, so a second puncture starts from the full radius: 0.35 becomes 0.28
    // each time with the default multiplier.
    if (initialRadius_ < 0.0f) initialRadius_ = wheel->radius();
    wheel->SetRadius(deflateRadiusMultiplier * initialRadius_);
    Drivo_CarControllerV3* car = carController();
    eng::GameObject* owner = car ? car->gameObject() : gameObject();
    if (wheelDeflateClip)
        NewAudioSource(owner, "Deflate", 5.0f, 50.0f, 1.0f, wheelDeflateClip, false, true, true);
    if (eng::Rigidbody* body = car ? car->rigid() : nullptr) {
        // The impulse grows with the mass, so heavy and light vehicles are jolted alike, by at
        // most 0.05 m/s along each axis. Acting at the wheel, it also turns the body.
        const eng::Vector3 kick{eng::Random::Range(-1.0f, 1.0f), eng::Random::Range(-1.0f, 1.0f),
                                eng::Random::Range(-1.0f, 1.0f)};
        body->AddForceAtPosition(kick * (body->mass() * 0.05f), transform()->position(), eng::ForceMode::Impulse);
    }
}

// Grip and the rolling sound need nothing here, because UpdateFrictions reads the flag at its next
// step. The radius goes back only if Deflate has stored one.
void Drivo_WheelCollider::Inflate() {
    if (!deflated) return;
    deflated = false;
    eng::WheelCollider* wheel = wheelCollider();
    if (wheel && initialRadius_ > 0.0f) wheel->SetRadius(initialRadius_);
    Drivo_CarControllerV3* car = carController();
    eng::GameObject* owner = car ? car->gameObject() : gameObject();
    if (wheelInflateClip)
        NewAudioSource(owner, "Inflate", 5.0f, 50.0f, 1.0f, wheelInflateClip, false, true, true);
}

// --- frame ----------------------------------------------------------------------------------

void Drivo_WheelCollider::LateUpdate() {
    Drivo_CarControllerV3* car = carController();
    if (!alignWheel || !car || !car->isActiveAndEnabled()) return;
    eng::Transform* model = wheelModel.get();
    if (!model) {
        if (!missingModelLogged_) {
            eng::Debug::LogWarning(name() + " wheel of the " + car->name() +
                                   " is missing wheel model. This wheel is disabled");
            missingModelLogged_ = true;
        }
        SetEnabled(false);
        return;
    }
    eng::WheelCollider* wheel = wheelCollider();
    if (!wheel) return;

    eng::Vector3 position;
    eng::Quaternion pose;
    // Only the position is used. The rotation is built below from the body, the spin and the
    // steering angle.
    wheel->GetWorldPose(position, pose);
    eng::Transform* body = car->transform();
    // The side is found from the wheel's place in the body's space, so one set of offset, camber
    // and toe values is mirrored left and right.
    const bool rightSide = body->InverseTransformPoint(wheel->transform()->position()).x > 0.0f;
    const float side = rightSide ? 1.0f : -1.0f;
    const eng::Vector3 right = body->right();

    // Six times rpm is degrees per second: 600 rpm over 0.02 s adds 72 degrees. Wrapping at 360
    // keeps the number small, so float precision does not wear off on a long drive.
    RotationValue = Mathf::Repeat(RotationValue + wheel->rpm() * 6.0f * eng::Time::deltaTime(), 360.0f);
    model->SetPosition(position + right * (side * kModelOutset) + right * (side * wheelOffset));
    eng::Quaternion rotation = body->rotation() * eng::Quaternion::Euler(RotationValue, wheel->steerAngle(), 0.0f);
    // Camber leans the top inwards, caster tilts about the axle, toe turns the nose in.
    rotation = eng::Quaternion::AngleAxis(-side * camber, body->forward()) *
               eng::Quaternion::AngleAxis(caster, right) * eng::Quaternion::AngleAxis(side * toe, body->up()) *
               rotation;
    // The leftmost factor acts last: spin and steering come first, then toe, caster and camber
    // about the body's axes, which therefore do not turn with the wheel.
    model->SetRotation(rotation);
}

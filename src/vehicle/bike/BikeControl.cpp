#include "vehicle/bike/BikeControl.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_MobileButtons.h"
#include "vehicle/bike/BikeAnimation.h"

using eng::Mathf;
using eng::Quaternion;
using eng::Vector3;

namespace {

// Throttle the bike keeps with no input, so that it rolls on instead of
// engine-braking (an accel of exactly 0 applies the 3000 N m engine brake).
constexpr float kTrickleAccel = 0.015f;
constexpr float kCoastDrag = 0.15f;
constexpr float kEngineBrakeTorque = 3000.0f;
constexpr float kLimiterBrakeTorque = 2000.0f;
constexpr float kAirborneForce = 10000.0f;
constexpr float kNitroExhaustRate = 50.0f;
// The rear grip divides by the slip factor, which starts at 0; it is never
// allowed below this so that the first steps do not divide by zero.
constexpr float kMinSlipBrakeFactor = 0.01f;
// Forward speed (m/s) above which the bike counts as rolling forwards.
constexpr float kRollingForwardsSpeed = 0.5f;

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

int ActiveSceneIndex() {
    const eng::Scene* scene = eng::SceneManager::GetActiveScene();
    return scene ? scene->buildIndex() : -1;
}

}  // namespace

const std::array<float, BikeControl::kTorqueCurveSize>& BikeControl::TorqueCurve() {
    static const std::array<float, kTorqueCurveSize> curve{
        0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f, 1.0f, 0.95f, 0.8f,
        0.7f, 0.6f,  0.5f, 0.45f, 0.4f, 0.36f, 0.33f, 0.3f, 0.2f, 0.1f, 0.05f};
    return curve;
}

float BikeControl::TorqueFactor(float rpm) {
    // Clamp before converting: a cast of an out-of-range float is undefined.
    const float band = Mathf::Clamp(Finite(rpm) / kCurveStepRPM, 0.0f,
                                    static_cast<float>(kTorqueCurveSize - 1));
    return TorqueCurve()[static_cast<size_t>(band)];
}

eng::Rigidbody* BikeControl::rigidBody() const { return rigidBody_.get(); }
Drivo_CarControllerV3* BikeControl::carController() const { return carController_.get(); }

eng::GameObject* BikeControl::wheelParticle(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(wheelParticles_.size())) return nullptr;
    return wheelParticles_[static_cast<size_t>(slot)].get();
}

float BikeControl::SceneTime() const { return eng::Time::timeSinceLevelLoad(); }

float BikeControl::SideGrip() const {
    // Half of the handling gain goes to the tyres' side hold: a sharper bike
    // that also stays planted through the lane change.
    return 1.0f + 0.5f * (Mathf::Max(handlingGain, 0.0f) - 1.0f);
}

float BikeControl::BrakeGrip() const {
    // The brake upgrade bites through the tyres: the tuned brake torque
    // already locks a wheel, so more of it would only skid. While braking
    // the tyres hold the road harder along the wheel instead.
    return accel_ < 0.0f ? Mathf::Max(brakeGain, 0.0f) : 1.0f;
}

bool BikeControl::RollingForwards() const {
    const eng::Rigidbody* rb = rigidBody_.get();
    return rb && Vector3::Dot(rb->velocity(), transform()->forward()) > kRollingForwardsSpeed;
}

// --- creation -------------------------------------------------------------------------

void BikeControl::Awake() {
    BikeSetting& s = bikeSetting;
    if (s.automaticGear) NeutralGear = false;

    rigidBody_ = GetComponent<eng::Rigidbody>();
    if (!rigidBody_) eng::Debug::LogWarning("BikeControl on " + name() + " has no Rigidbody; it will not move");
    carController_ = GetComponent<Drivo_CarControllerV3>();
    if (const eng::Transform* handlebar = s.bikeSteer.get()) steerRestRotation_ = handlebar->localRotation();

    const ConnectWheel& cw = bikeWheels.wheels;
    eng::Transform* axleFront = cw.AxleFront.get();
    eng::Transform* axleBack = cw.AxleBack.get();
    const float frontY = axleFront ? axleFront->localPosition().y : 0.0f;
    const float rearY = axleBack ? axleBack->localPosition().y : 0.0f;
    wheels_[0] = SetWheelComponent(cw.wheelFront.get(), axleFront, false, s.maxSteerAngle, frontY);
    wheels_[1] = SetWheelComponent(cw.wheelBack.get(), axleBack, true, 0.0f, rearY);

    for (WheelComponent& w : wheels_) {
        eng::WheelCollider* collider = w.collider.get();
        if (!collider) continue;
        eng::Transform* t = collider->transform();
        Vector3 p = t->localPosition();
        p.x = 0.0f;
        t->SetLocalPosition(p);
        ConfigureWheelCollider(*collider);
    }

    ControlMode = ::ControlMode::Mobile;

    if (BikeAnimation* rider = bikeAnimation.get()) {
        if (rider->gameObject() == gameObject()) {
            eng::Debug::LogWarning("BikeControl: the rider animation sits on the bike itself; it is left active");
        } else {
            // Scenes 0 and 1 are menus: the showroom bike stands there riderless.
            rider->gameObject()->SetActive(ActiveSceneIndex() > 1);
        }
    }
}

WheelComponent BikeControl::SetWheelComponent(eng::Transform* wheel, eng::Transform* axle, bool drive,
                                               float maxSteer, float pos_y) {
    WheelComponent w;
    w.pos_y = pos_y;
    if (!wheel) {
        eng::Debug::LogError("BikeControl on " + name() + ": a wheel transform is missing");
        return w;
    }
    eng::GameObject* go = eng::GameObject::Create(wheel->name() + "WheelCollider");
    eng::Transform* t = go->transform();
    t->SetParent(transform(), false);
    t->SetPositionAndRotation(wheel->position(), transform()->rotation());
    w.collider = go->AddComponent<eng::WheelCollider>();
    w.wheel = wheel;
    w.axle = axle;
    w.drive = drive;
    w.maxSteer = maxSteer;
    w.pos_y = t->localPosition().y;
    w.startPos = axle ? axle->localPosition() : Vector3::zero();
    return w;
}

void BikeControl::ConfigureWheelCollider(eng::WheelCollider& c) const {
    const BikeSetting& s = bikeSetting;
    const WheelSetting& ws = bikeWheels.setting;
    c.SetSuspensionDistance(ws.Distance);
    eng::JointSpring spring = c.suspensionSpring();  // keeps the target position
    spring.spring = s.springs;
    spring.damper = s.dampers;
    c.SetSuspensionSpring(spring);
    c.SetRadius(ws.Radius);
    c.SetMass(ws.Weight);

    eng::WheelFrictionCurve fwd = c.forwardFriction();  // keeps the extremum value
    fwd.extremumSlip = 0.4f;
    fwd.asymptoteSlip = 0.8f;
    fwd.asymptoteValue = 0.5f;
    fwd.stiffness = s.stiffness;
    c.SetForwardFriction(fwd);

    eng::WheelFrictionCurve side = c.sidewaysFriction();
    side.extremumSlip = 0.2f;
    side.asymptoteSlip = 0.5f;
    side.asymptoteValue = 0.75f;
    side.stiffness = s.stiffness;
    c.SetSidewaysFriction(side);
}

void BikeControl::SetCenterOfMass(const Vector3& local) {
    eng::Rigidbody* rb = rigidBody_.get();
    if (rb && rb->centerOfMass() != local) rb->SetCenterOfMass(local);
}

// --- physics step -------------------------------------------------------------------

void BikeControl::FixedUpdate() {
    eng::Rigidbody* rb = rigidBody_.get();
    if (!rb) return;
    const BikeSetting& s = bikeSetting;

    // 1. Speed figure and nitro exhaust.
    eng::ParticleSystem* exhausts[2] = {bikeParticles.shiftParticle1.get(), bikeParticles.shiftParticle2.get()};
    for (eng::ParticleSystem* ps : exhausts) {
        if (ps) ps->emission.rateOverTime = 0.0f;
    }
    BikeRaceState raceState;
    const BikeRaceState* race = raceQuery_ && raceQuery_(raceState) ? &raceState : nullptr;
    if (race) {
        const float v = rb->velocity().magnitude();
        const Drivo_CarControllerV3* car = carController_.get();
        if (car && car->NewUseNos) {
            const float f = race->nosTimeLeft < 1.0f ? race->nosTimeLeft + 1.0f : 2.0f;
            speed = v * kSpeedFactor * f;
            const float rate = (powerShift > 0.0f ? kNitroExhaustRate : 0.0f) * Mathf::Clamp(race->nosTimeLeft, 0.0f, 1.0f);
            for (eng::ParticleSystem* ps : exhausts) {
                if (ps) ps->emission.rateOverTime = rate;
            }
        } else {
            speed = v * kSpeedFactor;
        }
    }

    // 2. Body handling: free while crashed, upright (no roll) while riding.
    if (crash) {
        rb->SetConstraints(eng::RigidbodyConstraints::None);
        SetCenterOfMass(Vector3::zero());
    } else {
        rb->SetConstraints(eng::RigidbodyConstraints::FreezeRotationZ);
        SetCenterOfMass(s.shiftCentre);
    }

    // 3. Input.
    ReadInput(ActiveSceneIndex(), race);

    // 4. Brake lights.
    UpdateBrakeLights();

    // 5. Automatic gearbox.
    if (s.automaticGear) AutomaticGearbox();

    // 6. Reverse latch: in gear 0 after a stop the throttle drives backwards.
    if (speed < 1.0f) Backward = true;
    if (currentGear != 0) {
        Backward = false;
    } else if (Backward && !s.gears.empty() && speed < -10.0f * s.gears[0]) {
        accel_ = -accel_;
    }

    // 7. Wheel-rpm cap follows the demand.
    wheelRPMCap_ = accel_ * kMaxRPM * 0.1f + wheelRPMCap_ * 0.9f;

    // 8. Wheels, front then rear.
    float rpmSum = 0.0f;
    int rpmCount = 0;
    for (int i = 0; i < 2; ++i) UpdateWheel(i, rpmSum, rpmCount);

    // 9. Engine speed with the rev limiter.
    const float avg = rpmCount > 1 ? rpmSum / static_cast<float>(rpmCount) : rpmSum;
    const float ratio = (currentGear >= 0 && currentGear < static_cast<int>(s.gears.size()))
                            ? s.gears[static_cast<size_t>(currentGear)]
                            : 0.0f;
    motorRPM = Finite(motorRPM * 0.95f + Mathf::Abs(avg * ratio) * 0.05f);
    if (motorRPM > kMaxRPM) motorRPM = kRevLimiterRPM;

    // 10. Drive torque from the table.
    const float drive = ratio * curTorque * TorqueFactor(motorRPM);

    // 11. Motor torque with the limiters, and steering.
    for (WheelComponent& w : wheels_) DriveWheel(w, drive);

    // 12. Engine sound.
    EngineSound();
}

void BikeControl::ReadInput(int sceneIndex, const BikeRaceState* race) {
    eng::Rigidbody* rb = rigidBody_.get();
    if (sceneIndex < 2) {
        accel_ = 0.0f;
        steer = 0.0f;
        shift = false;
        brake = false;
        rb->SetDrag(0.0f);
        return;
    }
    if (activeControl && race && race->gameStarted) {
        float throttle = 0.0f;
        float steerIn = 0.0f;
        float brakeDemand = 0.0f;
        switch (ControlMode) {
            case ::ControlMode::Mobile:
                // The brake control (the touch brake button, Down/S, a
                // gamepad's trigger) pulls the demand below zero, which is
                // how the bike brakes and then backs up; read as throttle
                // alone it did nothing at all.
                brakeDemand = Finite(Drivo_MobileButtons::mobileInputs.brakeInput);
                throttle = Drivo_MobileButtons::mobileInputs.throttleInput - brakeDemand;
                steerIn = Drivo_MobileButtons::mobileInputs.steerInput;
                break;
            case ::ControlMode::touch:
                throttle = accelFwd - accelBack;
                steerIn = steerAmount;
                break;
            case ::ControlMode::simple:
                throttle = eng::Input::GetAxis("Vertical");
                steerIn = eng::Input::GetAxis("Horizontal");
                break;
        }
        // The touch sources add up unclamped; the bike takes demands of -1..1.
        throttle = Mathf::Clamp(Finite(throttle), -1.0f, 1.0f);
        steer = Mathf::Clamp(Finite(steerIn), -1.0f, 1.0f);
        brake = eng::Input::GetButton("Jump");
        const bool coasting = throttle <= 0.0f && brakeDemand <= 0.0f && !brake;
        accel_ = coasting ? kTrickleAccel : throttle;
        shift = race->shiftOn;
        rb->SetDrag(coasting ? kCoastDrag : 0.0f);
        // The legacy brake button only shapes accel and drag; the wheels never see it.
        brake = false;
        return;
    }
    steer = 0.0f;
    shift = false;
    brake = false;
    if (race && race->gameStarted) {
        // Control taken away during the race (a fall, the finish, the
        // explosion, a declined time-out): the riderless bike rolls out to a
        // stop rather than creeping on at the trickle forever.
        accel_ = 0.0f;
        rb->SetDrag(kCoastDrag);
        return;
    }
    accel_ = kTrickleAccel;
    rb->SetDrag(0.0f);
}

void BikeControl::AutomaticGearbox() {
    const BikeSetting& s = bikeSetting;
    if (currentGear == 0 && accel_ > 0.0f) {
        // A bike launched at the start (or pushed) already rolls forwards in
        // reverse: first gear goes in at once, or the throttle would drive
        // the rear wheel backwards against the road until the bike all but
        // stopped.
        if (speed < 5.0f || RollingForwards()) ShiftUp();
        return;
    }
    if (currentGear == 1 && accel_ < 0.0f) {
        if (speed < 1.0f) ShiftDown();
        return;
    }
    if (motorRPM > s.shiftUpRPM && accel_ > 0.0f && speed > 10.0f && !brake) {
        ShiftUp();
    } else if (motorRPM < s.shiftDownRPM && currentGear >= 2) {
        ShiftDown();
    }
}

void BikeControl::UpdateWheel(int index, float& rpmSum, int& rpmCount) {
    WheelComponent& w = wheels_[static_cast<size_t>(index)];
    eng::WheelCollider* c = w.collider.get();
    if (!c) return;
    const BikeSetting& s = bikeSetting;
    const bool rear = index == 1;
    const float dt = eng::Time::deltaTime();

    // 1. Engine feedback from the driven wheel.
    if (w.drive) {
        float sample;
        if (NeutralGear) {
            sample = s.idleRPM * 2.0f * accel_;
        } else if (brake && currentGear < 2) {
            sample = accel_ * s.idleRPM;
        } else {
            sample = c->rpm();
        }
        rpmSum += sample;
        ++rpmCount;
    }

    // 2. While crashed the wheel meshes collide instead of the wheel rays.
    c->SetEnabled(!crash);
    if (eng::Transform* wheelMesh = w.wheel.get()) {
        if (eng::Collider* meshCollider = wheelMesh->GetComponent<eng::Collider>()) meshCollider->SetEnabled(crash);
    }

    // 3. Brakes.
    BrakeWheel(w, rear);

    // 4. Rear grip follows the slip factor.
    if (rear) {
        const float stiffness = s.stiffness / Mathf::Max(slipBrakeFactor_, kMinSlipBrakeFactor);
        eng::WheelFrictionCurve fwd = c->forwardFriction();
        fwd.stiffness = stiffness * BrakeGrip();
        c->SetForwardFriction(fwd);
        eng::WheelFrictionCurve side = c->sidewaysFriction();
        side.stiffness = stiffness * SideGrip();
        c->SetSidewaysFriction(side);
    } else {
        // The front keeps its tuned curves until an upgrade changes them.
        eng::WheelFrictionCurve fwd = c->forwardFriction();
        if (fwd.stiffness != s.stiffness * BrakeGrip()) {
            fwd.stiffness = s.stiffness * BrakeGrip();
            c->SetForwardFriction(fwd);
        }
        eng::WheelFrictionCurve side = c->sidewaysFriction();
        if (side.stiffness != s.stiffness * SideGrip()) {
            side.stiffness = s.stiffness * SideGrip();
            c->SetSidewaysFriction(side);
        }
    }

    // 5. Nitro.
    UpdateNitro(dt);

    // 6. Spin display.
    w.rotation = Mathf::Repeat(w.rotation + dt * c->rpm() * 6.0f, 360.0f);
    if (eng::Transform* wheelMesh = w.wheel.get()) wheelMesh->SetLocalRotation(Quaternion::Euler(w.rotation, 0.0f, 0.0f));

    // 7. Ground contact, suspension display and the airborne rules.
    UpdateGround(index, w);
}

void BikeControl::BrakeWheel(WheelComponent& w, bool rear) {
    eng::WheelCollider* c = w.collider.get();
    const BikeSetting& s = bikeSetting;
    if (!brake && accel_ >= 0.0f) {
        c->SetBrakeTorque(accel_ == 0.0f ? kEngineBrakeTorque : 0.0f);
        slipBrakeFactor_ += (1.0f - slipBrakeFactor_) * 0.02f;
        heldWheelSpin_ = w.rotation;
    } else if (accel_ < 0.0f || (brake && rear)) {
        if (brake && accel_ > 0.0f) {
            slipBrakeFactor_ += Mathf::Clamp(accel_ * 0.01f, 0.0f, 1.0f) * (s.slipBrake - slipBrakeFactor_);
        } else {
            slipBrakeFactor_ += (1.0f - slipBrakeFactor_) * (speed > 1.0f ? 0.002f : 0.02f);
        }
        wheelRPMCap_ = 0.0f;
        c->SetBrakeTorque(s.brakePower);
        w.rotation = heldWheelSpin_;
    }
    // The hand brake leaves the front wheel alone.
}

void BikeControl::UpdateGround(int index, WheelComponent& w) {
    eng::WheelCollider* c = w.collider.get();
    eng::Rigidbody* rb = rigidBody_.get();
    const float travel = bikeWheels.setting.Distance;
    const bool front = index == 0;
    float axleY = w.startPos.y - travel;

    eng::WheelHit hit;
    if (c->GetGroundHit(hit) && (!front || wheelieAngle_ == 0.0f)) {
        if (bikeParticles.brakeParticleTemplate) GroundEffects(index, w, hit);
        eng::Transform* axle = w.axle.get();
        const eng::Transform* wheelMesh = w.wheel.get();
        if (axle && wheelMesh) {
            const float gap = Vector3::Dot(wheelMesh->position() - hit.point, transform()->up()) - c->radius();
            axleY = Mathf::Clamp(axle->localPosition().y - gap, w.startPos.y - travel, w.startPos.y + travel);
        }
        rb->SetAngularDrag(crash ? 0.0f : 10.0f);
        grounded = true;
        SetSkidmark(w, true);
    } else {
        grounded = false;
        SetSkidmark(w, false);
        if (eng::GameObject* fx = wheelParticle(index)) {
            if (auto* ps = fx->GetComponentInChildren<eng::ParticleSystem>()) ps->emission.enabled = false;
        }
        const eng::WheelCollider* other = wheels_[front ? 1 : 0].collider.get();
        if (!c->isGrounded() && !(other && other->isGrounded())) {
            SetCenterOfMass(Vector3(0.0f, 0.2f, 0.0f));
            rb->SetAngularDrag(1.0f);
            rb->AddForce(Vector3(0.0f, -kAirborneForce, 0.0f));
        }
    }
    if (eng::Transform* axle = w.axle.get()) {
        Vector3 p = axle->localPosition();
        p.y = axleY;
        axle->SetLocalPosition(p);
    }
}

void BikeControl::DriveWheel(WheelComponent& w, float driveTorque) {
    eng::WheelCollider* c = w.collider.get();
    if (!c) return;
    const BikeSetting& s = bikeSetting;
    if (w.drive) {
        float torque = 0.0f;
        if (Mathf::Abs(c->rpm()) > Mathf::Abs(wheelRPMCap_)) {
            torque = 0.0f;
        } else if (brake || accel_ == 0.0f || NeutralGear) {
            torque = 0.0f;
        } else if ((speed < s.LimitForwardSpeed && currentGear > 0) ||
                   (speed < s.LimitBackwardSpeed && currentGear == 0)) {
            torque = driveTorque + c->motorTorque() * 0.9f;
        } else {
            torque = 0.0f;  // the speed limiter
            c->SetBrakeTorque(kLimiterBrakeTorque);
        }
        c->SetMotorTorque(torque);
    }
    // Full lock up to a speed figure of maxSteerAngle, then falling as 1/speed.
    // The handling upgrade widens the narrowed lock, up to the full one.
    const float divisor = s.maxSteerAngle > 1.0f ? Mathf::Clamp(speed / s.maxSteerAngle, 1.0f, s.maxSteerAngle) : 1.0f;
    if (handlingGain == 1.0f) {
        c->SetSteerAngle(steer * w.maxSteer / divisor);
    } else {
        const float lock = Mathf::Min(w.maxSteer, w.maxSteer / divisor * Mathf::Max(handlingGain, 0.0f));
        c->SetSteerAngle(steer * lock);
    }
}

// --- gear changes ------------------------------------------------------------------

void BikeControl::ShiftUp() {
    const BikeSetting& s = bikeSetting;
    const float t = SceneTime();
    if (t < nextShiftTime_ || currentGear >= static_cast<int>(s.gears.size()) - 1) return;
    if (eng::AudioSource* click = bikeSounds.switchGear.get()) click->Play();
    if (s.automaticGear || currentGear != 0) {
        ++currentGear;
    } else if (NeutralGear) {
        currentGear = 1;
        NeutralGear = false;
    } else {
        NeutralGear = true;  // from reverse into neutral
    }
    nextShiftTime_ = t + 1.0f;
    shiftBlend_ = 1.0f;
}

void BikeControl::ShiftDown() {
    const BikeSetting& s = bikeSetting;
    const float t = SceneTime();
    if (t < nextShiftTime_ || (currentGear <= 0 && !NeutralGear)) return;
    if (eng::AudioSource* click = bikeSounds.switchGear.get()) click->Play();
    if (s.automaticGear) {
        --currentGear;
    } else if (currentGear == 0) {
        NeutralGear = false;  // from neutral into reverse
    } else if (currentGear > 1) {
        --currentGear;
    } else {
        currentGear = 0;
        NeutralGear = true;
    }
    shiftBlend_ = 2.0f;
    nextShiftTime_ = t + 0.1f;
}

// --- per frame -----------------------------------------------------------------------

void BikeControl::Update() {
    const BikeSetting& s = bikeSetting;
    const float dt = eng::Time::deltaTime();

    if (activeControl && !s.automaticGear) {
        if (eng::Input::GetKeyDown(eng::KeyCode::PageUp)) ShiftUp();
        if (eng::Input::GetKeyDown(eng::KeyCode::PageDown)) ShiftDown();
    }

    steer2 = Mathf::LerpAngle(steer2, steer * -s.maxSteerAngle, Mathf::Clamp(dt * 10.0f, 0.0f, 1.0f));
    leanAngle_ = Mathf::LerpAngle(leanAngle_, steer2 * s.maxTurn * Mathf::Clamp(speed / 100.0f, 0.0f, 1.0f),
                                  Mathf::Clamp(dt * 5.0f, 0.0f, 1.0f));

    eng::Transform* handlebar = s.bikeSteer.get();
    const eng::WheelCollider* frontCollider = wheels_[0].collider.get();
    if (handlebar && frontCollider) {
        handlebar->SetLocalRotation(steerRestRotation_ * Quaternion::Euler(0.0f, frontCollider->steerAngle(), 0.0f));
    }

    eng::Transform* body = s.MainBody.get();
    if (crash) {
        if (body) body->SetLocalRotation(Quaternion::identity());
        wheelieAngle_ = 0.0f;
        return;
    }

    // The roll is read from the body's own pose: the transform may show an
    // interpolated one between physics steps.
    eng::Transform* t = transform();
    eng::Rigidbody* rb = rigidBody_.get();
    const Quaternion worldRotation = rb ? rb->rotation() : t->rotation();
    const eng::Transform* parent = t->parent();
    const Quaternion localRotation = parent ? Quaternion::Inverse(parent->rotation()) * worldRotation : worldRotation;
    const float roll = worldRotation.eulerAngles().z;
    flipAngle_ = (roll > 90.0f && roll < 270.0f) ? 180.0f : 0.0f;

    wheelieAngle_ = Mathf::Clamp(wheelieAngle_, 0.0f, s.maxWheelie);
    if (nitroOn_) {
        // Grows faster the slower the bike; at a standstill it is at full height
        // at once. Held within maxWheelie so the body never shows past it.
        if (speed > 0.0f) {
            wheelieAngle_ = Mathf::Min(wheelieAngle_ + s.speedWheelie * dt / (speed / 50.0f), s.maxWheelie);
        } else {
            wheelieAngle_ = s.maxWheelie;
        }
    } else {
        wheelieAngle_ = Mathf::MoveTowards(wheelieAngle_, 0.0f, s.speedWheelie * 2.0f * dt * 1.3f);
    }

    const float localRoll = localRotation.eulerAngles().z;
    bodyRotation_ = Quaternion::Euler(-wheelieAngle_, 0.0f, leanAngle_ + flipAngle_ - localRoll);
    uprightCorrection_ = Quaternion::Euler(0.0f, 0.0f, flipAngle_ - localRoll);
    // Lean and wheelie show on the body only; the physical bike stays upright.
    if (Mathf::Abs(Mathf::DeltaAngle(localRoll, flipAngle_)) > 1e-4f) {
        if (rb) {
            rb->SetRotation(worldRotation * uprightCorrection_);
        } else {
            t->SetRotation(worldRotation * uprightCorrection_);
        }
    }
    if (body) body->SetLocalRotation(bodyRotation_);
}

void BikeControl::OnCollisionEnter(const eng::Collision&) {
    if (eng::AudioSource* crashSound = bikeSounds.lowCrash.get()) crashSound->Play();
}

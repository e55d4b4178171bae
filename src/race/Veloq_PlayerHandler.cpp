/*
 * Runs one rider's race from spawn to result. Awake and OnEnable fit the vehicle out; then Update
 * turns speed and position into distance, score, clock, mileage and bomb gauge, while FixedUpdate
 * casts side rays for near misses and drives the horn. Collisions feed back into the same state:
 * they break the combo, drain the gauge, mark cars as touched or end the ride on a head hit. The
 * gameOver flag ties it together: once set, both loops stop until Revive clears it, and the
 * outcome leaves through static events.
 */
#include "race/Veloq_PlayerHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "race/Veloq_CreateAudioSource.h"
#include "race/Veloq_GamePlayHandler.h"
#include "rewards/AdsUtil.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/bike/BikeAnimation.h"
#include "vehicle/bike/BikeControl.h"
#include "vehicle/bike/Veloq_VehicleUpgrade.h"

namespace {
const Veloq_SkorvaneProperties* Props() { return Veloq_SkorvaneProperties::Instance(); }
}  // namespace

// --- pass-throughs ------------------------------------------------------------

bool Veloq_PlayerHandler::gameStarted() const {
    const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    return race && race->gameStarted;
}
// Without the properties object, these getters return 0: any speed from 0 up then passes the
// thresholds, and the money rates pay nothing.
int Veloq_PlayerHandler::minimumSpeedForGainScore() const { return Props() ? Props()->_minimumSpeedForGainScore : 0; }
int Veloq_PlayerHandler::minimumSpeedForHighSpeed() const { return Props() ? Props()->_minimumSpeedForHighSpeed : 0; }
int Veloq_PlayerHandler::totalDistanceMoneyMP() const { return Props() ? Props()->_totalDistanceMoneyMP : 0; }
int Veloq_PlayerHandler::totalNearMissMoneyMP() const { return Props() ? Props()->_totalNearMissMoneyMP : 0; }
int Veloq_PlayerHandler::totalOverspeedMoneyMP() const { return Props() ? Props()->_totalOverspeedMoneyMP : 0; }
int Veloq_PlayerHandler::totalOppositeDirectionMP() const { return Props() ? Props()->_totalOppositeDirectionMP : 0; }

// The first two links show the lower clamp and the slope: n = 1 gives 0.67, raised to 1, so 100
// points; n = 2 gives 133.3; n = 3 gives 200. From n = 30 on it stays at 2000.
float Veloq_PlayerHandler::NearMissPoints(int comboCount) {
    return 100.f * eng::Mathf::Clamp(static_cast<float>(comboCount) / 1.5f, 1.f, 20.f);
}

// A vehicle without a BikeControl reads as standing still. Update copies the result into speed,
// which the side probes then use between frames.
float Veloq_PlayerHandler::BikeSpeed() const {
    const BikeControl* bike = GetComponent<BikeControl>();
    return bike ? bike->speed : 0.f;
}

// --- creation --------------------------------------------------------------------

void Veloq_PlayerHandler::Awake() {
    carController = GetComponent<Drivo_CarControllerV3>();
    rigidBody = GetComponent<eng::Rigidbody>();
    if (eng::Rigidbody* body = rigidBody.get()) {
        body->SetDrag(0.f);
        body->SetAngularDrag(0.1f);
    }
    HandOutCeilings();
    for (auto* nos : {NosParticle1.get(), NosParticle2.get(), NosParticle3.get()}) {
        if (nos) nos->Stop();
    }
    // With no race handler present, timeLeft keeps its default from the header.
    if (const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) {
        timeLeft = race->CurrentLevelTime();
    }
    halfwayBonusGiven = false;
    // The name must match the string given to Invoke in UpdateTimeAndMileage, which is how the
    // delayed win finds this method.
    RegisterCall("Win", [this] { Win(); });
}

// Makes the handler and the upgrade components agree on one set of limits; ceilingsAuthored only
// decides which side wins. With maxSpeed 360 here and 280 in the component, both end at 360 when
// authored and at 280 when not.
void Veloq_PlayerHandler::HandOutCeilings() {
    // A vehicle without one of the components skips it.
    auto ceiling = [this](auto* component, float& field) {
        if (!component) return;
        if (ceilingsAuthored) {
            component->SetUpperValue(field);
        } else {
            field = component->upperValue();
        }
    };
    ceiling(GetComponentInChildren<Veloq_VehicleUpgrade_Engine>(true), maxEngineTorque);
    ceiling(GetComponentInChildren<Veloq_VehicleUpgrade_Brake>(true), maxBrakeTorque);
    ceiling(GetComponentInChildren<Veloq_VehicleUpgrade_Handling>(true), maxHandlingStrength);
    ceiling(GetComponentInChildren<Veloq_VehicleUpgrade_Speed>(true), maxSpeed);
}

void Veloq_PlayerHandler::OnEnable() {
    OnPlayerSpawned.Raise(this);
    horn = Veloq_CreateAudioSource::NewAudioSource(gameObject(), "Horn", 10.f, 100.f, 1.f,
                                                   Props() ? Props()->hornClip : std::string(), true,
                                                   false, false);
    CheckGroundGap();
}

// Sets the vehicle's height so that its wheel rests on the ground below. It leaves the position
// alone when there is no wheel or the ray finds nothing within 10 units.
void Veloq_PlayerHandler::CheckGroundGap() {
    eng::WheelCollider* wheel = GetComponentInChildren<eng::WheelCollider>();
    if (!wheel) return;
    const eng::Vector3 wheelPos = wheel->transform()->position();
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(wheelPos, eng::Vector3::down(), hit, 10.f)) return;
    eng::Vector3 p = transform()->position();
    // Ground height, plus the root's height over the wheel hub, plus the wheel radius and half the
    // suspension travel. With ground at 0, root at 1.2, hub at 0.5, radius 0.3 and travel 0.2, the
    // root goes to 0 + 0.7 + 0.3 + 0.1 = 1.1. Taking the absolute gap treats the root as being
    // above the hub.
    p.y = hit.point.y + std::fabs(p.y - wheelPos.y) + wheel->radius() + 0.5f * wheel->suspensionDistance();
    transform()->SetPosition(p);
}

// --- each frame ---------------------------------------------------------------------

void Veloq_PlayerHandler::Update() {
    const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    if (!race || gameOver || !race->gameStarted) return;
    const float dt = eng::Time::deltaTime();

    speed = BikeSpeed();
    const eng::Vector3 position = transform()->position();
    // Sums the path actually covered, in kilometres: a 50 m move adds 0.05. A jump made by
    // PutBackOnRoad therefore counts too. This differs from percentage, which looks only at the z
    // position.
    distance += eng::Vector3::Distance(position, previousPosition) / 1000.f;
    previousPosition = position;

    // At speed 100 this earns 5 points per second, whatever the frame rate.
    if (speed >= static_cast<float>(minimumSpeedForGainScore())) score += speed * dt * 0.05f;

    const float highSpeed = static_cast<float>(minimumSpeedForHighSpeed());
    // Two timers run side by side: highSpeedTime is the current streak and drops to 0 below the
    // threshold, while highSpeedTotal keeps adding up for the payout in GameOver. The
    // opposite-direction pair below works the same way.
    if (speed >= highSpeed) {
        highSpeedTime += dt;
        highSpeedTotal += dt;
    } else {
        highSpeedTime = 0.f;
    }
    // The opposite side is x <= 0, and it counts only in two-way races. Half the high-speed
    // threshold is enough here: with a threshold of 100, riding at 50 qualifies.
    if (speed >= 0.5f * highSpeed && position.x <= 0.f && race->mode == Mode::TwoWay) {
        oppositeDirectionTime += dt;
        oppositeDirectionTotal += dt;
    } else {
        oppositeDirectionTime = 0.f;
    }

    if (race->mode == Mode::OneWay || race->mode == Mode::TwoWay) {
        // A time-out ends the frame here, so the combo window, the status check and the revive
        // protection do not advance.
        if (!UpdateTimeAndMileage(dt)) return;
    }

    timeSinceNearMiss += dt;
    if (race->mode == Mode::Bomb) UpdateBombGauge(dt);
    // The chain breaks 2 seconds after the last near miss, since RecordNearMiss sets this timer
    // back to 0.
    if (timeSinceNearMiss >= 2.f) combo = 0;
    CheckStatus();
    if (reviveProtection) {
        reviveProtectionTimer -= dt;
        if (reviveProtectionTimer <= 0.f) reviveProtection = false;
    }
}

bool Veloq_PlayerHandler::UpdateTimeAndMileage(float dt) {
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    timeLeft -= dt;
    const int endMileage = race->CurrentEndMileage();
    // Progress is measured along z from the world origin, so the course has to start near z = 0
    // and run towards positive z. With an end mileage of 3000, z = 1500 gives 0.5. The zero check
    // avoids a division by zero and leaves progress at 0.
    percentage = endMileage > 0 ? transform()->position().z / static_cast<float>(endMileage) : 0.f;

    // Tested before the time-out, so a rider who crosses halfway in the very frame the clock runs
    // out is saved: -0.01 becomes 14.99. The flag keeps the bonus to one per race.
    if (percentage >= 0.5f && !halfwayBonusGiven) {
        halfwayBonusGiven = true;
        timeLeft += 15.f;
    } else if (timeLeft < 0.f) {
        // Only announces the time-out; gameOver stays false here. NoAddTime is what turns it into
        // a failed race, and AddLiftTime is what puts seconds back on the clock.
        OnTimeOut.Raise();
        return false;
    }

    // The finish counts from 98% of the course, so 2940 m of 3000 is enough. Setting gameOver
    // below stops Update from the next frame on, which keeps the mileage from being saved and the
    // win from being scheduled twice.
    if (percentage >= 0.98f && timeLeft >= 0.f) {
        if (eng::GameObject* end = race->EndObj.get()) {
            if (end->transform()->childCount() > 0) {
                // The end object's first child is expected to hold the finish effects. It is
                // activated before its direct children are played.
                eng::Transform* effects = end->transform()->GetChild(0);
                effects->gameObject()->SetActive(true);
                for (int i = 0; i < effects->childCount(); ++i) {
                    if (auto* ps = effects->GetChild(i)->GetComponent<eng::ParticleSystem>()) ps->Play();
                }
            }
        }
        gameOver = true;
        SetControlAndEngine(false);
        // Integer division keeps whole kilometres only: a 3500 m level adds 3 to the saved total.
        const int km = endMileage / 1000;
        eng::Prefs::SetInt(PrefKeys::EndMileage, eng::Prefs::GetInt(PrefKeys::EndMileage, 0) + km);
        Invoke("Win", 1.5f);
    } else if (percentage < 1.f && timeLeft < 0.f) {
        OnTimeOut.Raise();
    }
    return true;
}

// The gauge is left alone until speed first exceeds 80; that frame arms the bomb without charging
// it. Afterwards it gains 5 per second above 80 and loses 10 per second at or below it, so a full
// gauge of 100 lasts 10 seconds of slow riding.
void Veloq_PlayerHandler::UpdateBombGauge(float dt) {
    if (speed > 80.f) {
        if (!bombArmed) {
            bombArmed = true;
        } else {
            bombGauge += 5.f * dt;
        }
    } else if (bombArmed) {
        bombGauge -= 10.f * dt;
    }
    // Collisions lower the gauge between frames, so it can arrive here below zero or at exactly
    // zero; both set off the explosion, even if the bomb was not armed yet.
    if (bombGauge < 0.f) {
        bombGauge = 0.f;
        Explode();
    } else if (bombGauge > 100.f) {
        bombGauge = 100.f;
    } else if (bombGauge == 0.f) {
        Explode();
    }
}

void Veloq_PlayerHandler::Explode() {
    if (Props() && Props()->explosionEffect) {
        eng::Instantiate(Props()->explosionEffect, transform()->position(), transform()->rotation());
    }
    // Besides freezing the wreck, the kinematic body makes CheckStatus return early. Update calls
    // that right after the gauge, and without this it could move the exploded bike back onto the
    // road in the same frame.
    if (eng::Rigidbody* body = rigidBody.get()) body->SetIsKinematic(true);
    GameOver();
}

void Veloq_PlayerHandler::CheckStatus() {
    eng::Rigidbody* body = rigidBody.get();
    if ((body && body->isKinematic()) || !gameStarted()) return;
    const eng::Vector3 p = transform()->position();
    // Almost stopped, more than 50 sideways or more than 20 up or down all count as having lost
    // the road.
    if (BikeSpeed() < 5.f || std::fabs(p.x) > 50.f || std::fabs(p.y) > 20.f) PutBackOnRoad();
}

void Veloq_PlayerHandler::PutBackOnRoad() {
    const eng::Vector3 p = transform()->position();
    // Back to the centre line, 2 above zero height and 10 further along, facing straight ahead.
    transform()->SetPosition({0.f, 2.f, p.z + 10.f});
    transform()->SetRotation(eng::Quaternion::identity());
    if (eng::Rigidbody* body = rigidBody.get()) {
        body->SetAngularVelocity(eng::Vector3::zero());
        // Replaces whatever fall or slide the bike had with forward motion, so it is not set down
        // at rest, which CheckStatus would treat as stuck.
        body->SetVelocity({0.f, 0.f, 20.f});
    }
}

// --- each physics step ------------------------------------------------------------

void Veloq_PlayerHandler::FixedUpdate() {
    const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    if (!race || gameOver || !race->gameStarted) return;
    CheckNearMiss();
}

// Detects a pass by its end. While the 2-unit ray hits a car, the car is only remembered; the
// first step in which the ray hits nothing counts as the near miss, provided the bike is fast
// enough and has not just touched that car. If the ray moves straight from one car to another, the
// second simply replaces the first and one near miss is recorded at the end.
void Veloq_PlayerHandler::Probe(const eng::Vector3& origin, const eng::Vector3& direction,
                                std::optional<std::string>& carName, Side side, int mask) {
    eng::Ref<eng::GameObject>& seen = side == Side::Left ? leftCarSeen_ : rightCarSeen_;
    eng::RaycastHit hit;
    if (eng::Physics::Raycast(origin, direction, hit, 2.f, mask, eng::QueryTriggerInteraction::Ignore) &&
        hit.transform) {
        eng::GameObject* car = hit.transform->gameObject();
        if (!carName || *carName != car->name()) carName = car->name();
        seen = car;
        return;
    }
    // carName being set means a car was alongside in an earlier step. The comparison is strict, so
    // riding at exactly the minimum speed earns distance score but no near miss.
    if (carName && speed > static_cast<float>(minimumSpeedForGainScore()) && !TouchedRecently(seen.get())) {
        RecordNearMiss(side);
    }
    carName.reset();
    seen.reset();
}

void Veloq_PlayerHandler::RememberTouched(const eng::Collision& collision) {
    const float now = eng::Time::time();
    auto remember = [&](eng::GameObject* car) {
        if (!car) return;
        // A car already listed only gets a fresh time, so repeated bumps do not push other cars
        // out of the list.
        for (TouchedCar& entry : touchedCars_) {
            if (entry.car.get() == car) {
                entry.time = now;
                return;
            }
        }
        // A ring of four slots, overwritten in the order they were filled. One contact can use two
        // of them when the collider's object differs from the body's.
        TouchedCar& slot = touchedCars_[nextTouchedCar_];
        nextTouchedCar_ = (nextTouchedCar_ + 1) % touchedCars_.size();
        slot.car = car;
        slot.time = now;
    };
    // The probes see the collider's object; the contact names the body's.
    remember(collision.gameObject);
    if (collision.collider) remember(collision.collider->gameObject());
    // A car alongside that the bike runs into is no longer being passed.
    if (TouchedRecently(leftCarSeen_.get())) {
        leftCarName.reset();
        leftCarSeen_.reset();
    }
    if (TouchedRecently(rightCarSeen_.get())) {
        rightCarName.reset();
        rightCarSeen_.reset();
    }
}

bool Veloq_PlayerHandler::TouchedRecently(const eng::GameObject* car) const {
    // Unused slots hold a null car with time 0, so without this check a null argument would match
    // them during the first 2 seconds.
    if (!car) return false;
    const float now = eng::Time::time();
    for (const TouchedCar& entry : touchedCars_) {
        if (entry.car.get() == car && now - entry.time <= kTouchedCarMemorySeconds) return true;
    }
    return false;
}

void Veloq_PlayerHandler::CheckNearMiss() {
    const int mask = Props() ? Props()->trafficCarsLayer : 0;
    Drivo_CarControllerV3* car = carController.get();
    // Rays start at the centre of mass when the car controller has one, otherwise at the vehicle's
    // root.
    eng::Transform* com = car && car->COM ? car->COM.get() : transform();
    const eng::Vector3 origin = com->position();
    const eng::Vector3 right = transform()->right();

    Probe(origin, -right, leftCarName, Side::Left, mask);
    Probe(origin, right, rightCarName, Side::Right, mask);

    const bool flashing = car && car->highBeamHeadLightsOn;
    eng::RaycastHit ahead;
    // While the high beam is on, the car found within 40 units ahead is sent the message at each
    // physics step; cars that do not handle it are left as they are.
    if (flashing && eng::Physics::Raycast(origin, transform()->forward(), ahead, 40.f, mask,
                                          eng::QueryTriggerInteraction::Ignore) &&
        ahead.transform) {
        ahead.transform->gameObject()->SendMessage("ChangeLines", {},
                                                   eng::SendMessageOptions::DontRequireReceiver);
    }
    UpdateHorn(eng::Time::deltaTime());
}

namespace {
// Searches all depths below the given transform, but skips a switched-off object together with
// everything under it, so a siren inside a hidden part does not count.
bool HasShownSiren(const eng::Transform* t) {
    for (int i = 0; i < t->childCount(); ++i) {
        const eng::Transform* c = t->GetChild(i);
        if (!c->gameObject()->activeSelf()) continue;
        if (c->gameObject()->CompareTag("Siren") || HasShownSiren(c)) return true;
    }
    return false;
}
}  // namespace

void Veloq_PlayerHandler::UpdateHorn(float dt) {
    eng::AudioSource* source = horn.get();
    if (!source) return;
    Drivo_CarControllerV3* car = carController.get();
    const bool on = car && car->highBeamHeadLightsOn;
    const float target = on ? 1.f : 0.f;
    // Closes part of the gap to the target: a step of 0.02 s gives 0.5, so the volume goes 0, 0.5,
    // 0.75. The clamp stops longer steps from overshooting. It keeps falling after the source has
    // stopped, so the next horn swells up again.
    source->SetVolume(source->volume() + (target - source->volume()) * eng::Mathf::Clamp01(25.f * dt));
    if (on) {
        // A shown siren cosmetic (its part tags its object "Siren") swaps the
        // horn for the siren clip.
        if (const Veloq_SkorvaneProperties* props = Props(); props && HasShownSiren(transform())) {
            // Comparing names first means the clip is swapped once, not stopped and restarted at
            // each step. If the siren clip cannot be found, the current one stays.
            if (!source->clip || source->clip->name() != props->sirenAudioClip) {
                if (auto clip = eng::AudioClips::Find(props->sirenAudioClip)) {
                    source->Stop();
                    source->clip = std::move(clip);
                }
            }
        }
        if (!source->isPlaying()) source->Play();
    } else if (source->isPlaying()) {
        source->Stop();
    }
}

void Veloq_PlayerHandler::RecordNearMiss(Side side) {
    // Raised before the points are worked out, so the first near miss of a chain is scored as n =
    // 1.
    ++combo;
    ++nearMisses;
    timeSinceNearMiss = 0.f;
    maxCombo = std::max(maxCombo, combo);
    const float points = NearMissPoints(combo);
    score += points;
    // The event carries whole points while score keeps the fraction: for the second in a chain,
    // 133 against 133.33.
    OnNearMiss.Raise(this, static_cast<int>(points), side);
    timeLeft += 0.5f;
    StartCoroutine(LockTime());
}

eng::Coroutine Veloq_PlayerHandler::LockTime() {
    eng::Time::SetTimeScale(0.3f);
    co_await eng::WaitForSeconds{0.1f};
    eng::Time::SetTimeScale(1.f);
}

// --- contacts -----------------------------------------------------------------------

void Veloq_PlayerHandler::OnCollisionEnter(const eng::Collision& collision) {
    const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    if (!race) return;
    // Any collision breaks the chain, including one with the road or a barrier, because this comes
    // before the traffic check.
    combo = 0;
    const int mask = Props() ? Props()->trafficCarsLayer : 0;
    // Compares for equality instead of testing a bit, so trafficCarsLayer must hold exactly one
    // layer: layer 9 matches only a mask of 512. A mask of 0 matches nothing.
    if (!collision.gameObject || (1 << collision.gameObject->layer()) != mask) return;
    RememberTouched(collision);

    if (race->mode == Mode::Bomb) {
        // An impulse of 5000 costs 15 points of gauge. The explosion, if due, follows in the next
        // Update. Bomb races return here, so head hits do not matter in them.
        bombGauge -= 0.003f * collision.impulse.magnitude();
        return;
    }
    if (reviveProtection || gameOver || collision.contacts.empty()) return;
    eng::Transform* head = headCollisionArea.get();
    if (!head) return;
    // Only the first contact point is measured against the head; a hit further away than the
    // radius leaves the rider in the saddle.
    if (eng::Vector3::Distance(head->position(), collision.contacts.front().point) > headCollisionRadius) return;
    SetControlAndEngine(false);
    if (BikeAnimation* rider = m_bikeAnimation.get()) {
        rider->IsPlayerDie = true;
        rider->IsPlayerRest = false;
    }
    OnDeathMimicry.Raise();
}

// --- race ends and second chances ------------------------------------------------

void Veloq_PlayerHandler::SetControlAndEngine(bool on) {
    if (Drivo_CarControllerV3* car = carController.get()) {
        car->canControl = on;
        car->engineRunning = on;
    }
    // The car controller's switch is only a record; the bike controller
    // reads its own. Without this the rider could ride on under a result
    // panel, or while lying on the road.
    if (BikeControl* bike = GetComponent<BikeControl>()) bike->activeControl = on;
}

// Reports the total without crediting it, unlike GameOver. With 12 near misses and 3 km: 60 + 105
// + 500 = 665 coins. The doubles keep large counts from overflowing int before EarnedCoins
// converts them.
void Veloq_PlayerHandler::Win() {
    const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    const int km = race ? race->CurrentEndMileage() / 1000 : 0;
    OnWin.Raise(this, nearMisses, km,
                Veloq_API::EarnedCoins(static_cast<double>(nearMisses) * 5 + static_cast<double>(km) * 35 + 500));
}

// Ends the race with a payout. Each call credits the money again, so call it once per ending;
// Explode meets this because gameOver then stops Update.
void Veloq_PlayerHandler::GameOver() {
    gameOver = true;
    SetControlAndEngine(false);
    // The products of floats stay in float, as the rates are defined; the
    // near-miss product is exact in double. Each amount saturates, so no rate
    // or figure can wrap into a negative amount.
    const std::array<int, 4> money = {
        Veloq_API::EarnedCoins(distance * static_cast<float>(totalDistanceMoneyMP())),
        Veloq_API::EarnedCoins(static_cast<double>(nearMisses) * totalNearMissMoneyMP()),
        Veloq_API::EarnedCoins(highSpeedTotal * static_cast<float>(totalOverspeedMoneyMP())),
        Veloq_API::EarnedCoins(oppositeDirectionTotal * static_cast<float>(totalOppositeDirectionMP())),
    };
    // Credited before the event goes out, so the four amounts passed to subscribers are already
    // paid and must not be added again.
    for (int amount : money) Veloq_API::AddCurrency(amount);
    OnPlayerDied.Raise(this, money);
}

void Veloq_PlayerHandler::NoAddTime() {
    gameOver = true;
    SetControlAndEngine(false);
    // Reports the z position cut to whole metres, so 1234.9 becomes 1234, not the path length kept
    // in distance. No coins are credited here.
    OnFail.Raise(true, nearMisses, static_cast<int>(transform()->position().z));
}

void Veloq_PlayerHandler::AddLiftTime() { timeLeft += 5.f; }

// Undoes an ending: gameOver has to be cleared or Update and FixedUpdate would keep returning
// early. The clock is not topped up here.
void Veloq_PlayerHandler::Revive() {
    gameOver = false;
    SetControlAndEngine(true);
    PutBackOnRoad();
    OnRevive.Raise();
    if (BikeAnimation* rider = m_bikeAnimation.get()) {
        rider->IsPlayerDie = false;
        rider->IsPlayerRest = true;
    }
    // For 5 seconds of running race a head hit cannot end the ride; Update counts it down. Hits
    // still break the combo and still drain the bomb gauge.
    reviveProtection = true;
    reviveProtectionTimer = 5.f;
    if (AdsUtil* ads = AdsUtil::Instance()) ads->PlayInterstitialAds();
}

// Switches the boost on until StopNosGas is called; no timer here ends it. The event goes out even
// when the vehicle has no car controller or particles.
void Veloq_PlayerHandler::UseNosGas() {
    OnStartNOs.Raise();
    if (Drivo_CarControllerV3* car = carController.get()) car->NewUseNos = true;
    for (auto* nos : {NosParticle1.get(), NosParticle2.get(), NosParticle3.get()}) {
        if (nos) nos->Play();
    }
}

void Veloq_PlayerHandler::StopNosGas() {
    OnStopNOs.Raise();
    if (Drivo_CarControllerV3* car = carController.get()) car->NewUseNos = false;
    for (auto* nos : {NosParticle1.get(), NosParticle2.get(), NosParticle3.get()}) {
        if (nos) nos->Stop();
    }
}

// The scoring heart of a race, on every player vehicle: distance, speed
// bands, opposite-lane time, near misses with combos, the level's time limit
// and mileage, the bomb gauge, head hits, and the race's end (win, time-out,
// fail, explosion). Everything it decides is announced through the static
// events below, which the session, the HUD, the result panels, the cameras
// and the traffic subscribe to.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "profile/SharedTypes.h"

namespace eng {
class AudioSource;
struct Collision;
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace eng
class BikeAnimation;
class Drivo_CarControllerV3;

class Veloq_PlayerHandler : public eng::Behaviour {
public:
    // --- events (raising one without subscribers does nothing) ------------
    static inline eng::Event<Veloq_PlayerHandler*> OnPlayerSpawned;
    // player, the points of this near miss, the side it happened on
    static inline eng::Event<Veloq_PlayerHandler*, int, Side> OnNearMiss;
    // player, money of the explosion results: distance, near misses,
    // overspeed, opposite direction
    static inline eng::Event<Veloq_PlayerHandler*, std::array<int, 4>> OnPlayerDied;
    // player, MissCoutCoin (near misses), EndMileageCoin (whole km), TatolCoin
    static inline eng::Event<Veloq_PlayerHandler*, int, int, int> OnWin;
    // IsTimeOut, nearMisses, Distance (metres)
    static inline eng::Event<bool, int, int> OnFail;
    static inline eng::Event<> OnRevive;
    static inline eng::Event<Side> OnImpact;
    static inline eng::Event<> OnStartNOs;
    static inline eng::Event<> OnStopNOs;
    static inline eng::Event<> OnDeathMimicry;
    static inline eng::Event<> OnTimeOut;

    // --- authored --------------------------------------------------------
    float maxEngineTorque = 300.f;
    float maxBrakeTorque = 2000.f;
    float maxHandlingStrength = 0.1f;
    float maxSpeed = 360.f;
    // Whether the four ceilings above were authored for this vehicle. The
    // race fits the handler onto a bike whose template already gave its
    // upgrade components their upper values (from the bike's tuning file);
    // then the handler takes those as its ceilings, so that a level reaches
    // the same figure in the garage and in the race. Authored ceilings are
    // handed to the components instead.
    bool ceilingsAuthored = false;
    eng::Ref<eng::ParticleSystem> NosParticle1, NosParticle2, NosParticle3;
    eng::Ref<BikeAnimation> m_bikeAnimation;
    eng::Ref<eng::Transform> headCollisionArea;
    float headCollisionRadius = 1.f;

    // --- run-time state ----------------------------------------------------
    eng::Ref<Drivo_CarControllerV3> carController;
    eng::Ref<eng::Rigidbody> rigidBody;
    bool gameOver = false;
    float score = 0.f;
    float timeLeft = 100.f;
    int combo = 0;
    int maxCombo = 0;
    float speed = 0.f;
    float distance = 0.f;  // kilometres
    float highSpeedTime = 0.f, highSpeedTotal = 0.f;
    float oppositeDirectionTime = 0.f, oppositeDirectionTotal = 0.f;
    bool reviveProtection = false;
    float reviveProtectionTimer = 0.f;
    eng::Vector3 previousPosition;
    std::optional<std::string> leftCarName, rightCarName;
    int nearMisses = 0;
    float timeSinceNearMiss = 0.f;
    bool bombArmed = false;
    float bombGauge = 100.f;
    eng::Ref<eng::AudioSource> horn;
    bool halfwayBonusGiven = false;
    float percentage = 0.f;

    // Authored, read by nothing; kept so templates keep them.
    bool IsNosGas = false;
    float impactForce = 10000.f;
    float forwardOffset = 0.5f;

    // --- pass-through of the global properties and the race state ------------
    bool gameStarted() const;
    int minimumSpeedForGainScore() const;
    int minimumSpeedForHighSpeed() const;
    int totalDistanceMoneyMP() const;
    int totalNearMissMoneyMP() const;
    int totalOverspeedMoneyMP() const;
    int totalOppositeDirectionMP() const;

    // --- operations ----------------------------------------------------------------
    void UseNosGas();
    void StopNosGas();
    void AddLiftTime();
    void NoAddTime();
    void Revive();
    void GameOver();
    void Win();
    void CheckNearMiss();
    void CheckStatus();
    void CheckGroundGap();
    eng::Coroutine LockTime();

    // Points of the n-th near miss of a chain: 100 × clamp(n / 1.5, 1, 20).
    static float NearMissPoints(int comboCount);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

private:
    // Traffic cars the bike touched lately: passing a car that the bike has
    // just hit is no near miss. Kept by object, not by name: pooled cars of
    // one template share their name.
    struct TouchedCar {
        eng::Ref<eng::GameObject> car;
        float time = 0.f;
    };
    static constexpr float kTouchedCarMemorySeconds = 2.f;
    void RememberTouched(const eng::Collision& collision);
    bool TouchedRecently(const eng::GameObject* car) const;
    std::array<TouchedCar, 4> touchedCars_{};
    size_t nextTouchedCar_ = 0;
    // The objects the side probes are following (their names are
    // leftCarName and rightCarName).
    eng::Ref<eng::GameObject> leftCarSeen_, rightCarSeen_;

    void RecordNearMiss(Side side);
    void Probe(const eng::Vector3& origin, const eng::Vector3& direction,
               std::optional<std::string>& carName, Side side, int mask);
    void UpdateHorn(float dt);
    // Time limit and mileage; false when the rest of the frame is skipped.
    bool UpdateTimeAndMileage(float dt);
    void UpdateBombGauge(float dt);
    void Explode();
    void PutBackOnRoad();
    void SetControlAndEngine(bool on);
    float BikeSpeed() const;
    void HandOutCeilings();
};

// A particle effect: smoke, sparks, exhaust flames, confetti.
//
// State machine (what game code may rely on):
//  - Play() starts emitting from the beginning (or resumes a paused
//    system). Stop() stops emitting; the particles already out live their
//    lifetime, and isPlaying() stays true until the last one has died
//    (StopEmittingAndClear drops them at once). Pause() freezes everything;
//    Play() resumes. Clear() drops the particles without changing whether
//    the system emits.
//  - A non-looping system stops emitting after main.duration seconds and is
//    stopped once its particles are gone.
//  - Emit(n) adds n particles at once, whatever the state (a stopped system
//    then plays out those particles without emitting more).
//  - Play/Stop/Pause/Clear also apply to the particle systems on active
//    descendants when withChildren is true (the default).
//  - Emission: rateOverTime particles per second plus rateOverDistance per
//    world unit the emitter moved, only while emitting and emission.enabled.
//    Counts accumulate fractions across frames, so 10 per second for 0.25 s
//    makes 2 or 3 and exactly 10 over a whole second.
//  - Never more than main.maxParticles alive.
//  - With main.playOnAwake the system starts playing each time its object
//    becomes active; deactivation stops it and clears its particles.
//
// The render module advances every system on an active object once per
// frame by the frame time (unscaled when main.useUnscaledTime) x
// simulationSpeed; Advance() is that step, public for tests and tools.
// Particles are simulated for real (position, velocity, age, size, colour)
// so a drawing backend can show them. Particles start at the emitter and
// leave along its forward axis within the shape's cone.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng {

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleSystemSimulationSpace { Local, World };

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    Color color = Color::white();
    float size = 1.f;
    float age = 0.f;
    float lifetime = 1.f;
};

class ParticleSystem final : public Behaviour {
public:
    struct MainModule {
        float duration = 5.f;
        bool loop = true;
        bool playOnAwake = true;
        float startDelay = 0.f;
        float startLifetime = 5.f;
        float startSpeed = 5.f;
        float startSize = 1.f;
        Color startColor = Color::white();
        float gravityModifier = 0.f;
        float simulationSpeed = 1.f;
        bool useUnscaledTime = false;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        int maxParticles = 1000;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.f;
        float rateOverDistance = 0.f;
    };
    struct ShapeModule {
        bool enabled = true;
        float angle = 25.f;   // half-angle of the cone, degrees
        float radius = 0.f;   // emission disc radius around the emitter
    };

    ParticleSystem();
    ~ParticleSystem() override;

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    // Seed of the system's own random stream; 0 picks one from the instance.
    uint32_t randomSeed = 0;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    // Emitting or still has particles (with the children's when asked).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle of main.duration.
    float time() const { return time_; }

    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's position in world space.
    Vector3 WorldPosition(const Particle& p) const;
    // World box around the particles (the emitter's position when none).
    Bounds bounds() const;

    // One simulation step of dt seconds (before simulationSpeed); does
    // nothing while stopped or paused.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };

    std::vector<ParticleSystem*> Targets(bool withChildren);
    void TargetsInto(bool withChildren, std::vector<ParticleSystem*>& out);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void SpawnParticles(int count);
    float Random01();

    std::vector<Particle> particles_;
    std::mt19937 random_;
    bool seeded_ = false;
    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0.f;
    float delayLeft_ = 0.f;
    float emitDebt_ = 0.f;  // fraction of a particle owed to the next step
    Vector3 lastEmitterPosition_;
    bool hasLastPosition_ = false;
};

}  // namespace eng

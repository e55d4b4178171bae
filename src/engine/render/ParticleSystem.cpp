/*
 * Runs particle effects on the CPU, from control calls to individual particles. Play, Stop, Pause
 * and Clear gather a list of target systems and change each one's state, while Emit acts on its
 * own system alone. Advance does the timed work: it ages and moves the live particles, turns
 * elapsed time and emitter movement into a fractional debt, and passes the whole part to
 * SpawnParticles. A system that no longer emits and has no particles left returns to Stopped by
 * itself. Construction and destruction keep the shared registry in step, which is how the render
 * module finds the systems.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

namespace {
constexpr float kGravity = 9.81f;
// Used on the tunable values before any arithmetic. A clamp at zero would still let infinity
// through, and one bad value would spread into positions and bounds.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

// The registry holds a plain pointer, so the destructor has to take it out again.
ParticleSystem::ParticleSystem() { detail::ParticleSystems().Add(this); }

ParticleSystem::~ParticleSystem() { detail::ParticleSystems().Remove(this); }

namespace {
// The particle systems of go and its active descendants, depth first.
void CollectSystems(GameObject& go, std::vector<ParticleSystem*>& out) {
    // An inactive object ends the walk for its whole subtree.
    if (!go.activeInHierarchy()) return;
    for (size_t i = 0; i < go.componentCount(); ++i) {
        // Only the object's activity counts here; a disabled component is collected too.
        if (auto* ps = dynamic_cast<ParticleSystem*>(go.GetComponentAt(i))) out.push_back(ps);
    }
    Transform* t = go.transform();
    for (int i = 0; t && i < t->childCount(); ++i) {
        if (Transform* child = t->GetChild(i)) CollectSystems(*child->gameObject(), out);
    }
}
}  // namespace

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    std::vector<ParticleSystem*> all;
    TargetsInto(withChildren, all);
    return all;
}

void ParticleSystem::TargetsInto(bool withChildren, std::vector<ParticleSystem*>& out) {
    out.clear();
    if (withChildren && gameObject()) CollectSystems(*gameObject(), out);
    // An inactive object lists nothing; the call still applies to this one.
    if (std::find(out.begin(), out.end(), this) == out.end()) {
        out.push_back(this);
        // For example [A, B, this] becomes [this, A, B]. With withChildren false the list was
        // empty, so it holds just this system.
        std::rotate(out.begin(), out.end() - 1, out.end());  // first, then the collected ones
    }
}

namespace {

// The systems a Play/Stop/Pause/Clear applies to, gathered into storage
// that is kept (these calls come from gameplay events every frame and never
// nest: a system's own state change calls none of them).
std::vector<ParticleSystem*>& TargetScratch() {
    static std::vector<ParticleSystem*> list;
    return list;
}

}  // namespace

void ParticleSystem::Play(bool withChildren) {
    std::vector<ParticleSystem*>& targets = TargetScratch();
    TargetsInto(withChildren, targets);
    for (size_t i = 0; i < targets.size(); ++i) targets[i]->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    std::vector<ParticleSystem*>& targets = TargetScratch();
    TargetsInto(withChildren, targets);
    for (size_t i = 0; i < targets.size(); ++i) targets[i]->StopSelf(behavior);
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) {
        // A stopped system is left alone, so a later Play starts it from the beginning instead of
        // resuming. emitting_ is kept for the resume.
        if (ps->state_ == State::Playing) ps->state_ = State::Paused;
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) {
        ps->particles_.clear();
        // A system that was only playing out its last particles has nothing left to wait for, so
        // it stops now and not at the next Advance.
        if (ps->state_ == State::Playing && !ps->emitting_) ps->state_ = State::Stopped;
    }
}

// From Paused this only resumes, keeping the clock, remaining delay and debt. While emitting it
// does nothing. A system that is playing out its particles restarts its cycle, and the old
// particles stay.
void ParticleSystem::PlaySelf() {
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing && emitting_) return;
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0.f;
    delayLeft_ = std::max(0.f, Finite(main.startDelay, 0.f));
    emitDebt_ = 0.f;
    // Forgets where the emitter was, so a move made while stopped does not count as distance
    // travelled and release a burst.
    hasLastPosition_ = false;
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        particles_.clear();
        state_ = State::Stopped;
        emitting_ = false;
        time_ = 0.f;
        return;
    }
    if (state_ == State::Stopped) return;
    // A paused system with particles stays paused, but with emission off: the next Play then only
    // lets those particles run out.
    emitting_ = false;
    if (particles_.empty()) {
        state_ = State::Stopped;
        time_ = 0.f;
    }
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // Playing without emitting lets Advance age the burst and stop the system after the last
    // particle. On a paused system the new particles stay frozen until Play.
    if (state_ == State::Stopped) {
        state_ = State::Playing;
        emitting_ = false;
    }
    SpawnParticles(count);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // A paused system counts as alive while it has particles or would emit again on resuming.
    auto alive = [](const ParticleSystem& ps) {
        return ps.state_ != State::Stopped && (ps.emitting_ || !ps.particles_.empty());
    };
    if (alive(*this)) return true;
    if (!withChildren || !gameObject()) return false;
    std::vector<ParticleSystem*> all;
    CollectSystems(*gameObject(), all);
    return std::any_of(all.begin(), all.end(), [&](const ParticleSystem* ps) { return alive(*ps); });
}

float ParticleSystem::Random01() {
    // Seeding waits for the first draw, so randomSeed can be set after construction. Changing it
    // after that draw has no effect.
    if (!seeded_) {
        uint32_t seed = randomSeed != 0 ? randomSeed
                                        : static_cast<uint32_t>(GetInstanceID()) * 2654435761u + 1u;
        random_.seed(seed);
        seeded_ = true;
    }
    return std::generate_canonical<float, 24>(random_);
}

void ParticleSystem::SpawnParticles(int count) {
    const int cap = std::max(0, main.maxParticles);
    // Trims the request to the free room: with a cap of 1000 and 990 alive, a request for 25 gives
    // 10. If the cap was lowered below the live count, the result is negative and nothing spawns.
    count = std::min(count, cap - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    Transform* t = transform();
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    const Quaternion rot = t ? t->rotation().normalized() : Quaternion::identity();
    // In local space particles are stored relative to the emitter, without its position or
    // rotation; WorldPosition applies both when they are read.
    const Vector3 origin = t && world ? t->position() : Vector3::zero();
    const float halfAngle =
        shape.enabled ? Mathf::Clamp(Finite(shape.angle, 0.f), 0.f, 180.f) * Mathf::Deg2Rad : 0.f;
    const float radius = shape.enabled ? std::fabs(Finite(shape.radius, 0.f)) : 0.f;
    // Drawing the cosine evenly between this and 1 gives equal areas of the cap equal chances. An
    // angle of 0 gives 1, so all directions are straight ahead; 180 gives -1, the full sphere.
    const float cosMax = std::cos(halfAngle);
    for (int i = 0; i < count; ++i) {
        // Uniform over the cone's spherical cap, around the emitter's +z.
        float cosTheta = 1.f - Random01() * (1.f - cosMax);
        // Rounding could push the difference just below zero, and the root would then be NaN.
        float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
        float phi = Random01() * 2.f * Mathf::PI;
        Vector3 dir(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        Vector3 offset;
        if (radius > 0.f) {
            // The square root spreads points evenly over the disc: a draw of 0.25 lands at half
            // the radius, which encloses a quarter of the area. Without it they would crowd the
            // centre.
            float r = radius * std::sqrt(Random01());
            float a = Random01() * 2.f * Mathf::PI;
            offset = Vector3(r * std::cos(a), r * std::sin(a), 0.f);
        }
        Particle p;
        if (world) {
            dir = rot * dir;
            offset = rot * offset;
        }
        p.position = origin + offset;
        p.velocity = dir * Finite(main.startSpeed, 0.f);
        p.color = main.startColor;
        p.size = Finite(main.startSize, 1.f);
        p.lifetime = std::max(0.f, Finite(main.startLifetime, 0.f));
        particles_.push_back(p);
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) return p.position;
    Transform* t = transform();
    if (!t) return p.position;
    return t->position() + t->rotation().normalized() * p.position;
}

Bounds ParticleSystem::bounds() const {
    Transform* t = transform();
    if (particles_.empty()) return Bounds(t ? t->position() : Vector3::zero(), Vector3::zero());
    Vector3 first = WorldPosition(particles_[0]);
    Bounds b(first, Vector3::zero());
    float size = 0.f;
    for (const Particle& p : particles_) {
        b.Encapsulate(WorldPosition(p));
        size = std::max(size, std::fabs(p.size));
    }
    // Positions are points, so the box also grows by the largest absolute particle size.
    b.Expand(size);
    return b;
}

void ParticleSystem::Advance(float dt) {
    if (state_ != State::Playing) return;
    // A bad step counts as zero rather than returning, so distance emission and the final stop
    // check still run.
    if (!std::isfinite(dt) || dt < 0.f) dt = 0.f;
    dt *= std::max(0.f, Finite(main.simulationSpeed, 1.f));

    // Existing particles age and move first, so those born in this step
    // start at age 0.
    Vector3 gravity(0.f, -kGravity * Finite(main.gravityModifier, 0.f), 0.f);
    Transform* t = transform();
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local && t) {
        // Local particles turn with the emitter when read in world space. Undoing that rotation
        // here keeps their fall pointing down in the world.
        gravity = Quaternion::Inverse(t->rotation().normalized()) * gravity;
    }
    // Survivors are packed to the front in their old order. kept never passes i, so no unread
    // particle is overwritten.
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    if (emitting_) {
        float step = dt;
        if (delayLeft_ > 0.f) {
            // A step that outlasts the delay emits for the rest: 0.3 s of delay in a 0.5 s step
            // leaves 0.2 s.
            float used = std::min(delayLeft_, step);
            delayLeft_ -= used;
            step -= used;
        }
        const float duration = std::max(1e-4f, Finite(main.duration, 1e-4f));
        float emitTime = 0.f;  // the part of the step spent inside a cycle
        if (step > 0.f) {
            if (main.loop) {
                emitTime = step;
                // With a duration of 5, a clock at 4.9 and a step of 0.3, the clock wraps to 0.2
                // and the whole 0.3 s emits.
                time_ = std::fmod(time_ + step, duration);
            } else {
                // With the same numbers a single cycle emits for just the last 0.1 s.
                emitTime = std::min(step, duration - time_);
                time_ += emitTime;
                // Summed frame times land a hair short of the duration.
                if (time_ >= duration - 1e-5f) {
                    time_ = duration;
                    emitting_ = false;
                }
            }
        }
        Vector3 here = t ? t->position() : Vector3::zero();
        if (emission.enabled) {
            // At 10 per second, a 0.25 s step owes 2.5: two spawn and 0.5 carries over. The next
            // such step reaches 3.0 and spawns three.
            emitDebt_ += std::max(0.f, Finite(emission.rateOverTime, 0.f)) * emitTime;
            if (hasLastPosition_ && delayLeft_ <= 0.f) {
                emitDebt_ += std::max(0.f, Finite(emission.rateOverDistance, 0.f)) *
                             Vector3::Distance(here, lastEmitterPosition_);
            }
        }
        // Stored during the delay and with emission disabled too, so that movement is not charged
        // later.
        lastEmitterPosition_ = here;
        hasLastPosition_ = true;
        // More than a full system's worth owed is never emitted; the cap
        // also keeps the count in int range.
        emitDebt_ = std::min(emitDebt_, static_cast<float>(std::max(0, main.maxParticles)) + 1.f);
        // Tolerance so 0.1 s at 10 per second is one particle despite rounding.
        int whole = static_cast<int>(std::floor(emitDebt_ + 1e-4f));
        if (whole > 0) {
            // The tolerance can round a debt of 0.99995 up to one particle, hence the floor at
            // zero. The whole count is paid off even when SpawnParticles finds less room, so a
            // full system builds up no backlog.
            emitDebt_ = std::max(0.f, emitDebt_ - static_cast<float>(whole));
            SpawnParticles(whole);
        }
    }
    if (!emitting_ && particles_.empty()) {
        state_ = State::Stopped;
        time_ = 0.f;
    }
}

void ParticleSystem::OnEnable() {
    // Room for every particle the system may hold, once, when it comes into
    // the scene: emitting during play allocates nothing.
    const size_t cap = static_cast<size_t>(std::max(0, main.maxParticles));
    if (particles_.capacity() < cap) particles_.reserve(cap);
    // Starts this system alone; descendants are not started from here.
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() { StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear); }

}  // namespace eng

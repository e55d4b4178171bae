// The bike controller's sounds and effects: brake lights, the nitro hiss and
// torque, the wheels' skid and dust effects with their sounds, and the
// engine loops. Part of BikeControl (see BikeControl.h), run from its
// physics step.
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "vehicle/bike/BikeControl.h"

using eng::Mathf;
using eng::Quaternion;

namespace {

// Intensity of a lit brake light; UpdateBrakeLights eases towards it and never sets it outright.
constexpr float kBrakeLightOn = 8.0f;

}  // namespace

// Each call closes a tenth of the gap to the target, so a dark light goes 0, 0.8, 1.52 and so on
// towards 8, and fades out the same way. The step is per call, not per second, so the fade time
// depends on the physics rate. A speed figure below 1 also lights them, which covers a standing
// bike with no brake demand.
void BikeControl::UpdateBrakeLights() {
    const float target = (accel_ < 0.0f || speed < 1.0f) ? kBrakeLightOn : 0.0f;
    for (const eng::Ref<eng::Light>& ref : bikeLights.brakeLights) {
        if (eng::Light* light = ref.get()) light->intensity += (target - light->intensity) * 0.1f;
    }
}

// Picks this step's engine torque and fades the hiss to match. The charge in powerShift is only
// refilled here, at 5 per second while shift is off, so going from 0 to 100 takes 20 seconds. The
// hiss swells by a fraction of the remaining gap but fades linearly at 2 per second, half a second
// from full volume.
void BikeControl::UpdateNitro(float dt) {
    const BikeSetting& s = bikeSetting;
    eng::AudioSource* n = bikeSounds.nitro.get();
    if (shift) {
        nitroOn_ = true;
        if (n) {
            n->SetVolume(n->volume() + (1.0f - n->volume()) * Mathf::Clamp(dt * 10.0f, 0.0f, 1.0f));
            if (!n->isPlaying()) n->Play();
        }
        // Holding shift on an empty charge gives no boost: with the default tuning and a powerGain
        // of 1 the torque is 150 while charge is left and 120 once it is gone.
        curTorque = (powerShift > 0.0f ? s.shiftPower : s.bikePower) * powerGain;
    } else {
        nitroOn_ = false;
        if (n) {
            n->SetVolume(Mathf::MoveTowards(n->volume(), 0.0f, 2.0f * dt));
            if (n->volume() <= 0.0f && n->isPlaying()) n->Stop();
        }
        powerShift = Mathf::MoveTowards(powerShift, 100.0f, 5.0f * dt);
        curTorque = s.bikePower * powerGain;
    }
}

void BikeControl::SetSkidmark(WheelComponent& w, bool on) {
    if (const eng::Transform* wheelMesh = w.wheel.get()) {
        if (auto* trail = wheelMesh->GetComponentInChildren<eng::TrailRenderer>()) trail->emitting = on;
    }
}

// Runs one wheel's dust and skid effect for a ground contact. The effect object is made on the
// first contact and then reused through its slot; after that the surface picks clip and colour,
// and slip, braking and speed decide whether it plays, holds or fades.
void BikeControl::GroundEffects(int index, WheelComponent& w, const eng::WheelHit& hit) {
    eng::Ref<eng::GameObject>& slot = wheelParticles_[static_cast<size_t>(index)];
    if (!slot) {
        const eng::Transform* wheelMesh = w.wheel.get();
        if (!wheelMesh) return;
        eng::GameObject* fx = eng::Instantiate(bikeParticles.brakeParticleTemplate, wheelMesh->position(),
                                               Quaternion::identity(), transform());
        if (!fx) {
            // Logged by Instantiate; do not try again every step.
            bikeParticles.brakeParticleTemplate = eng::TemplateRef{};
            return;
        }
        fx->SetName("WheelParticle");
        auto* source = fx->AddComponent<eng::AudioSource>();
        source->loop = true;
        // The clip depends on the surface and is chosen further down, so the source must not start
        // by itself.
        source->playOnAwake = false;
        source->spatialBlend = 1.0f;
        source->SetVolume(0.0f);
        slot = fx;
    }
    eng::GameObject* fx = slot.get();
    if (!fx) return;
    eng::ParticleSystem* ps = fx->GetComponentInChildren<eng::ParticleSystem>();
    eng::AudioSource* source = fx->GetComponent<eng::AudioSource>();
    const bool rear = index == 1;
    const float sideSlip = Mathf::Abs(hit.sidewaysSlip);
    const float dt = eng::Time::deltaTime();

    bool surfaceThrows = false;
    // The loop does not stop at a match, so if two entries share a tag the later one wins. With no
    // match the clip and colour stay as they were and the surface counts as one that throws
    // nothing.
    for (const HitGround& ground : bikeSetting.hitGround) {
        if (!hit.collider || ground.tag != hit.collider->tag()) continue;
        if (source) {
            // The braking clip replaces the current one at once, while the rolling clip waits
            // until the source has stopped, so a fading skid is not cut off.
            if ((brake || sideSlip > 0.5f) && speed > 1.0f) {
                if (source->clip != ground.brakeSound) source->clip = ground.brakeSound;
            } else if (source->clip != ground.groundSound && !source->isPlaying()) {
                source->clip = ground.groundSound;
            }
        }
        if (ps) ps->main.startColor = ground.brakeColor;
        surfaceThrows = ground.grounded;
    }

    auto play = [&](float volume) {
        if (ps) {
            ps->emission.enabled = true;
            if (!ps->isPlaying()) ps->Play();
        }
        if (source) {
            source->SetVolume(volume);
            if (!source->isPlaying()) source->Play();
        }
    };

    // On a throwing surface plain riding is enough, at a fixed half volume. Returning here keeps
    // the fade below from silencing it, since s would be 0 without a skid.
    if (surfaceThrows && speed > 5.0f && !brake) {
        play(0.5f);
        return;
    }
    const bool skidding = brake || sideSlip > 0.6f;
    // Folding the skid test into s lets one threshold cover both standing still and not skidding.
    // The rear wheel plays on any skid, the front only with a negative accel_; a front wheel that
    // merely slides sideways neither starts nor fades its effect. Volume follows speed: 30 gives
    // 0.5, and 60 or more gives full.
    const float s = skidding ? speed : 0.0f;
    if (s > 1.0f && (accel_ < 0.0f || (skidding && rear))) play(Mathf::Clamp(speed / 60.0f, 0.0f, 1.0f));
    if (s <= 1.0f) {
        // Only emission is switched off, so particles already in the air live out their time.
        if (ps) ps->emission.enabled = false;
        if (source) {
            source->SetVolume(Mathf::Lerp(source->volume(), 0.0f, Mathf::Clamp(dt * 10.0f, 0.0f, 1.0f)));
            // A faded loop is stopped so that it frees its voice and the next
            // contact can pick the surface's rolling sound again.
            if (source->volume() < 0.01f && source->isPlaying()) source->Stop();
        }
    }
}

// Turns engine speed into a pitch and crossfades three loops by small steps per call. With idleRPM
// 700 and shiftUpRPM 4000, the pitch is 1.2 at 700 rpm and 2.2 at 4000; a zero span is guarded
// against and gives 1.2.
void BikeControl::EngineSound() {
    const BikeSetting& s = bikeSetting;
    const float span = s.shiftUpRPM - s.idleRPM;
    enginePitch_ = Mathf::Clamp((span != 0.0f ? (motorRPM - s.idleRPM) / span : 0.0f) + 1.2f, 1.0f, 10.0f);
    // While this is above zero the engine does not count as pulling, so the high loop gives way to
    // the low one. MoveTowards lands exactly on 0, which the equality test below relies on.
    shiftBlend_ = Mathf::MoveTowards(shiftBlend_, 0.0f, 0.1f);

    eng::AudioSource* idle = bikeSounds.IdleEngine.get();
    eng::AudioSource* low = bikeSounds.LowEngine.get();
    eng::AudioSource* high = bikeSounds.HighEngine.get();
    auto approach = [](eng::AudioSource* src, float target, float fraction) {
        if (src) src->SetVolume(src->volume() + (target - src->volume()) * fraction);
    };

    // The engine's share of the mix: it grows with throttle and revs (idle
    // is the quietest the bike gets) and stays a few dB above the music.
    constexpr float kEngineMix = 0.45f;
    // Maps pitch 1 to 0 and pitch 2.2, reached at shiftUpRPM, to 1.
    const float revs = Mathf::Clamp01((enginePitch_ - 1.0f) / 1.2f);
    // Clamp returns exactly 1 at its lower bound, so the comparison is exact: it catches an engine
    // at about 40 rpm or less with the default tuning. That case and reverse gear share the quiet
    // mix below, where the loops keep their last pitch.
    if (enginePitch_ != 1.0f && currentGear != 0) {
        // The idle loop thins out as the pitch rises and its target is 0 from 1.8 upwards.
        approach(idle, kEngineMix * 0.4f * Mathf::Max(1.8f - enginePitch_, 0.0f), 0.1f);
        const bool pulling = (enginePitch_ > lastEnginePitch_ || accel_ > 0.0f) && shiftBlend_ == 0.0f;
        approach(high, pulling ? kEngineMix * (0.6f + 0.4f * revs) : 0.0f, 0.2f);
        approach(low, pulling ? 0.0f : kEngineMix * (0.35f + 0.25f * revs), 0.2f);
        if (high) high->pitch = enginePitch_;
        if (low) low->pitch = enginePitch_;
        lastEnginePitch_ = enginePitch_;
    } else {
        approach(idle, kEngineMix * 0.4f, 0.1f);
        approach(low, kEngineMix * 0.2f, 0.1f);
        approach(high, 0.0f, 0.1f);
    }
}

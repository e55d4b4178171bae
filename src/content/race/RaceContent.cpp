/*
 * Registers the templates a race spawns by name and builds three of them here: the finish line,
 * the explosion and the contact sparks. Each registration stores a builder function, and the
 * builders share AddBurst for their particles and then adjust what differs. The finish line has a
 * fixed name, while the two effects take theirs from settings objects, so those must be available
 * when RegisterRaceContent runs or the effects are left out.
 */
#include "content/race/RaceContent.h"

#include "content/race/EffectLifetime.h"
#include "content/race/RaceBikes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "vehicle/Drivo_Settings.h"
#include "content/world/RoadMeshKit.h"
#include "content/world/RoadContent.h"
#include "content/world/TrafficContent.h"

namespace race_content {

namespace {

using eng::Color;
using eng::Vector3;

// Makes a one-shot emitter that stays silent until something plays it; callers wanting it to start
// on spawn set playOnAwake afterwards. Rate times duration gives the particle count, which has to
// stay under maxParticles: the confetti's 160 x 2 s = 320 fits within 400, and since each piece
// lives 2.5 s, all 320 can be in the air together.
eng::ParticleSystem* AddBurst(eng::Transform* parent, const char* name, const Vector3& at, const Vector3& euler,
                              const Color& color, float speed, float lifetime, float rate, float duration) {
    auto* go = eng::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalRotation(eng::Quaternion::Euler(euler));
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->main.loop = false;
    ps->main.playOnAwake = false;
    ps->main.duration = duration;
    ps->main.startLifetime = lifetime;
    ps->main.startSpeed = speed;
    ps->main.startSize = 0.25f;
    ps->main.startColor = color;
    ps->main.gravityModifier = 0.6f;
    ps->main.maxParticles = 400;
    ps->main.simulationSpace = eng::ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = rate;
    ps->shape.angle = 30.f;
    return ps;
}

eng::GameObject* BuildFinishLine() {
    auto* root = eng::GameObject::Create("Finish Line");
    eng::Transform* t = root->transform();

    // The first child: the player handler activates it and plays the
    // effects of its children when the race is won.
    auto* celebration = eng::GameObject::Create(kCelebrationName);
    celebration->transform()->SetParent(t, false);
    celebration->SetActive(false);
    eng::Transform* c = celebration->transform();
    // The confetti emitters sit 0.4 inside the barriers' inner faces, mirrored in position and
    // yaw.
    const float edge = world_content::kBarrierInnerX - 0.4f;
    AddBurst(c, "Confetti Left", {-edge, 5.5f, 0.f}, {-60.f, 30.f, 0.f}, {1.f, 0.85f, 0.2f, 1.f}, 9.f, 2.5f, 160.f, 2.f);
    AddBurst(c, "Confetti Right", {edge, 5.5f, 0.f}, {-60.f, -30.f, 0.f}, {0.2f, 0.8f, 1.f, 1.f}, 9.f, 2.5f, 160.f, 2.f);
    AddBurst(c, "Fireworks", {0.f, 7.f, 4.f}, {-90.f, 0.f, 0.f}, {1.f, 0.3f, 0.25f, 1.f}, 14.f, 1.6f, 90.f, 3.f);

    // The gantry: two posts beside the barriers and a banner across.
    world_content::MeshBatch frame("Finish Gantry");
    // The posts are 0.4 wide, so their inner faces stand 0.2 clear of the barriers' outer sides.
    // The banner, centred at 6 and 0.9 high, leaves 5.55 of headroom, and its extra 0.4 of length
    // takes it to the posts' outer faces.
    const float postX = world_content::kBarrierInnerX + world_content::kBarrierWidth + 0.4f;
    frame.AddBox({-postX, 3.2f, 0.f}, {0.4f, 6.4f, 0.4f});
    frame.AddBox({postX, 3.2f, 0.f}, {0.4f, 6.4f, 0.4f});
    frame.AddBox({0.f, 6.f, 0.f}, {2.f * postX + 0.4f, 0.9f, 0.25f}, {0.95f, 0.95f, 0.95f});
    world_content::AddDrawnPart(t, "Gantry", frame.Finish(), world_content::MakeMaterial("Finish Gantry", {0.85f, 0.1f, 0.1f}), 0);

    // A chequered strip across the asphalt, just above the lane paint.
    world_content::MeshBatch strip("Finish Strip");
    const float square = 0.75f;
    // The cast drops any part square. A half width of 7, for example, gives 14 / 0.75 = 18.67, so
    // 18 squares laid from the left edge, with 0.5 left bare on the right.
    const int across = static_cast<int>(2.f * world_content::kAsphaltHalfWidth / square);
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < across; ++i) {
            // Adding the row shifts the pattern by one square, so the colours alternate along the
            // road as well as across it.
            const bool white = (i + row) % 2 == 0;
            const float x = -world_content::kAsphaltHalfWidth + square * (static_cast<float>(i) + 0.5f);
            // The row centres fall at z = -0.375 and 0.375, which centres the strip on the
            // template's origin.
            strip.AddBox({x, 0.03f, square * (static_cast<float>(row) - 0.5f)}, {square, 0.02f, square},
                         white ? Color::white() : Color{0.05f, 0.05f, 0.05f});
        }
    }
    world_content::AddDrawnPart(t, "Strip", strip.Finish(), world_content::MakeMaterial("Finish Strip", Color::white()),
                                0);
    return root;
}

eng::GameObject* BuildExplosion(const std::string& name) {
    auto* root = eng::GameObject::Create(name);
    eng::Transform* t = root->transform();
    eng::ParticleSystem* fire = AddBurst(t, "Fire", {0.f, 0.5f, 0.f}, {-90.f, 0.f, 0.f}, {1.f, 0.55f, 0.1f, 1.f},
                                         12.f, 1.f, 600.f, 0.25f);
    fire->shape.angle = 80.f;
    fire->main.startSize = 0.8f;
    // The explosion has nobody to play it, so its bursts start themselves, unlike the finish
    // line's.
    fire->main.playOnAwake = true;
    eng::ParticleSystem* smoke = AddBurst(t, "Smoke", {0.f, 1.f, 0.f}, {-90.f, 0.f, 0.f}, {0.2f, 0.2f, 0.2f, 0.8f},
                                          3.f, 2.5f, 120.f, 0.6f);
    smoke->main.startSize = 1.5f;
    // Negative gravity makes the smoke drift up instead of falling.
    smoke->main.gravityModifier = -0.1f;
    smoke->main.playOnAwake = true;
    auto* flash = eng::GameObject::Create("Flash");
    flash->transform()->SetParent(t, false);
    flash->transform()->SetLocalPosition({0.f, 1.5f, 0.f});
    auto* light = flash->AddComponent<eng::Light>(eng::LightType::Point);
    light->color = Color{1.f, 0.6f, 0.2f, 1.f};
    light->intensity = 4.f;
    light->range = 25.f;
    // The lifetime sits on the root, so one timer covers fire, smoke and flash. The smoke lasts
    // longest: 0.6 s of emission plus 2.5 s of life is 3.1 s, against 1.25 s for the fire.
    root->AddComponent<EffectLifetime>()->seconds = kExplosionSeconds;
    return root;
}

// Sparks where the bike scrapes a car or a barrier. The vehicle controller
// keeps a few copies, switches their emission off and turns it on for each
// hit, so the template is a short cone of hot, fast, falling specks.
eng::GameObject* BuildContactSparkle(const std::string& name) {
    auto* root = eng::GameObject::Create(name);
    eng::ParticleSystem* sparks = AddBurst(root->transform(), "Sparks", Vector3::zero(), {-70.f, 0.f, 0.f},
                                           {1.f, 0.78f, 0.3f, 1.f}, 7.f, 0.35f, 240.f, 0.15f);
    sparks->shape.angle = 55.f;
    sparks->main.startSize = 0.08f;
    sparks->main.gravityModifier = 1.f;
    // A full burst is 240 x 0.15 s = 36 sparks, so the lower cap still leaves room.
    sparks->main.maxParticles = 60;
    return root;
}

}  // namespace

std::string ContactSparkleTemplateName() {
    const Drivo_Settings* settings = Drivo_Settings::Instance();
    return settings ? settings->contactParticles.name : std::string();
}

void RegisterContactSparkle() {
    const std::string name = ContactSparkleTemplateName();
    // Without settings the name is empty and there is nothing to register under. A template
    // already holding the name is kept, which also makes repeated calls harmless.
    if (name.empty() || eng::Templates::Has(name)) return;
    // The lambda holds its own copy of the name, because the local is gone by the time the builder
    // runs.
    eng::Templates::Register(name, [name] { return BuildContactSparkle(name); });
}

void RegisterFinishLine() { eng::Templates::Register(kFinishLineTemplate, [] { return BuildFinishLine(); }); }

std::string ExplosionTemplateName() {
    const Veloq_SkorvaneProperties* props = Veloq_SkorvaneProperties::Instance();
    return props ? props->explosionEffect.name : std::string();
}

void RegisterExplosion() {
    const std::string name = ExplosionTemplateName();
    if (name.empty() || eng::Templates::Has(name)) return;
    eng::Templates::Register(name, [name] { return BuildExplosion(name); });
}

// Order matters if configured names coincide: the explosion and the sparks give way to whatever is
// registered before them, so with one shared name the explosion wins.
void RegisterRaceContent() {
    world_content::RegisterRoadTemplates();
    TrafficContent::Register();
    RegisterRaceBikes();
    RegisterFinishLine();
    RegisterExplosion();
    RegisterContactSparkle();
}

}  // namespace race_content

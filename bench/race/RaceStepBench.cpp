// Cost of the simulation, without drawing, against bare Bullet.
//
// Run: bench_race_frame (Release or RelWithDebInfo; make bench runs it).
//
//   BM_BikeStep         one frame of 0.02 s (exactly one fixed step) of the
//                       stock bike riding on the flat test track among 20
//                       traffic-sized boxes: the bike's behaviours, its two
//                       wheel colliders and the physics step.
//   BM_BareBulletStep   the same bodies and colliders copied into a bare
//                       btDiscreteDynamicsWorld and stepped 0.02 s.
//   BM_HeadlessRaceFrame/N
//                       one 1/60 s frame of the race scene (scene 2, endless
//                       TimeAttack, autopilot riding, null renderer and the
//                       scene's HUD and panels, ads idle) with N pooled
//                       traffic cars, after the start and 12 s of racing.
//   BM_HeadlessRaceFrameBare/N
//                       that scene's bodies and colliders, copied after the
//                       race frames above into a bare Bullet world and
//                       stepped 1/60 s at the same fixed step, so that the
//                       ratio of the two is read from one run.
//
// Counters: us_per_frame (wall time), allocs_per_frame (every heap
// allocation the main thread made inside the timed loop, malloc and
// operator new alike), bodies and colliders (what the world holds), racing
// (the share of frames in which the race was on).
//
// The bare copies share the collision shapes and the pair filter of the
// game's world (so the same pairs are tested) but have none of its
// callbacks: no wheel rays, no contact reports, no transform sync.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "content/race/AutopilotRider.h"
#include "content/race/RaceScenes.h"
#include "content/sounds/SynthesisedSounds.h"
#include "content/vehicles/BikeTemplates.h"
#include "content/vehicles/BikeTuning.h"
#include "content/vehicles/FlatTestTrack.h"
#include "engine/ads/AdServices.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/input/InputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_PlayerCars.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"
#include "rewards/AdsSettings.h"
#include "rewards/AdsUtil.h"
#include "vehicle/Drivo_MobileButtons.h"
#include "vehicle/Drivo_Settings.h"
#include "world/traffic/Veloq_TrafficPooling.h"

namespace {

constexpr float kRaceFrame = 1.f / 60.f;
constexpr float kBikeStep = 0.02f;
constexpr int kBikeScene = 60;

// The runtime as the game sets it up, with the null backends.
void ResetWorld() {
    eng::Debug::SetStderrEnabled(false);
    // One reset restores every piece of process state (stores, settings,
    // data assets, timers, input, audio) to what the game starts with.
    eng::Runtime::Get().Reset();
    eng::Resources::SetAssetRoot(VELOQ_ASSET_DIR);
    // A failed ad load is not retried by a worker thread: the frames stay
    // the main thread's alone.
    AdsUtil::SetRetryScheduler([](float, std::function<void()>) {});
    content::RegisterSynthesisedSounds();
}

eng::detail::WorldImpl* GameWorld() { return eng::detail::CurrentWorld(); }

int ColliderCount(const btDiscreteDynamicsWorld& world) {
    int count = 0;
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionShape* shape = objects[i]->getCollisionShape();
        count += shape && shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getNumChildShapes() : 1;
    }
    return count;
}

// A bare Bullet world holding copies of another world's collision objects.
class BareWorld {
public:
    explicit BareWorld(btDiscreteDynamicsWorld& source) {
        config_ = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
        broadphase_ = std::make_unique<btDbvtBroadphase>();
        solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
        world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                           config_.get());
        world_->setGravity(source.getGravity());
        world_->setForceUpdateAllAabbs(false);
        if (auto* pairs = dynamic_cast<btHashedOverlappingPairCache*>(source.getPairCache())) {
            world_->getPairCache()->setOverlapFilterCallback(pairs->getOverlapFilterCallback());
        }
        const btCollisionObjectArray& objects = source.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) Copy(*objects[i]);
    }
    ~BareWorld() {
        for (auto& o : objects_) world_->removeCollisionObject(o.get());
    }
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    void Step(float seconds, float fixedStep) { world_->stepSimulation(seconds, 8, fixedStep); }
    btDiscreteDynamicsWorld& world() { return *world_; }
    int bodies() const { return bodies_; }

private:
    void Copy(btCollisionObject& from) {
        const btBroadphaseProxy* proxy = from.getBroadphaseHandle();
        const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
        const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
        const int flags = from.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (btRigidBody* rb = btRigidBody::upcast(&from)) {
            const float mass = rb->getInvMass() > 0.f ? 1.f / rb->getInvMass() : 0.f;
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rb->getCollisionShape(), rb->getLocalInertia());
            info.m_startWorldTransform = rb->getWorldTransform();
            info.m_friction = rb->getFriction();
            info.m_restitution = rb->getRestitution();
            info.m_linearDamping = rb->getLinearDamping();
            info.m_angularDamping = rb->getAngularDamping();
            auto body = std::make_unique<btRigidBody>(info);
            body->setCollisionFlags(flags);
            body->setFlags(rb->getFlags());
            body->setUserPointer(rb->getUserPointer());
            body->setLinearVelocity(rb->getLinearVelocity());
            body->setAngularVelocity(rb->getAngularVelocity());
            world_->addRigidBody(body.get(), group, mask);
            body->setGravity(rb->getGravity());
            body->forceActivationState(rb->getActivationState());
            objects_.push_back(std::move(body));
            ++bodies_;
            return;
        }
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(from.getCollisionShape());
        object->setWorldTransform(from.getWorldTransform());
        object->setCollisionFlags(flags);
        object->setUserPointer(from.getUserPointer());
        world_->addCollisionObject(object.get(), group, mask);
        objects_.push_back(std::move(object));
    }

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    int bodies_ = 0;
};

void ReportWorld(benchmark::State& state, btDiscreteDynamicsWorld& world, int bodies) {
    state.counters["bodies"] = bodies;
    state.counters["colliders"] = ColliderCount(world);
}

// Times the loop body per iteration in microseconds and counts the
// allocations it made.
template <typename Body>
void TimedFrames(benchmark::State& state, Body&& body) {
    long allocations = 0;
    double micros = 0.0;
    allocation_counter::traceStacks.store(false);
    {
        allocation_counter::Counting counting;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            body();
            micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        allocations = counting.allocations();
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["us_per_frame"] = micros / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

// --- the bike among boxes ------------------------------------------------------------------

void BuildBikeScene() {
    BikeTemplates::Register();
    eng::SceneManager::RegisterScene(kBikeScene, "BikeAmongBoxes", [] {
        BuildFlatTestTrack();
        eng::Instantiate(eng::TemplateRef{std::string(BikeTemplates::StockBike)},
                         eng::Vector3(0.f, FlatTestTrack::RestHeight, 0.f), eng::Quaternion::identity());
        // Twenty car-sized boxes on the lanes beside the bike's, spread ahead.
        for (int i = 0; i < 20; ++i) {
            auto* box = eng::GameObject::Create("Box " + std::to_string(i));
            const float x = i % 2 ? 3.5f : -3.5f;
            box->transform()->SetPosition({x, 0.75f, 8.f + 9.f * static_cast<float>(i)});
            box->AddComponent<eng::BoxCollider>()->SetSize({1.8f, 1.45f, 4.4f});
            auto* body = box->AddComponent<eng::Rigidbody>();
            body->SetMass(1500.f);
            body->SetNeverSleep(true);
        }
    });
    eng::SceneManager::LoadScene(kBikeScene);
}

void BM_BikeStep(benchmark::State& state) {
    ResetWorld();
    eng::Time::SetFixedDeltaTime(kBikeStep);
    BuildBikeScene();
    Drivo_MobileButtons::mobileInputs.throttleInput = 0.4f;
    eng::HeadlessDriver driver(kBikeStep);
    driver.StepFrames(100);  // settled on its wheels and rolling
    TimedFrames(state, [&] { driver.StepFrames(1); });
    if (eng::detail::WorldImpl* w = GameWorld()) ReportWorld(state, w->world(), w->bodyCount());
    eng::Runtime::Get().Reset();
}

void BM_BareBulletStep(benchmark::State& state) {
    ResetWorld();
    eng::Time::SetFixedDeltaTime(kBikeStep);
    BuildBikeScene();
    Drivo_MobileButtons::mobileInputs.throttleInput = 0.4f;
    eng::HeadlessDriver driver(kBikeStep);
    driver.StepFrames(100);
    eng::detail::WorldImpl* w = GameWorld();
    if (!w) {
        state.SkipWithError("no physics world");
        return;
    }
    BareWorld bare(w->world());
    TimedFrames(state, [&] { bare.Step(kBikeStep, kBikeStep); });
    ReportWorld(state, bare.world(), bare.bodies());
    eng::Runtime::Get().Reset();
}

// --- the race -------------------------------------------------------------------------------

struct Race {
    int cars = -1;
    std::unique_ptr<eng::RenderModule> renderer;
    std::unique_ptr<eng::HeadlessDriver> driver;
};

Race& race() {
    static Race r;
    return r;
}

bool Racing() {
    const Veloq_GamePlayHandler* session = Veloq_GamePlayHandler::Instance();
    const Veloq_PlayerHandler* player = session ? session->player.get() : nullptr;
    return session && session->gameStarted && !session->paused && player && !player->gameOver &&
           eng::Time::timeScale() > 0.f;
}

// The race scene with `cars` pooled cars, started and 12 s into the race.
void StartRace(int cars) {
    Race& r = race();
    if (r.cars == cars) return;
    if (r.renderer) eng::Runtime::Get().RemoveModule(r.renderer.get());
    r = Race{};
    ResetWorld();
    Veloq_TrafficPooling::SetCopiesPerTemplate(cars / 4);
    race_content::RegisterRaceScenes();
    eng::Random::InitState(7);
    eng::Prefs::SetInt(PrefKeys::SelectedModeIndex, static_cast<int>(Mode::TimeAttack));
    eng::Prefs::SetInt(PrefKeys::Level, 0);
    eng::Prefs::SetInt(PrefKeys::Tutorials, 1);
    r.renderer = std::make_unique<eng::RenderModule>();
    eng::Runtime::Get().AddModule(r.renderer.get());
    eng::SceneManager::LoadScene(2);
    eng::GameObject::Create("Autopilot")->AddComponent<AutopilotRider>();
    r.driver = std::make_unique<eng::HeadlessDriver>(kRaceFrame);
    r.driver->StepFrames(static_cast<int>(16.f / kRaceFrame));
    r.cars = cars;
}

void BM_HeadlessRaceFrame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    StartRace(cars);
    Race& r = race();
    long racing = 0;
    TimedFrames(state, [&] {
        r.driver->StepFrames(1);
        racing += Racing() ? 1 : 0;
    });
    state.counters["racing"] = static_cast<double>(racing) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    if (const Veloq_TrafficPooling* pool = Veloq_TrafficPooling::Instance()) {
        state.counters["pooled_cars"] = static_cast<double>(pool->spawnedTrafficCars.size());
    }
    if (eng::detail::WorldImpl* w = GameWorld()) ReportWorld(state, w->world(), w->bodyCount());
}

void BM_HeadlessRaceFrameBare(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    StartRace(cars);
    eng::detail::WorldImpl* w = GameWorld();
    if (!w) {
        state.SkipWithError("no physics world");
        return;
    }
    BareWorld bare(w->world());
    const float fixed = eng::Time::fixedDeltaTime();
    TimedFrames(state, [&] { bare.Step(kRaceFrame, fixed); });
    ReportWorld(state, bare.world(), bare.bodies());
}

}  // namespace

BENCHMARK(BM_BikeStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);
// Each density's race frame and then its bare copy, on the same race.
BENCHMARK(BM_HeadlessRaceFrame)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessRaceFrameBare)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessRaceFrame)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessRaceFrameBare)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessRaceFrame)->Arg(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessRaceFrameBare)->Arg(60)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

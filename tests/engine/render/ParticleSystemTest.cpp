// Particle systems: play, stop, pause, emission and lifetime over frames.
#include "RenderTestSupport.h"

using eng::ParticleSystem;

namespace {

// Drives particle systems by hand and compares particle counts with rate times elapsed time.
// MakeSystem returns a stopped, empty system with round numbers, and Run advances it directly
// without running an engine frame, so at 10 particles per second each default step gives one
// birth. Tests of activation and of the render module go through the game object and the headless
// driver instead. Being stopped, emitting, playing and alive are checked as separate states,
// because live particles outlast emission.
class ParticleSystemTest : public rendertest::RenderTest {
protected:
    // A system on a fresh object that does not start by itself, emitting 10
    // per second, each particle living just under 1 s (so ten 0.1 s steps
    // always outlive it, whatever the float rounding of the summed ages).
    ParticleSystem* MakeSystem(const char* name = "Smoke", eng::GameObject* parent = nullptr) {
        eng::GameObject* go = eng::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform());
        auto* ps = go->AddComponent<ParticleSystem>();
        // Play-on-awake is on by default, so AddComponent has already started the system. It is
        // stopped and cleared here, and turning the flag off afterwards matters only for later
        // activations.
        ps->Stop(false, eng::ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->main.playOnAwake = false;
        ps->main.startLifetime = 0.95f;
        ps->emission.rateOverTime = 10.f;
        return ps;
    }
    static void Run(ParticleSystem* ps, int steps, float dt = 0.1f) {
        for (int i = 0; i < steps; ++i) ps->Advance(dt);
    }
};

TEST_F(ParticleSystemTest, PlayEmitsAtTheRateAndStopLetsParticlesDieOut) {
    ParticleSystem* ps = MakeSystem();
    Run(ps, 5);
    EXPECT_EQ(ps->particleCount(), 0) << "not played yet";
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    Run(ps, 5);
    EXPECT_EQ(ps->particleCount(), 5);
    Run(ps, 10);
    // Fifteen steps have made 15 particles, and the first five have outlived their 0.95 s.
    EXPECT_EQ(ps->particleCount(), 10) << "births and deaths balance";

    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "the particles already out live on";
    Run(ps, 5);
    // With no new births, five steps remove the older half of the ten.
    EXPECT_EQ(ps->particleCount(), 5);
    Run(ps, 5);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, FractionsOfParticlesCarryOverBetweenFrames) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 100.f;
    ps->emission.rateOverTime = 1.f;
    ps->Play();
    // Each frame earns only 1/60 of a particle. If the remainder were dropped between frames, the
    // count would stay at zero for good.
    Run(ps, 60, 1.f / 60.f);
    EXPECT_EQ(ps->particleCount(), 1);
    Run(ps, 120, 1.f / 60.f);
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleSystemTest, EmissionSwitchAndRateChangeTheCount) {
    ParticleSystem* ps = MakeSystem();
    ps->Play();
    ps->emission.enabled = false;
    Run(ps, 5);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isEmitting()) << "emission off is not the same as stopped";
    ps->emission.enabled = true;
    ps->emission.rateOverTime = 50.f;  // the nitro exhaust's rate
    // Two 0.1 s steps at 50 per second give exactly 10, so no births were saved up while emission
    // was off.
    Run(ps, 2);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->emission.rateOverTime = 0.f;
    Run(ps, 10);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemPlaysOnceAndCanBeReplayed) {
    ParticleSystem* ps = MakeSystem();
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    ps->Play();
    // Five 0.1 s steps use up the 0.5 s duration, so emission ends without a call to Stop.
    Run(ps, 5);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_FALSE(ps->isEmitting());
    Run(ps, 20);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "a finished sparkle can be reused";
    ps->Play();
    Run(ps, 3);
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumes) {
    ParticleSystem* ps = MakeSystem();
    ps->Play();
    Run(ps, 3);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    // Fifty steps are 5 s, far beyond the 0.95 s lifetime, so the count holds only if ages freeze
    // along with emission.
    Run(ps, 50);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->Play();
    Run(ps, 2);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, EmitWorksWhateverTheStateAndMaxParticlesCaps) {
    ParticleSystem* ps = MakeSystem();
    ps->main.maxParticles = 8;
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
    // Emit leaves the system counted as playing while its particles live, yet does not turn on
    // continuous emission.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    ps->Emit(5);
    // Five more would make ten, and the limit of 8 cuts the burst short.
    EXPECT_EQ(ps->particleCount(), 8);
    Run(ps, 10);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->emission.rateOverTime = 1e9f;  // absurd rates are capped, not overflowed
    ps->Play();
    Run(ps, 1);
    EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(ParticleSystemTest, PlayAndStopReachTheChildrenByDefault) {
    ParticleSystem* root = MakeSystem("Finish");
    ParticleSystem* left = MakeSystem("Left", root->gameObject());
    ParticleSystem* right = MakeSystem("Right", root->gameObject());
    root->Play();
    EXPECT_TRUE(left->isPlaying());
    EXPECT_TRUE(right->isPlaying());
    Run(left, 3);
    EXPECT_TRUE(root->IsAlive());

    root->Stop(false);
    EXPECT_FALSE(root->isEmitting());
    EXPECT_TRUE(left->isEmitting());
    // The root has already stopped, but the call must still reach its children.
    root->Stop(true, eng::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(left->particleCount(), 0);
    EXPECT_TRUE(left->isStopped());
    EXPECT_FALSE(root->IsAlive());

    left->Play(false);
    EXPECT_FALSE(right->isPlaying());
    Run(left, 2);
    // Clear removes the children's particles too but leaves them emitting, unlike the clearing
    // stop above.
    root->Clear();
    EXPECT_EQ(left->particleCount(), 0);
    EXPECT_TRUE(left->isEmitting());
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsOnActivationAndDeactivationClears) {
    // Built directly because MakeSystem would stop the system and turn play-on-awake off.
    eng::GameObject* go = eng::GameObject::Create("Exhaust");
    auto* ps = go->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying()) << "playOnAwake is on by default";
    Run(ps, 3);
    EXPECT_GT(ps->particleCount(), 0);

    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());

    // The flag is consulted at each activation, so changing it now affects the next
    // SetActive(true).
    ps->main.playOnAwake = false;
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, TheRenderModuleStepsActiveSystemsByScaledTime) {
    eng::RenderModule module;
    eng::Runtime::Get().AddModule(&module);
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 100.f;
    ps->Play();
    ParticleSystem* inactive = MakeSystem("Inactive");
    inactive->Play();
    inactive->gameObject()->SetActive(false);

    eng::HeadlessDriver driver(0.05f);
    driver.StepFrames(20);  // 1 s
    // Twenty frames of 0.05 s at 10 per second make 10 particles, and the 100 s lifetime keeps
    // deaths out of the count.
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_EQ(inactive->particleCount(), 0);

    eng::Time::SetTimeScale(0.f);
    driver.StepFrames(20);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->main.useUnscaledTime = true;
    driver.StepFrames(10);
    // Ten unscaled frames are 0.5 s and add five. The twenty frames spent at time scale 0 are not
    // made up for.
    EXPECT_EQ(ps->particleCount(), 15);
    // The runtime was given the address of a local object, so the module must be removed before
    // the test returns.
    eng::Runtime::Get().RemoveModule(&module);
}

TEST_F(ParticleSystemTest, ParticlesLeaveAlongTheEmitterForwardWithinTheCone) {
    ParticleSystem* ps = MakeSystem();
    ps->transform()->SetPosition({5, 0, 0});
    ps->transform()->SetForward(eng::Vector3::right());
    ps->main.startSpeed = 10.f;
    // World space makes the particle positions comparable with the emitter's world position, which
    // is subtracted below.
    ps->main.simulationSpace = eng::ParticleSystemSimulationSpace::World;
    ps->shape.angle = 20.f;
    ps->Emit(50);
    Run(ps, 1);
    for (const eng::Particle& p : ps->particles()) {
        eng::Vector3 dir = (p.position - eng::Vector3(5, 0, 0)).normalized();
        EXPECT_LE(eng::Vector3::Angle(dir, eng::Vector3::right()), 20.01f);
    }
    eng::Bounds b = ps->bounds();
    // One 0.1 s step at speed 10 carries a particle 1 unit. Inside a 20 degree cone at least 0.94
    // of that is along x, so the cloud sits near x = 6.
    EXPECT_GT(b.center.x, 5.5f);
}

}  // namespace

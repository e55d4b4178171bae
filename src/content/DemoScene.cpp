#include "content/DemoScene.h"

#include <cmath>
#include <string>

#include "engine/core/Core.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "profile/Veloq_API.h"
#include "race/Veloq_GamePlayHandler.h"

namespace content {
namespace {

DemoReport g_report;
bool g_finished = false;

// A parked car on one of four lanes; the demo rider scores a near miss when
// it passes one closely.
class DemoCar : public eng::Behaviour {
public:
    bool passed = false;
};

constexpr float kLaneX[4] = {-5.25f, -1.75f, 1.75f, 5.25f};

// Rides down the road once the race controller says go: speeds up to its
// cruise speed, weaves between lanes, counts close passes as near misses in
// a combo that lapses after 3 s, and ends the demo at 98 % of the level's end
// mileage or when the level's time runs out.
class DemoRider : public eng::Behaviour {
public:
    static inline eng::Event<int> OnNearMiss;  // combo count

    void Awake() override {
        RegisterCall("Weave", [this] { targetLane_ = eng::Random::Range(0, 4); });
    }
    void Start() override { InvokeRepeating("Weave", 4.5f, 1.5f); }

    void FixedUpdate() override {
        auto* race = Veloq_GamePlayHandler::Instance();
        ++g_report.fixedSteps;
        if (!race || !race->gameStarted || g_finished) return;
        const float dt = eng::Time::deltaTime();
        speed_ = eng::Mathf::MoveTowards(speed_, 42.f, 8.f * dt);
        eng::Vector3 p = transform()->position();
        p.x = eng::Mathf::MoveTowards(p.x, kLaneX[targetLane_], 4.f * dt);
        p.z += speed_ * dt;
        transform()->SetPosition(p);
        raceSeconds_ += dt;

        for (DemoCar* car : eng::FindObjectsOfType<DemoCar>()) {
            if (car->passed) continue;
            eng::Vector3 c = car->transform()->position();
            if (c.z > p.z) continue;
            car->passed = true;
            float gap = std::fabs(c.x - p.x);
            if (gap < 1.2f) {
                // Clipped it: lose half the speed and the combo.
                speed_ *= 0.5f;
                combo_ = 0;
                ++g_report.hits;
                eng::Debug::Log("Hit a car at " + eng::Format::F(p.z, 0) + " m");
            } else if (gap < 3.8f) {
                combo_ = eng::Time::time() - lastMiss_ < 3.f ? combo_ + 1 : 1;
                lastMiss_ = eng::Time::time();
                ++g_report.nearMisses;
                if (combo_ > g_report.maxCombo) g_report.maxCombo = combo_;
                OnNearMiss.Raise(combo_);
            }
        }

        const float goal = 0.98f * static_cast<float>(race->CurrentEndMileage());
        if (p.z >= goal) Finish("win", p.z);
        else if (raceSeconds_ >= race->CurrentLevelTime()) Finish("time", p.z);
    }

private:
    void Finish(const char* result, float distance) {
        g_finished = true;
        g_report.result = result;
        g_report.distance = distance;
        g_report.seconds = raceSeconds_;
        g_report.frames = eng::Time::frameCount();
        if (auto* race = Veloq_GamePlayHandler::Instance()) {
            g_report.level = race->Level;
            g_report.endMileage = race->CurrentEndMileage();
        }
        g_report.coinsCredited = static_cast<int>(distance / 1000.f * 100.f) + g_report.nearMisses * 20;
        Veloq_API::AddCurrency(g_report.coinsCredited);
        g_report.coinsTotal = Veloq_API::GetCurrency();
        CancelInvoke();
        eng::Debug::Log(std::string("Demo race over: ") + result);
    }

    float speed_ = 20.f / 1.75f;
    int targetLane_ = 2;
    int combo_ = 0;
    float lastMiss_ = -10.f;
    float raceSeconds_ = 0.f;
};

// Releases the rider after the race controller's 4 s start delay and logs
// near misses as they come.
class DemoStarter : public eng::Behaviour {
public:
    void OnEnable() override {
        sub_ = DemoRider::OnNearMiss.Subscribe([](int combo) {
            eng::Debug::Log("Near miss x" + std::to_string(combo));
        });
        StartCoroutine(WaitForGameStart());
    }
    void OnDisable() override { sub_.Reset(); }

private:
    eng::Coroutine WaitForGameStart() {
        co_await eng::WaitForSeconds{4.f};
        if (auto* race = Veloq_GamePlayHandler::Instance()) {
            race->gameStarted = true;
            eng::Debug::Log("Go!");
        }
    }
    eng::Subscription sub_;
};

void BuildDemoRace() {
    auto* controller = eng::GameObject::Create("GamePlayHandler");
    auto* race = controller->AddComponent<Veloq_GamePlayHandler>();
    (void)race;
    g_report = DemoReport{};
    g_finished = false;

    auto* rider = eng::GameObject::Create("Rider");
    rider->transform()->SetPosition({kLaneX[2], 0.f, 0.f});
    rider->AddComponent<DemoRider>();
    controller->AddComponent<DemoStarter>();

    auto* traffic = eng::GameObject::Create("Traffic");
    for (int i = 0; i < 120; ++i) {
        auto* car = eng::GameObject::Create("Car " + std::to_string(i));
        car->transform()->SetParent(traffic->transform(), false);
        float z = 80.f + 45.f * static_cast<float>(i);
        car->transform()->SetPosition({kLaneX[eng::Random::Range(0, 4)], 0.f, z});
        car->AddComponent<DemoCar>();
    }
}

}  // namespace

void RegisterDemoScenes() {
    eng::SceneManager::RegisterScene(0, "Boot", [] {
        auto* boot = eng::GameObject::Create("Boot");
        (void)boot;
    });
    eng::SceneManager::RegisterScene(2, "Demo Race", BuildDemoRace);
}

const DemoReport& LastDemoReport() { return g_report; }
bool DemoFinished() { return g_finished; }

}  // namespace content

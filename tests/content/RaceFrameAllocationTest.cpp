// A race frame in steady state allocates nothing: 600 frames of a whole race
// (the race scene as the game builds it, the autopilot riding, traffic being
// recycled, a floating-origin shift among them) make no heap allocation,
// malloc and operator new alike, on the frame's thread, except under the
// functions named below, each with its reason: library internals, the ad
// system and the preference store, and our own paths not yet made
// allocation-free. Their count is reported as a test property.
#include <algorithm>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "RaceTestSupport.h"
#include "content/race/AutopilotRider.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderModule.h"
#include "profile/PrefKeys.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"
#include "world/Veloq_FixFloatingOrigin.h"
#include "world/traffic/Veloq_TrafficCar.h"
#include "world/traffic/Veloq_TrafficPooling.h"

using namespace race_test;

namespace {

class RaceFrameAllocationTest : public RaceTest {};

// Bullet allocating on its own, where the library gives no way to avoid it.
constexpr allocation_counter::Excuse kLibrary[] = {
    {"btCollisionDispatcher::findAlgorithm",
     "Bullet makes a collision algorithm for each new pair of touching bodies; compound ones allocate their child "
     "lists"},
    {"btCompoundCollisionAlgorithm::processCollision",
     "Bullet gathers a compound's contact manifolds into a local array on every contact step"},
    {"btCompoundCompoundCollisionAlgorithm::processCollision",
     "Bullet's compound-compound pairs grow a child pair cache of their own as children meet"},
    {"btHashedOverlappingPairCache::removeOverlappingPair",
     "Bullet resets a compound-compound pair's child cache (reallocating it) when the pair ends"},
    {"btDbvt::insert", "Bullet's broadphase tree caches one free node only: a moved proxy's new node is allocated"},
};

// The preference store is durable on every write (one SQLite statement per
// change): a game event that stores a value in the race makes SQLite work.
constexpr allocation_counter::Excuse kStorage[] = {
    {"SqlitePrefStore::Put", "SQLite allocates while it runs a durable write"},
    {"sqlite3RunParser", "SQLite compiles a statement a store runs once (its parser allocates)"},
};

// Not race-frame work: the race runs with ads idle, but an advert that a
// timer opens ends in the window now and then; its closing reports
// (event records, the attribution ledger) are the ad system's.
constexpr allocation_counter::Excuse kAds[] = {
    {"SimulatedAdNetwork::FinishShow", "an advert closing reports its revenue"},
    {"AdsUtil::OnInterstitialHidden", "the closed advert's revenue goes to the attribution ledger"},
    {"SimulatedAdNetwork::FinishLoad", "the next advert finishes loading and is announced"},
};

// Allocating paths of our own that are known and not yet removed, each with
// its reason. They are counted apart and reported, never silently widened:
// an allocation anywhere else fails the test.
constexpr allocation_counter::Excuse kNotYetRemoved[] = {
    // A pooled car shown again is re-registered with the physics world:
    // its body, compound shape, colliders and their shapes are made anew.
    {"Rigidbody::OnEnable", "a shown pooled car makes its physics body anew"},
    {"Collider::OnEnable", "a shown pooled car makes its collider data anew"},
    {"WorldImpl::ResolveAttachments", "the new body's collider lists grow from empty"},
    {"WorldImpl::BuildShape", "the shown car's collider shapes are built anew"},
    {"WorldImpl::AddStandaloneObject", "the shown car's trigger volume joins the broadphase anew"},
    {"WorldImpl::RebuildCompound", "the shown car's compound shape is filled anew"},
    {"WorldImpl::RebuildBody", "the shown car's body joins the broadphase anew"},
    // The autopilot rebuilds its list of lane centres every frame.
    {"AutopilotRider::LaneCentres", "the autopilot's lane list is built anew each frame"},
    {"AutopilotRider::Look", "the autopilot's lane views grow with the lane list"},
    // The near-miss probe keeps the name of the car beside it as a string:
    // a new car beside the bike copies its name.
    {"Veloq_PlayerHandler::Probe", "the probe copies the name of a car that comes beside the bike"},
    // A car shown for the first time gives its light an own material.
    {"Renderer::InstanceSlot", "a shown car's light material is instanced on first use"},
    // The floating-origin shift moves everything under a temporary "Parent"
    // object that it makes and destroys.
    {"Veloq_FixFloatingOrigin::ResetBack", "the shift makes and destroys its temporary Parent object"},
    // Each new road piece writes its bend figures to the log.
    {"Veloq_RoadPooling::SetRandomBendParameters", "a new road piece formats its log line"},
    // A crash makes its sound and spark objects through the audio-source
    // factory, one set per crash, and they go once finished: destroying one
    // collects its parts, and the render lists grow when they join.
    {"RuntimeState::DestroyGameObjectNow", "a finished crash sound's object is destroyed"},
    {"RenderModule::RenderCameras", "the render lists grow when a crash's effect objects join them"},
};

constexpr float kFrame = 1.f / 60.f;

Veloq_PlayerHandler* Player() {
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    return race ? race->player.get() : nullptr;
}

// The cars the pool placed anew since the last call: a car that jumped ahead.
int Replaced(std::vector<float>& lastZ) {
    int replaced = 0;
    const Veloq_TrafficPooling* pool = Veloq_TrafficPooling::Instance();
    if (!pool) return 0;
    lastZ.resize(pool->spawnedTrafficCars.size(), 0.f);
    for (size_t i = 0; i < pool->spawnedTrafficCars.size(); ++i) {
        const Veloq_TrafficCar* car = pool->spawnedTrafficCars[i].get();
        if (!car) continue;
        const float z = car->transform()->position().z;
        if (z - lastZ[i] > 60.f) ++replaced;
        lastZ[i] = z;
    }
    return replaced;
}

// The counter takes one list.
constexpr allocation_counter::Excuse kExcused[] = {
    kLibrary[0],       kLibrary[1],       kLibrary[2],       kLibrary[3],       kStorage[0],       kAds[0],
    kAds[1],           kNotYetRemoved[0], kNotYetRemoved[1], kNotYetRemoved[2], kNotYetRemoved[3], kNotYetRemoved[4],
    kNotYetRemoved[5], kNotYetRemoved[6], kNotYetRemoved[7], kNotYetRemoved[8], kNotYetRemoved[9],
    kNotYetRemoved[10], kNotYetRemoved[11], kNotYetRemoved[12], kLibrary[4], kAds[2], kStorage[1],
    kNotYetRemoved[13], kNotYetRemoved[14],
};

}  // namespace

TEST_F(RaceFrameAllocationTest, SixHundredRaceFramesAllocateNothingBeyondTheNamedSources) {
    race_content::RegisterRaceScenes();
    eng::Random::InitState(7);
    eng::Prefs::SetInt(PrefKeys::SelectedModeIndex, static_cast<int>(Mode::TimeAttack));
    eng::Prefs::SetInt(PrefKeys::Level, 0);
    eng::Prefs::SetInt(PrefKeys::Tutorials, 1);
    eng::RenderModule renderer;
    eng::Runtime::Get().AddModule(&renderer);
    eng::SceneManager::LoadScene(2);
    eng::GameObject::Create("Autopilot")->AddComponent<AutopilotRider>();
    eng::HeadlessDriver driver(kFrame);

    // Through the countdown and a few seconds of racing: pools, buffers and
    // caches reach their working size.
    ASSERT_TRUE(driver.RunUntil([] { return Player() && Veloq_GamePlayHandler::Instance()->gameStarted; }, 600));
    driver.StepFrames(static_cast<int>(6.f / kFrame));
    // Ads idle: an advert the race opened with has been shown and closed.
    const eng::SimulatedAdNetwork* ads = eng::AdServices::SimulatedNetwork();
    ASSERT_TRUE(driver.RunUntil([&] { return !ads || !ads->IsShowingAd(); }, static_cast<int>(60.f / kFrame)));
    driver.StepFrames(30);
    const auto* origin = eng::FindObjectOfType<Veloq_FixFloatingOrigin>(true);
    ASSERT_NE(origin, nullptr);
    // The window opens about six seconds before the next shift.
    ASSERT_TRUE(driver.RunUntil(
        [&] {
            const Veloq_PlayerHandler* p = Player();
            const float speed = p && p->GetComponent<eng::Rigidbody>() ? p->GetComponent<eng::Rigidbody>()->velocity().z : 0.f;
            return p && p->transform()->position().z > origin->zLimit - 6.f * std::max(speed, 10.f);
        },
        static_cast<int>(120.f / kFrame)))
        << "the bike never neared the shift";
    const int shiftsBefore = origin->shiftCount();
    std::vector<float> lastZ;
    Replaced(lastZ);

    int replaced = 0;
    long allocations = 0;
    long pending = 0;
    std::string where;
    {
        allocation_counter::Counting counting(kExcused);
        for (int frame = 0; frame < 600; ++frame) {
            driver.StepFrames(1);
            // Reading positions allocates nothing; the count stays honest.
            replaced += Replaced(lastZ);
        }
        allocations = counting.allocations();
        pending = counting.excusedAllocations();
        if (allocations > 0) where = counting.Where();
    }
    eng::Runtime::Get().RemoveModule(&renderer);

    EXPECT_EQ(allocations, 0) << where;
    // What the named sources made meanwhile (reported, not counted).
    RecordProperty("pending_allocations", static_cast<int>(pending));
    // The window held what it is meant to hold.
    EXPECT_GT(origin->shiftCount(), shiftsBefore) << "no floating-origin shift in the window";
    EXPECT_GT(replaced, 0) << "no traffic was recycled in the window";
    const Veloq_PlayerHandler* p = Player();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->gameOver);
    EXPECT_GT(renderer.lastFrameStats().frame, 0);
}

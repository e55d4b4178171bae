#include "content/race/AutopilotRider.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"
#include "rewards/AdsUtil.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_MobileButtons.h"
#include "vehicle/bike/BikeControl.h"
#include "content/world/RoadContent.h"
#include "world/traffic/Veloq_TrafficPooling.h"

namespace {

using eng::Mathf;
using eng::Vector3;

// The lane rays start this far behind the bike, so a car alongside it (a
// bus is 11.5 m long) is seen too, and run at this height, through the
// bodies of every kind of traffic.
constexpr float kRayBehind = 14.f;
constexpr float kRayHeight = 0.9f;
// A car whose far end is more than this behind the bike has been passed;
// one whose near end is closer than this ahead is alongside.
constexpr float kPassedMargin = 1.5f;
constexpr float kBesideMargin = 1.5f;
// Half the width of the corridor the bike needs.
constexpr float kCorridorHalfWidth = 0.5f;
// A lane that is reached sooner than this cannot be crossed.
constexpr float kPassSeconds = 1.f;
// Each lane to cross costs this much clearance when lanes are compared, and
// the lane already chosen is kept unless another beats it by the margin.
constexpr float kLaneCost = 0.3f;
constexpr float kKeepMargin = 0.5f;
// Lift off, and brake, when the bike would reach the car ahead this soon.
constexpr float kLiftSeconds = 1.5f;
constexpr float kBrakeSeconds = 0.7f;
// A car this many seconds ahead in a neighbouring lane is lined up for a close pass.
constexpr float kPassLineUpSeconds = 1.2f;
constexpr float kPassLineUpMin = 15.f;
// NOS is lit when the lane ahead is this clear.
constexpr float kNosClearSeconds = 6.f;
constexpr float kNosBurnSeconds = 3.f;
constexpr float kReviveDelay = 1.5f;

Drivo_Inputs& Record() { return Drivo_MobileButtons::mobileInputs; }

int TrafficMask() {
    const Veloq_SkorvaneProperties* props = Veloq_SkorvaneProperties::Instance();
    return props ? props->trafficCarsLayer : 0;
}

float HeadingDegrees(const eng::Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

}  // namespace

// --- decisions -----------------------------------------------------------------------

int AutopilotRider::ChooseLane(const std::vector<LaneView>& views, int current, int target, float comfort) {
    const int n = static_cast<int>(views.size());
    if (n == 0) return -1;
    current = std::clamp(current, 0, n - 1);
    target = target < 0 ? current : std::clamp(target, 0, n - 1);
    auto passable = [&](int k) {
        const LaneView& v = views[static_cast<size_t>(k)];
        return !v.occupied && v.clearance >= kPassSeconds;
    };
    auto reachable = [&](int j) {
        if (j == current) return true;
        const int step = j > current ? 1 : -1;
        for (int k = current + step;; k += step) {
            if (!passable(k)) return false;
            if (k == j) return true;
        }
    };
    auto score = [&](int j) {
        return views[static_cast<size_t>(j)].clearance - kLaneCost * static_cast<float>(std::abs(j - current));
    };
    if (reachable(target) && views[static_cast<size_t>(target)].clearance >= comfort) return target;

    int best = current;
    for (int j = 0; j < n; ++j) {
        if (!reachable(j)) continue;
        const float s = score(j), b = score(best);
        if (s > b || (s == b && std::abs(j - current) < std::abs(best - current))) best = j;
    }
    if (best != target && reachable(target) && score(target) + kKeepMargin >= score(best)) return target;
    return best;
}

float AutopilotRider::SteerTowards(float offset, float lateralSpeed, float headingDegrees, float forwardSpeed) {
    // Outer loop: the lateral speed that closes the offset briskly without
    // overshooting a lane; inner loop: the heading that gives that speed.
    const float v = std::max(forwardSpeed, 3.f);
    const float wantedLateral = Mathf::Clamp(1.4f * offset, -5.f, 5.f);
    const float wantedHeading = std::atan2(wantedLateral, v) * Mathf::Rad2Deg;
    const float headingError = wantedHeading - headingDegrees;
    const float lateralError = wantedLateral - lateralSpeed;
    // The bike's steering lock narrows with speed (full below a speed figure
    // of 30, then falling as 1/speed), so the same demand turns it about
    // equally hard at any speed above a crawl; at a crawl more is needed.
    const float crawl = std::max(1.f, 11.f / v);
    const float demand = (0.05f * headingError + 0.02f * lateralError) * crawl;
    return Mathf::Clamp(demand, -1.f, 1.f);
}

// --- lifecycle ---------------------------------------------------------------------------

void AutopilotRider::OnEnable() {
    timeOutSub_ = Veloq_PlayerHandler::OnTimeOut.Subscribe([this] { OnTimeOut(); });
    winSub_ = Veloq_PlayerHandler::OnWin.Subscribe(
        [this](Veloq_PlayerHandler*, int, int, int) { RaceEnded(Outcome::Win); });
    failSub_ = Veloq_PlayerHandler::OnFail.Subscribe([this](bool, int, int) { RaceEnded(Outcome::Fail); });
    diedSub_ = Veloq_PlayerHandler::OnPlayerDied.Subscribe(
        [this](Veloq_PlayerHandler*, std::array<int, 4>) { RaceEnded(Outcome::Exploded); });
    fallSub_ = Veloq_PlayerHandler::OnDeathMimicry.Subscribe([this] {
        if (standInForHud && outcome == Outcome::None) StartCoroutine(ReviveAfterFall());
    });
    spawnedSub_ = Veloq_PlayerHandler::OnPlayerSpawned.Subscribe([this](Veloq_PlayerHandler* player) {
        // The HUD lengthens the first charge by the bike's NOS upgrade.
        if (!standInForHud || spawnBonusGiven_ || !player) return;
        Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
        const Drivo_CarControllerV3* car = player->carController.get();
        if (!race || !car) return;
        race->nosTimeLeft += 0.5f * static_cast<float>(car->NosLevel);
        spawnBonusGiven_ = true;
    });
    if (standInForHud && !eng::Prefs::HasKey(PrefKeys::NosCount)) eng::Prefs::SetInt(PrefKeys::NosCount, 1);
}

void AutopilotRider::OnDisable() {
    timeOutSub_.Reset();
    winSub_.Reset();
    failSub_.Reset();
    diedSub_.Reset();
    fallSub_.Reset();
    spawnedSub_.Reset();
    LetGo();
}

// --- riding ---------------------------------------------------------------------------------

std::vector<float> AutopilotRider::LaneCentres() const {
    std::vector<float> xs;
    if (const Veloq_TrafficPooling* pool = Veloq_TrafficPooling::Instance()) {
        for (const auto& line : pool->lines) {
            if (const eng::Transform* t = line.get()) xs.push_back(t->position().x);
        }
    }
    if (xs.empty()) xs.assign(world_content::kLaneCenters.begin(), world_content::kLaneCenters.end());
    std::sort(xs.begin(), xs.end());
    return xs;
}

AutopilotRider::LaneView AutopilotRider::Scan(float x, std::initializer_list<float> offsets,
                                              const Vector3& bike, float forwardSpeed) const {
    LaneView view;
    view.x = x;
    view.clearance = kClearSeconds;
    const int mask = TrafficMask();
    for (float offset : offsets) {
        const Vector3 origin{x + offset, kRayHeight, bike.z - kRayBehind};
        std::array<eng::RaycastHit, 16> hits;
        const int count = eng::Physics::RaycastNonAlloc(origin, Vector3::forward(), hits, lookAhead + kRayBehind, mask,
                                                        eng::QueryTriggerInteraction::Ignore);
        for (const eng::RaycastHit& hit : std::span(hits).first(static_cast<size_t>(count))) {
            if (!hit.collider) continue;
            const eng::Bounds box = hit.collider->bounds();
            const float nearEnd = box.min().z - bike.z;
            const float farEnd = box.max().z - bike.z;
            if (farEnd < -kPassedMargin) continue;  // already passed
            if (!view.hasCar || nearEnd < view.carGap) {
                view.hasCar = true;
                view.carX = box.center.x;
                view.carHalfWidth = box.extents.x;
                view.carGap = nearEnd;
                view.carFar = farEnd;
                const float carSpeed = hit.rigidbody ? hit.rigidbody->velocity().z : 0.f;
                view.closingSpeed = forwardSpeed - carSpeed;
            }
            break;
        }
    }
    if (view.hasCar) {
        if (view.carGap < kBesideMargin) {
            view.occupied = true;
            view.clearance = 0.f;
        } else if (view.closingSpeed > 0.5f) {
            view.clearance = std::min(kClearSeconds, view.carGap / view.closingSpeed);
        }
    }
    return view;
}

void AutopilotRider::Look(const Veloq_PlayerHandler& player, float forwardSpeed) {
    const Vector3 bike = player.transform()->position();
    const std::vector<float> centres = LaneCentres();
    lanes.clear();
    // Three rays a lane: a car changing lanes blocks both lanes it straddles.
    const float side = 0.25f * world_content::kLaneWidth;
    for (float x : centres) lanes.push_back(Scan(x, {-side, 0.f, side}, bike, forwardSpeed));
}

float AutopilotRider::PathClearance(float x, const Vector3& bike, float forwardSpeed) const {
    // The bike's own corridor, a little wider than the bike.
    return Scan(x, {-kCorridorHalfWidth, 0.f, kCorridorHalfWidth}, bike, forwardSpeed).clearance;
}

float AutopilotRider::ChooseLine(int lane) const {
    if (lane < 0 || lane >= static_cast<int>(lanes.size())) return 0.f;
    const LaneView& own = lanes[static_cast<size_t>(lane)];
    // The nearest car about to be passed in a neighbouring lane, if any.
    const LaneView* pass = nullptr;
    for (int side : {lane - 1, lane + 1}) {
        if (side < 0 || side >= static_cast<int>(lanes.size())) continue;
        const LaneView& v = lanes[static_cast<size_t>(side)];
        if (!v.hasCar || v.carFar < -kPassedMargin) continue;
        const float window = std::max(kPassLineUpMin, v.closingSpeed * kPassLineUpSeconds);
        if (v.closingSpeed <= 0.f || v.carGap > window) continue;
        if (!pass || v.carGap < pass->carGap) pass = &v;
    }
    if (!pass) return own.x;
    const float towards = pass->carX > own.x ? 1.f : -1.f;
    const float line = pass->carX - towards * (pass->carHalfWidth + nearMissGap);
    // Never past the car's side of the own lane's centre line by more than
    // the lane allows, and never across to the far side of the own lane.
    const float halfLane = world_content::kLaneWidth * 0.5f;
    return towards > 0.f ? Mathf::Clamp(line, own.x, own.x + halfLane) : Mathf::Clamp(line, own.x - halfLane, own.x);
}

void AutopilotRider::Ride(Veloq_GamePlayHandler& race, Veloq_PlayerHandler& player) {
    eng::Transform* t = player.transform();
    const Vector3 position = t->position();
    const eng::Rigidbody* body = player.rigidBody.get();
    const Vector3 velocity = body ? body->velocity() : Vector3::zero();
    const BikeControl* bike = player.GetComponent<BikeControl>();
    const float speedFigure = bike ? bike->speed : velocity.magnitude() * BikeControl::kSpeedFactor;

    Look(player, velocity.z);
    int current = 0;
    for (size_t i = 1; i < lanes.size(); ++i) {
        if (std::fabs(lanes[i].x - position.x) < std::fabs(lanes[static_cast<size_t>(current)].x - position.x)) {
            current = static_cast<int>(i);
        }
    }
    targetLane = ChooseLane(lanes, current, targetLane, comfortSeconds);
    targetX = ChooseLine(targetLane);
    if (targetLane >= 0) {
        // A close pass only along a corridor that is free for the pass.
        const float laneX = lanes[static_cast<size_t>(targetLane)].x;
        if (targetX != laneX && PathClearance(targetX, position, velocity.z) < kLiftSeconds) targetX = laneX;
    }
    pathClearance = PathClearance(position.x, position, velocity.z);
    const float steer = SteerTowards(targetX - position.x, velocity.x, HeadingDegrees(*t), velocity.z);

    float throttle = 1.f;
    if (slow) {
        if (player.bombArmed || speedFigure > kBombSpeed) passedBombSpeed_ = true;
        if (passedBombSpeed_ && speedFigure >= slowSpeedFigure) throttle = 0.f;
    }
    // Lift off, or brake, when the bike's own corridor is about to close and
    // no other lane offers a way out.
    const bool escaping = targetLane >= 0 && targetLane != current;
    if (pathClearance < kBrakeSeconds && !escaping) throttle = -1.f;
    else if (pathClearance < kLiftSeconds && !escaping) throttle = std::min(throttle, 0.f);

    Drivo_Inputs& record = Record();
    record.throttleInput = throttle;
    record.steerInput = steer;
    record.boostInput = nosBurning ? 1.f : 0.f;
    ManageNos(race, player, pathClearance >= kNosClearSeconds);
}

void AutopilotRider::ManageNos(Veloq_GamePlayHandler& race, Veloq_PlayerHandler& player, bool clearAhead) {
    if (!standInForHud || !useNos || slow || nosBurning || !clearAhead || !race.gameStarted) return;
    if (eng::Prefs::GetInt(PrefKeys::NosCount, PrefKeys::NosCountDefault) <= 0) return;
    // Pressing the NOS button: the charge is spent and starts burning.
    eng::Prefs::SetInt(PrefKeys::NosCount, 0);
    nosBurning = true;
    ++nosCharges;
    player.UseNosGas();
}

void AutopilotRider::FixedUpdate() {
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    Veloq_PlayerHandler* player = race ? race->player.get() : nullptr;
    if (!race || !player) return;
    if (outcome != Outcome::None || player->gameOver) {
        LetGo();
        return;
    }
    if (!race->gameStarted) {
        // The bike takes no input before the start; be ready at the signal.
        Record() = Drivo_Inputs{};
        Record().throttleInput = 1.f;
        return;
    }
    Ride(*race, *player);
}

void AutopilotRider::LateUpdate() {
    if (!nosBurning) return;
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    if (!race) return;
    // The HUD's burn: the charge's seconds run down in game time.
    race->nosTimeLeft -= eng::Time::deltaTime();
    if (race->nosTimeLeft >= 0.f) return;
    race->nosTimeLeft = kNosBurnSeconds;
    nosBurning = false;
    if (Veloq_PlayerHandler* player = race->player.get()) player->StopNosGas();
}

void AutopilotRider::LetGo() {
    Drivo_Inputs& record = Record();
    record.throttleInput = 0.f;
    record.steerInput = 0.f;
    record.boostInput = 0.f;
}

// --- the panels' part -------------------------------------------------------------------------

void AutopilotRider::OnTimeOut() {
    if (!standInForHud || handlingTimeOut_ || outcome != Outcome::None) return;
    handlingTimeOut_ = true;
    ++timeOuts;
    const int serial = ++timeOutSerial_;
    eng::Time::SetTimeScale(0.f);
    if (askForMoreTime) {
        if (AdsUtil* ads = AdsUtil::Instance()) {
            eng::Ref<AutopilotRider> self = this;
            ads->PlayRewardAds(
                [self, serial] {
                    AutopilotRider* rider = self.get();
                    if (!rider || !rider->handlingTimeOut_ || rider->timeOutSerial_ != serial) return;
                    rider->handlingTimeOut_ = false;
                    ++rider->timeBought;
                    eng::Time::SetTimeScale(1.f);
                    if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) race->AddLiftTime();
                },
                "0");
        }
    }
    StartCoroutine(TimeOutCountdown(serial));
}

eng::Coroutine AutopilotRider::TimeOutCountdown(int serial) {
    co_await eng::WaitForSecondsRealtime{declineAfterSeconds};
    if (!handlingTimeOut_ || timeOutSerial_ != serial) co_return;
    handlingTimeOut_ = false;
    ++declines;
    if (AdsUtil* ads = AdsUtil::Instance()) ads->PlayInterstitialAds();
    eng::Time::SetTimeScale(1.f);
    if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) race->NoAddTime();
}

eng::Coroutine AutopilotRider::ReviveAfterFall() {
    co_await eng::WaitForSeconds{kReviveDelay};
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    Veloq_PlayerHandler* player = race ? race->player.get() : nullptr;
    if (!player || outcome != Outcome::None) co_return;
    ++revives;
    player->Revive();
}

void AutopilotRider::RaceEnded(Outcome what) {
    if (outcome != Outcome::None) return;
    outcome = what;
    handlingTimeOut_ = false;
    LetGo();
    if (nosBurning) {
        nosBurning = false;
        if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) {
            race->nosTimeLeft = kNosBurnSeconds;
            if (Veloq_PlayerHandler* player = race->player.get()) player->StopNosGas();
        }
    }
    if (quitWhenRaceEnds) StartCoroutine(QuitLater());
}

eng::Coroutine AutopilotRider::QuitLater() {
    co_await eng::WaitForSecondsRealtime{quitDelaySeconds};
    eng::Application::Quit();
}

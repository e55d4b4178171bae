#include "content/race/AutopilotRider.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>

#include "engine/ads/AdServices.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/math/Rect.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"
#include "race/hud/UiKit.h"
#include "race/hud/Veloq_UIGameplayPanel.h"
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
// The finger the rider taps with: apart from real touches and the mouse.
constexpr int kFinger = 41;

// The panels the rider answers, most urgent first; each is named after the
// HUD field it fills, the Bomb results by the panel's shown content.
constexpr const char* kPanels[] = {"TimeOutPanel", "WinPanel", "FailPanel", "ResultsContent", "TutorialsPanel"};

bool AdOnScreen() {
    const eng::SimulatedAdNetwork* network = eng::AdServices::SimulatedNetwork();
    return network && network->IsShowingAd();
}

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

bool AutopilotRider::ParseResultChoice(std::string_view text, ResultChoice& choice) {
    for (ResultChoice c : {ResultChoice::Next, ResultChoice::Menu, ResultChoice::Retry, ResultChoice::Triple}) {
        if (text == ResultChoiceName(c)) {
            choice = c;
            return true;
        }
    }
    return false;
}

const char* AutopilotRider::ResultChoiceName(ResultChoice choice) {
    switch (choice) {
        case ResultChoice::Next: return "next";
        case ResultChoice::Menu: return "menu";
        case ResultChoice::Retry: return "retry";
        case ResultChoice::Triple: return "triple";
    }
    return "next";
}

bool AutopilotRider::ParseTimeOutChoice(std::string_view text, TimeOutChoice& choice) {
    for (TimeOutChoice c : {TimeOutChoice::Wait, TimeOutChoice::Decline, TimeOutChoice::MoreTime}) {
        if (text == TimeOutChoiceName(c)) {
            choice = c;
            return true;
        }
    }
    return false;
}

const char* AutopilotRider::TimeOutChoiceName(TimeOutChoice choice) {
    switch (choice) {
        case TimeOutChoice::Wait: return "wait";
        case TimeOutChoice::Decline: return "decline";
        case TimeOutChoice::MoreTime: return "more-time";
    }
    return "wait";
}

// --- lifecycle ---------------------------------------------------------------------------

void AutopilotRider::OnEnable() {
    winSub_ = Veloq_PlayerHandler::OnWin.Subscribe(
        [this](Veloq_PlayerHandler*, int, int, int) { RaceEnded(Outcome::Win); });
    failSub_ = Veloq_PlayerHandler::OnFail.Subscribe([this](bool, int, int) { RaceEnded(Outcome::Fail); });
    diedSub_ = Veloq_PlayerHandler::OnPlayerDied.Subscribe(
        [this](Veloq_PlayerHandler*, std::array<int, 4>) { RaceEnded(Outcome::Exploded); });
}

void AutopilotRider::OnDisable() {
    winSub_.Reset();
    failSub_.Reset();
    diedSub_.Reset();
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
    record.boostInput = 0.f;
    wantNos_ = useNos && !slow && race.gameStarted && pathClearance >= kNosClearSeconds;
}

void AutopilotRider::FixedUpdate() {
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    Veloq_PlayerHandler* player = race ? race->player.get() : nullptr;
    if (!race || !player) return;
    if (outcome != Outcome::None || player->gameOver) {
        wantNos_ = false;
        LetGo();
        return;
    }
    if (!race->gameStarted) {
        wantNos_ = false;
        // The bike takes no input before the start; be ready at the signal.
        Record() = Drivo_Inputs{};
        Record().throttleInput = 1.f;
        return;
    }
    Ride(*race, *player);
}

void AutopilotRider::LetGo() {
    Drivo_Inputs& record = Record();
    record.throttleInput = 0.f;
    record.steerInput = 0.f;
    record.boostInput = 0.f;
}

// --- the HUD and the panels, as a player works them -------------------------------------------

bool AutopilotRider::Tap(eng::GameObject* root, std::string_view name) {
    eng::GameObject* go = root ? UiKit::FindDeep(root, name) : nullptr;
    eng::Button* button = go ? go->GetComponent<eng::Button>() : nullptr;
    eng::RectTransform* rect = go ? go->GetComponent<eng::RectTransform>() : nullptr;
    eng::EventSystem* events = eng::EventSystem::current();
    if (!button || !rect || !events || !go->activeInHierarchy() || !button->IsInteractable()) return false;
    const eng::Vector2 at = rect->screenRect().center();
    // Only what a finger there would touch: the top-most graphic at that
    // point must be the button or a part of it.
    eng::GameObject* hit = eng::EventSystem::Raycast(at);
    if (!hit || (hit != go && !hit->transform()->IsChildOf(go->transform()))) return false;
    events->SimulatePointerDown(kFinger, at);
    events->SimulatePointerUp(kFinger, at);
    return true;
}

bool AutopilotRider::Press(eng::GameObject* root, std::string_view name) {
    if (!Tap(root, name)) return false;
    pressed.emplace_back(name);
    eng::Debug::Log("Autopilot pressed " + std::string(name));
    OnPressed.Raise(this, std::string(name));
    return true;
}

Veloq_UIGameplayPanel* AutopilotRider::Hud() {
    if (!hud_) hud_ = eng::FindObjectOfType<Veloq_UIGameplayPanel>();
    return hud_.get();
}

eng::GameObject* AutopilotRider::ShownPanel(eng::GameObject* root) {
    // Looked up by name once, then kept: this runs every frame.
    static_assert(std::size(kPanels) == std::tuple_size_v<decltype(panels_)>);
    for (size_t i = 0; i < panels_.size(); ++i) {
        eng::GameObject* panel = panels_[i].get();
        if (!panel) {
            panel = UiKit::FindDeep(root, kPanels[i]);
            panels_[i] = panel;
        }
        if (panel && panel->activeInHierarchy()) return panel;
    }
    return nullptr;
}

const char* AutopilotRider::ResultButtonFor(eng::GameObject* panel, ResultChoice choice) const {
    const std::string_view name = panel->name();
    if (name == "WinPanel") {
        switch (choice) {
            case ResultChoice::Next: return "NextLevelButton";
            case ResultChoice::Menu: return "WinMenuButton";
            case ResultChoice::Retry: return "AgainButton";
            case ResultChoice::Triple: return "WinTripleCoinButton";
        }
    } else if (name == "FailPanel") {
        // A failed level has no next one: racing on is racing it again.
        switch (choice) {
            case ResultChoice::Next:
            case ResultChoice::Retry: return "RestartButton";
            case ResultChoice::Menu: return "FailMenuButton";
            case ResultChoice::Triple: return "FailTripleCoinButton";
        }
    } else {
        // The Bomb results come with the pause menu and pay nothing more.
        return choice == ResultChoice::Menu ? "HomeButton" : "ReplayButton";
    }
    return "";
}

void AutopilotRider::Update() {
    Veloq_UIGameplayPanel* hud = Hud();
    if (!hud) return;
    eng::GameObject* root = hud->transform()->root()->gameObject();
    // Watching an ad: nothing else can be touched meanwhile.
    if (AdOnScreen()) {
        if (adAskedAt_ >= 0.0) adAskedAt_ = eng::Time::unscaledTimeAsDouble();
        return;
    }
    const double now = eng::Time::unscaledTimeAsDouble();
    eng::GameObject* panel = ShownPanel(root);
    if (panel != shownPanel_.get()) {
        shownPanel_ = panel;
        shownSince_ = now;
        answered_ = false;
        adAskedAt_ = -1.0;
        fellBack_ = false;
        if (panel && std::string_view(panel->name()) == "TimeOutPanel") ++timeOuts;
    }
    if (panel) {
        AnswerPanel(root, panel, now);
    } else if (wantNos_) {
        FireNos(root, *hud);
    }
}

void AutopilotRider::AnswerPanel(eng::GameObject* root, eng::GameObject* panel, double now) {
    if (now - shownSince_ + 1e-9 < reactionSeconds) return;
    const std::string_view name = panel->name();
    if (name == "TutorialsPanel") {
        if (!answered_) answered_ = Press(root, "TutorialsCloseButton");
    } else if (name == "TimeOutPanel") {
        if (answered_ || onTimeOut == TimeOutChoice::Wait) return;
        answered_ = Press(root, onTimeOut == TimeOutChoice::Decline ? "NoTimeButton" : "AddTimeButton");
    } else {
        AnswerResult(root, panel, now);
    }
}

void AutopilotRider::AnswerResult(eng::GameObject* root, eng::GameObject* panel, double now) {
    if (holdResult) return;
    if (!answered_) {
        const char* button = ResultButtonFor(panel, onResult);
        const std::string previous = resultButton;
        resultButton = button;
        answered_ = Press(root, button);
        if (!answered_) resultButton = previous;
        else if (onResult == ResultChoice::Triple) adAskedAt_ = now;
        return;
    }
    // The x3 press asked for an ad: once it has not come (or has gone
    // without paying) for adWaitSeconds, leave by the Next choice.
    if (adAskedAt_ < 0.0 || fellBack_ || now - adAskedAt_ + 1e-9 < adWaitSeconds) return;
    const char* button = ResultButtonFor(panel, ResultChoice::Next);
    eng::Debug::Log("Autopilot: the rewarded ad did not pay; leaving by " + std::string(button));
    const std::string previous = resultButton;
    resultButton = button;
    fellBack_ = Press(root, button);
    if (!fellBack_) resultButton = previous;
}

void AutopilotRider::FireNos(eng::GameObject* root, Veloq_UIGameplayPanel& hud) {
    // A charge shows as the gauge's fill; a burning one is left to burn.
    if (hud.nosBurning) return;
    const eng::GameObject* gauge = hud.NosBgObj.get();
    const eng::Transform* fill = gauge && gauge->transform()->childCount() > 0 ? gauge->transform()->GetChild(0) : nullptr;
    if (!fill || !fill->gameObject()->activeInHierarchy()) return;
    if (Press(root, "NosGasBtn") && hud.nosBurning) ++nosPresses;
}

void AutopilotRider::RaceEnded(Outcome what) {
    if (outcome != Outcome::None) return;
    outcome = what;
    wantNos_ = false;
    LetGo();
}

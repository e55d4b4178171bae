// A rider for tests, benchmarks and soak runs: it rides the player's bike
// through a race by writing the same control record the touch controls and
// the keyboard write (Drivo_MobileButtons::mobileInputs), and pulls the same
// levers the player's buttons pull. It is a tool, not part of the game's
// rules: the race plays exactly as it would under a human rider.
//
// Riding (each physics step once the race has started):
//  - full throttle; with `slow`, once the speed figure has passed the bomb's
//    80 it is held near slowSpeedFigure (below 80) by lifting off;
//  - lane choice by looking ahead: rays on the traffic layer (three a lane,
//    so a car changing lanes blocks both lanes it straddles) find the
//    nearest car ahead in each lane, and the lane's clearance is the time
//    until the bike would reach that car (the closing speed counts, so
//    oncoming traffic closes a lane much sooner). The bike stays in its lane
//    while that is comfortable, else moves to the clearest lane it can reach
//    without cutting through an occupied one, and lifts off, or brakes,
//    when its own corridor is closing and there is no way out;
//  - steering towards the chosen line by a small controller on the lateral
//    offset, the lateral speed and the heading;
//  - close passes: a car about to be passed in a neighbouring lane pulls the
//    line over to within nearMissGap of its side, inside the handler's 2 m
//    near-miss probes, when the corridor along that line is free;
//  - NOS (useNos) when the lane ahead is clear: a press on the HUD's NOS
//    button while its gauge shows a charge and no charge is burning.
//
// The HUD, its panels and the pause menu are the race's own (the race scene
// builds them for every run); the rider works them as a player does, by
// pointer presses at the centre of the real buttons sent through the UI
// event system, and only when the button is shown, interactable and the
// top-most thing under that point. Each press is logged ("Autopilot pressed
// <button>") and listed in `pressed`. It waits reactionSeconds of real time
// after a panel comes up before it answers it, and does nothing while a
// full-screen ad is on screen (it watches it). What the panels then do
// (burning the charge, reviving after a fall, freezing the game and counting
// down a time-out, crediting coins) is theirs alone.
//  - the tutorial overlay: its GOT IT button;
//  - the time-out panel (onTimeOut): Wait lets its countdown run out,
//    Decline presses NO THANKS, MoreTime presses the rewarded "+5 SEC"
//    button once each time the panel comes up (an ad that does not come
//    leaves the countdown to run out);
//  - a result panel (onResult): the win panel's NEXT LEVEL, RETRY, MENU or
//    the rewarded x3 button; on the fail panel Next is its RETRY; on the
//    Bomb results the pause menu's RESTART (Next, Retry, Triple) or MAIN
//    MENU. After a press of the rewarded x3 button the rider watches the
//    ad; when no ad comes, or one goes without paying, and the panel is
//    still up adWaitSeconds later, it presses the Next choice instead. While
//    holdResult is set the rider keeps reading the result panel (a headless
//    run holds it until it has taken the race's figures).
//
// When the race ends (win, fail or explosion) the rider lets go of the
// controls and records the outcome.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
}
class Veloq_GamePlayHandler;
class Veloq_PlayerHandler;
class Veloq_UIGameplayPanel;

class AutopilotRider : public eng::Behaviour {
public:
    enum class Outcome { None, Win, Fail, Exploded };
    // The button pressed on a result panel.
    enum class ResultChoice { Next, Menu, Retry, Triple };
    // The answer to a time-out offer.
    enum class TimeOutChoice { Wait, Decline, MoreTime };

    // What the look-ahead saw in one lane.
    struct LaneView {
        float x = 0.f;             // the lane's centre
        float clearance = 0.f;     // seconds until the bike reaches the nearest car (kClearSeconds: none)
        bool occupied = false;     // a car is beside the bike in this lane
        bool hasCar = false;
        float carX = 0.f;          // the nearest car's centre, half width and gap ahead
        float carHalfWidth = 0.f;
        float carGap = 0.f;        // metres from the bike to the car's near end (< 0: beside)
        float carFar = 0.f;        // metres from the bike to the car's far end
        float closingSpeed = 0.f;  // m/s at which the bike gains on that car
    };

    // A lane this many seconds clear counts as open road.
    static constexpr float kClearSeconds = 10.f;
    static constexpr float kBombSpeed = 80.f;

    // Raised after each press, with the button's name.
    static inline eng::Event<const AutopilotRider*, std::string> OnPressed;

    // --- settings ---------------------------------------------------------
    bool slow = false;
    float slowSpeedFigure = 65.f;
    bool useNos = true;
    ResultChoice onResult = ResultChoice::Next;
    TimeOutChoice onTimeOut = TimeOutChoice::Wait;
    float reactionSeconds = 0.5f;    // real seconds from a panel showing to a press on it
    float adWaitSeconds = 3.f;       // real seconds a rewarded ad asked for may take to come
    bool holdResult = false;
    float lookAhead = 180.f;         // metres
    float comfortSeconds = 3.f;      // a lane this clear is kept
    float nearMissGap = 1.1f;        // metres from the bike's centre to a passed car's side

    // --- read-outs ----------------------------------------------------------
    std::vector<LaneView> lanes;
    int targetLane = -1;
    float targetX = 0.f;
    float pathClearance = 0.f;  // seconds, along the bike's own corridor
    int nosPresses = 0;   // presses of the NOS button that lit a charge
    int timeOuts = 0;     // time-out panels seen
    std::vector<std::string> pressed;  // every button pressed, in order
    std::string resultButton;          // the last button pressed on a result panel
    Outcome outcome = Outcome::None;

    // The lane to ride given what each lane looks like: the current one while
    // it is at least `comfort` seconds clear, else the clearest lane reachable
    // without crossing a lane that is occupied or closer than a second,
    // nearer lanes winning ties. -1 without lanes.
    static int ChooseLane(const std::vector<LaneView>& views, int current, int target, float comfort);
    // The steering demand (-1..1) towards a line `offset` metres to the side
    // (positive: to the right) at a lateral speed and a heading (degrees,
    // positive: turned right), for a bike at `forwardSpeed` m/s.
    static float SteerTowards(float offset, float lateralSpeed, float headingDegrees, float forwardSpeed);

    // "next", "menu", "retry", "triple" and back; false for another word.
    static bool ParseResultChoice(std::string_view text, ResultChoice& choice);
    static const char* ResultChoiceName(ResultChoice choice);
    // "wait", "decline", "more-time" and back.
    static bool ParseTimeOutChoice(std::string_view text, TimeOutChoice& choice);
    static const char* TimeOutChoiceName(TimeOutChoice choice);

    // A finger's tap on the named button under `root`, through the current
    // event system: pointer down and up at the button's centre. Refused
    // (false, nothing sent) when there is no such button, it is hidden or
    // not interactable, or something else is on top of it there.
    static bool Tap(eng::GameObject* root, std::string_view name);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    LaneView Scan(float x, std::initializer_list<float> offsets, const eng::Vector3& bike, float forwardSpeed) const;
    void Look(const Veloq_PlayerHandler& player, float forwardSpeed);
    float PathClearance(float x, const eng::Vector3& bike, float forwardSpeed) const;
    float ChooseLine(int lane) const;
    void Ride(Veloq_GamePlayHandler& race, Veloq_PlayerHandler& player);
    void LetGo();
    void RaceEnded(Outcome what);
    std::vector<float> LaneCentres() const;

    // The UI side, each frame.
    Veloq_UIGameplayPanel* Hud();
    eng::GameObject* ShownPanel(eng::GameObject* root);
    // The panels the rider answers, in the order it answers them (found once).
    std::array<eng::Ref<eng::GameObject>, 5> panels_;
    bool Press(eng::GameObject* root, std::string_view name);
    void AnswerPanel(eng::GameObject* root, eng::GameObject* panel, double now);
    void AnswerResult(eng::GameObject* root, eng::GameObject* panel, double now);
    void FireNos(eng::GameObject* root, Veloq_UIGameplayPanel& hud);
    const char* ResultButtonFor(eng::GameObject* panel, ResultChoice choice) const;

    eng::Subscription winSub_, failSub_, diedSub_;
    eng::Ref<Veloq_UIGameplayPanel> hud_;
    eng::Ref<eng::GameObject> shownPanel_;
    double shownSince_ = 0.0;
    bool answered_ = false;        // the shown panel has had its press
    double adAskedAt_ = -1.0;      // real time of the x3 press, or of the ad leaving
    bool fellBack_ = false;
    bool wantNos_ = false;         // the last ride step saw a clear lane for NOS
    bool passedBombSpeed_ = false;
};

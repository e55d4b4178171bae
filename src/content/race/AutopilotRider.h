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
//  - NOS (useNos) when the lane ahead is clear, with the player's charge.
//
// Standing in for the HUD and its panels, which a headless race does not
// have (standInForHud, on by default; switch it off in a scene that has
// them, or both would act):
//  - the NOS button and burn: a charge ("NosCount") is spent and burns the
//    race controller's nosTimeLeft, then StopNosGas, as the HUD does;
//  - the rider's fall: the player is revived 1.5 s of game time later;
//  - the time-out panel: on OnTimeOut the game is frozen (time scale 0); with
//    askForMoreTime a rewarded ad is asked for and, only if the reward is
//    granted, the race controller's AddLiftTime resumes the race; otherwise
//    after declineAfterSeconds of real time the offer is declined (an
//    interstitial is asked for, time scale 1, the race controller's
//    NoAddTime), which fails the race.
//
// When the race ends (win, fail or explosion) the rider lets go, records the
// outcome and, with quitWhenRaceEnds, ends the run (Application::Quit) after
// quitDelaySeconds of real time, time enough for the race controller's own
// end-of-race bookkeeping.
#pragma once

#include <array>
#include <initializer_list>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Veloq_GamePlayHandler;
class Veloq_PlayerHandler;

class AutopilotRider : public eng::Behaviour {
public:
    enum class Outcome { None, Win, Fail, Exploded };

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

    // --- settings ---------------------------------------------------------
    bool slow = false;
    float slowSpeedFigure = 65.f;
    bool useNos = true;
    bool standInForHud = true;
    bool askForMoreTime = false;
    float declineAfterSeconds = 5.f;
    float lookAhead = 180.f;         // metres
    float comfortSeconds = 3.f;      // a lane this clear is kept
    float nearMissGap = 1.1f;        // metres from the bike's centre to a passed car's side
    bool quitWhenRaceEnds = false;
    float quitDelaySeconds = 2.f;

    // --- read-outs ----------------------------------------------------------
    std::vector<LaneView> lanes;
    int targetLane = -1;
    float targetX = 0.f;
    float pathClearance = 0.f;  // seconds, along the bike's own corridor
    bool nosBurning = false;
    int nosCharges = 0;   // charges burnt this race
    int timeOuts = 0;     // time-outs met
    int declines = 0;     // time-outs declined
    int timeBought = 0;   // time-outs ended by a granted reward
    int revives = 0;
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

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    LaneView Scan(float x, std::initializer_list<float> offsets, const eng::Vector3& bike, float forwardSpeed) const;
    void Look(const Veloq_PlayerHandler& player, float forwardSpeed);
    float PathClearance(float x, const eng::Vector3& bike, float forwardSpeed) const;
    float ChooseLine(int lane) const;
    void Ride(Veloq_GamePlayHandler& race, Veloq_PlayerHandler& player);
    void ManageNos(Veloq_GamePlayHandler& race, Veloq_PlayerHandler& player, bool clearAhead);
    void LetGo();
    void RaceEnded(Outcome what);
    void OnTimeOut();
    eng::Coroutine TimeOutCountdown(int serial);
    eng::Coroutine ReviveAfterFall();
    eng::Coroutine QuitLater();
    std::vector<float> LaneCentres() const;

    eng::Subscription timeOutSub_, winSub_, failSub_, diedSub_, fallSub_, spawnedSub_;
    bool handlingTimeOut_ = false;
    bool passedBombSpeed_ = false;
    bool spawnBonusGiven_ = false;
    int timeOutSerial_ = 0;
};

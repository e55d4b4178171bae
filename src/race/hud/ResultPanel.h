// The base of the win and fail panels: the five labels of a finished ride
// (distance in kilometres and its coins, near misses and theirs, the total), the reward
// the panel pays, and the ways out, which pay it exactly once.
//
// A way out by a button credits the reward, asks for an interstitial,
// lifts the sound pause and loads the next scene (the race again or the
// main menu), in that order. The rewarded-ad button instead credits three
// times the reward once the ad pays, then goes to the main menu with no
// interstitial. Leaving any other way credits nothing. The listener is
// paused while the panel shows.
//
// What the panels compute and store before leaving (the next level, the
// guide mark) stays theirs.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

class ResultPanel : public eng::Behaviour {
public:
    eng::Ref<eng::Text> DistanceText;
    eng::Ref<eng::Text> DistanceCoinText;
    eng::Ref<eng::Text> MissText;
    eng::Ref<eng::Text> MissCoinsText;
    eng::Ref<eng::Text> TotalText;

    int reward = 0;
    bool tripled = false;

    // A rewarded ad; when it pays, three times the coins and the main menu.
    void OnClickTripleCoin();

    bool credited() const { return credited_; }

    // A distance as the panels show it: kilometres with two decimals, cut
    // down, never rounded up (2537 -> "2.53"); below zero reads "0.00".
    static std::string FormatKm(long long metres);

protected:
    void OnEnable() override;

    // Writes the five labels (each when present). Both panels show the
    // distance in kilometres with two decimals.
    void ShowRide(long long metres, int distanceCoins, int misses, int missCoins, int total);
    void Credit();
    void LeaveToRace();
    void LeaveToMenu();
    // Runs when the rewarded ad has paid, before the coins are credited.
    virtual void OnTripleRewarded() {}

private:
    bool credited_ = false;
};

// The panel of a failed race (time ran out and no more time was taken): the
// metres ridden and their coins, the near misses and theirs, and the total.
// The coins are credited when the player leaves by a button (restart, main
// menu), or three times over after a rewarded ad; leaving any other way
// credits nothing. The listener is paused while the panel shows.
//
// A fail at 0 m or less shows 1 m (and 0 distance coins); the total stays
// what the HUD computed from the real metres, never below 0.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

class FailPanel : public eng::Behaviour {
public:
    eng::Ref<eng::Text> DistanceText;
    eng::Ref<eng::Text> DistanceCoinText;
    eng::Ref<eng::Text> MissText;
    eng::Ref<eng::Text> MissCoinsText;
    eng::Ref<eng::Text> TotalText;

    int reward = 0;
    bool tripled = false;

    // EndMileageCoin is the metres ridden; TatolCoin the coins the HUD
    // worked out (metres / 1000 x 35 + near misses x 5).
    void SetData(int MissCoutCoin, int EndMileageCoin, float TatolCoin);

    void RestartGame();
    // Marks the guide as seen ("guide" = 1), credits, main menu.
    void OnClickGoMenu();
    // A rewarded ad; when it pays, three times the coins and the main menu.
    void OnClickTripleCoin();

    bool credited() const { return credited_; }

protected:
    void OnEnable() override;

private:
    void Credit();
    static void MarkGuideSeen();
    bool credited_ = false;
};

// The panel of a failed race (time ran out and no more time was taken): the
// metres ridden and their coins, the near misses and theirs, and the total.
// The coins are credited when the player leaves by a button (restart, main
// menu), or three times over after a rewarded ad; leaving any other way
// credits nothing (see ResultPanel).
//
// A fail at 0 m or less shows 1 m (and 0 distance coins); the total stays
// what the HUD computed from the real metres, never below 0.
#pragma once

#include "race/hud/ResultPanel.h"

class FailPanel : public ResultPanel {
public:
    // EndMileageCoin is the metres ridden; TatolCoin the coins the HUD
    // worked out (metres / 1000 x 35 + near misses x 5).
    void SetData(int MissCoutCoin, int EndMileageCoin, float TatolCoin);

    void RestartGame();
    // Marks the guide as seen ("guide" = 1), credits, main menu.
    void OnClickGoMenu();

protected:
    // The guide counts as seen on the way to the main menu.
    void OnTripleRewarded() override { MarkGuideSeen(); }

private:
    static void MarkGuideSeen();
};

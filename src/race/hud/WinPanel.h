// The panel of a won race: the level's kilometres and their coins, the near
// misses and theirs, and the total. The coins are credited when the player
// leaves by a button (next level, again, main menu), or three times over
// after a rewarded ad (which keeps the level); leaving any other way
// credits nothing (see ResultPanel).
#pragma once

#include "race/hud/ResultPanel.h"

class WinPanel : public ResultPanel {
public:
    // The finish bonus: what the total holds beyond the distance and
    // near-miss coins, so the rows add up to the total.
    eng::Ref<eng::Text> LevelBonusText;

    // EndMileageCoin is the level's mileage in whole kilometres.
    void SetData(int MissCoutCoin, int EndMileageCoin, int TatolCoin);

    // Stores the next level ("Level" + 1, back to 0 after 199), credits and
    // restarts the race on it.
    void NextLevel();
    // Credits and races the same level again.
    void OnClickAgainGame();
    // Stores the next level, credits and goes to the main menu.
    void OnClickGoMenu();

protected:
    void OnEnable() override;

private:
    static void StoreNextLevel();
};

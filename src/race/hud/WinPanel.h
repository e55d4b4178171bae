// The panel of a won race: the level's kilometres and their coins, the near
// misses and theirs, and the total. The coins are credited when the player
// leaves by a button (next level, again, main menu), or three times over
// after a rewarded ad; leaving any other way credits nothing. The listener
// is paused while the panel shows.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

class WinPanel : public eng::Behaviour {
public:
    eng::Ref<eng::Text> DistanceText;
    eng::Ref<eng::Text> DistanceCoinText;
    eng::Ref<eng::Text> MissText;
    eng::Ref<eng::Text> MissCoinsText;
    eng::Ref<eng::Text> TotalText;

    int reward = 0;
    bool tripled = false;

    // EndMileageCoin is the level's mileage in whole kilometres.
    void SetData(int MissCoutCoin, int EndMileageCoin, int TatolCoin);

    // Stores the next level ("Level" + 1, back to 0 after 199), credits and
    // restarts the race on it.
    void NextLevel();
    // Credits and races the same level again.
    void OnClickAgainGame();
    // Stores the next level, credits and goes to the main menu.
    void OnClickGoMenu();
    // A rewarded ad; when it pays, three times the coins and the main menu,
    // on the same level.
    void OnClickTripleCoin();

    bool credited() const { return credited_; }

protected:
    void OnEnable() override;

private:
    void Credit();
    bool credited_ = false;
};

/*
 * Fills in the won race's result and picks the level to race next. SetData must follow OnEnable,
 * which clears the reward.
 */
#include "race/hud/WinPanel.h"

#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "race/hud/ResultPanelSupport.h"

void WinPanel::OnEnable() {
    reward = 0;
    ResultPanel::OnEnable();
}

void WinPanel::SetData(int MissCoutCoin, int EndMileageCoin, int TatolCoin) {
    const int distanceCoins = Veloq_API::EarnedCoins(EndMileageCoin * 35.0);
    // The double factors keep these products from overflowing int.
    const int missCoins = Veloq_API::EarnedCoins(MissCoutCoin * 5.0);
    ShowRide(static_cast<long long>(EndMileageCoin) * 1000, distanceCoins, MissCoutCoin, missCoins, TatolCoin);
    reward = Veloq_API::EarnedCoins(TatolCoin);
    // With 175 and 20 coins in the rows and a reward of 300, the bonus is 105; a negative rest
    // shows as 0.
    const long long bonus = static_cast<long long>(reward) - distanceCoins - missCoins;
    if (eng::Text* t = LevelBonusText.get()) t->SetText(std::to_string(bonus > 0 ? bonus : 0));
}

void WinPanel::StoreNextLevel() {
    eng::Prefs::SetInt(PrefKeys::Level, VeloqResults::NextLevel(VeloqResults::CurrentLevel()));
}

void WinPanel::NextLevel() {
    // Stored before leaving, so the next race can read the new level.
    StoreNextLevel();
    LeaveToRace();
}

void WinPanel::OnClickAgainGame() { LeaveToRace(); }

void WinPanel::OnClickGoMenu() {
    StoreNextLevel();
    LeaveToMenu();
}

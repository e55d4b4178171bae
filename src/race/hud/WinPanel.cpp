#include "race/hud/WinPanel.h"

#include "engine/prefs/Prefs.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "race/hud/ResultPanelSupport.h"

void WinPanel::OnEnable() {
    reward = 0;
    ResultPanel::OnEnable();
}

void WinPanel::SetData(int MissCoutCoin, int EndMileageCoin, int TatolCoin) {
    ShowRide(EndMileageCoin, Veloq_API::EarnedCoins(EndMileageCoin * 35.0), MissCoutCoin,
             Veloq_API::EarnedCoins(MissCoutCoin * 5.0), TatolCoin);
    reward = Veloq_API::EarnedCoins(TatolCoin);
}

void WinPanel::StoreNextLevel() {
    eng::Prefs::SetInt(PrefKeys::Level, VeloqResults::NextLevel(VeloqResults::CurrentLevel()));
}

void WinPanel::NextLevel() {
    StoreNextLevel();
    LeaveToRace();
}

void WinPanel::OnClickAgainGame() { LeaveToRace(); }

void WinPanel::OnClickGoMenu() {
    StoreNextLevel();
    LeaveToMenu();
}

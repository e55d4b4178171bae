#include "race/hud/WinPanel.h"

#include "engine/prefs/Prefs.h"
#include "profile/PrefKeys.h"
#include "race/hud/ResultPanelSupport.h"

void WinPanel::OnEnable() {
    reward = 0;
    ResultPanel::OnEnable();
}

void WinPanel::SetData(int MissCoutCoin, int EndMileageCoin, int TatolCoin) {
    ShowRide(EndMileageCoin, EndMileageCoin * 35, MissCoutCoin, MissCoutCoin * 5, TatolCoin);
    reward = TatolCoin;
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

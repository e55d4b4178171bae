#include "race/hud/FailPanel.h"

#include <cmath>

#include "engine/prefs/Prefs.h"
#include "profile/PrefKeys.h"

void FailPanel::SetData(int MissCoutCoin, int EndMileageCoin, float TatolCoin) {
    const int metres = EndMileageCoin <= 0 ? 1 : EndMileageCoin;
    // Not a number counts as nothing earned.
    const float total = std::isfinite(TatolCoin) && TatolCoin > 0.f ? TatolCoin : 0.f;
    reward = total >= 2147483520.f ? 2147483520 : static_cast<int>(std::floor(total));
    ShowRide(metres, static_cast<int>(static_cast<long long>(metres) * 35 / 1000), MissCoutCoin, MissCoutCoin * 5,
             reward);
}

void FailPanel::MarkGuideSeen() {
    if (eng::Prefs::GetInt(PrefKeys::Guide, PrefKeys::GuideDefault) == 0) eng::Prefs::SetInt(PrefKeys::Guide, 1);
}

void FailPanel::RestartGame() { LeaveToRace(); }

void FailPanel::OnClickGoMenu() {
    MarkGuideSeen();
    LeaveToMenu();
}

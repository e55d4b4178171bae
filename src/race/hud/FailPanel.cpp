#include "race/hud/FailPanel.h"

#include "engine/prefs/Prefs.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"

void FailPanel::SetData(int MissCoutCoin, int EndMileageCoin, float TatolCoin) {
    // The distance coins are counted on at least 1 m; the panel shows the
    // distance in km, like the win panel.
    const int metres = EndMileageCoin <= 0 ? 1 : EndMileageCoin;
    // Not a number counts as nothing earned; a huge figure saturates.
    reward = Veloq_API::EarnedCoins(TatolCoin);
    ShowRide(metres, static_cast<int>(static_cast<long long>(metres) * 35 / 1000), MissCoutCoin,
             Veloq_API::EarnedCoins(MissCoutCoin * 5.0), reward);
}

void FailPanel::MarkGuideSeen() {
    if (eng::Prefs::GetInt(PrefKeys::Guide, PrefKeys::GuideDefault) == 0) eng::Prefs::SetInt(PrefKeys::Guide, 1);
}

void FailPanel::RestartGame() { LeaveToRace(); }

void FailPanel::OnClickGoMenu() {
    MarkGuideSeen();
    LeaveToMenu();
}

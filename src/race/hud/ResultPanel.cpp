/*
 * Fills in a finished ride's labels and runs the ways off the panel. Showing the panel pauses the
 * listener, and each button path ends by lifting that pause through VeloqResults. Credit passes
 * tripled and credited_ by reference, so all paths share one payment state. Scene changes come
 * last because they may take the panel with them.
 */
#include "race/hud/ResultPanel.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/ui/Text.h"
#include "race/hud/ResultPanelSupport.h"
#include "rewards/AdsUtil.h"

namespace {
void Write(const eng::Ref<eng::Text>& label, int value) {
    if (eng::Text* t = label.get()) t->SetText(std::to_string(value));
}
}  // namespace

std::string ResultPanel::FormatKm(long long metres) {
    if (metres < 0) metres = 0;
    // Hundredths of a kilometre, cut down: 2537 m reads 2.53.
    const long long hundredths = metres / 10;
    // The leading zero keeps two decimals: 2050 m gives 205 hundredths and fraction 5, so it reads
    // 2.05, not 2.5.
    const long long fraction = hundredths % 100;
    return std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}

void ResultPanel::OnEnable() { eng::AudioListener::SetPause(true); }

void ResultPanel::ShowRide(long long metres, int distanceCoins, int misses, int missCoins, int total) {
    if (eng::Text* t = DistanceText.get()) t->SetText(FormatKm(metres));
    Write(DistanceCoinText, distanceCoins);
    Write(MissText, misses);
    Write(MissCoinsText, missCoins);
    Write(TotalText, total);
}

void ResultPanel::Credit() { VeloqResults::Credit(reward, tripled, credited_); }

void ResultPanel::LeaveToRace() {
    Credit();
    VeloqResults::ShowInterstitial();
    VeloqResults::ResumeSound();
    VeloqResults::RestartRace();
}

void ResultPanel::LeaveToMenu() {
    Credit();
    VeloqResults::ShowInterstitial();
    VeloqResults::ResumeSound();
    VeloqResults::GoToMainMenu();
}

void ResultPanel::OnClickTripleCoin() {
    AdsUtil* ads = AdsUtil::Instance();
    if (!ads) return;
    // The ad can outlast the panel, so the callback holds a Ref and does nothing if the panel has
    // gone.
    eng::Ref<ResultPanel> self = this;
    ads->PlayRewardAds(
        [self] {
            ResultPanel* panel = self.get();
            if (!panel) return;
            // Must be set before Credit, which reads it to choose the triple payout.
            panel->tripled = true;
            panel->OnTripleRewarded();
            panel->Credit();
            VeloqResults::ResumeSound();
            VeloqResults::GoToMainMenu();
        },
        "0");
}

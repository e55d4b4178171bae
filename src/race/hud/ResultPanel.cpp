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

void ResultPanel::OnEnable() { eng::AudioListener::SetPause(true); }

void ResultPanel::ShowRide(int distance, int distanceCoins, int misses, int missCoins, int total) {
    Write(DistanceText, distance);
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
    eng::Ref<ResultPanel> self = this;
    ads->PlayRewardAds(
        [self] {
            ResultPanel* panel = self.get();
            if (!panel) return;
            panel->tripled = true;
            panel->OnTripleRewarded();
            panel->Credit();
            VeloqResults::ResumeSound();
            VeloqResults::GoToMainMenu();
        },
        "0");
}

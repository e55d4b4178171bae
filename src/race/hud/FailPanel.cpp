#include "race/hud/FailPanel.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "profile/PrefKeys.h"
#include "race/hud/ResultPanelSupport.h"
#include "rewards/AdsUtil.h"

namespace {
void Write(const eng::Ref<eng::Text>& label, int value) {
    if (eng::Text* t = label.get()) t->SetText(std::to_string(value));
}
}  // namespace

void FailPanel::OnEnable() { eng::AudioListener::SetPause(true); }

void FailPanel::SetData(int MissCoutCoin, int EndMileageCoin, float TatolCoin) {
    const int metres = EndMileageCoin <= 0 ? 1 : EndMileageCoin;
    Write(DistanceText, metres);
    Write(DistanceCoinText, static_cast<int>(static_cast<long long>(metres) * 35 / 1000));
    Write(MissText, MissCoutCoin);
    Write(MissCoinsText, MissCoutCoin * 5);
    // Not a number counts as nothing earned.
    const float total = std::isfinite(TatolCoin) && TatolCoin > 0.f ? TatolCoin : 0.f;
    reward = total >= 2147483520.f ? 2147483520 : static_cast<int>(std::floor(total));
    Write(TotalText, reward);
}

void FailPanel::Credit() { VeloqResults::Credit(reward, tripled, credited_); }

void FailPanel::MarkGuideSeen() {
    if (eng::Prefs::GetInt(PrefKeys::Guide, PrefKeys::GuideDefault) == 0) eng::Prefs::SetInt(PrefKeys::Guide, 1);
}

void FailPanel::RestartGame() {
    Credit();
    VeloqResults::ShowInterstitial();
    VeloqResults::ResumeSound();
    VeloqResults::RestartRace();
}

void FailPanel::OnClickGoMenu() {
    MarkGuideSeen();
    Credit();
    VeloqResults::ShowInterstitial();
    VeloqResults::ResumeSound();
    VeloqResults::GoToMainMenu();
}

void FailPanel::OnClickTripleCoin() {
    AdsUtil* ads = AdsUtil::Instance();
    if (!ads) return;
    eng::Ref<FailPanel> self = this;
    ads->PlayRewardAds(
        [self] {
            FailPanel* panel = self.get();
            if (!panel) return;
            panel->tripled = true;
            MarkGuideSeen();
            panel->Credit();
            VeloqResults::ResumeSound();
            VeloqResults::GoToMainMenu();
        },
        "0");
}

#include "race/hud/WinPanel.h"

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

void WinPanel::OnEnable() {
    reward = 0;
    eng::AudioListener::SetPause(true);
}

void WinPanel::SetData(int MissCoutCoin, int EndMileageCoin, int TatolCoin) {
    Write(DistanceText, EndMileageCoin);
    Write(DistanceCoinText, EndMileageCoin * 35);
    Write(MissText, MissCoutCoin);
    Write(MissCoinsText, MissCoutCoin * 5);
    Write(TotalText, TatolCoin);
    reward = TatolCoin;
}

void WinPanel::Credit() { VeloqResults::Credit(reward, tripled, credited_); }

void WinPanel::NextLevel() {
    eng::Prefs::SetInt(PrefKeys::Level, VeloqResults::NextLevel(VeloqResults::CurrentLevel()));
    Credit();
    VeloqResults::ShowInterstitial();
    VeloqResults::ResumeSound();
    VeloqResults::RestartRace();
}

void WinPanel::OnClickAgainGame() {
    Credit();
    VeloqResults::ShowInterstitial();
    VeloqResults::ResumeSound();
    VeloqResults::RestartRace();
}

void WinPanel::OnClickGoMenu() {
    eng::Prefs::SetInt(PrefKeys::Level, VeloqResults::NextLevel(VeloqResults::CurrentLevel()));
    Credit();
    VeloqResults::ShowInterstitial();
    VeloqResults::ResumeSound();
    VeloqResults::GoToMainMenu();
}

void WinPanel::OnClickTripleCoin() {
    AdsUtil* ads = AdsUtil::Instance();
    if (!ads) return;
    eng::Ref<WinPanel> self = this;
    ads->PlayRewardAds(
        [self] {
            WinPanel* panel = self.get();
            if (!panel) return;
            panel->tripled = true;
            panel->Credit();
            VeloqResults::ResumeSound();
            VeloqResults::GoToMainMenu();
        },
        "0");
}

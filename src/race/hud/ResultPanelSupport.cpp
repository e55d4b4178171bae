/*
 * Serves both result panels with the payout and the steps for leaving a race. The payment flags
 * belong to the calling panel and are changed through references, while the race itself is looked
 * up afresh on each call.
 */
#include "race/hud/ResultPanelSupport.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "race/Veloq_GamePlayHandler.h"
#include "rewards/AdsUtil.h"

namespace VeloqResults {

// Level 198 gives 199, and 199 wraps to 0.
int NextLevel(int level) { return level + 1 > LastLevel ? 0 : level + 1; }

int CurrentLevel() {
    if (const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) return race->Level;
    return eng::Prefs::GetInt(PrefKeys::Level, PrefKeys::LevelDefault);
}

void Credit(int reward, bool& tripled, bool& credited) {
    if (credited) return;
    // Marked before any coins are added, so a repeated call returns above and leaves tripled as it
    // is.
    credited = true;
    if (tripled) {
        tripled = false;
        // 3.0 makes the product a double, so a large reward cannot overflow int here.
        Veloq_API::AddCurrency(Veloq_API::EarnedCoins(3.0 * reward));
    } else {
        Veloq_API::AddCurrency(Veloq_API::EarnedCoins(reward));
    }
}

void ShowInterstitial() {
    if (AdsUtil* ads = AdsUtil::Instance()) ads->PlayInterstitialAds();
}

void ResumeSound() {
    eng::AudioListener::SetPause(false);
    eng::Time::SetTimeScale(1.f);
}

void RestartRace() {
    if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) {
        race->RestartGame();
    } else {
        eng::Debug::LogWarning("No race to restart");
    }
}

void GoToMainMenu() {
    if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) {
        race->MainMenu();
    } else {
        eng::Debug::LogWarning("No race to leave for the main menu");
    }
}

}  // namespace VeloqResults

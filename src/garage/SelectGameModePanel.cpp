/*
 * Keeps the player's choice between mission and racing in matchMode and acts on it at START. The
 * two click handlers set the mode and mark the buttons; StartGame reads the mode and either opens
 * the match screen or has the main menu load a random scene.
 */
#include "garage/SelectGameModePanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "profile/PrefKeys.h"
#include "rewards/AdsUtil.h"

namespace {

constexpr float kChosenScale = 1.2f;

// The chosen button grows to 1.2 times its size and the other returns to 1, so repeated clicks
// never add up.
void Mark(eng::Button* button, bool chosen) {
    if (!button) return;
    eng::Transform* t = button->transform();
    t->SetLocalScale(eng::Vector3::one() * (chosen ? kChosenScale : 1.f));
    if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(chosen);
}

}  // namespace

void SelectGameModePanel::OnEnable() {
    // Goes through the click handler so that marks and matchMode agree, and a racing choice from
    // an earlier opening is dropped.
    OnClickMisssion();
    if (eng::Text* t = LevelText.get()) {
        t->SetText(std::to_string(eng::Prefs::GetInt(PrefKeys::Level, PrefKeys::LevelDefault) + 1));
    }
}

void SelectGameModePanel::OnClickMisssion() {
    Mark(MissionBtn.get(), true);
    Mark(RacingBtn.get(), false);
    matchMode = 0;
}

// Racing is the versus race of the match screen: choosing it marks it, and
// START then opens the match screen instead of a mission.
void SelectGameModePanel::OnClickRacing() {
    Mark(MissionBtn.get(), false);
    Mark(RacingBtn.get(), true);
    matchMode = 1;
}

void SelectGameModePanel::StartGame() {
    if (matchMode != 0) {
        if (eng::GameObject* match = MatchPanel.get()) match->SetActive(true);
    } else {
        if (eng::Prefs::GetInt(PrefKeys::SelectedModeIndex, PrefKeys::SelectedModeIndexDefault) == 0) {
            eng::Prefs::SetInt(PrefKeys::SelectedModeIndex, 0);
        }
        if (Veloq_MainMenuHandler* menu = Veloq_MainMenuHandler::Instance()) {
            // The upper bound is exclusive, so the + 1 keeps scene 10 in the draw.
            menu->SelectScene(eng::Random::Range(kFirstScene, kLastScene + 1));
        }
    }
    if (eng::Random::value() > 0.5f) {
        if (AdsUtil* ads = AdsUtil::Instance()) ads->PlayInterstitialAds({});
    }
}

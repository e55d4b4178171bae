/*
 * Turns stored mileage into free spins and opens the prize wheel. The mileage and the spin count
 * live in Prefs, not in fields, so each refresh reads them afresh and picks up what the wheel
 * panel has stored. A press converts the mileage first, then shows the panel; the panel calls
 * RefreshUI back when it is hidden.
 */
#include "rewards/TurntableButton.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/PrefKeys.h"
#include "rewards/TurntablePanel.h"

namespace {

int Mileage() { return eng::Prefs::GetInt(PrefKeys::EndMileage, PrefKeys::EndMileageDefault); }
int Spins() { return eng::Prefs::GetInt(PrefKeys::PrizeCount, PrefKeys::PrizeCountDefault); }

}  // namespace

void TurntableButton::OnEnable() { RefreshUI(); }

void TurntableButton::RefreshUI() {
    const int mileage = Mileage();
    const bool enough = mileage >= MileageForSpin;
    if (eng::Text* t = textMileage.get()) t->SetText(std::to_string(mileage));
    if (eng::GameObject* mark = pointObj.get()) mark->SetActive(enough);
    if (eng::Image* gauge = ImgMileage.get()) {
        // The progress toward the next free spin.
        gauge->SetFillAmount(enough ? 1.f
                                    : eng::Mathf::Clamp01(static_cast<float>(mileage) /
                                                          static_cast<float>(MileageForSpin)));
    }
    eng::Button* b = button ? button.get() : GetComponent<eng::Button>();
    if (b) b->SetInteractable(enough || Spins() > 0);
}

void TurntableButton::Useprizedraw() {
    if (Mileage() >= MileageForSpin) {
        // Deleting the key drops the whole count, not just 200 of it: 250 km still store a single
        // spin.
        eng::Prefs::DeleteKey(PrefKeys::EndMileage);
        eng::Prefs::SetInt(PrefKeys::PrizeCount, Spins() + 1);
    }
    RefreshUI();
}

void TurntableButton::OnClickShowTips() {
    if (eng::GameObject* tips = TipsObj.get()) tips->SetActive(true);
}

void TurntableButton::ShowTurntablePanel() {
    if (TurntablePanel* panel = turntablePanel.get()) panel->gameObject()->SetActive(true);
}

void TurntableButton::OnClickGoTurntable() {
    // Must come first: the panel reads the spin count as it is enabled.
    Useprizedraw();
    ShowTurntablePanel();
}

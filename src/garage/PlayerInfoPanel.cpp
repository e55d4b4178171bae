/*
 * Fills the player's card from the stored preferences each time it is enabled or RefreshUI is
 * called.
 */
#include "garage/PlayerInfoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/PrefKeys.h"

void PlayerInfoPanel::OnEnable() { RefreshUI(); }

void PlayerInfoPanel::RefreshUI() {
    eng::Image* image = avatar ? avatar.get() : gameObject()->GetComponent<eng::Image>();
    const int six = eng::Prefs::GetInt(PrefKeys::Six, PrefKeys::SixDefault);
    // An index outside headSprites (valid are 0 and 1) leaves the present picture in place.
    if (image && six >= 0 && six < static_cast<int>(headSprites.size())) image->SetSprite(headSprites[static_cast<size_t>(six)]);
    if (eng::Text* t = NickName.get()) {
        t->SetText(eng::Prefs::GetString(PrefKeys::NickName, PrefKeys::NickNameDefault));
    }
}

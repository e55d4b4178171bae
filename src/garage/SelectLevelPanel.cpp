/*
 * Draws a race scene when the panel opens and shows it beside the stored bike and the player's
 * level. The draw stays in sceneIndex until NEXT passes it to the main menu, so the scene shown is
 * the one started.
 */
#include "garage/SelectLevelPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_PlayerCars.h"

void SelectLevelPanel::OnEnable() {
    const float v = eng::Random::value();
    // One draw decides both scene and picture: 0.7 gives scene 2 with picture 0, while 0.5 or less
    // gives scene 3 with picture 1.
    sceneIndex = v > 0.5f ? 2 : 3;
    if (eng::Image* img = SceneImage.get()) img->SetSprite(SceneSprites[v > 0.5f ? 0 : 1]);
    if (eng::Text* t = SceneName.get()) t->SetText(sceneIndex == 2 ? "DOWNTOWN" : "COASTLINE");
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    const Cars* car = catalog ? catalog->Car(eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex,
                                                                PrefKeys::SelectedPlayerCarIndexDefault))
                              : nullptr;
    // Without a catalog or a matching entry, the bike's picture and name stay as they were.
    if (car) {
        if (eng::Image* img = CarImage.get()) img->SetSprite(car->CarSprite);
        if (eng::Text* t = CarName.get()) t->SetText(car->vehicleName);
    }
    if (eng::Text* t = LevelCount.get()) {
        t->SetText(std::to_string(eng::Prefs::GetInt(PrefKeys::Level, PrefKeys::LevelDefault) + 1));
    }
}

void SelectLevelPanel::OnClickBtnNext() {
    if (Veloq_MainMenuHandler* menu = Veloq_MainMenuHandler::Instance()) menu->SelectScene(sceneIndex);
}

void SelectLevelPanel::OnClickColse() { gameObject()->SetActive(false); }

#include "options/RaceCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "options/Veloq_QualitySettingsApplier.h"
#include "race/hud/Veloq_UIGameplayPanel.h"
#include "vehicle/Drivo_MobileButtons.h"

RaceCanvas BuildRaceCanvas() {
    RaceCanvas made;
    eng::GameObject* root = eng::CreateRectObject("RaceCanvas");
    // Built asleep: every component wakes with its references set.
    root->SetActive(false);
    made.root = root;
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->SetScaleMode(eng::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({1920.f, 1080.f});
    canvas->SetMatchWidthOrHeight(1.f);
    made.applier = root->AddComponent<Veloq_QualitySettingsApplier>();

    // Later siblings draw on top and take pointer hits first: the touch
    // controls lie beneath the HUD, the pause menu above everything.
    made.hud = BuildRaceHud(root->transform());
    made.touchControls = BuildTouchControls(root->transform(), made.hud.hud->TutorialsPanel.get());
    made.touchControls->transform()->SetAsFirstSibling();
    made.pause = BuildPauseMenu(root->transform());

    if (!eng::FindObjectOfType<eng::EventSystem>(true)) {
        made.eventSystem = eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    }
    root->SetActive(true);
    return made;
}

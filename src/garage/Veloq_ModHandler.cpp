/*
 * Polls the bike on show every frame and copies its state into the garage widgets, so nothing has
 * to announce an upgrade or a change of bike. Update takes the applier from the main menu into
 * applier_, which SetDecalIndex then uses too. What the cosmetic tabs and decals do is supplied
 * from outside through hasCategory and decalIndexSetter. The panel, tab colour and orbit methods
 * act only when called and do not depend on the applier.
 */
#include "garage/Veloq_ModHandler.h"

#include <string>

#include "camera/Veloq_ShowroomCamera.h"
#include "engine/core/Core.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/bike/Veloq_ModApplier.h"
#include "vehicle/bike/Veloq_VehicleUpgrade_UpgradeManager.h"

namespace {

// Called every frame, so the text is written only when it differs.
void SetText(const eng::Ref<eng::Text>& ref, const std::string& text) {
    if (eng::Text* t = ref.get(); t && t->text() != text) t->SetText(text);
}

// Sets the bar without notifying, so the refresh in each frame does not fire the slider's change
// listeners.
void SetBar(const eng::Ref<eng::Slider>& ref, float x) {
    if (eng::Slider* s = ref.get()) s->SetValueWithoutNotify(Veloq_ModHandler::StatBar(x));
}

// Looked up on each call, so a changed main camera is picked up; without a camera or the component
// the orbit methods do nothing.
Veloq_ShowroomCamera* ShowroomCamera() {
    eng::Camera* cam = eng::Camera::main();
    return cam ? cam->GetComponent<Veloq_ShowroomCamera>() : nullptr;
}

}  // namespace

Veloq_ModHandler* Veloq_ModHandler::Instance() {
    if (!instance_) instance_ = eng::FindObjectOfType<Veloq_ModHandler>(true);
    return instance_.get();
}

void Veloq_ModHandler::Awake() {
    instance_ = this;
    if (eng::Button* paint = bodyPaintButton.get()) {
        // The paint tab's colour stands for all tabs: CheckButtonColors resets each of them to it.
        // Without that button or its image the colour stays white.
        if (auto* img = paint->GetComponent<eng::Image>()) defaultButtonColor_ = img->color();
    }
}

void Veloq_ModHandler::OnDestroy() {
    // Clears the registration only if it is still this object's, so a newer handler that has
    // registered meanwhile is kept.
    if (instance_.get() == this) instance_ = nullptr;
}

std::array<eng::Button*, 8> Veloq_ModHandler::Tabs() const {
    return {bodyPaintButton.get(), rimButton.get(), customizationButton.get(), upgradeButton.get(),
            decalsButton.get(), neonsButton.get(), spoilersButton.get(), sirensButton.get()};
}

void Veloq_ModHandler::Update() {
    const Veloq_MainMenuHandler* menu = Veloq_MainMenuHandler::Instance();
    // While the menu has no applier, the last one is kept for as long as it exists.
    if (menu && menu->currentApplier()) applier_ = menu->currentApplier();
    Veloq_ModApplier* applier = applier_.get();
    if (!applier) return;

    Veloq_VehicleUpgrade_UpgradeManager* upgrades = applier->upgradeManager();
    // The first test matters: calling an empty std::function throws.
    auto has = [&](Tab tab) { return hasCategory[tab] && hasCategory[tab](*applier); };
    const std::pair<eng::Button*, bool> tabs[] = {
        {upgradeButton.get(), upgrades != nullptr}, {decalsButton.get(), has(Decals)},
        {spoilersButton.get(), has(Spoilers)},      {sirensButton.get(), has(Sirens)},
        {neonsButton.get(), has(Neons)},            {rimButton.get(), has(Rim)},
        {bodyPaintButton.get(), has(Paint)},
    };
    for (const auto& [button, on] : tabs) {
        if (button && button->IsInteractable() != on) button->SetInteractable(on);
    }

    if (upgrades) {
        SetText(engineUpgradeLevel, std::to_string(upgrades->engineLevel));
        SetText(handlingUpgradeLevel, std::to_string(upgrades->handlingLevel));
        SetText(brakeUpgradeLevel, std::to_string(upgrades->brakeLevel));
        SetText(speedUpgradeLevel, std::to_string(upgrades->speedLevel));
        SetText(nosUpgradeLevel, upgrades->nosState ? "ON" : "OFF");
    }
    if (const Drivo_CarControllerV3* car = applier->carController()) {
        // Each divisor is the value that fills the bar. A maxEngineTorque of 500 gives x = 0.5 and
        // a bar of 0.1 + 0.9 x 0.5 = 0.55; 1000 or more gives a full bar.
        SetBar(engine, car->maxEngineTorque / 1000.f);
        SetBar(handling, car->steerHelperAngularVelStrength);
        SetBar(brake, car->brakeTorque / 6000.f);
        SetBar(speed, car->maxspeed / 400.f);
    }
}

// Hides the panels before showing the chosen one, so at most one is open, and null closes them
// all. It also resets the tab colours, so a highlight through CheckButtonColors has to come after
// this call.
void Veloq_ModHandler::ChooseClass(eng::GameObject* activeClass) {
    for (eng::GameObject* panel : {colorClass.get(), wheelClass.get(), modificationClass.get(), upgradesClass.get(),
                                   decalsClass.get(), neonsClass.get(), spoilerClass.get(), sirenClass.get()}) {
        if (panel) panel->SetActive(false);
    }
    if (activeClass) activeClass->SetActive(true);
    CheckButtonColors(nullptr);
}

void Veloq_ModHandler::CheckButtonColors(eng::Button* activeButton) {
    for (eng::Button* tab : Tabs()) {
        if (auto* img = tab ? tab->GetComponent<eng::Image>() : nullptr) img->SetColor(defaultButtonColor_);
    }
    if (auto* img = activeButton ? activeButton->GetComponent<eng::Image>() : nullptr) {
        img->SetColor(eng::Color{0.f, 1.f, 0.f, 1.f});
    }
}

void Veloq_ModHandler::SetDecalIndex(int index) {
    // Without a bike or a setter the choice is dropped, not kept for later.
    Veloq_ModApplier* applier = applier_.get();
    if (applier && decalIndexSetter) decalIndexSetter(*applier, index);
}

void Veloq_ModHandler::SetHorizontal(float hor) {
    if (Veloq_ShowroomCamera* cam = ShowroomCamera()) cam->orbitX = hor;
}

void Veloq_ModHandler::SetVertical(float ver) {
    if (Veloq_ShowroomCamera* cam = ShowroomCamera()) cam->orbitY = ver;
}

void Veloq_ModHandler::ToggleAutoRotation(bool state) {
    if (Veloq_ShowroomCamera* cam = ShowroomCamera()) cam->ToggleAutoRotation(state);
}

/*
 * Turns the race's pause and resume events into menu visibility, sound and time scale. The menu's
 * operations do not change the pause state themselves: they ask the race handler, and the menu
 * follows when its event comes back.
 */
#include "options/Veloq_UIOptionsHandler.h"

#include "camera/BikeCamera.h"
#include "camera/Veloq_CarCamera.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "options/SettingPanel.h"
#include "race/Veloq_GamePlayHandler.h"

namespace {
// Ignores an empty reference and skips an object already in the wanted state.
void SetShown(const eng::Ref<eng::GameObject>& go, bool shown) {
    if (eng::GameObject* g = go.get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

// Returns null after a warning when there is no race; the callers then do nothing more.
Veloq_GamePlayHandler* Race() {
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    if (!race) eng::Debug::LogWarning("The pause menu has no race to act on");
    return race;
}
}  // namespace

void Veloq_UIOptionsHandler::OnEnable() {
    // The subscriptions last only while this component is enabled, so it must not sit on or under
    // pausedMenu: hiding the menu would drop them and the next pause would go unseen.
    paused_ = Veloq_GamePlayHandler::OnPaused.Subscribe([this] { OnPaused(); });
    resumed_ = Veloq_GamePlayHandler::OnResumed.Subscribe([this] { OnResumed(); });
}

void Veloq_UIOptionsHandler::OnDisable() {
    paused_.Reset();
    resumed_.Reset();
}

void Veloq_UIOptionsHandler::OnPaused() {
    SetShown(pausedMenu, true);
    // A pause always opens on the main page, whatever was open when the
    // last one ended.
    OptionsMenu(false);
    if (eng::GameObject* menu = pausedMenu.get()) {
        // The true argument includes inactive objects in the search, hence the test before hiding.
        for (SettingPanel* sub : menu->GetComponentsInChildren<SettingPanel>(true)) {
            if (sub->gameObject()->activeSelf()) sub->gameObject()->SetActive(false);
        }
    }
    eng::AudioListener::SetPause(true);
    eng::Time::SetTimeScale(0.f);
}

void Veloq_UIOptionsHandler::OnResumed() {
    eng::AudioListener::SetPause(false);
    eng::Time::SetTimeScale(1.f);
    SetShown(pausedMenu, false);
}

void Veloq_UIOptionsHandler::ResumeGame() {
    // Paused() toggles the pause; time and sound come back in OnResumed.
    if (Veloq_GamePlayHandler* race = Race()) race->Paused();
}

void Veloq_UIOptionsHandler::RestartGame() {
    eng::Time::SetTimeScale(1.f);
    if (Veloq_GamePlayHandler* race = Race()) race->RestartGame();
}

void Veloq_UIOptionsHandler::MainMenu() {
    eng::Time::SetTimeScale(1.f);
    if (Veloq_GamePlayHandler* race = Race()) race->MainMenu();
}

void Veloq_UIOptionsHandler::OptionsMenu(bool open) {
    SetShown(optionsMenu, open);
    SetShown(pausedButtons, !open);
}

// Looks the camera up on each call and tries BikeCamera first; with neither in the scene nothing
// happens.
void Veloq_UIOptionsHandler::ChangeCamera() {
    // Whichever race camera the scene runs: the chase camera or the gameplay
    // camera.
    if (BikeCamera* camera = eng::FindObjectOfType<BikeCamera>()) camera->ChangeCamera();
    else if (Veloq_CarCamera* gameplay = eng::FindObjectOfType<Veloq_CarCamera>()) gameplay->ChangeCamera();
}

// The whole UI of a race scene, built as UI objects: a screen canvas (laid
// out for 1920 x 1080, scaled to the screen's height) holding, bottom to
// top, the vehicle package's touch controls, the HUD with its popups and
// result panels, and the pause menu with the options; plus the settings
// applier and, when the scene has none, an event system.
//
// Objects are named after the component fields they fill and buttons
// "<What>Button", so tests and the renderer find any of them with
// UiKit::FindDeep(root, name). The pause menu's own objects:
//   "PauseMenu" (the menu's handler), "PausedPanel" (shown while paused),
//   "PausedButtons" (its main page: "ContinueButton", "ReplayButton",
//   "HomeButton", "OptionsButton", "CameraButton", "SettingsButton",
//   "CloseButton", the "VolumeSlider" and "MusicSlider", the quality and
//   control rows), "OptionsMenu" (the full options page, with
//   "OptionsBackButton") and "SettingPanel".
#pragma once

#include "race/hud/RaceHudLayout.h"

namespace eng {
class EventSystem;
class GameObject;
class Transform;
}  // namespace eng
class Drivo_MobileButtons;
class PausedPanel;
class SettingPanel;
class Veloq_QualitySettingsApplier;
class Veloq_UIOptionsHandler;
class Veloq_UIOptionsManager;

// The pause menu's components.
struct PauseMenuParts {
    Veloq_UIOptionsHandler* handler = nullptr;
    PausedPanel* pausedPanel = nullptr;
    Veloq_UIOptionsManager* options = nullptr;
    SettingPanel* settings = nullptr;
};

// The components made; raw pointers for the caller's set-up only.
struct RaceCanvas {
    eng::GameObject* root = nullptr;
    RaceHudParts hud;
    Drivo_MobileButtons* touchControls = nullptr;
    PauseMenuParts pause;
    Veloq_QualitySettingsApplier* applier = nullptr;
    eng::EventSystem* eventSystem = nullptr;  // the one made, else nullptr
};

// Builds the race canvas in the active scene (the scene being built, when
// called from a scene builder). The objects wake when the build is done,
// with every reference set.
RaceCanvas BuildRaceCanvas();

// The pause menu on its own, hidden until the session pauses (the race
// canvas uses it).
PauseMenuParts BuildPauseMenu(eng::Transform* canvas);

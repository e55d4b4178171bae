// The main menu, scene 1: the showroom stage with its orbiting camera, the
// menu canvas with every screen of the garage, the menu controller and the
// event system. Built the same way for a window and for a headless run.
//
// The canvas (1920 x 1080 reference, scaled to the screen's height) holds,
// bottom to top: the drag surface that turns the showroom; "MainPanel" (the
// player card "PlayerInfo", coins "Currency", diamonds "Diamond", the "+"
// "AddCoinButton", the level "LevelText", the bike's name "VehicleName" and
// the buttons "PlayButton", "ShopButton", "GarageButton", "OptionsButton",
// "QuitButton"); "ShopPanel" (the list "ShopList" with "PrevButton" and
// "NextButton", one "CarItem<i>" per catalog bike, "UnLockBtn" with its
// "CarPrice", "NextBtn" (SELECT), "ImageLock" with "LockText",
// "ShopBackButton"); "RefitPanel" (one "RefitItem<i>" per bike,
// "RefitBackButton"); "ModeSelectPanel" (one "Mode<i>Button" with its
// "BestScore<i>", the difficulty "DegreeSelector" showing "Text_Degree",
// "ModeBackButton"); "SelectLevelPanel" ("LevelNextButton",
// "LevelCloseButton"); "SelectGameModePanel" ("MissionBtn", "RacingBtn",
// "GameModeStartButton", "GameModeCloseButton") with the "MatchPanel";
// "ChangeNamePanel" ("NameField", "ManBtn", "WomenBtn", "NameDoneButton");
// "OptionsPanel" ("MasterVolumeSlider", "MusicVolumeSlider",
// "QualitySelector", "OptionsBackButton"); the popup "InfoDisplayer"
// ("NotEnoughMoney" with "NotEnoughMoneyText"); "LoadingScreen".
//
// Every screen is a keyboard and gamepad panel: it selects its main control
// when it opens, arrows move between controls, Left/Right change a
// selector, Enter presses and Esc presses the screen's back button.
#pragma once

namespace eng {
class GameObject;
class Transform;
}

class Veloq_MainMenuHandler;

namespace menu_content {

inline constexpr int kMenuScene = 1;
inline constexpr const char* kShopItemTemplate = "CarUIBtnItem";
// Where the showroom bike stands, and the camera's orbit point above it.
inline constexpr const char* kSpawnName = "CarSpawnLocation";
inline constexpr const char* kOrbitTargetName = "ShowroomTarget";

// Registers the menu at build index 1 (replacing a stand-in registered
// before). Safe to call again.
void RegisterMenuScene();

// Builds the menu into the active scene (the scene builder calls it; tests
// may call it directly in an empty scene). The bike templates of the
// catalog are registered first unless they are registered already.
Veloq_MainMenuHandler* BuildMenuScene();

// The menu canvas alone (BuildMenuScene uses it); the handler's references
// are filled in. The canvas root is returned active.
eng::GameObject* BuildMenuCanvas(Veloq_MainMenuHandler& menu);

// The garage's upgrade screen, opened from the refit panel (which must be
// built first).
void BuildUpgradePanel(Veloq_MainMenuHandler& menu, eng::Transform* canvas);

// The shop list item template (registered by BuildMenuScene).
void RegisterShopItemTemplate();

}  // namespace menu_content

// Every preference key of the game, with its default, in one place.
//
// The profile lives in the preference store (engine/prefs); these are its
// names on disk, so a key's text must never change once players have saves.
// Kinds: int, float and string values of the store; bool and colour of the
// typed layer (eng::TypedPrefs); "flag" keys mean yes by existing (written as
// int 1) and no by being absent.
//
// Composed keys: a per-vehicle key is the vehicle's root object name followed
// directly by a suffix (VehicleKey); an item key is a prefix followed by the
// item's index in decimal (ItemKey).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace PrefKeys {

// ---- Profile and progress ------------------------------------------------
inline constexpr std::string_view Currency = "Currency";  // int, coins
inline constexpr int CurrencyDefault = 0;
inline constexpr std::string_view Diamond = "Diamond";  // int, diamonds
inline constexpr int DiamondDefault = 0;
// int, 1 once the first-launch gift was granted.
inline constexpr std::string_view FirstGame = "firstGame";
inline constexpr int FirstGameDefault = 0;
// int, current level index 0..199.
inline constexpr std::string_view Level = "Level";
inline constexpr int LevelDefault = 0;
// int, whole km of level end mileage completed since the last prize draw.
inline constexpr std::string_view EndMileage = "EndMileage";
inline constexpr int EndMileageDefault = 0;
// int, prize-wheel spins available.
inline constexpr std::string_view PrizeCount = "prizeCount";
inline constexpr int PrizeCountDefault = 0;
// int, best score per mode.
inline constexpr std::string_view BestScoreOneWay = "bestScoreOneWay";
inline constexpr std::string_view BestScoreTwoWay = "bestScoreTwoWay";
inline constexpr std::string_view BestScoreTimeAttack = "bestScoreTimeAttack";
inline constexpr std::string_view BestScoreBomb = "bestScoreBomb";
inline constexpr int BestScoreDefault = 0;
// The four best-score keys in Mode order (OneWay, TwoWay, TimeAttack, Bomb).
inline constexpr std::array<std::string_view, 4> BestScores = {BestScoreOneWay, BestScoreTwoWay,
                                                               BestScoreTimeAttack, BestScoreBomb};
// flag, per catalog vehicle: the playerCar template name + this suffix.
inline constexpr std::string_view Owned = "Owned";
// The rewarded-ad counter of an ad-priced vehicle is an int under the
// vehicle's vehicleName itself (default 0).
inline constexpr int AdCounterDefault = 0;
// int, catalog index of the chosen vehicle.
inline constexpr std::string_view SelectedPlayerCarIndex = "SelectedPlayerCarIndex";
inline constexpr int SelectedPlayerCarIndexDefault = 0;
// int, chosen Mode 0..3.
inline constexpr std::string_view SelectedModeIndex = "SelectedModeIndex";
inline constexpr int SelectedModeIndexDefault = 0;
// int, difficulty degree 0..2; stored only.
inline constexpr std::string_view Degree = "Degree";
inline constexpr int DegreeDefault = 0;
// string, the player's nickname.
inline constexpr std::string_view NickName = "NickName";
inline constexpr std::string_view NickNameDefault = "NickName";
// int, index of the chosen avatar picture.
inline constexpr std::string_view Six = "Six";
inline constexpr int SixDefault = 0;

// ---- Race and HUD --------------------------------------------------------
// int, NOS charges 0 or 1; the HUD writes the default when the key is absent.
inline constexpr std::string_view NosCount = "NosCount";
inline constexpr int NosCountDefault = 1;
// int, 1 once the HUD tutorial was dismissed or a touch control pressed.
inline constexpr std::string_view Tutorials = "Tutorials";
inline constexpr int TutorialsDefault = 0;
// int, 1 after the first trip from the fail panel to the main menu; stored only.
inline constexpr std::string_view Guide = "guide";
inline constexpr int GuideDefault = 0;

// ---- Settings ------------------------------------------------------------
inline constexpr std::string_view MasterVolume = "MasterVolume";  // float 0..1
inline constexpr float MasterVolumeDefault = 1.f;
inline constexpr std::string_view MusicVolume = "MusicVolume";  // float 0..1
inline constexpr float MusicVolumeDefault = 0.35f;
// The race scene's second music source reads the same key with this default.
inline constexpr float MusicVolumeSecondSourceDefault = 1.f;
// int, camera far clipping distance.
inline constexpr std::string_view DrawDistance = "DrawDistance";
inline constexpr int DrawDistanceDefault = 300;
// int, the race camera: 0 the motorbike chase camera, 1 the gameplay camera
// (third- and first-person views).
inline constexpr std::string_view RaceCamera = "RaceCamera";
inline constexpr int RaceCameraDefault = 0;
inline constexpr int RaceCameraChase = 0;
inline constexpr int RaceCameraGameplay = 1;
// int, 0 touch buttons, 1 tilt, 2 steering wheel, 3 joystick; written when absent.
inline constexpr std::string_view ControllerType = "ControllerType";
inline constexpr int ControllerTypeDefault = 0;
// int, control layout 0..2.
inline constexpr std::string_view ControlUI = "ControlUI";
inline constexpr int ControlUIDefault = 0;
// int, quality choice 0..3.
inline constexpr std::string_view QualityLv = "QualityLv";
inline constexpr int QualityLvDefault = 0;
// bool (typed layer).
inline constexpr std::string_view AntiAliasing = "AntiAliasing";
inline constexpr bool AntiAliasingDefault = true;
inline constexpr std::string_view Shadows = "Shadows";
inline constexpr bool ShadowsDefault = false;
// bool (typed layer), post-processing switches of the options menu; stored only.
inline constexpr std::string_view Bloom = "Bloom";
inline constexpr std::string_view AO = "AO";
inline constexpr std::string_view SSR = "SSR";
inline constexpr std::string_view MotionBlur = "MotionBlur";
inline constexpr std::string_view LensFlare = "LensFlare";
inline constexpr std::string_view RTReflections = "RTReflections";
inline constexpr bool PostEffectDefault = false;
inline constexpr std::array<std::string_view, 6> PostEffects = {Bloom, AO, SSR, MotionBlur, LensFlare, RTReflections};

// ---- Ads -----------------------------------------------------------------
// int, rewarded ads watched to the end (counted when the reward is granted).
inline constexpr std::string_view Ads_RewardCount = "Ads_RewardCount";
inline constexpr int Ads_RewardCountDefault = 0;
// int, interstitial ads shown (counted when one closes).
inline constexpr std::string_view Ads_InsCount = "Ads_InsCount";
inline constexpr int Ads_InsCountDefault = 0;

// ---- Per vehicle: suffixes after the vehicle's root object name ---------
// int, upgrade levels.
inline constexpr std::string_view EngineLevel = "EngineLevel";
inline constexpr std::string_view BrakeLevel = "BrakeLevel";
inline constexpr std::string_view HandlingLevel = "HandlingLevel";
inline constexpr std::string_view SpeedLevel = "SpeedLevel";
inline constexpr std::string_view NOSLevel = "NOSLevel";
inline constexpr int UpgradeLevelDefault = 0;
// int, written as 1 when the NOS upgrade stores a level of 0 or less; stored only.
inline constexpr std::string_view NOS = "NOS";
inline constexpr int NOSDefault = 0;
// colour (typed layer), current paint; also the prefix of the bought-paint flags.
inline constexpr std::string_view BodyColor = "BodyColor";
inline constexpr eng::Color BodyColorDefault{0.5f, 0.5f, 0.5f, 1.f};
// int, chosen wheel index; -1 keeps the template's own wheels.
inline constexpr std::string_view SelectedWheel = "SelectedWheel";
inline constexpr int SelectedWheelDefault = -1;
// int, chosen spoiler, siren and neon; -1 for none.
inline constexpr std::string_view SelectedSpoiler = "SelectedSpoiler";
inline constexpr std::string_view SelectedSiren = "SelectedSiren";
inline constexpr std::string_view SelectedNeon = "SelectedNeon";
inline constexpr int SelectedPartDefault = -1;
// flag, that neon colour was bought.
inline constexpr std::string_view Neon_Red = "Neon_Red";
inline constexpr std::string_view Neon_Green = "Neon_Green";
inline constexpr std::string_view Neon_Blue = "Neon_Blue";
inline constexpr std::string_view Neon_White = "Neon_White";
inline constexpr std::string_view Neon_Orange = "Neon_Orange";
inline constexpr std::string_view Neon_Yellow = "Neon_Yellow";
inline constexpr std::array<std::string_view, 6> Neons = {Neon_Red,    Neon_Green,  Neon_Blue,
                                                          Neon_White,  Neon_Orange, Neon_Yellow};
// int under root + the decal slot object's name: decal index shown, -1 for none.
inline constexpr int DecalSlotDefault = -1;
// colour (typed layer), applied when the vehicle spawns if present; no default.
inline constexpr std::string_view WheelsSmokeColor = "_WheelsSmokeColor";
inline constexpr std::string_view HeadlightsColor = "_HeadlightsColor";

// ---- Per item: prefixes before an index --------------------------------
// flag, that wheel of the wheel catalog was bought (shared by all vehicles).
inline constexpr std::string_view OwnedWheel = "OwnedWheel";
// flag, that decal was bought.
inline constexpr std::string_view Decal_ = "Decal_";

// Value written under flag keys.
inline constexpr int FlagValue = 1;

// ---- Composed keys -------------------------------------------------------
// vehicleRootName + suffix, no separator: VehicleKey("Bike_A", EngineLevel) == "Bike_AEngineLevel".
std::string VehicleKey(std::string_view vehicleRootName, std::string_view suffix);
// prefix + decimal index: ItemKey(OwnedWheel, 3) == "OwnedWheel3".
std::string ItemKey(std::string_view prefix, int index);
// "RGBA(r, g, b, a)", each component with three decimals ('.' separator,
// halves away from zero): (1, 0, 0, 1) -> "RGBA(1.000, 0.000, 0.000, 1.000)".
std::string ColorText(const eng::Color& color);
// The flag that a paint colour was bought for a vehicle:
// root + "BodyColor" + ColorText(color).
std::string PaintBoughtKey(std::string_view vehicleRootName, const eng::Color& color);

}  // namespace PrefKeys

// The stored choices the option screens share, kept inside their ranges and
// consistent between the screens.
//
// Quality. "QualityLv" (0..3) is the engine's quality level, "Low" ..
// "Ultra". The pause panel steps it; the options menu's Low / Medium / High
// toggles and the graphics buttons choose levels 0..2 and store them under
// "QualityLv" too, so every screen shows the one level the engine runs at
// (at Ultra none of the three toggles is on). Until the player has chosen a
// level the key is absent and the engine keeps the level it picked itself;
// the screens then show that level.
//
// Controls. "ControlUI" says whether the on-screen controls are up and what
// they steer with:
//   0 KEYBOARD  no on-screen controls; keyboard and gamepad drive
//   1 buttons   on-screen controls with a non-wheel "ControllerType":
//               shown as BUTTONS, TILT or JOYSTICK after that type
//   2 WHEEL     on-screen controls with the steering wheel
// "ControllerType" (0..3) remembers the touch controller type, also while
// the controls are off. The two keys are written only together, by
// ChooseControl (the pause and settings panels' steps, a finger landing on
// the screen) and ChooseControllerType (the options menu's toggles and
// the small controller buttons), so they never disagree: ControlUI 2 goes
// with type 2, ControlUI 1 with any other type. Until one of them writes,
// the on-screen controls follow the vehicle package's settings asset
// (mobileControllerEnabled: on in a phone build, off on the desktop).
//
// A stored value out of range (an old or edited profile) reads as the
// nearest end and a step writes only values inside the range.
#pragma once

#include <array>
#include <string>

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace VeloqOptions {

inline constexpr int MaxQualityChoice = 3;
inline constexpr int MaxControlChoice = 2;
inline constexpr int ControlKeyboard = 0;
inline constexpr int ControlButtons = 1;
inline constexpr int ControlWheel = 2;

// --- quality ---------------------------------------------------------------------
// Whether the player has chosen a quality level.
bool QualityStored();
// The stored "QualityLv" (default 0), clamped.
int StoredQuality();
// The level the screens show: the stored choice, else the engine's own.
int CurrentQuality();
// Chooses the shown level moved by delta, kept in range; returns it.
int StepQuality(int delta);
// Sets the engine's quality level and stores it as the quality choice.
void ChooseQuality(int level);

// --- controls --------------------------------------------------------------------
// The stored "ControlUI" (default 0), clamped.
int StoredControl();
// The control choice in effect (see above).
int CurrentControl();
// The stored "ControllerType" (default 0), clamped to 0..3.
int StoredControllerType();
// The controller type the on-screen controls use under a choice.
int ControllerTypeFor(int control);
// Stores the choice (clamped) with the controller type it implies and puts
// both into effect; returns the choice.
int ChooseControl(int control);
// Chooses the shown control choice moved by delta, kept in range.
int StepControl(int delta);
// Stores the controller type (0..3; others are ignored and logged), brings
// the on-screen controls up with it and puts both into effect.
void ChooseControllerType(int type);
// Puts the control choice into effect on the vehicle package: whether its
// touch controls are up and their controller type. With nothing stored the
// package's own enabled flag stands.
void ApplyControls();
// What the control row says for a choice: KEYBOARD, BUTTONS, TILT,
// JOYSTICK or WHEEL.
std::string ControlLabel(int control);

// The control-layout display both panels share: the background shows the
// choice's sprite, the label its name; left is usable above 0, right below
// the last choice. Any of the controls may be absent.
void ShowControlChoice(int choice, eng::Image* background, const std::array<std::string, 3>& sprites,
                       eng::Text* label, eng::Button* left, eng::Button* right);

// Tells the settings applier (and anyone else listening) that an option
// changed.
void RaiseOptionsChanged();

}  // namespace VeloqOptions

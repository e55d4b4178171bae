// The stored choices the option screens share, kept inside their ranges.
//
// "QualityLv" (0..3, the engine's four quality levels) and "ControlUI"
// (0..2) are stepped by the pause and settings panels; a stored value out
// of range (an old or edited profile) reads as the nearest end and a step
// writes only values inside the range, so no panel ever stores anything
// else. Every screen that picks a quality level stores it under "QualityLv"
// too, which is what the settings applier puts into effect.
#pragma once

#include <array>
#include <string>

namespace eng {
class Button;
class Image;
}  // namespace eng

namespace VeloqOptions {

inline constexpr int MaxQualityChoice = 3;
inline constexpr int MaxControlChoice = 2;

int StoredQuality();
int StoredControl();
// Stores the stored choice moved by delta, kept in range; returns it.
int StepQuality(int delta);
int StepControl(int delta);
// Sets the engine's quality level and stores it as the quality choice.
void ChooseQuality(int level);

// The control-layout display both panels share: the background shows the
// choice's sprite; left is usable above 0, right below the last choice.
void ShowControlChoice(int choice, eng::Image* background, const std::array<std::string, 3>& sprites,
                       eng::Button* left, eng::Button* right);

// Tells the settings applier (and anyone else listening) that an option
// changed.
void RaiseOptionsChanged();

}  // namespace VeloqOptions

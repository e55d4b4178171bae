// What the win and fail panels share: paying out the race's coins once,
// the level that follows the current one, and leaving the race.
//
// Leaving always un-pauses the listener (the panels pause it while they
// show) and restores the time scale, so the next scene never starts silent
// or frozen. Loading the scene comes last in every leave, after everything
// that still needs the panel.
#pragma once

namespace VeloqResults {

inline constexpr int LastLevel = 199;

// The level after `level`: level + 1, or 0 past the last level.
int NextLevel(int level);
// The race's level (the session's, else the stored "Level").
int CurrentLevel();

// Pays the reward: three times over when `tripled` (which is then
// cleared), else once. Only the first call pays; `credited` remembers it,
// so a second button press in the same frame cannot pay twice.
void Credit(int reward, bool& tripled, bool& credited);

void ShowInterstitial();
// Un-pauses the listener and sets the time scale back to 1.
void ResumeSound();
// The session's restart (race scene 2 or 3) and main menu; logged and
// skipped outside a race.
void RestartRace();
void GoToMainMenu();

}  // namespace VeloqResults

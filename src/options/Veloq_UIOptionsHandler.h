// The in-race pause menu. It follows the session's pause events: on pause
// it shows `pausedMenu` (on its buttons page), holds the sound and freezes
// the game (time scale 0); on resume it lets the sound go, runs the game
// again and hides the menu. Its operations resume, restart, leave for the
// main menu, switch between the buttons and the options page, and change
// the bike camera's view. Restart and main menu run the game again first,
// so the next scene does not start frozen.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

class Veloq_UIOptionsHandler : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> pausedMenu;
    eng::Ref<eng::GameObject> pausedButtons;
    eng::Ref<eng::GameObject> optionsMenu;

    void ResumeGame();
    void RestartGame();
    void MainMenu();
    // Shows the options page when open, the buttons page otherwise.
    void OptionsMenu(bool open);
    void ChangeCamera();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPaused();
    void OnResumed();
    eng::Subscription paused_, resumed_;
};

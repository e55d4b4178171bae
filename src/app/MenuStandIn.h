// The window's stand-in for the main menu (scene 1) until the garage scene
// exists. The race's panels leave to scene 1 (MENU, the tripled reward, the
// pause menu's MAIN MENU); in a window that must not end the game, so this
// screen shows the player's coins and level and lets them pick a race scene
// and a mode, start the race, or quit. It is keyboard-first like the race's
// panels: RACE is selected when it opens, arrows move, Enter presses.
//
// Headless runs keep the content's own stand-in, which ends the run.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "profile/SharedTypes.h"

namespace eng {
class Text;
}

namespace app {

class MenuStandIn final : public eng::Behaviour {
public:
    // The build index of the scene scene 1 is registered under.
    static constexpr int kSceneIndex = 1;
    // Registers the menu as scene 1 (replacing a stand-in registered
    // before); `firstScene` is the race scene picked when the menu opens.
    static void Register(int firstScene);

    // The picked race scene and mode; stepping wraps around.
    int sceneIndex() const;
    Mode mode() const { return mode_; }
    void StepScene(int by);
    void StepMode(int by);
    // Stores the mode and loads the picked race scene.
    void StartRace();

protected:
    void Awake() override;

private:
    void Build();
    void Refresh();

    std::vector<int> scenes_;
    int scenePick_ = 0;
    Mode mode_ = Mode::OneWay;
    eng::Ref<eng::Text> sceneLabel_;
    eng::Ref<eng::Text> modeLabel_;
    eng::Ref<eng::Text> profileLabel_;
};

}  // namespace app

// Stands in for the main menu (scene 1) until the garage scene exists. Races
// leave to scene 1 from their result and pause panels; with no menu to show
// there is nothing left to play, so the stand-in ends the run (the drivers
// stop after the frame in which Application::Quit() was called) and says so
// in the developer log.
#pragma once

#include "engine/core/Behaviour.h"

class MainMenuStandIn : public eng::Behaviour {
protected:
    void Start() override;
};

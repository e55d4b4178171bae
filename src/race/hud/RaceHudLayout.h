// Builds the race HUD, the score popups, the result panels and the touch
// controls as UI objects under a canvas laid out for 1920 x 1080. Every
// label, button and panel is named as the component field it fills (or
// "<Something>Button"), so tests and the renderer find them by name.
//
// Call these while the canvas root is inactive (or inside a scene builder):
// the components then wake with all their references already set.
#pragma once

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class Drivo_MobileButtons;
class FailPanel;
class TimeOutPanel;
class Veloq_UIDynamicScoreDisplayer;
class Veloq_UIGameOverPanel;
class Veloq_UIGameplayPanel;
class WinPanel;

// The components made; raw pointers for the caller's set-up only.
struct RaceHudParts {
    Veloq_UIGameplayPanel* hud = nullptr;
    Veloq_UIDynamicScoreDisplayer* popups = nullptr;
    WinPanel* win = nullptr;
    FailPanel* fail = nullptr;
    TimeOutPanel* timeOut = nullptr;
    Veloq_UIGameOverPanel* results = nullptr;
};

// "GameplayPanel": the overlays, the HUD body ("content", hidden until the
// player spawns), the popups, the tutorial and the four result panels.
RaceHudParts BuildRaceHud(eng::Transform* canvas);

// "TouchControls": gas, brake, left, right, handbrake, the steering wheel and
// the joystick of the vehicle package, placed for all four controller types
// (the package shows the ones the chosen type uses, and moves the brake to
// the left button's place for tilt steering). The race's NOS is the HUD's
// NOS button, which spends the NOS charge, so the package's own NOS buttons
// are left out. Pressing any control dismisses `tutorialsPanel`. The wheel
// and the stick are "SteeringWheelPad" and "JoystickPad" (the options menu's
// toggles own the plain names).
Drivo_MobileButtons* BuildTouchControls(eng::Transform* canvas, eng::GameObject* tutorialsPanel);

// The result panels on their own (BuildRaceHud uses them), each hidden.
WinPanel* BuildWinPanel(eng::Transform* parent);
FailPanel* BuildFailPanel(eng::Transform* parent);
TimeOutPanel* BuildTimeOutPanel(eng::Transform* parent);
Veloq_UIGameOverPanel* BuildGameOverPanel(eng::Transform* parent);

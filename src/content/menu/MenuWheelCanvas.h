// The rewards of the main menu. The prize wheel: the door on the main page
// ("TurntableButton", with the mileage "TurntableMileage", its gauge
// "TurntableGauge", the attention mark "TurntablePoint" and the tips button
// "TurntableTipsButton" opening "TurntableTips") and the wheel's panel
// ("TurntablePanel": the rotating "WheelNode" with "Sector0".."Sector11",
// the pointer "WheelPointer", the spin button "SpinButton" with its caption
// "SpinText", the reward display "GetRewardPanel" and the back button
// "TurntableCloseButton", which Esc presses).
#pragma once

namespace eng {
class Transform;
}
class Veloq_MainMenuHandler;

namespace menu_content {

// Builds the door onto the main page (menu.MainPanel), the wheel's panel
// onto the canvas (hidden), and the idle interstitials ("AutoAdPlayer" on
// the canvas, 30 s).
void BuildMenuRewards(Veloq_MainMenuHandler& menu, eng::Transform* canvas);

}  // namespace menu_content

// The mission / racing choice before a quick race. Opening it selects
// MISSION and shows the player's level ("Level" + 1). START with mission
// stores mode 0 when none is stored and starts a random race scene 2..10;
// with racing it opens the match screen. Either way, on a coin flip, an
// interstitial is asked for.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

class SelectGameModePanel : public eng::Behaviour {
public:
    static constexpr int kFirstScene = 2;
    static constexpr int kLastScene = 10;

    // Child 1 of each button is its selection mark.
    eng::Ref<eng::Button> MissionBtn, RacingBtn;
    eng::Ref<eng::GameObject> MatchPanel;
    eng::Ref<eng::Text> LevelText;
    int matchMode = 0;  // 0 mission, 1 racing (the match screen)

    void OnClickMisssion();
    void OnClickRacing();
    void StartGame();

protected:
    void OnEnable() override;
};

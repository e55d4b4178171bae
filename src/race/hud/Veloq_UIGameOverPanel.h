// The results of a Bomb race that ended in the explosion: score, distance,
// near misses, seconds at high speed and in the opposite lanes, the money of
// each (already credited by the player handler) and their sum. The panel
// comes up 1 s (real time) after the explosion, together with the pause
// menu; its labels slide in one after another and the money counts up.
//
// The panel is a way out on its own: RETRY races again and MENU goes to the
// main menu (each asks for an interstitial and lifts the sound pause first),
// by pointer, by Enter or the gamepad's submit, RETRY focused when it
// opens. So closing the pause menu that came up with it never leaves the
// player on a panel with nothing to press.
#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng
class Veloq_PlayerHandler;

class Veloq_UIGameOverPanel : public eng::Behaviour {
public:
    static constexpr float DelaySeconds = 1.f;

    eng::Ref<eng::GameObject> content;
    eng::Ref<eng::Text> totalScore;
    eng::Ref<eng::Text> totalDistance;
    eng::Ref<eng::Text> totalNearMiss;
    eng::Ref<eng::Text> totalOverspeed;
    eng::Ref<eng::Text> totalOppositeDirection;
    eng::Ref<eng::Text> totalDistanceMoney;
    eng::Ref<eng::Text> totalNearMissMoney;
    eng::Ref<eng::Text> totalOverspeedMoney;
    eng::Ref<eng::Text> totalOppositeDirectionMoney;
    eng::Ref<eng::Text> totalMoney;

    // What the labels show, taken from the player when the bomb went off.
    struct Results {
        float score = 0.f;
        float distance = 0.f;  // km
        int nearMisses = 0;
        float highSpeedTotal = 0.f;
        float oppositeDirectionTotal = 0.f;
        std::array<int, 4> money{};  // distance, near misses, overspeed, opposite direction
    };
    // Shows the panel with these results now (the explosion handler calls
    // it after the delay).
    void ShowResults(const Results& results);

    // The panel's ways out; the Bomb's money is already credited.
    void OnClickRetry();
    void OnClickMenu();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Coroutine ShowAfterDelay(Results results);
    eng::Subscription died_;
};

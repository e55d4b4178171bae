// The panel shown when the time limit runs out: five more seconds for a
// rewarded ad, or give up. While it shows the game is frozen (time scale
// 0); its countdown runs on real time, so it still ends: after 5 real
// seconds without an answer the race fails as if the player had declined.
//
// While a rewarded ad asked for here is on screen the countdown holds, so a
// player who watches the whole ad is not failed while watching it; once the
// ad is gone without paying, the countdown goes on from where it stood.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
}

class TimeOutPanel : public eng::Behaviour {
public:
    static constexpr float CountdownSeconds = 5.f;

    eng::Ref<eng::Image> countdownImg;  // fill shows the time left to answer

    // Real seconds the countdown has run (held time not counted).
    double elapsed() const { return elapsed_; }
    bool countdownRunning() const { return IsCoroutineRunning(countdown_); }
    bool waitingForAd() const { return waitingForAd_; }

    void OnAddTimeClick();
    void OnNOTimeClick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Coroutine Countdown();
    void StopCountdown();
    void Hide();
    void EndAdWait();

    eng::CoroutineHandle countdown_;
    double elapsed_ = 0.0;
    bool waitingForAd_ = false;
    eng::Subscription adHidden_, adFailed_;
};

// Shows an interstitial through the ad manager when the player has left the
// screen alone for adInterval seconds. A click (the primary mouse button
// held), a touch that has just begun, a key press or a gamepad button or
// stick push counts as activity and starts the count again: a player who
// browses the menu with the keyboard or a pad is not idle.
//
// While an interstitial is awaited (waitingForAd) nothing is counted. The ad
// manager calls back only when an interstitial was shown and closed; when
// none was ready, or it failed to display, waitingForAd stays set and this
// object asks for no further idle interstitial, so an empty ad network never
// sees a stream of retries from an idle screen. A new scene brings a new
// AutoAdPlayer and so a fresh start.
#pragma once

#include "engine/core/Behaviour.h"

class AutoAdPlayer : public eng::Behaviour {
public:
    float adInterval = 30.f;
    float idleTime = 0.f;
    bool waitingForAd = false;

    void ResetIdleTimer() { idleTime = 0.f; }
    void PlayInterstitialAd();
    void OnAdFinished();

    // Whether this frame's input counts as the player being there.
    static bool PlayerActiveThisFrame();

protected:
    void Update() override;
};

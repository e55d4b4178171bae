// The full-screen ad of the simulated ad network, drawn over everything
// else on the screen overlay while the network shows one (see
// SimulatedAdNetwork.h): the network's name and the format on a card, an
// "Ad" label, a countdown of the seconds left with a progress bar, and a
// close button in the top-right corner.
//
// Closing. The close button works at any time: pressing and releasing it
// (mouse, or a finger through the mouse emulation or, with that off, any
// finger) closes the ad through the network. Closing a rewarded ad before
// it has played to the end grants nothing, and the card says so. Tapping
// the card itself counts as a click on the ad. Once an ad has finished
// it stays up for kCloseAfterFinishSeconds of real time, showing that the
// reward was granted, and then closes itself, so a player who is not
// looking (or has only a keyboard or a gamepad) is never stuck behind it.
// Install() therefore turns the network's own closing off
// (SetAutoCloseWhenFinished(false)); Uninstall() turns it back on.
//
// While an ad is up the UI below must not take the clicks meant for it, so
// the current event system is disabled for the ad's time and enabled again
// when it closes (unless the scene went meanwhile).
//
// The game stands still behind an ad, as an app does behind a real ad SDK's
// full-screen activity: while one is up the time scale is 0 and the audio
// listener is paused. When it closes both get back the values they had,
// unless the game changed them meanwhile (a reward callback that resumed
// the race, a scene that set its own time scale): those are kept.
//
// The network is looked up each frame (AdServices::SimulatedNetwork()), so
// an ad SDK installed later is seen; with another kind of SDK installed the
// overlay draws nothing.
#pragma once

#include <optional>

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/overlay/Overlays.h"

namespace eng {

class EventSystem;
class OverlayCanvas;

class AdOverlay {
public:
    static constexpr int kOverlayOrder = Overlays::kTopOrder - 1;
    static constexpr float kCloseAfterFinishSeconds = 3.f;

    // Where things are for a screen of width x height pixels.
    struct Layout {
        Rect card;         // the ad's picture; a tap here is a click on the ad
        Rect closeButton;
        Rect adLabel;
        float unit = 1.f;  // pixels per unit of a 720-pixel-high screen
    };
    static Layout LayoutFor(int width, int height);

    AdOverlay() = default;
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    void Install();
    void Uninstall();
    bool installed() const { return static_cast<bool>(hook_); }

    // One frame: takes the pointer, closes a finished ad when its time is
    // up, keeps the UI below suspended, and draws (the hook calls this).
    void Frame(OverlayCanvas& canvas);
    // The network used, when it is the simulated one (tests set it; nullptr
    // looks it up).
    void SetNetwork(SimulatedAdNetwork* network) { network_ = network; }

    // Whether an ad was drawn in the last frame.
    bool showing() const { return showing_; }

private:
    SimulatedAdNetwork* Network() const;
    void HandlePointer(SimulatedAdNetwork& network, const Layout& layout);
    void SuspendUi(bool suspend);
    void FreezeGame(bool freeze);
    // The ad is gone: the UI and the game run again.
    void Release();
    void Draw(OverlayCanvas& out, const SimulatedAdNetwork::ShowingAd& ad, const Layout& layout, float closesIn) const;

    Subscription hook_;
    SimulatedAdNetwork* network_ = nullptr;
    Ref<EventSystem> suspended_;
    bool showing_ = false;
    bool frozen_ = false;
    float timeScaleBefore_ = 1.f;
    bool listenerPausedBefore_ = false;
    bool pressOnClose_ = false;
    bool pressOnCard_ = false;
    std::optional<double> finishedAt_;  // unscaled time the ad on screen finished
};

}  // namespace eng

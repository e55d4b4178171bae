// The loading screen of the boot scene: it loads the main menu in the
// background, held before activation, while it gives an interstitial ad up
// to 10 seconds of game time to become ready.
//
// At start the load of scene `sceneToLoad` (1, the main menu) begins and
// WaitForInterstitialOrTimeout runs. That sequence checks every frame
// whether an interstitial is ready and stops waiting at the first that is,
// or after 10 seconds. Then `adPhaseOver` is set and:
//  - with a ready interstitial it logs "广告加载完成，开始播放" and asks the ad
//    manager for it; the ad's callback logs "广告加载完成" and lets the menu
//    activate;
//  - without one it logs "等待超时，直接跳转" and lets the menu activate at once.
//
// The way out of a failed ad: the ad manager drops an interstitial's
// callback when the ad fails to display, so the callback alone would leave
// the player on this screen for ever. While the ad is asked for, the screen
// also listens to the ad SDK's own interstitial events: a display failure
// (logged) or the ad closing lets the menu activate as well. Whichever comes
// first wins; the rest find the activation already allowed.
//
// The bar and the text: before the ad phase is over `fakeProgress` grows by
// half the frame time per frame up to 0.9 and both show it; after it, until
// the load is done, they show the load's real progress. The text is the
// progress in percent with no decimals followed by "%".
//
// Main thread only. Without a registered scene `sceneToLoad` nothing can
// load: that is logged and the screen stays.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class AsyncOperation;
class Slider;
class Text;
}  // namespace eng

class LoadScene : public eng::Behaviour {
public:
    static constexpr int MainMenuScene = 1;
    static constexpr float InterstitialWaitSeconds = 10.f;
    // Fake progress per second of frame time, and where it stops.
    static constexpr float FakeProgressSpeed = 0.5f;
    static constexpr float FakeProgressLimit = 0.9f;

    eng::Ref<eng::Slider> loadingBar;
    eng::Ref<eng::Text> loadText;
    std::shared_ptr<eng::AsyncOperation> sceneLoad;
    bool adPhaseOver = false;
    float fakeProgress = 0.f;
    int sceneToLoad = MainMenuScene;

    eng::Coroutine WaitForInterstitialOrTimeout();

    // Whether the held scene has been allowed to activate.
    bool activationAllowed() const { return activationAllowed_; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void AllowActivation();
    void WatchInterstitialOutcome();
    void ShowProgress(float progress);

    bool activationAllowed_ = false;
    eng::Subscription displayFailed_;
    eng::Subscription hidden_;
};

/*
 * Turns input polled each frame into an idle clock that ends in an interstitial request. Update()
 * clears idleTime on activity, adds the frame's time and calls PlayInterstitialAd() once
 * adInterval is reached. That sets waitingForAd, which halts the count until the manager's
 * callback reaches OnAdFinished().
 */
#include "rewards/AutoAdPlayer.h"

#include <cmath>

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "rewards/AdsUtil.h"

namespace {

// A stick pushed past this counts as the player moving it.
constexpr float kStickActivity = 0.5f;

bool GamepadActive() {
    for (size_t i = 0; i < eng::kGamepadButtonCount; ++i) {
        if (eng::Input::GetGamepadButton(static_cast<eng::GamepadButton>(i))) return true;
    }
    for (eng::GamepadAxis axis : {eng::GamepadAxis::LeftX, eng::GamepadAxis::LeftY, eng::GamepadAxis::RightX,
                                  eng::GamepadAxis::RightY}) {
        // The absolute value makes both directions count: -0.6 is activity, exactly 0.5 is not.
        if (std::fabs(eng::Input::GetGamepadAxis(axis)) > kStickActivity) return true;
    }
    return false;
}

}  // namespace

bool AutoAdPlayer::PlayerActiveThisFrame() {
    if (eng::Input::GetMouseButton(0)) return true;
    if (eng::Input::touchCount() > 0 && eng::Input::GetTouch(0).phase == eng::TouchPhase::Began) return true;
    if (eng::Input::anyKeyDown() || eng::Input::anyKey()) return true;
    return GamepadActive();
}

void AutoAdPlayer::Update() {
    if (PlayerActiveThisFrame()) idleTime = 0.f;
    if (waitingForAd) return;
    idleTime += eng::Time::deltaTime();
    if (idleTime >= adInterval) {
        PlayInterstitialAd();
        idleTime = 0.f;
    }
}

void AutoAdPlayer::PlayInterstitialAd() {
    AdsUtil* ads = AdsUtil::Instance();
    if (!ads) {
        eng::Debug::LogError("AdsUtil instance not found!");
        return;
    }
    // Set before the request, so a callback that ran during the call could still clear it. Without
    // a manager it stays false, and Update() tries again after another adInterval.
    waitingForAd = true;
    eng::Ref<AutoAdPlayer> self = this;
    ads->PlayInterstitialAds([self] {
        if (AutoAdPlayer* player = self.get()) player->OnAdFinished();
    });
}

void AutoAdPlayer::OnAdFinished() {
    waitingForAd = false;
    idleTime = 0.f;
}

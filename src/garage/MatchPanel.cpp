/*
 * Plays the fake opponent search as a timed sequence. OnEnable resets the clock and the objects, a
 * delayed call brings in the radar, and Update counts down until a random draw ends the search. A
 * coroutine then leads to StartGame, which stores a mode and hands the scene to the main menu.
 */
#include "garage/MatchPanel.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "profile/PrefKeys.h"

namespace {
void Show(const eng::Ref<eng::GameObject>& go, bool shown) {
    if (eng::GameObject* o = go.get()) o->SetActive(shown);
}
}  // namespace

void MatchPanel::Awake() {
    RegisterCall("ShowLeidaObj", [this] { ShowLeidaObj(); });
}

void MatchPanel::OnEnable() {
    countdown = kCountdownSeconds;
    found_ = false;
    Show(PKDIObj, true);
    Show(LeidaObj, false);
    Show(MyInfoObj, false);
    Show(VSObj, false);
    Show(OtherInfoObj, false);
    Invoke("ShowLeidaObj", 0.5f);
}

void MatchPanel::ShowLeidaObj() {
    Show(LeidaObj, true);
    Show(MyInfoObj, true);
}

void MatchPanel::Update() {
    if (countdown <= 0.f) return;
    countdown -= eng::Time::deltaTime();
    if (eng::Text* t = PkTiem.get()) t->SetText(std::to_string(static_cast<int>(std::lround(std::max(0.f, countdown)))) + "s");
    // The threshold is drawn anew each frame: at 5.5 only a 6 ends the search, at 2.5 a 3, 4, 5 or
    // 6 does, and at 0 or below every draw does.
    if (countdown <= static_cast<float>(eng::Random::Range(0, 7))) {
        // Zero makes the check at the top return from the next frame on, so the coroutine starts
        // once per opening.
        countdown = 0.f;
        found_ = true;
        eng::Debug::Log("Match: opponent found");
        Show(LeidaObj, false);
        Show(VSObj, true);
        Show(OtherInfoObj, true);
        StartCoroutine(StartAfterFound());
    }
}

eng::Coroutine MatchPanel::StartAfterFound() {
    co_await eng::WaitForSeconds{1.5f};
    StartGame();
}

void MatchPanel::StartGame() {
    eng::Prefs::SetInt(PrefKeys::SelectedModeIndex, eng::Random::Range(0, 2));
    if (Veloq_MainMenuHandler* menu = Veloq_MainMenuHandler::Instance()) {
        menu->SelectScene(eng::Random::Range(kFirstScene, kLastScene + 1));
    }
}

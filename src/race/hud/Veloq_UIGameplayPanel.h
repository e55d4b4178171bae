// The race HUD: distance, time left, progress towards the finish, speed,
// the bomb gauge, the NOS button with its charge and burn timer, the shift
// button, the tutorial overlay, the speed-line and broken-screen overlays,
// and the result panels it opens when the player handler reports a win, a
// fail or a time-out. It also revives the rider 1.5 s after a fall.
//
// The component sits on an object that stays active for the whole race;
// `content` (the HUD body) is shown while a player vehicle lives. Without a
// player (before the spawn) the per-frame updates do nothing.
//
// NOS: the preference "NosCount" holds the charge (0 or 1; written as 1 when
// absent). A press spends it and burns the race state's nosTimeLeft: 3 s plus
// 0.5 s per NOS upgrade level for the first charge of a race (the bonus is
// added once, when the player spawns), 3 s for each later one. With no
// charge a press offers a rewarded ad that refills it. Presses before the
// start delay ends, and while a charge is burning, are ignored.
//
// Halfway: when the player handler records its halfway time bonus
// (`halfwayBonusGiven` turning on), "+15 s" shows under the clock for 2 s.
//
// Speed lines (`sudu`) show at a handler speed of 100 and above, never while
// a result panel (win, fail, time-out or the Bomb results) is open.
//
// Keyboard, for desktop play: N presses the NOS button, X the shift button
// and Escape or P the pause button, each only when a click on that button
// could act: the button shown and interactable, the race on (not over), no
// result panel or time-out offer open, no full-screen ad on screen, not
// paused. While paused, Escape or P is the pause menu's continue instead.
//
// Tutorial: while the overlay shows, any ride input from the keyboard or a
// gamepad (throttle, brake, steering, handbrake, boost, as the device
// manager reads them, held keys included; N and X too) dismisses it for
// good ("Tutorials" 1), as a press on a touch control does. Its GOT IT
// button has the keyboard focus while it shows.
//
// Background: while enabled the HUD listens to Application's pause
// notification; going to the background asks for an interstitial ad.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace eng
class Veloq_PlayerHandler;

class Veloq_UIGameplayPanel : public eng::Behaviour {
public:
    // The seconds a full NOS gauge stands for.
    static constexpr float NosGaugeSeconds = 3.f;
    // Speed (the handler's figure) from which the speed lines show.
    static constexpr float SpeedLinesSpeed = 100.f;
    // Extra NOS seconds per upgrade level, for a race's first charge.
    static constexpr float NosSecondsPerLevel = 0.5f;
    // With no charge left, the N key plays the rewarded ad only when it is
    // pressed again within this many real seconds (the HUD says so after
    // the first press); a touch on the button, which shows its AD badge,
    // plays it at once.
    static constexpr float NosAdConfirmSeconds = 2.f;
    // R restarts the race only when pressed again within this many real
    // seconds, so a slip next to W and E never throws a race away.
    static constexpr float RestartConfirmSeconds = 2.f;
    // How long the halfway time bonus stays on screen (game seconds).
    static constexpr float TimeBonusShownSeconds = 2.f;

    // --- authored references -------------------------------------------------
    eng::Ref<eng::GameObject> content;
    eng::Ref<eng::Text> timeLeft;  // its parent object is the time panel
    eng::Ref<eng::Text> distance;
    eng::Ref<eng::Slider> SourseSlider;
    eng::Ref<eng::Slider> bombSlider;  // shown in Bomb races only
    eng::Ref<eng::Text> Speedtext;
    eng::Ref<eng::GameObject> sudu;     // speed lines
    eng::Ref<eng::GameObject> suiping;  // broken screen
    eng::Ref<eng::GameObject> WinPanel;
    eng::Ref<eng::GameObject> FailPanel;
    eng::Ref<eng::GameObject> TimeOutPanel;
    eng::Ref<eng::GameObject> TutorialsPanel;
    eng::Ref<eng::Button> NosGasBtn;    // its second child is the watch-an-ad badge
    eng::Ref<eng::GameObject> NosBgObj; // its first child is the fill image
    eng::Ref<eng::Button> ShiftBtn;     // the X key's button
    eng::Ref<eng::Button> PauseBtn;     // the Escape / P key's button
    eng::Ref<eng::Text> nosAdHint;      // "press N again" while the key waits for a second press
    eng::Ref<eng::Text> restartHint;    // "press R again" likewise
    eng::Ref<eng::Text> scoreText;      // the score and the current combo while racing
    eng::Ref<eng::Text> countdownText;  // 3-2-1-GO over the wait before control is released
    eng::Ref<eng::Text> timeBonusText;  // "+15 s" for a moment when the halfway marker adds time

    // --- run-time state -------------------------------------------------------
    eng::Ref<Veloq_PlayerHandler> player;
    eng::Ref<eng::GameObject> timePanel;
    bool panelOpen = false;   // a win or fail panel is showing
    bool nosBurning = false;

    // Seconds as "MM:SS.cc": whole minutes, whole seconds and hundredths,
    // cut down, never rounded up (83.25 -> "01:23.25", 59.56 -> "00:59.56",
    // 0.07 -> "00:00.07"); the clock stops at "99:59.99".
    // Negative or non-numeric input reads as 0: a clock never shows below
    // zero.
    static std::string FormatTime(double totalSeconds);
    // Speed figure as the speed label shows it ("123KM/H").
    static std::string UpdateSpeedDial(float speed);

    // --- controls ----------------------------------------------------------------
    void OnClickNosGas();
    void OnClickShift();
    void ShowTutorials();
    void HideTutorials();
    void RefreshNos();
    // The platform calls this when the game goes to the background (true)
    // or comes back (false); going away asks for an interstitial ad.
    void OnApplicationPause(bool paused);

    // The speed lines' rule, shared with tests: at or above 100 and only
    // while no result panel is open.
    static bool SpeedLinesShown(float speed, bool resultPanelOpen);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    std::string scoreLine_;  // the score label's line, rebuilt in place each frame
    void OnPlayerSpawned(Veloq_PlayerHandler* spawned);
    void OnPlayerDied();
    void OnWin(int missCoins, int endMileageKm, int totalCoins);
    void OnFail(bool isTimeOut, int nearMisses, int distanceMetres);
    void OnRevive();
    void OnDeathMimicry();
    void OnTimeOut();
    void ReadKeys();
    void DismissTutorialOnRideInput();
    bool ResultPanelShowing() const;
    // A key may stand for the button: shown and interactable (a HUD laid
    // out without that button leaves the key alone).
    static bool KeyMayPress(const eng::Ref<eng::Button>& button);
    eng::Coroutine ShowFailPanel(int nearMisses, int distanceMetres);
    eng::Coroutine DeathMimicry();
    eng::Image* NosFill() const;

    eng::Subscription spawned_, died_, win_, fail_, revive_, fall_, timeOut_, background_;
    eng::CoroutineHandle deathMimicry_;
    bool nosBonusGiven_ = false;
    bool exploded_ = false;  // the Bomb results are up
    float nosAdArmedUntil_ = -1.f;  // real time until which a second N plays the ad
    float restartArmedUntil_ = -1.f;
    float spawnedAt_ = -1.f;   // game time of the spawn: the start countdown runs from it
    float startedAt_ = -1.f;   // game time control was released ("GO!" shows briefly)
    // The player handler's own record of the halfway bonus, as last seen:
    // the popup shows when it turns on, whatever rule gave it.
    bool halfwaySeen_ = false;
    float timeBonusUntil_ = -1.f;  // game time until which "+15 s" shows
    void UpdateTimeBonus(const Veloq_PlayerHandler& p);
    void UpdateCountdown();
    void OnRestartKey();
    void OnNosKey();
};

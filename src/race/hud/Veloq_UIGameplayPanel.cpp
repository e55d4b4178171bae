/*
 * Drives the race HUD from two sides: player events switch panels and overlays, while the frame
 * methods copy the player's figures into labels and sliders. The spawn event supplies the player
 * that both frame methods read. Update handles input and expiring hints; LateUpdate writes the
 * figures and runs down a burning NOS charge. panelOpen, exploded_ and the time-out panel together
 * form the result state that holds back ride keys, speed lines and the bonus popup. The NOS charge
 * is a preference, but its remaining seconds sit in the shared race state, so press, burn and
 * refill must keep the two in step.
 */
#include "race/hud/Veloq_UIGameplayPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

#include "engine/ads/AdServices.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "profile/PrefKeys.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"
#include "race/hud/FailPanel.h"
#include "race/hud/WinPanel.h"
#include "rewards/AdsUtil.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_InputManager.h"
#include "vehicle/bike/BikeControl.h"

namespace {

// Several callers run every frame, so SetActive is reached on a real change and not on repeats. A
// null object is accepted, which lets a HUD laid out without some element still work.
void Show(eng::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}
void Show(const eng::Ref<eng::GameObject>& go, bool shown) { Show(go.get(), shown); }
void Show(const eng::Ref<eng::Text>& label, bool shown) {
    if (eng::Text* t = label.get()) Show(t->gameObject(), shown);
}

// Reads the object's own flag, so a panel counts as shown even while one of its parents is
// inactive.
bool Shown(const eng::Ref<eng::GameObject>& go) {
    const eng::GameObject* g = go.get();
    return g && g->activeSelf();
}

// Text already at the width or longer passes unchanged: at width 2, "7" becomes "07" and "123"
// stays "123".
std::string PadLeft(std::string text, size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

void AskForInterstitial() {
    if (AdsUtil* ads = AdsUtil::Instance()) ads->PlayInterstitialAds();
}

// Knows about the simulated network's ads; with no such network the answer is false and keys go
// through.
bool AdOnScreen() {
    const eng::SimulatedAdNetwork* network = eng::AdServices::SimulatedNetwork();
    return network && network->IsShowingAd();
}

}  // namespace

// --- formatting ------------------------------------------------------------------

std::string Veloq_UIGameplayPanel::FormatTime(double totalSeconds) {
    if (!(totalSeconds > 0.0)) totalSeconds = 0.0;  // also catches NaN
    // Whole minutes, whole seconds and hundredths, all cut from one count of
    // hundredths so the figures always agree (59.56 s reads 00:59.56, never
    // 00:60.56). The small allowance keeps 0.29 from reading 0.28 when the
    // binary value lies just below it.
    const double capped = std::min(totalSeconds, 99.0 * 60.0 + 59.99);
    // 83.25 s gives 8325 hundredths: 8325 / 6000 is 1 minute, 83 % 60 is 23 seconds and 8325 % 100
    // is 25. The cap of 5999.99 s keeps the minutes within two digits and the cast within range.
    const long long hundredths = static_cast<long long>(std::floor(capped * 100.0 + 1e-6));
    const long long minutes = hundredths / 6000;
    const long long seconds = (hundredths / 100) % 60;
    const long long fraction = hundredths % 100;
    return PadLeft(eng::Format::D(static_cast<int>(minutes), 2), 2) + ":" +
           PadLeft(eng::Format::D(static_cast<int>(seconds), 2), 2) + "." +
           PadLeft(eng::Format::D(static_cast<int>(fraction), 2), 2);
}

std::string Veloq_UIGameplayPanel::UpdateSpeedDial(float speed) { return eng::Format::F(speed, 0) + "KM/H"; }

bool Veloq_UIGameplayPanel::SpeedLinesShown(float speed, bool resultPanelOpen) {
    return speed >= SpeedLinesSpeed && !resultPanelOpen;
}

// --- lifecycle -------------------------------------------------------------------

void Veloq_UIGameplayPanel::Awake() {
    // Update switches the clock by game mode through this parent object, so whatever else sits
    // under it goes with the label.
    if (eng::Text* label = timeLeft.get()) {
        if (eng::Transform* parent = label->transform()->parent()) timePanel = parent->gameObject();
    }
    if (!eng::Prefs::HasKey(PrefKeys::NosCount)) eng::Prefs::SetInt(PrefKeys::NosCount, PrefKeys::NosCountDefault);
    RefreshNos();

    // The delayed showing checks the key again: a touch control pressed in
    // the meantime has already dismissed the tutorial for good.
    RegisterCall("ShowTutorials", [this] {
        if (eng::Prefs::GetInt(PrefKeys::Tutorials, PrefKeys::TutorialsDefault) == 0) ShowTutorials();
    });
    if (eng::Prefs::GetInt(PrefKeys::Tutorials, PrefKeys::TutorialsDefault) != 0) {
        Show(TutorialsPanel, false);
    } else {
        // The string must match the name registered above, since the call is looked up by it.
        Invoke("ShowTutorials", 4.5f);
    }
    AskForInterstitial();
}

// Each handler captures this, so the subscriptions are kept in members and dropped in OnDisable. A
// new subscription needs its Reset there too, or its handler could run on a HUD that is disabled
// or gone.
void Veloq_UIGameplayPanel::OnEnable() {
    spawned_ = Veloq_PlayerHandler::OnPlayerSpawned.Subscribe([this](Veloq_PlayerHandler* p) { OnPlayerSpawned(p); });
    died_ = Veloq_PlayerHandler::OnPlayerDied.Subscribe(
        [this](Veloq_PlayerHandler*, std::array<int, 4>) { OnPlayerDied(); });
    win_ = Veloq_PlayerHandler::OnWin.Subscribe(
        [this](Veloq_PlayerHandler*, int miss, int km, int total) { OnWin(miss, km, total); });
    fail_ = Veloq_PlayerHandler::OnFail.Subscribe(
        [this](bool timeOut, int nearMisses, int metres) { OnFail(timeOut, nearMisses, metres); });
    revive_ = Veloq_PlayerHandler::OnRevive.Subscribe([this] { OnRevive(); });
    fall_ = Veloq_PlayerHandler::OnDeathMimicry.Subscribe([this] { OnDeathMimicry(); });
    timeOut_ = Veloq_PlayerHandler::OnTimeOut.Subscribe([this] { OnTimeOut(); });
    background_ = eng::Application::applicationPaused.Subscribe([this](bool paused) { OnApplicationPause(paused); });
}

void Veloq_UIGameplayPanel::OnDisable() {
    spawned_.Reset();
    died_.Reset();
    win_.Reset();
    fail_.Reset();
    revive_.Reset();
    fall_.Reset();
    timeOut_.Reset();
    background_.Reset();
}

// --- player events -----------------------------------------------------------------

void Veloq_UIGameplayPanel::OnPlayerSpawned(Veloq_PlayerHandler* spawned) {
    player = spawned;
    spawnedAt_ = eng::Time::time();
    // Clearing this together with the new spawn time lets UpdateCountdown run again from the start
    // and time a fresh "GO!".
    startedAt_ = -1.f;
    // A bonus recorded before this spawn counts as seen, so the popup does not replay it.
    halfwaySeen_ = spawned && spawned->halfwayBonusGiven;
    timeBonusUntil_ = -1.f;
    Show(timeBonusText, false);
    Show(content, true);
    // The flag goes up after the seconds are added. A spawn without race state or car therefore
    // leaves the extra for a later spawn, while a second vehicle in the same race adds nothing. At
    // level 2, a 3 s charge becomes 4 s.
    if (nosBonusGiven_ || !spawned) return;
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    const Drivo_CarControllerV3* car = spawned->carController.get();
    if (race && car) {
        // Only the race's first charge gets the upgrade's extra seconds; the
        // burn timer goes back to 3 s after each charge.
        race->nosTimeLeft += NosSecondsPerLevel * static_cast<float>(car->NosLevel);
        nosBonusGiven_ = true;
    }
}

void Veloq_UIGameplayPanel::OnPlayerDied() {
    Show(content, false);
    // The explosion's results come up next; nothing of the ride shows over them.
    exploded_ = true;
    // Hiding the lines here is not enough by itself: LateUpdate decides again each frame, and
    // exploded_ makes it keep them off at any speed.
    Show(sudu, false);
}

void Veloq_UIGameplayPanel::OnWin(int missCoins, int endMileageKm, int totalCoins) {
    panelOpen = true;
    // The panel is shown before it gets its data because its OnEnable sets the reward to 0; in the
    // opposite order the reward just set would be lost.
    Show(WinPanel, true);
    eng::GameObject* panel = WinPanel.get();
    // The leading :: is needed because the member WinPanel hides the class of the same name inside
    // this class. FailPanel below has the same clash.
    if (auto* win = panel ? panel->GetComponent< ::WinPanel>() : nullptr) {
        win->SetData(missCoins, endMileageKm, totalCoins);
    } else {
        eng::Debug::LogWarning("The HUD has no win panel to show the result on");
    }
}

void Veloq_UIGameplayPanel::OnFail(bool isTimeOut, int nearMisses, int distanceMetres) {
    // Raised at once although the panel follows 0.2 s later, so ride keys and speed lines already
    // stop during the gap.
    panelOpen = true;
    // A failed race is over: the pending automatic revive must not bring
    // the rider back behind the fail panel.
    if (deathMimicry_) {
        StopCoroutine(deathMimicry_);
        deathMimicry_ = {};
    }
    // Running out of time leaves the screen whole; other failures show it broken until
    // ShowFailPanel hides it again.
    if (!isTimeOut) Show(suiping, true);
    Show(sudu, false);
    StartCoroutine(ShowFailPanel(nearMisses, distanceMetres));
}

void Veloq_UIGameplayPanel::OnRevive() {
    // Without this, ResultPanelShowing would go on blocking the ride keys and the speed lines in
    // the continued race.
    panelOpen = false;
    Show(FailPanel, false);
    Show(suiping, false);
    Show(sudu, false);
}

void Veloq_UIGameplayPanel::OnDeathMimicry() {
    Show(suiping, true);
    Show(sudu, false);
    // A second fall before the revive restarts the wait, so the rider is
    // revived once, 1.5 s after the last fall.
    if (deathMimicry_) StopCoroutine(deathMimicry_);
    deathMimicry_ = StartCoroutine(DeathMimicry());
}

// panelOpen stays as it is: ResultPanelShowing looks at TimeOutPanel itself, so hiding that panel
// is enough to lift the block.
void Veloq_UIGameplayPanel::OnTimeOut() { Show(TimeOutPanel, true); }

eng::Coroutine Veloq_UIGameplayPanel::ShowFailPanel(int nearMisses, int distanceMetres) {
    co_await eng::WaitForSeconds{0.2f};
    Show(suiping, false);
    Show(FailPanel, true);
    // 35 coins per kilometre and 5 per near miss, the same rates as on the win panel: 2500 m with
    // 4 near misses gives 87.5 + 20 = 107.5. The division is done in float, so part kilometres
    // count.
    const float coins = static_cast<float>(distanceMetres) / 1000.f * 35.f + static_cast<float>(nearMisses) * 5.f;
    eng::GameObject* panel = FailPanel.get();
    if (auto* fail = panel ? panel->GetComponent< ::FailPanel>() : nullptr) {
        fail->SetData(nearMisses, distanceMetres, coins);
    } else {
        eng::Debug::LogWarning("The HUD has no fail panel to show the result on");
    }
}

eng::Coroutine Veloq_UIGameplayPanel::DeathMimicry() {
    co_await eng::WaitForSeconds{1.5f};
    // The wait is over, so the handle is cleared before Revive; a later fall or fail then finds
    // nothing pending to stop.
    deathMimicry_ = {};
    Show(suiping, false);
    // The player is looked up after the wait, since the vehicle may have gone or the race ended in
    // those 1.5 s.
    Veloq_PlayerHandler* p = player.get();
    if (p && !p->gameOver) p->Revive();
}

// --- per frame -----------------------------------------------------------------------

void Veloq_UIGameplayPanel::Update() {
    // Both calls come before the player test, so the tutorial can be dismissed before the spawn.
    // ReadKeys checks for a player itself.
    DismissTutorialOnRideInput();
    ReadKeys();
    Veloq_PlayerHandler* p = player.get();
    if (!p) return;
    const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    // Without race state the mode falls back to one that shows neither the clock nor the bomb
    // gauge.
    const Mode mode = race ? race->mode : Mode::TimeAttack;
    Show(timePanel, mode == Mode::OneWay || mode == Mode::TwoWay);
    if (eng::Slider* gauge = bombSlider.get()) Show(gauge->gameObject(), mode == Mode::Bomb);

    // Real time lets the hint expire even while game time stands still. The test is the exact
    // opposite of the one in OnNosKey, so a press on the last instant still counts and the hint
    // goes just after it. The restart hint below works the same way.
    if (nosAdArmedUntil_ >= 0.f && eng::Time::realtimeSinceStartup() > nosAdArmedUntil_) {
        nosAdArmedUntil_ = -1.f;
        Show(nosAdHint, false);
    }
    if (restartArmedUntil_ >= 0.f && eng::Time::realtimeSinceStartup() > restartArmedUntil_) {
        restartArmedUntil_ = -1.f;
        Show(restartHint, false);
    }

    if (eng::Text* label = Speedtext.get()) {
        const BikeControl* bike = p->GetComponent<BikeControl>();
        label->SetText(UpdateSpeedDial(bike ? bike->speed : 0.f));
    }
}

void Veloq_UIGameplayPanel::LateUpdate() {
    Veloq_PlayerHandler* p = player.get();
    if (!p) return;
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();

    if (eng::Text* label = distance.get()) label->SetText(eng::Format::F(p->distance, 2) + "KM");
    if (eng::Text* label = scoreText.get()) {
        // Built in a buffer kept from frame to frame.
        std::string& line = scoreLine_;
        line.assign("SCORE ");
        // Cut down before formatting, so 1234.9 reads 1234 and a point shows once it is fully
        // earned.
        line += eng::Format::F(std::floor(p->score), 0);
        if (p->combo > 1) {
            line += "   COMBO x";
            line += eng::Format::D(p->combo, 0);
        }
        label->SetText(line);
    }
    UpdateCountdown();
    UpdateTimeBonus(*p);
    if (eng::Text* label = timeLeft.get()) label->SetText(FormatTime(p->timeLeft));
    if (eng::Slider* progress = SourseSlider.get()) progress->SetValueWithoutNotify(p->percentage);
    Show(sudu, SpeedLinesShown(p->speed, ResultPanelShowing()));
    if (race && race->mode == Mode::Bomb) {
        // The handler counts the gauge in hundredths of the slider's range: 45 becomes 0.45.
        if (eng::Slider* gauge = bombSlider.get()) gauge->SetValueWithoutNotify(p->bombGauge / 100.f);
    }

    // The gauge is scaled to a plain 3 s charge, so 1.5 s left gives 0.5, and a first charge with
    // upgrade seconds starts above 1: 4 s gives about 1.33.
    if (nosBurning && race) {
        race->nosTimeLeft -= eng::Time::deltaTime();
        if (eng::Image* fill = NosFill()) fill->SetFillAmount(race->nosTimeLeft / NosGaugeSeconds);
        if (race->nosTimeLeft < 0.f) {
            // Refilling the timer here, without the upgrade extra, is what makes each later charge
            // last 3 s. RefreshNos comes last: the press already set the stored charge to 0, and
            // it is this call that empties the gauge and brings back the ad badge.
            race->nosTimeLeft = NosGaugeSeconds;
            nosBurning = false;
            p->StopNosGas();
            RefreshNos();
        }
    }
}

bool Veloq_UIGameplayPanel::ResultPanelShowing() const { return panelOpen || exploded_ || Shown(TimeOutPanel); }

// An unset reference lets the key through, while a button that is hidden, disabled or no longer
// there blocks it. activeInHierarchy also covers a button under a hidden parent.
bool Veloq_UIGameplayPanel::KeyMayPress(const eng::Ref<eng::Button>& button) {
    if (!button) return true;
    const eng::Button* b = button.get();
    return b && b->gameObject()->activeInHierarchy() && b->IsInteractable();
}

void Veloq_UIGameplayPanel::DismissTutorialOnRideInput() {
    const eng::GameObject* tutorial = TutorialsPanel.get();
    // Leaving while the overlay is hidden matters: otherwise each ride input would write the
    // preference, and the tutorial would be marked as seen before it had ever come up.
    if (!tutorial || !tutorial->activeInHierarchy()) return;
    bool riding = false;
    // What counts here is the flag that ReadDevices fills in; its other readings are not used. N
    // and X are added by hand.
    Drivo_InputManager::ReadDevices(riding);
    riding = riding || eng::Input::GetKey(eng::KeyCode::N) || eng::Input::GetKey(eng::KeyCode::X);
    if (riding) HideTutorials();
}

void Veloq_UIGameplayPanel::ReadKeys() {
    const bool nos = eng::Input::GetKeyDown(eng::KeyCode::N);
    const bool shift = eng::Input::GetKeyDown(eng::KeyCode::X);
    const bool pause = eng::Input::GetKeyDown(eng::KeyCode::Escape) || eng::Input::GetKeyDown(eng::KeyCode::P);
    const bool restart = eng::Input::GetKeyDown(eng::KeyCode::R);
    if (!nos && !shift && !pause && !restart) return;
    // A full-screen ad takes every press.
    if (AdOnScreen()) return;
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    const Veloq_PlayerHandler* p = player.get();
    if (!race || !p) return;
    if (race->paused) {
        // The pause menu covers the HUD; the key is its continue. One
        // branch per frame, so a press never pauses and resumes at once.
        if (pause) race->Paused();
        return;
    }
    // Only a race in progress: not a finished one, not under a result panel.
    if (p->gameOver || ResultPanelShowing()) return;
    // These tests are independent, so keys pressed in the same frame are all served, in this
    // order.
    if (nos && KeyMayPress(NosGasBtn)) OnNosKey();
    if (shift && KeyMayPress(ShiftBtn)) OnClickShift();
    if (pause && KeyMayPress(PauseBtn)) race->Paused();
    if (restart) OnRestartKey();
}

void Veloq_UIGameplayPanel::UpdateCountdown() {
    eng::Text* label = countdownText.get();
    if (!label) return;
    const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    const float now = eng::Time::time();
    std::string shown;
    if (race && spawnedAt_ >= 0.f && !race->gameStarted) {
        startedAt_ = -1.f;
        const float left = Veloq_GamePlayHandler::StartDelaySeconds - (now - spawnedAt_);
        // Rounding up makes each figure last a full second: 2.4 s left reads 3 and 0.2 s reads 1.
        // The floor of 0.01 holds the label at 1, not 0, if the race has not started when the
        // delay runs out. More than 3 s left shows nothing.
        if (left <= 3.f) shown = std::to_string(static_cast<int>(std::ceil(eng::Mathf::Max(left, 0.01f))));
    } else if (race && race->gameStarted && spawnedAt_ >= 0.f) {
        // The first frame that sees the race started fixes the moment; the 0.8 s of "GO!" run from
        // it.
        if (startedAt_ < 0.f) startedAt_ = now;
        if (now - startedAt_ < 0.8f) shown = "GO!";
    }
    if (!shown.empty() && label->text() != shown) label->SetText(shown);
    Show(label->gameObject(), !shown.empty());
}

void Veloq_UIGameplayPanel::UpdateTimeBonus(const Veloq_PlayerHandler& p) {
    const float now = eng::Time::time();
    // Reacts to the flag turning on, not to its being on, so the popup is armed once per bonus:
    // one seen at 40 s shows until 42 s.
    if (p.halfwayBonusGiven && !halfwaySeen_) timeBonusUntil_ = now + TimeBonusShownSeconds;
    halfwaySeen_ = p.halfwayBonusGiven;
    const bool shown = timeBonusUntil_ >= 0.f && now < timeBonusUntil_ && !ResultPanelShowing();
    // Forgetting the time when a result panel cuts the popup short keeps it from coming back once
    // that panel closes.
    if (!shown) timeBonusUntil_ = -1.f;
    Show(timeBonusText, shown);
}

void Veloq_UIGameplayPanel::OnRestartKey() {
    const float now = eng::Time::realtimeSinceStartup();
    // The idle value -1 lies before any real time, so a first press falls through and arms the
    // key. Armed at 10 s, a press at 11.5 s restarts the race, while one at 12.5 s arms it anew.
    if (now <= restartArmedUntil_) {
        restartArmedUntil_ = -1.f;
        Show(restartHint, false);
        if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) race->RestartGame();
        return;
    }
    restartArmedUntil_ = now + RestartConfirmSeconds;
    Show(restartHint, true);
}

// --- controls --------------------------------------------------------------------------

void Veloq_UIGameplayPanel::OnClickNosGas() {
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    if (!race || !race->gameStarted) return;
    // A press while a charge burns would spend the next charge for nothing.
    if (nosBurning) return;
    // The ad only refills the charge; burning it takes another press.
    if (eng::Prefs::GetInt(PrefKeys::NosCount, PrefKeys::NosCountDefault) <= 0) {
        AdsUtil* ads = AdsUtil::Instance();
        if (!ads) return;
        // The ad may end after this HUD is gone, so the callback holds a reference it can test
        // instead of a bare this. The charge is stored either way; just the redraw needs the HUD.
        eng::Ref<Veloq_UIGameplayPanel> self = this;
        ads->PlayRewardAds(
            [self] {
                eng::Prefs::SetInt(PrefKeys::NosCount, 1);
                if (Veloq_UIGameplayPanel* hud = self.get()) hud->RefreshNos();
            },
            "0");
        return;
    }
    Veloq_PlayerHandler* p = player.get();
    // Checked before anything is spent, so a press without a vehicle keeps the charge.
    if (!p) return;
    nosBurning = true;
    p->UseNosGas();
    eng::Prefs::SetInt(PrefKeys::NosCount, 0);
}

void Veloq_UIGameplayPanel::OnNosKey() {
    const bool charged = eng::Prefs::GetInt(PrefKeys::NosCount, PrefKeys::NosCountDefault) > 0;
    const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    // In these cases OnClickNosGas burns the charge or ignores the press, and no ad can start, so
    // no second press is asked for. What remains is an empty charge in a running race.
    if (charged || nosBurning || !race || !race->gameStarted) {
        OnClickNosGas();
        return;
    }
    const float now = eng::Time::realtimeSinceStartup();
    if (now <= nosAdArmedUntil_) {
        nosAdArmedUntil_ = -1.f;
        Show(nosAdHint, false);
        OnClickNosGas();
        return;
    }
    nosAdArmedUntil_ = now + NosAdConfirmSeconds;
    Show(nosAdHint, true);
}

void Veloq_UIGameplayPanel::RefreshNos() {
    const bool charged = eng::Prefs::GetInt(PrefKeys::NosCount, PrefKeys::NosCountDefault) > 0;
    if (eng::Image* fill = NosFill()) {
        // Sets the gauge to full or empty; the falling values during a burn come from LateUpdate.
        fill->SetFillAmount(charged ? 1.f : 0.f);
        if (fill->gameObject()->activeSelf() != charged) fill->gameObject()->SetActive(charged);
    }
    if (eng::Button* button = NosGasBtn.get()) {
        eng::Transform* t = button->transform();
        if (t->childCount() > 1) {
            eng::GameObject* badge = t->GetChild(1)->gameObject();
            // The badge must be the opposite of the charge, so equal states mean it has to flip.
            if (badge->activeSelf() == charged) badge->SetActive(!charged);
        }
    }
}

// Null when the gauge, its first child or the image on that child is missing; callers must test
// the result.
eng::Image* Veloq_UIGameplayPanel::NosFill() const {
    eng::GameObject* gauge = NosBgObj.get();
    if (!gauge || gauge->transform()->childCount() < 1) return nullptr;
    return gauge->transform()->GetChild(0)->gameObject()->GetComponent<eng::Image>();
}

void Veloq_UIGameplayPanel::OnClickShift() {
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    // A press before the start is dropped, not remembered. The flag lives in the race state, so it
    // is shared with whatever else reads it there.
    if (race && race->gameStarted) race->shiftOn = !race->shiftOn;
}

void Veloq_UIGameplayPanel::ShowTutorials() { Show(TutorialsPanel, true); }

void Veloq_UIGameplayPanel::HideTutorials() {
    // Stored as well as hidden, so a showing still waiting from Awake finds the key set and does
    // nothing.
    eng::Prefs::SetInt(PrefKeys::Tutorials, 1);
    Show(TutorialsPanel, false);
}

void Veloq_UIGameplayPanel::OnApplicationPause(bool paused) {
    if (paused) AskForInterstitial();
}

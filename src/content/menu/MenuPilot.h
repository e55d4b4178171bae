// A player for the main menu, the counterpart of the race's autopilot: it
// works the menu's own buttons by finger taps through the UI event system
// (AutopilotRider::Tap: only a button that is shown, usable and top-most at
// its centre can be pressed) and reads only what the screen shows. It is a
// tool for headless runs from the boot scene, tests and demos, not part of
// the menu's rules.
//
// Its way through the menu, one press at a time, each at least
// reactionSeconds of real time after the last and never while a full-screen
// ad is on screen:
//  0. the prize wheel (when `spinWheel` is set, on its first menu visit):
//     "TurntableButton" (the door; closed while it shows under 200 km and
//     no free spin is stored, which is noted in `wheel.note`), then
//     "SpinButton" (a free spin when there is one, else a rewarded ad),
//     waits until the reward display has ended and the spin button is
//     usable again, and leaves by "TurntableCloseButton". The sector won
//     and the balance changes from just after the spin was paid to the end
//     of the display, read from the profile store, are kept in `wheel`;
//  1. the bike (when `carIndex` is set and is not the bike on show):
//     "ShopButton", then "NextButton" / "PrevButton" until the list stands
//     on that bike; an owned bike is taken with "NextBtn" (SELECT); another
//     is bought with "UnLockBtn" (again after each rewarded ad, for a bike
//     paid with ads) and then taken with SELECT. When it cannot be had (the
//     purchase button is not usable, the not-enough-money popup comes up, a
//     bike unlocked by playing, no rewarded ad comes) the reason the screen
//     gives is kept in `note` and the shop is left with "ShopBackButton":
//     the menu brings back the owned selection and the race is ridden on it;
//  2. "PlayButton", "Mode<i>Button" for `modeIndex` (the stored mode when
//     not set), and on the level screen "LevelNextButton", which starts the
//     race. The pilot is then done.
//
// Every press is logged ("Menu pilot pressed <button>"), listed in `pressed`
// and announced by OnPressed. A bike it bought is listed in `bought`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

class TurntablePanel;

// What one spin of the prize wheel did.
struct MenuWheelSpin {
    bool spun = false;      // a prize was drawn and its display ended
    std::string paidBy;     // "free spin" or "rewarded ad"
    int sector = -1;
    // Store balances after the display minus those just after the spin was paid.
    int coins = 0;
    int diamonds = 0;
    int spins = 0;
    std::string note;       // why the wheel was not spun, if it was not
};

class MenuPilot final : public eng::Behaviour {
public:
    enum class Step { WaitForMenu, OpenWheel, SpinWheel, WatchWheel, CloseWheel, OpenShop, WalkList, Buying, LeaveShop, Play, ChooseMode, StartRace, Done };

    // Presses of the purchase button for one bike before the pilot gives
    // up (a bike paid with ads needs one per ad).
    static constexpr int kMostBuyPresses = 12;

    static inline eng::Event<const MenuPilot*, std::string> OnPressed;

    // --- settings ---------------------------------------------------------
    std::optional<int> carIndex;
    std::optional<int> modeIndex;
    bool spinWheel = false;
    float reactionSeconds = 0.4f;
    // Real seconds a rewarded ad asked for may take to come before the
    // purchase counts as failed.
    float adWaitSeconds = 5.f;

    // --- read-outs ----------------------------------------------------------
    Step step = Step::WaitForMenu;
    std::vector<std::string> pressed;
    std::vector<int> bought;   // catalog indices bought on this visit
    std::string note;          // why the wanted bike was not taken, if it was not
    MenuWheelSpin wheel;

    bool done() const { return step == Step::Done; }

protected:
    void Update() override;

private:
    bool Press(std::string_view name);
    bool Shown(std::string_view name) const;
    bool Usable(std::string_view name) const;
    std::string TextOf(std::string_view name) const;
    void GiveUp(std::string why);
    void WalkList();
    void Buy();
    void AfterWheel();
    TurntablePanel* Wheel() const;
    void WatchWheel();

    eng::Ref<eng::GameObject> root_;
    double lastPress_ = -1.0;
    double buyPressedAt_ = -1.0;
    int buyPresses_ = 0;
    bool adSeen_ = false;  // an ad was on screen since the last purchase press
    Step afterWheel_ = Step::Play;
    double spinPressedAt_ = -1.0;
    int coinsPaid_ = 0, diamondsPaid_ = 0, spinsPaid_ = 0;
    eng::Subscription wheelFinish_;
};

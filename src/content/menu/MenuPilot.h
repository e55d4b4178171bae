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
//  2. the garage (when `buyUpgrades` is set): "GarageButton", then
//     "UpgradesButton"; on the performance card it presses, again and
//     again, the cheapest "<Stat>UpgradeBtn" that is usable and whose price
//     ("<Stat>Price") the coins cover, waiting after each press until the
//     row's level text ("<Stat>Level") has moved on; when none is left it
//     leaves by "UpgradeBackButton" and "RefitBackButton". A press that did
//     not raise the level within adWaitSeconds ends the shopping;
//  3. "PlayButton", "Mode<i>Button" for `modeIndex` (the stored mode when
//     not set), and on the level screen "LevelNextButton", which starts the
//     race. The pilot is then done.
//
// Every press is logged ("Menu pilot pressed <button>"), listed in `pressed`
// and announced by OnPressed. A bike it bought is listed in `bought`; every
// purchase (bike or upgrade step) is listed in `purchases` with the coins and
// diamonds the store lost over it.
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

// One purchase the pilot made, with what it cost as the store saw it.
struct MenuPurchase {
    std::string what;   // the bike's name, or "<Stat> <level>" on the ridden bike
    int bike = -1;      // catalog index of the bike bought or upgraded
    int coins = 0;      // coins the store lost over the purchase
    int diamonds = 0;
};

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
    enum class Step { WaitForMenu, OpenWheel, SpinWheel, WatchWheel, CloseWheel, OpenShop, WalkList, Buying, LeaveShop,
                      OpenGarage, OpenUpgrades, Upgrading, LeaveUpgrades, LeaveGarage, Play, ChooseMode, StartRace, Done };

    // Presses of the purchase button for one bike before the pilot gives
    // up (a bike paid with ads needs one per ad).
    static constexpr int kMostBuyPresses = 12;

    static inline eng::Event<const MenuPilot*, std::string> OnPressed;

    // --- settings ---------------------------------------------------------
    std::optional<int> carIndex;
    std::optional<int> modeIndex;
    bool spinWheel = false;
    bool buyUpgrades = false;
    float reactionSeconds = 0.4f;
    // Real seconds a rewarded ad asked for may take to come before the
    // purchase counts as failed.
    float adWaitSeconds = 5.f;

    // --- read-outs ----------------------------------------------------------
    Step step = Step::WaitForMenu;
    std::vector<std::string> pressed;
    std::vector<int> bought;   // catalog indices bought on this visit
    std::vector<MenuPurchase> purchases;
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
    void AfterShop();
    void Upgrade();
    void CountPurchase(std::string what, int bike);

    eng::Ref<eng::GameObject> root_;
    double lastPress_ = -1.0;
    double buyPressedAt_ = -1.0;
    int buyPresses_ = 0;
    bool adSeen_ = false;  // an ad was on screen since the last purchase press
    Step afterWheel_ = Step::Play;
    double spinPressedAt_ = -1.0;
    int coinsPaid_ = 0, diamondsPaid_ = 0, spinsPaid_ = 0;
    eng::Subscription wheelFinish_;
    int coinsBefore_ = 0, diamondsBefore_ = 0;
    std::string upgradeStat_;   // the row pressed last, until its level moves on
    std::string levelBefore_;
};

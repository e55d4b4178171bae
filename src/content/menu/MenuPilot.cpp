/*
 * Plays through the main menu the way a player would, from the first panel to the start of a race.
 * Update runs a state machine on step: an optional prize wheel spin, an optional trip to the shop
 * for a wanted bike, optional upgrades in the garage, then mode choice and start. Objects are
 * looked up by name under the menu canvas, and presses go through Press, whose timestamp paces the
 * next one. Outcomes collect in note, wheel, bought, purchases and pressed. A press that fails
 * leaves the step as it was, so the next Update tries again.
 */
#include "content/menu/MenuPilot.h"

#include <cstdlib>

#include "content/race/AutopilotRider.h"
#include "engine/ads/AdServices.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "profile/Veloq_PlayerCars.h"
#include "race/hud/UiKit.h"
#include "rewards/TurntablePanel.h"

namespace {

// Answers from the simulated network alone; without one the result is false, and adSeen_ is then
// never set.
bool AdOnScreen() {
    const eng::SimulatedAdNetwork* network = eng::AdServices::SimulatedNetwork();
    return network && network->IsShowingAd();
}

// Falls back to a label such as "bike 7" when the catalog or the entry is missing, so messages can
// be built for any index.
std::string BikeName(int index) {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    const Cars* car = catalog ? catalog->Car(index) : nullptr;
    return car ? car->vehicleName : "bike " + std::to_string(index);
}

eng::GameObject* FindIn(eng::GameObject* root, std::string_view name) {
    return root ? UiKit::FindDeep(root, name) : nullptr;
}

}  // namespace

// Uses the state in the hierarchy, so an object under a hidden parent does not count as shown. The
// lookup runs afresh on each call and no pointer is kept between frames.
bool MenuPilot::Shown(std::string_view name) const {
    eng::GameObject* go = FindIn(root_.get(), name);
    return go && go->activeInHierarchy();
}

bool MenuPilot::Usable(std::string_view name) const {
    eng::GameObject* go = FindIn(root_.get(), name);
    const eng::Button* button = go ? go->GetComponent<eng::Button>() : nullptr;
    return button && go->activeInHierarchy() && button->IsInteractable();
}

// Prefers a Text on the object itself, then one among its children, as with a button whose caption
// is a child. A missing object and a blank text both give an empty string.
std::string MenuPilot::TextOf(std::string_view name) const {
    eng::GameObject* go = FindIn(root_.get(), name);
    const eng::Text* text = go ? go->GetComponent<eng::Text>() : nullptr;
    if (!text && go) text = go->GetComponentInChildren<eng::Text>();
    return text ? text->text() : std::string();
}

// A failed tap returns before anything is recorded, so callers may advance step only on true.
// Listeners of OnPressed are raised last and already find the press in pressed and lastPress_.
bool MenuPilot::Press(std::string_view name) {
    if (!AutopilotRider::Tap(root_.get(), name)) return false;
    lastPress_ = eng::Time::unscaledTimeAsDouble();
    pressed.emplace_back(name);
    eng::Debug::Log("Menu pilot pressed " + std::string(name));
    OnPressed.Raise(this, std::string(name));
    return true;
}

void MenuPilot::AfterShop() { step = buyUpgrades ? Step::OpenGarage : Step::Play; }

// The cost is the balance before minus the balance now: 500 coins before and 300 after gives 200.
// Callers must have set coinsBefore_ and diamondsBefore_ ahead of the press that pays.
void MenuPilot::CountPurchase(std::string what, int bike) {
    MenuPurchase p;
    p.what = std::move(what);
    p.bike = bike;
    p.coins = coinsBefore_ - Veloq_API::GetCurrency();
    p.diamonds = diamondsBefore_ - Veloq_API::GetDiamond();
    eng::Debug::Log("Menu pilot bought " + p.what + " for " + std::to_string(p.coins) + " coins and " +
                    std::to_string(p.diamonds) + " diamonds");
    purchases.push_back(std::move(p));
}

// The performance card's rows, in the order the card shows them.
static constexpr const char* kUpgradeRows[] = {"Speed", "Engine", "Handling", "NOS"};

// Works in two phases told apart by upgradeStat_: empty means choose and press a row, non-empty
// means wait for that row's level text to change. Each purchase is thus counted before the next is
// chosen, and the loop ends when no row is affordable.
void MenuPilot::Upgrade() {
    if (!Shown("UpgradePanel")) return;
    Veloq_MainMenuHandler* menu = Veloq_MainMenuHandler::Instance();
    const int bike = menu ? menu->carIndex() : -1;
    if (!upgradeStat_.empty()) {
        // Wait for the row to show the step bought (its refresh comes a
        // moment after the press).
        const std::string level = TextOf(upgradeStat_ + "Level");
        if (level != levelBefore_) {
            CountPurchase(upgradeStat_ + " " + level, bike);
            upgradeStat_.clear();
        } else if (eng::Time::unscaledTimeAsDouble() - lastPress_ + 1e-9 >= adWaitSeconds) {
            eng::Debug::LogWarning("Menu pilot: " + upgradeStat_ + " did not move on after its upgrade press");
            upgradeStat_.clear();
            step = Step::LeaveUpgrades;
        }
        return;
    }
    const int coins = Veloq_API::GetCurrency();
    std::string cheapest;
    int best = 0;
    for (const char* stat : kUpgradeRows) {
        const std::string row = stat;
        if (!Usable(row + "UpgradeBtn")) continue;
        const std::string shown = TextOf(row + "Price");
        char* end = nullptr;
        const long price = std::strtol(shown.c_str(), &end, 10);
        // The whole text must be a number: "1200" passes, while "MAX" or "1,200" leaves characters
        // over and skips the row. The empty text needs its own test because strtol also stops at
        // the terminator there.
        if (shown.empty() || *end != '\0' || price < 0 || price > coins) continue;
        // The strict comparison lets the earlier row win a tie. With 500 coins and prices 300,
        // 200, 200 and 900, Speed is taken first, Engine replaces it, Handling does not, and NOS
        // was already skipped as too dear.
        if (cheapest.empty() || price < best) {
            cheapest = row;
            best = static_cast<int>(price);
        }
    }
    if (cheapest.empty()) {
        step = Step::LeaveUpgrades;
        return;
    }
    // Level and balances must be read before the press, as they are what the waiting phase
    // compares against.
    levelBefore_ = TextOf(cheapest + "Level");
    coinsBefore_ = coins;
    diamondsBefore_ = Veloq_API::GetDiamond();
    if (Press(cheapest + "UpgradeBtn")) upgradeStat_ = cheapest;
}

// Abandons the wanted bike but not the run: LeaveShop closes the shop and the pilot carries on
// from there.
void MenuPilot::GiveUp(std::string why) {
    note = std::move(why);
    eng::Debug::Log("Menu pilot: " + note + "; riding the bike already chosen");
    step = Step::LeaveShop;
}

// Makes at most one press per call. The checks ahead of the switch guarantee a live root_ and menu
// handler to the steps, which is why WalkList uses the handler without testing it.
void MenuPilot::Update() {
    if (step == Step::Done) return;
    if (!root_.get()) root_ = eng::GameObject::Find("MenuCanvas");
    Veloq_MainMenuHandler* menu = Veloq_MainMenuHandler::Instance();
    if (!root_.get() || !menu) return;
    // Nothing can be touched under a full-screen ad.
    if (AdOnScreen()) {
        adSeen_ = true;
        return;
    }
    const double now = eng::Time::unscaledTimeAsDouble();
    // A negative lastPress_ means nothing has been pressed yet; WaitForMenu then starts the clock
    // itself.
    if (lastPress_ >= 0.0 && now - lastPress_ + 1e-9 < reactionSeconds) return;

    switch (step) {
        case Step::WaitForMenu: {
            if (!Shown("MainPanel") || !Usable("PlayButton")) return;
            if (lastPress_ < 0.0) lastPress_ = now;  // the menu has just come up: read it first
            if (now - lastPress_ + 1e-9 < reactionSeconds) return;
            // The route is built backwards: this default is replaced by OpenShop when another bike
            // is wanted, and the wheel goes in front of either, with afterWheel_ keeping the step
            // to resume. An index absent from the catalog leaves a note and keeps the default.
            step = buyUpgrades ? Step::OpenGarage : Step::Play;
            if (carIndex && *carIndex != menu->carIndex()) {
                const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
                if (!catalog || !catalog->Car(*carIndex)) {
                    note = "there is no bike " + std::to_string(*carIndex) + " in the catalog";
                    eng::Debug::LogWarning("Menu pilot: " + note);
                } else {
                    step = Step::OpenShop;
                }
            }
            if (spinWheel) {
                afterWheel_ = step;
                step = Step::OpenWheel;
            }
            return;
        }
        case Step::OpenWheel:
            if (!Usable("TurntableButton")) {
                wheel.note = "the prize wheel's door is closed (" + TextOf("TurntableMileage") +
                             " of 200 km and no free spin)";
                eng::Debug::Log("Menu pilot: " + wheel.note);
                AfterWheel();
            } else if (Press("TurntableButton")) {
                step = Step::SpinWheel;
            }
            return;
        case Step::SpinWheel: {
            TurntablePanel* panel = Wheel();
            if (!panel || !Shown("TurntablePanel")) {
                wheel.note = "the prize wheel did not open";
                AfterWheel();
                return;
            }
            if (!Usable("SpinButton")) return;
            // Read before the press, since the press may use up the free spin and change the
            // answer.
            const bool free = eng::Prefs::GetInt(PrefKeys::PrizeCount, PrefKeys::PrizeCountDefault) > 0;
            // Subscribed ahead of the press so that a finish cannot be missed; AfterWheel drops
            // the subscription.
            wheelFinish_ = panel->OnFinish.Subscribe([this](int sector) { wheel.sector = sector; });
            if (!Press("SpinButton")) return;
            wheel.paidBy = free ? "free spin" : "rewarded ad";
            spinPressedAt_ = lastPress_;
            adSeen_ = false;
            // These baselines are taken after the press, so the figures in wheel cover changes
            // from this moment until the display ends.
            coinsPaid_ = Veloq_API::GetCurrency();
            diamondsPaid_ = Veloq_API::GetDiamond();
            spinsPaid_ = eng::Prefs::GetInt(PrefKeys::PrizeCount, PrefKeys::PrizeCountDefault);
            step = Step::WatchWheel;
            return;
        }
        case Step::WatchWheel: WatchWheel(); return;
        case Step::CloseWheel:
            // A panel that is already closed counts as left. The other leaving steps follow the
            // same pattern.
            if (!Shown("TurntablePanel") || Press("TurntableCloseButton")) AfterWheel();
            return;
        case Step::OpenShop:
            if (Press("ShopButton")) step = Step::WalkList;
            return;
        case Step::WalkList: WalkList(); return;
        case Step::Buying: Buy(); return;
        case Step::LeaveShop:
            if (!Shown("ShopPanel") || Press("ShopBackButton")) AfterShop();
            return;
        case Step::OpenGarage:
            if (Press("GarageButton")) step = Step::OpenUpgrades;
            return;
        case Step::OpenUpgrades:
            if (!Shown("RefitPanel")) return;
            if (!Usable("UpgradesButton")) {
                eng::Debug::Log("Menu pilot: the garage offers no upgrades");
                step = Step::LeaveGarage;
            } else if (Press("UpgradesButton")) {
                step = Step::Upgrading;
            }
            return;
        case Step::Upgrading: Upgrade(); return;
        case Step::LeaveUpgrades:
            if (!Shown("UpgradePanel") || Press("UpgradeBackButton")) step = Step::LeaveGarage;
            return;
        case Step::LeaveGarage:
            if (!Shown("RefitPanel") || Press("RefitBackButton")) step = Step::Play;
            return;
        case Step::Play:
            if (Press("PlayButton")) step = Step::ChooseMode;
            return;
        case Step::ChooseMode: {
            // An explicit modeIndex wins over the saved choice; 2 leads to "Mode2Button".
            const int mode = modeIndex.value_or(eng::Prefs::GetInt(PrefKeys::SelectedModeIndex, 0));
            if (Press("Mode" + std::to_string(mode) + "Button")) step = Step::StartRace;
            return;
        }
        case Step::StartRace:
            if (Press("LevelNextButton")) step = Step::Done;
            return;
        case Step::Done: return;
    }
}

// Reached by way of OpenShop, which is entered only when carIndex holds a value, so the
// dereference is valid. It takes one step towards the target per call and looks at the bike's
// buttons once the list stands on it.
void MenuPilot::WalkList() {
    Veloq_MainMenuHandler* menu = Veloq_MainMenuHandler::Instance();
    const int target = *carIndex;
    const int at = menu->currentItemIndex();
    if (at != target) {
        // NextButton moves through the list, whereas the similarly named NextBtn below selects the
        // bike on display.
        const char* stepButton = at < target ? "NextButton" : "PrevButton";
        if (!Usable(stepButton)) {
            GiveUp("the shop list does not reach " + BikeName(target));
            return;
        }
        Press(stepButton);
        return;
    }
    if (Usable("NextBtn")) {
        // Owned: SELECT takes it and closes the shop.
        if (Press("NextBtn")) AfterShop();
        return;
    }
    const std::string caption = TextOf("UnLockBtn");
    // Tested ahead of the button's usability so that the note gives this specific reason instead
    // of the general one.
    if (caption == "PLAY TO UNLOCK") {
        GiveUp(BikeName(target) + " is unlocked by playing");
        return;
    }
    if (!Usable("UnLockBtn")) {
        const std::string lock = Shown("ImageLock") ? TextOf("LockText") : std::string();
        GiveUp(BikeName(target) + " cannot be bought" + (lock.empty() ? std::string() : ": " + lock));
        return;
    }
    buyPresses_ = 0;
    // Taken once, before the first press, so the cost of a bike needing several presses is the
    // total across them.
    coinsBefore_ = Veloq_API::GetCurrency();
    diamondsBefore_ = Veloq_API::GetDiamond();
    if (Press("UnLockBtn")) {
        ++buyPresses_;
        buyPressedAt_ = lastPress_;
        adSeen_ = false;
        step = Step::Buying;
    }
}

void MenuPilot::Buy() {
    const int target = *carIndex;
    if (Shown("NotEnoughMoney")) {
        GiveUp(TextOf("NotEnoughMoneyText"));
        return;
    }
    // A usable select button is the sign that the bike is now owned, whichever way it was paid
    // for.
    if (Usable("NextBtn")) {
        bought.push_back(target);
        CountPurchase(BikeName(target), target);
        if (Press("NextBtn")) AfterShop();
        return;
    }
    // A bike paid with ads: press again once the ad has been watched, or
    // when none came within adWaitSeconds.
    const double now = eng::Time::unscaledTimeAsDouble();
    if (!adSeen_ && now - buyPressedAt_ + 1e-9 < adWaitSeconds) return;
    if (buyPresses_ >= kMostBuyPresses || !Usable("UnLockBtn")) {
        GiveUp(adSeen_ ? BikeName(target) + " was not unlocked after " + std::to_string(buyPresses_) + " presses"
                       : "no rewarded ad came for " + BikeName(target));
        return;
    }
    // Getting here without an ad means the wait has run out, so the pilot gives up; a further
    // press follows only an ad that was seen.
    if (!adSeen_) {
        GiveUp("no rewarded ad came for " + BikeName(target));
        return;
    }
    if (Press("UnLockBtn")) {
        ++buyPresses_;
        buyPressedAt_ = lastPress_;
        // Cleared so that each press has to be answered by an ad of its own.
        adSeen_ = false;
    }
}

TurntablePanel* MenuPilot::Wheel() const {
    eng::GameObject* go = FindIn(root_.get(), "TurntablePanel");
    return go ? go->GetComponent<TurntablePanel>() : nullptr;
}

// Common exit of the wheel steps, whether the spin worked or not.
void MenuPilot::AfterWheel() {
    wheelFinish_.Reset();
    step = afterWheel_;
}

void MenuPilot::WatchWheel() {
    TurntablePanel* panel = Wheel();
    if (!panel || !Shown("TurntablePanel")) {
        wheel.note = "the prize wheel closed during the spin";
        AfterWheel();
        return;
    }
    const double now = eng::Time::unscaledTimeAsDouble();
    // A negative sector means the finish callback has not run yet.
    if (wheel.sector < 0) {
        // A spin paid by an ad begins once the ad has been watched; with
        // no ad shown within adWaitSeconds the wheel stays still.
        if (panel->CurState() == TurntableState::None && !adSeen_ && now - spinPressedAt_ + 1e-9 >= adWaitSeconds) {
            wheel.note = "no rewarded ad came for the prize wheel";
            eng::Debug::Log("Menu pilot: " + wheel.note);
            step = Step::CloseWheel;
        }
        return;
    }
    // The prize is granted as the wheel settles; the display ends when the
    // reward panel is gone and the spin button can be pressed again.
    if (Shown("GetRewardPanel") || !Usable("SpinButton")) return;
    wheel.spun = true;
    wheel.coins = Veloq_API::GetCurrency() - coinsPaid_;
    wheel.diamonds = Veloq_API::GetDiamond() - diamondsPaid_;
    wheel.spins = eng::Prefs::GetInt(PrefKeys::PrizeCount, PrefKeys::PrizeCountDefault) - spinsPaid_;
    eng::Debug::Log("Menu pilot: the prize wheel stopped on sector " + std::to_string(wheel.sector));
    step = Step::CloseWheel;
}

// The car shop of the main menu: choosing a bike, buying it, the refit list
// and the scrolling list with its step buttons.
#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "garage/CarRefitBtnItem.h"
#include "garage/CarUIBtnItem.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "garage/Veloq_UIInfoDisplayer.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "profile/Veloq_PlayerCars.h"
#include "rewards/AdsUtil.h"

namespace {

// An unassigned reference is skipped silently, so callers pass panels and markers without testing
// them first.
void Show(const eng::Ref<eng::GameObject>& go, bool shown) {
    if (eng::GameObject* o = go.get()) o->SetActive(shown);
}

// One more rewarded ad watched towards the bike of that name, flushed at once.
void CountWatchedAd(std::string_view carName) {
    // The store key is the bike's bare name, the same one GetWatchAdCount reads, so two bikes
    // sharing a name would share one counter.
    eng::Prefs::SetInt(carName, eng::Prefs::GetInt(carName, PrefKeys::AdCounterDefault) + 1);
    eng::Prefs::Save();
}

int PlayerLevel() { return eng::Prefs::GetInt(PrefKeys::Level, PrefKeys::LevelDefault); }

// What the purchase button says for a bike of this pay type.
std::string PurchaseCaption(const Cars& car, int adsWatched) {
    switch (car.payType) {
        case Veloq_PlayerCars::PayCoins: return "BUY";
        case Veloq_PlayerCars::PayDiamonds: return "BUY";
        case Veloq_PlayerCars::PayRewardedAds:
            // The caption names the ad about to be watched, held within the total: at a price of
            // 3, none watched gives "WATCH AD 1/3", two give "3/3", and five still give "3/3". A
            // price of 0 counts as 1.
            return "WATCH AD " + std::to_string(std::min(adsWatched + 1, std::max(car.price, 1))) + "/" +
                   std::to_string(std::max(car.price, 1));
        case Veloq_PlayerCars::PayByPlaying: return "PLAY TO UNLOCK";
        default: return "UNAVAILABLE";
    }
}

}  // namespace

// An owned bike shows OWNED in the price's place, and no purchase button:
// hidden and not usable, so the keys pass it by on their way to SELECT.
void Veloq_MainMenuHandler::HidePurchase() {
    if (eng::Text* t = CarPrice.get()) t->gameObject()->SetActive(false);
    if (eng::Button* buy = UnLockBtn.get()) {
        buy->SetInteractable(false);
        buy->gameObject()->SetActive(false);
    }
}

// Price and caption are filled in before the checks, so a bike that cannot be sold shows them too.
// An unsound entry then gets the lock with kFaultyText and returns, and only a sound one is tested
// for level. The entry passed must be the one of index i: IsSound looks at i, while the texts come
// from the entry.
void Veloq_MainMenuHandler::ShowPurchase(const Cars& car, int i) {
    if (eng::Text* t = CarPrice.get()) {
        t->gameObject()->SetActive(true);
        t->SetText(std::to_string(car.price));
    }
    if (eng::Text* t = UnLockBtnText.get()) t->SetText(PurchaseCaption(car, GetWatchAdCount(car.vehicleName)));
    eng::Button* buy = UnLockBtn.get();
    if (buy) buy->gameObject()->SetActive(true);
    if (!IsSound(i)) {
        Show(ImageLock, true);
        if (eng::Text* t = LockText.get()) t->SetText(kFaultyText);
        if (buy) buy->SetInteractable(false);
        return;
    }
    // A bike opens at exactly its LockLevel: with LockLevel 5, level 4 is locked and level 5 is
    // not.
    const bool levelLocked = PlayerLevel() < car.LockLevel;
    Show(ImageLock, levelLocked);
    if (levelLocked) {
        if (eng::Text* t = LockText.get()) t->SetText(kLockText + std::to_string(car.LockLevel));
    }
    if (buy) buy->SetInteractable(!levelLocked);
}

// Shows bike i in the shop and, if it is owned and sound, also selects it through SelectCar. The
// list steps, a coin purchase and an ad reward all lead here, so calling it again for the bike
// already on show is how its state gets redrawn. An index without a catalogue entry is refused
// before anything changes.
void Veloq_MainMenuHandler::OnClickSwitchCar(int i) {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    const Cars* car = catalog ? catalog->Car(i) : nullptr;
    if (!car) {
        eng::Debug::LogWarning("Main menu: there is no bike " + std::to_string(i) + " to show");
        return;
    }
    // Set before SpawnCar and SelectCar, since neither is handed an index.
    carIndex_ = i;
    SpawnCar();

    for (const eng::Ref<CarUIBtnItem>& ref : carUIBtnItems) {
        if (CarUIBtnItem* item = ref.get()) {
            item->ShowBg(1);
            Show(item->SelectBg, false);
        }
    }
    // The list may be shorter than the catalogue: the bike is still shown, only with no row
    // marked.
    if (i < static_cast<int>(carUIBtnItems.size())) {
        if (CarUIBtnItem* item = carUIBtnItems[static_cast<size_t>(i)].get()) {
            item->ShowBg(0);
            Show(item->SelectBg, true);
            Show(item->gantanhao, false);
        }
    }

    eng::Button* next = NextBtn.get();
    // Owning is not enough: an owned bike whose entry is not sound takes the other branch, where
    // NextBtn is turned off.
    if (Veloq_API::OwnedVehicle(i) && IsSound(i)) {
        if (next) {
            if (auto* img = next->GetComponent<eng::Image>()) img->SetSprite(NextBtnBgs[1]);
            next->SetInteractable(true);
        }
        Show(CarinfoObj, true);
        RefreshUpgrades(true);
        SelectCar();
        HidePurchase();
        Show(ImageLock, false);
    } else {
        if (next) {
            if (auto* img = next->GetComponent<eng::Image>()) img->SetSprite(NextBtnBgs[0]);
            next->SetInteractable(false);
        }
        // The owned bike's info gives way to the price.
        Show(CarinfoObj, false);
        RefreshUpgrades(false);
        ShowPurchase(*car, i);
    }
}

// Buys the bike on show. A missing entry, a bike already owned, an unsound entry and a level too
// low are refused in that order, and only then does the pay type decide. For coins and diamonds
// the balance is tested, the price taken, the bike unlocked and the screen refreshed, in that
// order.
void Veloq_MainMenuHandler::BuyCar() {
    const Cars* car = CurrentEntry();
    if (!car) return;
    const int i = carIndex_;
    if (Veloq_API::OwnedVehicle(i)) {
        eng::Debug::LogError("Car is already owned!");
        return;
    }
    if (!IsSound(i)) {
        eng::Debug::LogError("Main menu: bike " + std::to_string(i) + " (" + car->vehicleName + ") cannot be sold");
        return;
    }
    // The button is not usable under the level lock; a press that reaches
    // here anyway (a script, a stale click) buys nothing either.
    if (PlayerLevel() < car->LockLevel) {
        eng::Debug::LogWarning("Main menu: bike " + car->vehicleName + " needs level " + std::to_string(car->LockLevel));
        return;
    }
    switch (car->payType) {
        case Veloq_PlayerCars::PayCoins: {
            const int coins = Veloq_API::GetCurrency();
            // A balance equal to the price is enough. With 300 coins and a price of 500 the popup
            // asks for 200 more, and the return leaves balance and ownership untouched.
            if (coins < car->price) {
                if (Veloq_UIInfoDisplayer* popup = Veloq_UIInfoDisplayer::Instance()) {
                    popup->ShowInfo("Not Enough Coins",
                                    "You have to earn " + std::to_string(car->price - coins) +
                                        " more coins to buy this wheel",
                                    InfoType::NotEnoughMoney);
                }
                return;
            }
            Veloq_API::ConsumeCurrency(car->price);
            Veloq_API::UnlockVehice(i);
            // Has to follow UnlockVehice: OnClickSwitchCar asks OwnedVehicle, and any earlier it
            // would draw the bike as still for sale.
            OnClickSwitchCar(i);
            UnlockRefresh(i);
            return;
        }
        case Veloq_PlayerCars::PayDiamonds: {
            const int diamonds = Veloq_API::GetDiamond();
            if (diamonds < car->price) {
                if (Veloq_UIInfoDisplayer* popup = Veloq_UIInfoDisplayer::Instance()) {
                    popup->ShowInfo("Not Enough Diamonds",
                                    "You have to earn " + std::to_string(car->price - diamonds) +
                                        " more Diamond to buy this wheel",
                                    InfoType::NotEnoughMoney);
                }
                return;
            }
            Veloq_API::ConsumeDiamond(car->price);
            Veloq_API::UnlockVehice(i);
            UnlockRefresh(i);
            return;
        }
        case Veloq_PlayerCars::PayRewardedAds: {
            if (!HasADLimitUp(car->vehicleName)) {
                // The name is copied and the menu held through a Ref because the callback can run
                // after this call has returned.
                const std::string name = car->vehicleName;
                eng::Ref<Veloq_MainMenuHandler> self(this);
                if (AdsUtil* ads = AdsUtil::Instance()) {
                    ads->PlayRewardAds(
                        [self, name] {
                            // The counter lives in the store, so a reward that
                            // arrives after the menu is gone still counts.
                            CountWatchedAd(name);
                            // Redraws whichever bike is on show when the reward arrives, which
                            // need not be the one the ad was counted for.
                            if (Veloq_MainMenuHandler* menu = self.get()) menu->OnClickSwitchCar(menu->carIndex());
                        },
                        "0");
                }
                return;
            }
            Veloq_API::UnlockVehice(i);
            UnlockRefresh(i);
            return;
        }
        case Veloq_PlayerCars::PayByPlaying: Show(SelectGameModePanel, true); return;
        default: return;
    }
}

// Turns the view of the bike on show from for sale to owned. It relies on the caller having
// unlocked the bike already, and an index with no row skips only the row's lock.
void Veloq_MainMenuHandler::UnlockRefresh(int bought) {
    if (bought >= 0 && bought < static_cast<int>(carUIBtnItems.size())) {
        if (CarUIBtnItem* item = carUIBtnItems[static_cast<size_t>(bought)].get()) Show(item->lockObj, false);
    }
    Show(CarinfoObj, true);
    HidePurchase();
    SpawnCar();
    RefreshUpgrades(true);
    if (eng::Button* next = NextBtn.get()) {
        if (auto* img = next->GetComponent<eng::Image>()) img->SetSprite(NextBtnBgs[1]);
        next->SetInteractable(true);
    }
}

// The price comes from the bike on show and not from car_name, so the name passed must be that
// bike's.
bool Veloq_MainMenuHandler::HasADLimitUp(std::string_view car_name) const {
    const Cars* car = CurrentEntry();
    const int price = car ? car->price : 0;
    return GetWatchAdCount(car_name) >= price - 1;
}

void Veloq_MainMenuHandler::SetHasWatchAD(std::string_view car_name) { CountWatchedAd(car_name); }

int Veloq_MainMenuHandler::GetWatchAdCount(std::string_view car_name) const {
    return eng::Prefs::GetInt(car_name, PrefKeys::AdCounterDefault);
}

void Veloq_MainMenuHandler::BuyCarAdReward() {
    const Cars* car = CurrentEntry();
    if (car && !HasADLimitUp(car->vehicleName)) SetHasWatchAD(car->vehicleName);
}

// ---- views ------------------------------------------------------------------

void Veloq_MainMenuHandler::ShowCarShopPanel() {
    Show(MainPanel, false);
    Show(ShopPanel, true);
    // Comes first so that carIndex_ is known when the list is centred below. A stored index
    // without a catalogue entry leaves carIndex_ as it was.
    OnClickSwitchCar(eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex, PrefKeys::SelectedPlayerCarIndexDefault));

    if (eng::VerticalLayoutGroup* layout = layoutGroup.get()) {
        itemSpacing_ = layout->spacing();
        paddingTop_ = layout->padding().top;
    }
    // Rebuilt on each opening in child order. The position in this list is also used as a bike
    // index, so the rows under content must stand in catalogue order.
    itemRects_.clear();
    if (eng::RectTransform* list = content.get()) {
        eng::Transform* parent = list->transform();
        for (int c = 0; c < parent->childCount(); ++c) {
            if (auto* rt = parent->GetChild(c)->gameObject()->GetComponent<eng::RectTransform>()) {
                itemRects_.emplace_back(rt);
            }
        }
    }
    // Wired on the first opening only: a second listener would make one press move two rows.
    if (!stepButtonsWired_) {
        stepButtonsWired_ = true;
        if (eng::Button* prev = prevButton.get()) prev->onClick.AddListener(this, [this] { MoveToPrevious(); });
        if (eng::Button* next = nextButton.get()) next->onClick.AddListener(this, [this] { MoveToNext(); });
    }
    // The list opens on the shown bike.
    if (carIndex_ >= 0 && carIndex_ < static_cast<int>(itemRects_.size())) {
        currentItemIndex_ = carIndex_;
        CenterItem(currentItemIndex_);
    }
    UpdateButtonStates();
}

void Veloq_MainMenuHandler::CloseCarShopPanel() {
    Show(MainPanel, true);
    Show(ShopPanel, false);
    // Browsing may end on a bike that is not owned, and SpawnCar below should not leave that one
    // on the main menu. With 2 stored and an unowned 5 on show, closing goes back to 2.
    if (!Veloq_API::OwnedVehicle(carIndex_) || !IsSound(carIndex_)) {
        carIndex_ = eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex, PrefKeys::SelectedPlayerCarIndexDefault);
    }
    if (eng::Image* tab = BtnCarShop.get()) tab->SetSprite(BtnCarShopSprites[0]);
    SpawnCar();
}

void Veloq_MainMenuHandler::ShowCarRefitPanel() {
    Show(MainPanel, false);
    Show(ShopPanel, false);
    Show(RefitPanel, true);
    // Row i stands for catalogue bike i, so rows are hidden and not removed; removing one would
    // shift the rows after it onto the wrong bikes.
    for (size_t i = 0; i < carRefitBtnItems.size(); ++i) {
        if (CarRefitBtnItem* item = carRefitBtnItems[i].get()) {
            const int index = static_cast<int>(i);
            item->gameObject()->SetActive(Veloq_API::OwnedVehicle(index) && IsSound(index));
        }
    }
    if (eng::Image* tab = BtnCarShop.get()) tab->SetSprite(BtnCarShopSprites[0]);
    if (eng::Image* tab = BtnAutoSaer.get()) tab->SetSprite(BtnAutoSaerSprites[1]);
    // If the stored bike is refused, the panel still opens, with carIndex_ and the row marks as
    // they were.
    OnClickRefitCar(eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex, PrefKeys::SelectedPlayerCarIndexDefault));
}

void Veloq_MainMenuHandler::OnClickRefitCar(int i) {
    // Only owned bikes are listed; anything else (a stale stored index) is
    // not taken as the selection.
    if (!Veloq_API::OwnedVehicle(i) || !IsSound(i)) {
        eng::Debug::LogWarning("Main menu: bike " + std::to_string(i) + " is not owned; it cannot be ridden");
        return;
    }
    carIndex_ = i;
    SpawnCar();
    for (const eng::Ref<CarRefitBtnItem>& ref : carRefitBtnItems) {
        if (CarRefitBtnItem* item = ref.get()) {
            item->ShowBg(1);
            Show(item->SelectBg, false);
        }
    }
    if (i < static_cast<int>(carRefitBtnItems.size())) {
        if (CarRefitBtnItem* item = carRefitBtnItems[static_cast<size_t>(i)].get()) {
            item->ShowBg(0);
            Show(item->SelectBg, true);
        }
    }
    SelectCar();
    RefreshUpgrades(true);
}

void Veloq_MainMenuHandler::CloseCarRefitPanel() {
    Show(MainPanel, true);
    Show(ShopPanel, false);
    Show(RefitPanel, false);
    if (eng::Image* tab = BtnAutoSaer.get()) tab->SetSprite(BtnAutoSaerSprites[0]);
    SpawnCar();
}

// ---- shop list ----------------------------------------------------------------

void Veloq_MainMenuHandler::UpdateButtonStates() {
    // With five rows, index 0 turns off the previous button and index 4 the next one.
    const int count = static_cast<int>(itemRects_.size());
    if (eng::Button* prev = prevButton.get()) prev->SetInteractable(currentItemIndex_ > 0);
    if (eng::Button* next = nextButton.get()) next->SetInteractable(currentItemIndex_ < count - 1);
}

void Veloq_MainMenuHandler::OnItemClicked(int index) {
    if (index < 0 || index >= static_cast<int>(itemRects_.size())) return;
    // Must be set before CenterItem, which hands this field, not its argument, to
    // OnClickSwitchCar.
    currentItemIndex_ = index;
    CenterItem(index);
    UpdateButtonStates();
}

void Veloq_MainMenuHandler::MoveToNext() {
    if (currentItemIndex_ + 1 >= static_cast<int>(itemRects_.size())) return;
    ++currentItemIndex_;
    CenterItem(currentItemIndex_);
    UpdateButtonStates();
}

void Veloq_MainMenuHandler::MoveToPrevious() {
    if (currentItemIndex_ <= 0 || itemRects_.empty()) return;
    --currentItemIndex_;
    CenterItem(currentItemIndex_);
    UpdateButtonStates();
}

// Scrolls so that the row's middle meets the view's middle, then switches to that bike. Take ten
// rows of height 100, spacing 10, padding 20 at both ends and a view of 400: extent is 1000 + 20 +
// 90 + 20 - 400 = 730. Row 5 has S = 550, so target = 50 + 550 + 20 - 200 = 420 and the position
// is 1 - 420/730, about 0.42. Row 0 gives -130, clamped to 0, which is the top at position 1.
void Veloq_MainMenuHandler::CenterItem(int index) {
    const int n = static_cast<int>(itemRects_.size());
    if (n == 0 || index < 0 || index >= n) return;
    auto height = [this](int k) {
        // A row whose object is gone counts as height 0, though its spacing is still added.
        eng::RectTransform* rt = itemRects_[static_cast<size_t>(k)].get();
        return rt ? rt->rect().height : 0.f;
    };
    eng::ScrollRect* scroll = scrollRect.get();
    eng::RectTransform* view = scroll ? scroll->viewport() : nullptr;
    const float V = view ? view->rect().height : 0.f;
    const float h = height(index);
    float S = 0.f;
    for (int k = 0; k < index; ++k) S += height(k) + itemSpacing_;
    float T = 0.f;
    for (int k = 0; k < n; ++k) T += height(k);
    const eng::VerticalLayoutGroup* layout = layoutGroup.get();
    const float B = layout ? layout->padding().bottom : 0.f;
    const float extent = std::max(0.f, T + paddingTop_ + itemSpacing_ * static_cast<float>(n - 1) + B - V);
    const float target = std::clamp(h * 0.5f + S + paddingTop_ - V * 0.5f, 0.f, extent);
    if (scroll) {
        scroll->StopMovement();
        // Content that fits the view has extent 0; the fixed 1 avoids dividing by it.
        scroll->SetVerticalNormalizedPosition(extent > 0.f ? 1.f - target / extent : 1.f);
    }
    OnClickSwitchCar(currentItemIndex_);
}

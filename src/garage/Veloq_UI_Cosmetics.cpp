/*
 * Runs the garage's cosmetic buttons and the panel that groups the paint, spoiler and wheel ones.
 * Ownership lives in the prefs; a button's `purchased` flag is a cached answer that CheckPurchase
 * or UpdateUI reads again, so a refresh has to come before the flag is shown or acted on. A
 * purchase first tests the balance, then charges and records ownership, and plays the sound once
 * both are done. Fitting goes through the manager on the shown bike, which also writes the
 * per-bike keys. CarRefitPanel drives its buttons by list position and re-reads ownership whenever
 * another bike appears.
 */
#include "garage/Veloq_UI_Cosmetics.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/TypedPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/Veloq_UIInfoDisplayer.h"
#include "garage/Veloq_VehicleUpgrade.h"
#include "profile/Veloq_API.h"
#include "profile/Veloq_Wheels.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_Core.h"

namespace {

// The manager of a kind on the bike in the showroom (the only active one).
template <typename T>
T* Shown() {
    // False leaves inactive objects out of the search. The result is null when the shown bike has
    // no such manager, so callers test it before use.
    return eng::FindObjectOfType<T>(false);
}

// An unset reference is skipped, so a button may lack a lock, a mark or a buy button.
void Show(const eng::Ref<eng::GameObject>& go, bool shown) {
    if (eng::GameObject* o = go.get()) o->SetActive(shown);
}

// Sets the text only when it differs, so refreshing a button repeatedly leaves an unchanged label
// alone.
void Write(const eng::Ref<eng::Text>& label, const std::string& text) {
    if (eng::Text* t = label.get(); t && t->text() != text) t->SetText(text);
}

}  // namespace

// --- shared look -------------------------------------------------------------------------

void Veloq_UI_CosmeticButton::ShowChosen(bool chosen) {
    // With a single sprite in Bgs, a chosen button asks for index 1, fails the size test and keeps
    // its background; the selection mark still appears.
    const size_t i = chosen ? 1 : 0;
    if (eng::Image* bg = Bg.get(); bg && i < Bgs.size()) bg->SetSprite(Bgs[i]);
    Show(selectObj, chosen);
}

// Works from the cached flag alone, so `purchased` must be brought up to date first.
void Veloq_UI_CosmeticButton::ShowOwnership() {
    Show(buyButton, !purchased);
    Write(priceText, purchased ? "" : std::to_string(price));
    Show(lockObj, !purchased);
}

void Veloq_UI_CosmeticButton::PlayPurchaseSound() {
    if (!purchaseSound) return;
    Drivo_Core::NewAudioSource(gameObject(), purchaseSound->name(), 0.0f, 0.0f, 1.0f, purchaseSound, false, true,
                               true);
}

// An exact balance is enough. With 300 held and a cost of 500 the popup reads "You have to earn
// 200" followed by `what`, which therefore begins with a space.
bool Veloq_UI_CosmeticButton::CannotPay(int have, int cost, const std::string& what, const std::string& title) {
    if (have >= cost) return false;
    if (Veloq_UIInfoDisplayer* popup = Veloq_UIInfoDisplayer::Instance()) {
        popup->ShowInfo(title, "You have to earn " + std::to_string(cost - have) + what, InfoType::NotEnoughMoney);
    } else {
        // Without a popup the shortage goes to the log, and the purchase is still refused by the
        // return below.
        eng::Debug::LogWarning("Garage: no popup to report a missing " + std::to_string(cost - have) + what);
    }
    return true;
}

// --- paint -------------------------------------------------------------------------------

void Veloq_UI_Color::CheckPurchase() {
    const auto* manager = Shown<Veloq_VehicleUpgrade_PaintManager>();
    if (!manager) return;
    const std::string root = CosmeticKeys::Root(*manager);
    if (!eng::Prefs::HasKey(root + CosmeticKeys::BodyColor)) return;
    // The key holds both the bike's root name and the colour text, so a colour paid for on one
    // bike is not owned on another. Two buttons whose colours agree to three decimals share one
    // mark on the same bike.
    purchased = eng::Prefs::HasKey(CosmeticKeys::PaidColorKey(root, color));
}

// Serves both preview and purchase: the manager paints the bike either way, but stores the paid
// mark only with IsPay.
void Veloq_UI_Color::Upgrade(bool IsPay) {
    if (auto* manager = Shown<Veloq_VehicleUpgrade_PaintManager>()) manager->Paint(color, IsPay);
    ShowChosen(true);
    // Has to follow Paint, which has just written the keys this reads.
    CheckPurchase();
}

void Veloq_UI_Color::Buy() {
    if (CannotPay(Veloq_API::GetDiamond(), price, " more diamonds to purchase this paint", "Not Enough Diamonds"))
        return;
    Veloq_API::ConsumeDiamond(price);
    // Passing true stores the paid mark and refreshes `purchased`, so ShowOwnership below can hide
    // the price and the lock.
    Upgrade(true);
    PlayPurchaseSound();
    ShowOwnership();
}

// --- wheels --------------------------------------------------------------------------------

int Veloq_UIModificationWheel::wheelPrice() const {
    // A missing catalog and a missing entry both give 0, the same as a free wheel. Callers that
    // act on the price therefore check UsableWheel first.
    const Veloq_Wheels* catalog = Veloq_Wheels::Instance();
    const Wheels* w = catalog ? catalog->Wheel(wheelIndex) : nullptr;
    return w ? w->price : 0;
}

bool Veloq_UIModificationWheel::owned() const { return CosmeticKeys::OwnedWheelIndex(wheelIndex); }

void Veloq_UIModificationWheel::UpdateUI() {
    const Veloq_Wheels* catalog = Veloq_Wheels::Instance();
    // An entry the catalog refused is shown locked and cannot be bought.
    const bool usable = catalog && catalog->UsableWheel(wheelIndex);
    // A free wheel becomes owned the first time it is shown, before owned() is read on the next
    // line. Without the `usable` test a missing entry, whose price also reads 0, would be marked
    // as owned.
    if (usable && wheelPrice() <= 0) CosmeticKeys::MarkWheelOwned(wheelIndex);
    purchased = usable && owned();
    Show(lockObj, !purchased);
    Show(priceBtn, !purchased);
    Write(priceLabel, purchased ? "UNLOCKED" : usable ? std::to_string(wheelPrice()) : "N/A");
    if (eng::GameObject* b = priceBtn.get()) {
        // A wheel labelled "N/A" keeps its price button but cannot be pressed there.
        if (auto* s = b->GetComponent<eng::Selectable>()) s->SetInteractable(usable);
    }
}

// Records and charges for the wheel without fitting it; a later OnClick finds it owned and fits
// it.
void Veloq_UIModificationWheel::BuyWheel() {
    const Veloq_Wheels* catalog = Veloq_Wheels::Instance();
    if (!catalog || !catalog->UsableWheel(wheelIndex)) return;  // logged by the catalog
    // Keeps a second press from charging again for the same wheel.
    if (owned()) return;
    const int cost = wheelPrice();
    if (CannotPay(Veloq_API::GetDiamond(), cost, " more Diamond to buy this wheel", "Not Enough Diamonds")) return;
    CosmeticKeys::MarkWheelOwned(wheelIndex);
    Veloq_API::ConsumeDiamond(cost);
    PlayPurchaseSound();
}

// Unlike paint and spoilers, a wheel that is not owned is not previewed on the bike: the click
// marks the button and reveals its price button.
void Veloq_UIModificationWheel::OnClick() {
    ShowChosen(true);
    if (!owned()) {
        Show(priceBtn, true);
        return;
    }
    Show(priceBtn, false);
    if (auto* manager = Shown<Veloq_VehicleUpgrade_WheelManager>()) manager->UpdateWheel(wheelIndex);
}

// --- spoilers -------------------------------------------------------------------------------

void Veloq_UI_Spoiler::CheckPurchase() {
    // With no spoiler manager on the shown bike, `purchased` keeps its earlier value.
    const auto* manager = Shown<Veloq_VehicleUpgrade_SpoilerManager>();
    if (!manager) return;
    purchased = manager->Owned(index);
}

void Veloq_UI_Spoiler::RefreshUI() {
    Show(buyButton, false);
    ShowChosen(false);
    CheckPurchase();
    // Index -1 means no spoiler and is free. Setting it here covers a bike without a manager,
    // where CheckPurchase returns early.
    if (index == -1) purchased = true;
    ShowOwnership();
}

void Veloq_UI_Spoiler::Upgrade(bool IsPay) {
    // Removing the spoiler (-1) is passed on as paid, so the empty choice is stored. Any other
    // spoiler sent with IsPay false is shown but not stored.
    if (auto* manager = Shown<Veloq_VehicleUpgrade_SpoilerManager>()) manager->Upgrade(index, IsPay || index == -1);
    ShowChosen(true);
    CheckPurchase();
}

void Veloq_UI_Spoiler::Buy() {
    // Ownership is read again before charging, since the flag may date from an earlier refresh.
    CheckPurchase();
    if (purchased) {
        // Bought before for this bike: fitted again at no charge.
        Upgrade(true);
        RefreshUI();
        return;
    }
    if (CannotPay(Veloq_API::GetCurrency(), price, " more coins to purchase this spoiler", "Not Enough Coins")) return;
    Veloq_API::ConsumeCurrency(price);
    // Stores the choice and the bought mark, which RefreshUI below reads to show the spoiler as
    // owned.
    Upgrade(true);
    PlayPurchaseSound();
    RefreshUI();
}

void Veloq_UI_Spoiler::Press() {
    CheckPurchase();
    if (purchased || index == -1) {
        Upgrade(true);
    } else {
        Buy();
    }
}

// --- sirens ---------------------------------------------------------------------------------

void Veloq_UI_Siren::CheckPurchase() {
    const auto* manager = Shown<Veloq_VehicleUpgrade_SirenManager>();
    if (!manager) return;
    // This check can raise the flag but never lowers it. Press and FollowShownBike clear it first,
    // otherwise the answer for a previous bike would remain.
    if (manager->Owned(index)) purchased = true;
    ShowOwnership();
}

// The manager marks the siren as bought on every call, so this must run only after payment or once
// ownership is established.
void Veloq_UI_Siren::Upgrade() {
    if (auto* manager = Shown<Veloq_VehicleUpgrade_SirenManager>()) manager->Upgrade(index);
    CheckPurchase();
}

void Veloq_UI_Siren::Buy() {
    if (CannotPay(Veloq_API::GetCurrency(), price, " more coins to purchase this siren", "Not Enough Coins")) return;
    Veloq_API::ConsumeCurrency(price);
    Upgrade();
    PlayPurchaseSound();
}

void Veloq_UI_Siren::Press() {
    // Cleared so that the check below answers for the bike shown now.
    purchased = false;
    CheckPurchase();
    if (purchased) {
        Upgrade();
    } else {
        Buy();
    }
}

// --- neons ----------------------------------------------------------------------------------

void Veloq_UI_Neon::OnEnable() {
    // neonKey depends on the manager's own key names, so it is looked up anew on each enable.
    if (const auto* manager = Shown<Veloq_VehicleUpgrade_NeonManager>()) {
        neonKey = manager->KeyOf(index);
        CheckPurchase();
    }
}

void Veloq_UI_Neon::CheckPurchase() {
    const auto* manager = Shown<Veloq_VehicleUpgrade_NeonManager>();
    if (!manager) return;
    neonKey = manager->KeyOf(index);
    // An index with no key, such as 6, must not count as owned; without the empty test the lookup
    // would use the bare root name.
    purchased = index == -1 || (!neonKey.empty() && eng::Prefs::HasKey(CosmeticKeys::Root(*manager) + neonKey));
    ShowOwnership();
}

void Veloq_UI_Neon::Upgrade() {
    if (auto* manager = Shown<Veloq_VehicleUpgrade_NeonManager>()) manager->Upgrade(index);
    CheckPurchase();
}

void Veloq_UI_Neon::Buy() {
    if (CannotPay(Veloq_API::GetCurrency(), price, " more coins to purchase this neon", "Not Enough Coins")) return;
    Veloq_API::ConsumeCurrency(price);
    // The manager stores the neon's key here, and the CheckPurchase inside Upgrade then switches
    // the button to owned.
    Upgrade();
    PlayPurchaseSound();
}

void Veloq_UI_Neon::Press() {
    CheckPurchase();
    if (purchased) {
        Upgrade();
    } else {
        Buy();
    }
}

// --- decals ---------------------------------------------------------------------------------

void Veloq_UI_Decal::CheckPurchase() {
    // Decal ownership is shared by all bikes, so unlike the siren and neon checks this needs no
    // manager.
    purchased = index == -1 || CosmeticKeys::OwnedDecal(index);
    ShowOwnership();
}

void Veloq_UI_Decal::SetDecal() {
    auto* manager = Shown<Veloq_VehicleUpgrade_DecalManager>();
    if (!manager) return;
    // The decal goes on the slot the manager is editing; -1 clears that slot.
    manager->SetDecalMaterial(index);
    CheckPurchase();
}

void Veloq_UI_Decal::Buy() {
    if (CannotPay(Veloq_API::GetCurrency(), price, " more coins to purchase this decal", "Not Enough Coins")) return;
    Veloq_API::ConsumeCurrency(price);
    // Marked here because SetDecalMaterial records no ownership, unlike the upgrade calls of the
    // siren and neon managers. It precedes SetDecal, whose CheckPurchase reads the mark.
    CosmeticKeys::MarkDecalOwned(index);
    SetDecal();
    PlayPurchaseSound();
}

void Veloq_UI_Decal::Press() {
    CheckPurchase();
    if (purchased) {
        SetDecal();
    } else {
        Buy();
    }
}

// --- refit panel ------------------------------------------------------------------------------

void CarRefitPanel::OnEnable() {
    OnClickSetColorBtn();
    RefreshUI();
    // Remembers the current bike, so the next Update sees no change and does not refresh again.
    FollowShownBike();
}

void CarRefitPanel::Update() {
    const Drivo_CarControllerV3* car = Shown<Drivo_CarControllerV3>();
    // Compares the shown object each frame; when both sides are null, nothing happens.
    if ((car ? car->gameObject() : nullptr) != shownBike_.get()) FollowShownBike();
}

void CarRefitPanel::FollowShownBike() {
    Drivo_CarControllerV3* car = Shown<Drivo_CarControllerV3>();
    shownBike_ = car ? car->gameObject() : nullptr;
    if (eng::Image* tab = spoilerBtn.get()) {
        // The spoiler tab can be pressed only if the shown bike has a spoiler manager; the pointer
        // converts to bool.
        if (auto* s = tab->GetComponent<eng::Selectable>()) s->SetInteractable(Shown<Veloq_VehicleUpgrade_SpoilerManager>());
    }
    RefreshUI();
    for (auto& ref : otherButtons) {
        Veloq_UI_CosmeticButton* b = ref.get();
        if (!b) continue;
        // Reset before the check, because a siren's check never lowers the flag and a missing
        // manager would leave the last bike's answer in place.
        b->purchased = false;
        // CheckPurchase is not virtual, so the concrete type has to be found first. The three
        // types are siblings and at most one cast succeeds.
        if (auto* x = dynamic_cast<Veloq_UI_Siren*>(b)) x->CheckPurchase();
        if (auto* x = dynamic_cast<Veloq_UI_Neon*>(b)) x->CheckPurchase();
        if (auto* x = dynamic_cast<Veloq_UI_Decal*>(b)) x->CheckPurchase();
    }
}

void CarRefitPanel::ShowTab(int tab) {
    auto sprite = [](const eng::Ref<eng::Image>& img, const std::vector<std::string>& sprites, bool on) {
        // Sprite 1 is the open tab and 0 a closed one; a list too short for the index leaves the
        // image unchanged.
        const size_t i = on ? 1 : 0;
        if (eng::Image* b = img.get(); b && i < sprites.size()) b->SetSprite(sprites[i]);
    };
    sprite(colorBtn, ColorBtnSprites, tab == 0);
    sprite(spoilerBtn, SpoilerBtnSprites, tab == 1);
    sprite(wheelBtn, WheelBtnSprites, tab == 2);
    Show(ColorPanel, tab == 0);
    Show(ColorsBuyBtns, tab == 0);
    Show(SpoilerPanel, tab == 1);
    Show(SpoilerBuyBtns, tab == 1);
    Show(WheelPanel, tab == 2);
    Show(WheellBuyBtns, tab == 2);
}

void CarRefitPanel::OnClickSetColorBtn() { ShowTab(0); }
void CarRefitPanel::OnClickSpoilerBtn() { ShowTab(1); }
void CarRefitPanel::OnClickWheelBtn() { ShowTab(2); }

void CarRefitPanel::RefreshPaint() {
    for (auto& ref : SetColorObjs) {
        Veloq_UI_Color* b = ref.get();
        if (!b) continue;
        // The buy button stays hidden until a colour is picked, which is why price and lock are
        // set here separately instead of through ShowOwnership.
        Show(b->buyButton, false);
        b->ShowChosen(false);
        b->CheckPurchase();
        Write(b->priceText, b->purchased ? "" : std::to_string(b->price));
        Show(b->lockObj, !b->purchased);
    }
}

void CarRefitPanel::RefreshSpoilers() {
    for (auto& ref : SetSpolierObjs) {
        Veloq_UI_Spoiler* b = ref.get();
        if (!b) continue;
        b->ShowChosen(false);
        b->CheckPurchase();
        if (b->index == -1) b->purchased = true;
        b->ShowOwnership();
    }
}

void CarRefitPanel::RefreshUI() {
    RefreshPaint();
    RefreshSpoilers();
    for (auto& ref : SetWheelsObjs) {
        Veloq_UIModificationWheel* b = ref.get();
        if (!b) continue;
        Show(b->priceBtn, false);
        b->ShowChosen(false);
        b->UpdateUI();
        // UpdateUI shows the price button of a wheel that is not owned, so it is hidden again
        // until OnClickSetWheel picks that wheel.
        Show(b->priceBtn, false);
    }
}

void CarRefitPanel::OnClickSetColor(int i) {
    // Comes before the range test, so an index outside the list simply clears the selection. It
    // also refreshes the `purchased` flag used below.
    RefreshPaint();
    if (i < 0 || i >= static_cast<int>(SetColorObjs.size())) return;
    Veloq_UI_Color* b = SetColorObjs[static_cast<size_t>(i)].get();
    if (!b) return;
    Show(b->buyButton, !b->purchased);
    // A colour that is not owned is previewed; an owned one is applied as paid.
    b->Upgrade(b->purchased);
}

void CarRefitPanel::OnClickSetSpoiler(int i) {
    RefreshSpoilers();
    if (i < 0 || i >= static_cast<int>(SetSpolierObjs.size())) return;
    Veloq_UI_Spoiler* b = SetSpolierObjs[static_cast<size_t>(i)].get();
    if (!b) return;
    Show(b->buyButton, !b->purchased);
    // An owned spoiler is stored as the bike's choice; another is only shown, and the stored
    // choice stays.
    b->Upgrade(b->purchased);
}

void CarRefitPanel::OnClickSetWheel(int i) {
    // Clears the old selection without re-reading ownership; UpdateUI below does that for the
    // picked wheel alone.
    for (auto& ref : SetWheelsObjs) {
        if (Veloq_UIModificationWheel* b = ref.get()) {
            Show(b->priceBtn, false);
            b->ShowChosen(false);
        }
    }
    if (i < 0 || i >= static_cast<int>(SetWheelsObjs.size())) return;
    if (Veloq_UIModificationWheel* b = SetWheelsObjs[static_cast<size_t>(i)].get()) {
        b->OnClick();
        b->UpdateUI();
        if (!b->owned()) Show(b->priceBtn, true);
    }
}

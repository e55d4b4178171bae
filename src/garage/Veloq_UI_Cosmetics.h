// The garage's purchase buttons for cosmetics: paint colours, wheels,
// spoilers, sirens, neons and decals. Each acts on the bike shown in the
// showroom: it finds the manager of its kind among the scene's active
// objects (the hidden showroom bikes are inactive), previews, buys and
// selects. Paint and wheels cost diamonds, the rest coins; a missing amount
// is reported through the garage popup ("You have to earn N more ...").
// The purchase sound plays as a one-shot source on the button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace eng {
class AudioClip;
class GameObject;
class Image;
class Text;
}  // namespace eng

// The look every cosmetic button shares: its buy button and price, the lock
// and selection marks and the two background sprites (0 normal, 1 chosen).
class Veloq_UI_CosmeticButton : public eng::Behaviour {
public:
    int price = 5000;
    bool purchased = false;
    eng::Ref<eng::GameObject> buyButton;
    eng::Ref<eng::Text> priceText;
    std::shared_ptr<eng::AudioClip> purchaseSound;
    eng::Ref<eng::GameObject> lockObj;
    eng::Ref<eng::Image> Bg;
    std::vector<std::string> Bgs;
    eng::Ref<eng::GameObject> selectObj;

    // Background sprite i, selection mark shown or hidden.
    void ShowChosen(bool chosen);
    // Buy button and price shown exactly when not purchased, lock likewise.
    void ShowOwnership();
    void PlayPurchaseSound();

protected:
    // Coins (or diamonds) short of `cost`; shows the popup and answers true
    // when the player cannot pay.
    static bool CannotPay(int have, int cost, const std::string& what, const std::string& title);
};

class Veloq_UI_Color : public Veloq_UI_CosmeticButton {
public:
    eng::Color color = eng::Color{1.0f, 1.0f, 1.0f, 1.0f};
    void CheckPurchase();
    void Upgrade(bool IsPay);
    void Buy();

protected:
    void OnEnable() override { CheckPurchase(); }
};

class Veloq_UIModificationWheel : public Veloq_UI_CosmeticButton {
public:
    int wheelIndex = 0;
    eng::Ref<eng::Text> priceLabel;
    eng::Ref<eng::GameObject> priceBtn;
    // Price of catalog entry wheelIndex (0 without such an entry).
    int wheelPrice() const;
    bool owned() const;
    void UpdateUI();
    void BuyWheel();
    void OnClick();

protected:
    void OnEnable() override { UpdateUI(); }
};

class Veloq_UI_Spoiler : public Veloq_UI_CosmeticButton {
public:
    int index = -1;
    void RefreshUI();
    void CheckPurchase();
    void Upgrade(bool IsPay);
    void Buy();
    // What a press does: an owned spoiler is fitted, another is bought.
    void Press();

protected:
    void OnEnable() override { RefreshUI(); }
};

class Veloq_UI_Siren : public Veloq_UI_CosmeticButton {
public:
    int index = -1;
    void CheckPurchase();
    void Upgrade();
    void Buy();
    void Press();

protected:
    void OnEnable() override { CheckPurchase(); }
};

class Veloq_UI_Neon : public Veloq_UI_CosmeticButton {
public:
    int index = -1;
    std::string neonKey;
    void CheckPurchase();
    void Upgrade();
    void Buy();
    void Press();

protected:
    void OnEnable() override;
};

class Veloq_UI_Decal : public Veloq_UI_CosmeticButton {
public:
    int index = -1;
    void CheckPurchase();
    void SetDecal();
    void Buy();
    void Press();

protected:
    void OnEnable() override { CheckPurchase(); }
};

// The garage's refit panel: paint, spoiler and wheel buttons under three
// tabs. It follows the bike in the showroom: when another bike is shown it
// refreshes every button for it.
class CarRefitPanel : public eng::Behaviour {
public:
    std::vector<eng::Ref<Veloq_UI_Color>> SetColorObjs;
    std::vector<eng::Ref<Veloq_UI_Spoiler>> SetSpolierObjs;
    std::vector<eng::Ref<Veloq_UIModificationWheel>> SetWheelsObjs;
    eng::Ref<eng::Image> colorBtn, spoilerBtn, wheelBtn;
    std::vector<std::string> ColorBtnSprites, SpoilerBtnSprites, WheelBtnSprites;
    eng::Ref<eng::GameObject> ColorPanel, SpoilerPanel, WheelPanel;
    eng::Ref<eng::GameObject> ColorsBuyBtns, SpoilerBuyBtns, WheellBuyBtns;
    // Buttons outside the three tabs (sirens, neons, decals) that follow the
    // shown bike too.
    std::vector<eng::Ref<Veloq_UI_CosmeticButton>> otherButtons;

    void OnClickSetColorBtn();
    void OnClickSpoilerBtn();
    void OnClickWheelBtn();
    void RefreshUI();
    void OnClickSetColor(int i);
    void OnClickSetSpoiler(int i);
    void OnClickSetWheel(int i);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ShowTab(int tab);
    void RefreshPaint();
    void RefreshSpoilers();
    void FollowShownBike();
    eng::Ref<eng::GameObject> shownBike_;
};

// The single controller of the main-menu scene.
//
// It owns the showroom (every catalog bike is spawned once at start-up at
// carSpawnLocation and only the chosen one is visible), the car shop (a
// scrolling list of every bike with its price, level requirement and lock
// mark, and a purchase button that pays with coins, diamonds or rewarded
// ads), the refit list of owned bikes, the difficulty degree switch, the
// mode selection and the start of a race. It plays the menu music, grants
// the first-run gift, offers a rewarded button worth 500 coins and shows an
// interstitial every minute while the menu is open.
//
// Start-up runs in Awake, in this order: time scale 1, listener volume from
// "MasterVolume" (listener un-paused), 60 frames per second; the menu music
// ("Main Menu Soundtrack", one clip of mainMenuClips at random, volume
// "MusicVolume", playing through a paused listener); carIndex from
// "SelectedPlayerCarIndex"; catalog car 2 owned once "Level" is 5 or more;
// the showroom bikes and the shop items, then SpawnCar; ShowInterstitialAd
// every 60 s from 60 s on; the first-run gift (1000 coins, 3 diamonds, once:
// "firstGame").
//
// Faulty catalog entries (no template of that name, a negative price, a pay
// type outside 0..3) are logged once at start-up and never sold: their list
// item keeps its lock mark, the showroom shows no bike for them, the lock
// reads "NOT AVAILABLE" and the purchase button is not usable. A negative
// price is such a fault, not a free bike. Such an entry is never marked
// owned by the menu, so the menu never hands a race a bike it cannot build.
//
// Every scene reference may be missing: what it would show is skipped.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/audio/AudioSource.h"
#include "vehicle/Drivo_CarControllerV3.h"

namespace eng {
class AsyncOperation;
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Transform;
class VerticalLayoutGroup;
}  // namespace eng

struct Cars;
class CarRefitBtnItem;
class CarUIBtnItem;
class CarUpgradePanel;
class Veloq_ModApplier;

class Veloq_MainMenuHandler : public eng::Behaviour {
public:
    static constexpr int kGiftCoins = 1000;
    static constexpr int kGiftDiamonds = 3;
    static constexpr int kAddCoinReward = 500;
    static constexpr float kInterstitialSeconds = 60.f;
    // From this "Level" on, catalog car kLevelGiftCar is owned.
    static constexpr int kLevelGiftLevel = 5;
    static constexpr int kLevelGiftCar = 2;
    static constexpr const char* kLockText = "REOUIRES LEVEL ";
    static constexpr const char* kFaultyText = "NOT AVAILABLE";

    // The registered menu; while none is registered, the scene's one.
    static Veloq_MainMenuHandler* Instance();

    // ---- scene references -------------------------------------------------
    eng::Ref<eng::Transform> carSpawnLocation;
    eng::Ref<eng::GameObject> optionsMenu, carSelectionMenu, modsSelectionMenu, sceneSelectionMenu, creditsMenu;
    eng::Ref<eng::GameObject> loadingScreen;
    eng::Ref<eng::Slider> loadingBar;
    eng::Ref<eng::Text> loadText;
    eng::Ref<eng::Text> currency;
    eng::Ref<eng::Text> diamond;
    eng::Ref<eng::Text> vehicleNameText;
    eng::Ref<eng::Text> levelText;  // the player's level (shown plus one)
    eng::Ref<eng::Text> bestScoreOneWay, bestScoreTwoWay, bestScoreTimeLeft, bestScoreBomb;
    eng::Ref<eng::Transform> CarUIBtnParent;
    eng::TemplateRef CarUIBtnItemTemplate;  // builds one shop list item
    std::vector<eng::Ref<CarUIBtnItem>> carUIBtnItems;
    std::vector<eng::Ref<CarRefitBtnItem>> carRefitBtnItems;
    eng::Ref<eng::GameObject> ShopPanel, MainPanel, RefitPanel;
    eng::Ref<eng::GameObject> CarinfoObj;
    eng::Ref<eng::Image> BtnCarShop;
    std::array<std::string, 2> BtnCarShopSprites;
    eng::Ref<eng::Image> BtnAutoSaer;
    std::array<std::string, 2> BtnAutoSaerSprites;
    eng::Ref<eng::Text> Text_Degree;
    std::array<std::string, 3> DegreeStrings{"EASY", "NORMAL", "HARD"};
    eng::Ref<eng::GameObject> SelectGameModePanel;
    eng::Ref<eng::GameObject> SelectModePanel;
    eng::Ref<eng::GameObject> ImageLock;
    eng::Ref<eng::Text> LockText;
    eng::Ref<eng::Button> NextBtn;
    std::array<std::string, 2> NextBtnBgs;
    eng::Ref<eng::Button> UnLockBtn;
    eng::Ref<eng::Text> UnLockBtnText;  // the purchase button's caption (how it pays)
    eng::Ref<eng::Text> CarPrice;
    eng::Ref<eng::ScrollRect> scrollRect;
    eng::Ref<eng::RectTransform> content;
    eng::Ref<eng::VerticalLayoutGroup> layoutGroup;
    eng::Ref<eng::Button> prevButton, nextButton;

    // ---- operations -------------------------------------------------------
    void SelectCar();
    void SpawnCar();
    void PositiveCarIndex();
    void NegativeCarIndex();
    void OnClickSwitchCar(int i);
    void OnClickRefitCar(int i);
    void BuyCar();
    bool HasADLimitUp(std::string_view car_name) const;
    void SetHasWatchAD(std::string_view car_name);
    int GetWatchAdCount(std::string_view car_name) const;
    void BuyCarAdReward();
    void OnClickAddCoin();
    void ShowInterstitialAd();
    void BestScores();
    void EnableMenu(eng::GameObject* activeMenu);
    void SelectMode(int modeIndex);
    void SelectScene(int levelIndex);
    void OnClickSeletModeLeft();
    void OnClickSelectModeRight();
    void OnClickOpenSelectLevelPanel();
    void ShowCarShopPanel();
    void CloseCarShopPanel();
    void ShowCarRefitPanel();
    void CloseCarRefitPanel();
    void OnItemClicked(int index);
    void MoveToNext();
    void MoveToPrevious();
    void CenterItem(int index);
    void UpdateButtonStates();
    void QuitGame();

    // ---- state for screens and tests ----------------------------------------
    int carIndex() const { return carIndex_; }
    int currentItemIndex() const { return currentItemIndex_; }
    int degreeIndex() const { return degreeIndex_; }
    eng::GameObject* spawnedCar(int i) const;
    Drivo_CarControllerV3* currentCar() const { return currentCar_.get(); }
    // Upgrade and cosmetic access of the bike on show.
    Veloq_ModApplier* currentApplier() const;
    eng::AudioSource* menuSoundtrack() const { return menuSoundtrack_.get(); }
    const std::shared_ptr<eng::AsyncOperation>& sceneLoad() const { return sceneLoad_; }
    // Whether catalog entry i can be sold at all (see the header comment).
    bool IsSound(int i) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayMenuMusic();
    void CheckCatalog();
    void CreateCars();
    void UnlockRefresh(int bought);
    // The car information view's upgrade panel: refreshed, its buttons shown
    // or hidden, on every bike switch and purchase.
    void RefreshUpgrades(bool open);
    void ShowPurchase(const Cars& car, int i);
    void HidePurchase();
    void ShowLoading();
    const Cars* CurrentEntry() const;
    int CatalogCount() const;

    int carIndex_ = 0;
    std::vector<eng::Ref<eng::GameObject>> spawnedCars_;
    std::vector<bool> sound_;
    eng::Ref<Drivo_CarControllerV3> currentCar_;
    eng::Ref<Veloq_ModApplier> currentApplier_;
    std::shared_ptr<eng::AsyncOperation> sceneLoad_;
    eng::Ref<eng::AudioSource> menuSoundtrack_;
    int degreeIndex_ = 0;
    std::vector<eng::Ref<eng::RectTransform>> itemRects_;
    int currentItemIndex_ = 0;
    float itemSpacing_ = 0.f;
    float paddingTop_ = 0.f;
    bool stepButtonsWired_ = false;
    eng::Subscription backgroundSubscription_;
    static inline eng::Ref<Veloq_MainMenuHandler> instance_;
};

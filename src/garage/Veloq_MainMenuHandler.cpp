/*
 * Runs the main menu around one catalog index, carIndex_. Awake checks the catalog, builds one
 * hidden bike and one list item per usable slot, and lets SpawnCar show the bike at that index.
 * Browsing moves the index and calls SpawnCar again, and the choice is stored only by SelectCar,
 * which SelectScene calls before it starts loading. Update polls the balances, the level and the
 * running load, so other methods change the data and leave those texts alone.
 */
#include "garage/Veloq_MainMenuHandler.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "garage/CarUpgradePanel.h"
#include "garage/CarRefitBtnItem.h"
#include "garage/CarUIBtnItem.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "profile/Veloq_PlayerCars.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "race/Veloq_CreateAudioSource.h"
#include "rewards/AdsUtil.h"
#include "vehicle/Drivo.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/bike/Veloq_ModApplier.h"

namespace {

constexpr const char* kSoundtrackName = "Main Menu Soundtrack";
constexpr const char* kInterstitialCall = "ShowInterstitialAd";
constexpr int kMenuFrameRate = 60;

void Show(const eng::Ref<eng::GameObject>& go, bool shown) {
    if (eng::GameObject* o = go.get()) o->SetActive(shown);
}

}  // namespace

// The scene search runs only while no menu is registered, and its result is kept for later calls.
// The result is null when the search finds no menu, so callers must check it.
Veloq_MainMenuHandler* Veloq_MainMenuHandler::Instance() {
    if (Veloq_MainMenuHandler* m = instance_.get()) return m;
    instance_ = eng::FindObjectOfType<Veloq_MainMenuHandler>(true);
    return instance_.get();
}

int Veloq_MainMenuHandler::CatalogCount() const {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    return catalog ? catalog->Count() : 0;
}

const Cars* Veloq_MainMenuHandler::CurrentEntry() const {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    return catalog ? catalog->Car(carIndex_) : nullptr;
}

// The range check also makes each index faulty until CheckCatalog has sized the list.
bool Veloq_MainMenuHandler::IsSound(int i) const {
    return i >= 0 && i < static_cast<int>(sound_.size()) && sound_[static_cast<size_t>(i)];
}

// Null means an index out of range, a faulty entry or a bike that could not be spawned.
eng::GameObject* Veloq_MainMenuHandler::spawnedCar(int i) const {
    if (i < 0 || i >= static_cast<int>(spawnedCars_.size())) return nullptr;
    return spawnedCars_[static_cast<size_t>(i)].get();
}

// ---- start-up ---------------------------------------------------------------

void Veloq_MainMenuHandler::Awake() {
    instance_ = this;
    // The call is registered under the same constant that InvokeRepeating uses below; the two
    // names must stay equal for the timer to reach it.
    RegisterCall(kInterstitialCall, [this] { ShowInterstitialAd(); });

    eng::Time::SetTimeScale(1.f);
    eng::AudioListener::SetVolume(eng::Prefs::GetFloat(PrefKeys::MasterVolume, PrefKeys::MasterVolumeDefault));
    eng::AudioListener::SetPause(false);
    eng::Application::SetTargetFrameRate(kMenuFrameRate);

    PlayMenuMusic();

    carIndex_ = eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex, PrefKeys::SelectedPlayerCarIndexDefault);
    // A stored index can lie outside the present catalog. It falls back to 0 before SpawnCar uses
    // it; an empty catalog also gives 0, but without the warning.
    if (carIndex_ < 0 || carIndex_ >= CatalogCount()) {
        if (CatalogCount() > 0) {
            eng::Debug::LogWarning("Main menu: the stored bike " + std::to_string(carIndex_) +
                                   " is not in the catalog; showing bike 0");
        }
        carIndex_ = 0;
    }
    if (eng::Prefs::GetInt(PrefKeys::Level, PrefKeys::LevelDefault) >= kLevelGiftLevel &&
        kLevelGiftCar < CatalogCount()) {
        Veloq_API::UnlockVehice(kLevelGiftCar);
    }

    // The order matters: CreateCars spawns only entries that CheckCatalog has passed, and SpawnCar
    // can show only bikes that CreateCars has made.
    CheckCatalog();
    CreateCars();
    SpawnCar();

    InvokeRepeating(kInterstitialCall, kInterstitialSeconds, kInterstitialSeconds);

    if (eng::Prefs::GetInt(PrefKeys::FirstGame, PrefKeys::FirstGameDefault) == 0) {
        // The flag is stored along with the gift, so the next start of the menu finds 1 and skips
        // this block.
        eng::Prefs::SetInt(PrefKeys::FirstGame, 1);
        Veloq_API::AddCurrency(kGiftCoins);
        Veloq_API::AddDiamond(kGiftDiamonds);
    }
}

void Veloq_MainMenuHandler::PlayMenuMusic() {
    const Veloq_SkorvaneProperties* props = Veloq_SkorvaneProperties::Instance();
    if (!props || props->mainMenuClips.empty()) return;
    // The upper bound is exclusive: with 3 clips the draw is 0, 1 or 2. The empty list has already
    // returned above.
    const int pick = eng::Random::Range(0, static_cast<int>(props->mainMenuClips.size()));
    const float volume = eng::Prefs::GetFloat(PrefKeys::MusicVolume, PrefKeys::MusicVolumeDefault);
    eng::AudioSource* source = Veloq_CreateAudioSource::NewAudioSource(
        gameObject(), kSoundtrackName, 0.f, 0.f, volume, props->mainMenuClips[static_cast<size_t>(pick)], true, true,
        false);
    if (source) source->ignoreListenerPause = true;
    menuSoundtrack_ = source;
}

void Veloq_MainMenuHandler::CheckCatalog() {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    // Every entry starts as faulty and has to earn its true below. Without a catalog the list is
    // empty, so IsSound is false for every index.
    sound_.assign(static_cast<size_t>(CatalogCount()), false);
    if (!catalog) {
        eng::Debug::LogError("Main menu: there is no car catalog; the shop is empty");
        return;
    }
    for (int i = 0; i < catalog->Count(); ++i) {
        const Cars& car = catalog->cars[static_cast<size_t>(i)];
        std::string fault;
        // The tests form a chain, so an entry with several faults logs only the first. A price of
        // 0 passes and means a free bike, which SpawnCar marks as owned when it is shown.
        if (car.playerCar.empty() || !eng::Templates::Has(car.playerCar.name)) {
            fault = "its template \"" + car.playerCar.name + "\" does not exist";
        } else if (car.price < 0) {
            fault = "its price " + std::to_string(car.price) + " is negative";
        } else if (car.payType < Veloq_PlayerCars::PayCoins || car.payType > Veloq_PlayerCars::PayByPlaying) {
            fault = "its pay type " + std::to_string(car.payType) + " is not one of 0 to 3";
        }
        if (fault.empty()) {
            sound_[static_cast<size_t>(i)] = true;
        } else {
            eng::Debug::LogError("Car catalog entry " + std::to_string(i) + " (" + car.vehicleName +
                                 ") cannot be sold: " + fault);
        }
    }
}

// Keeps one slot per catalog entry in both spawnedCars_ and carUIBtnItems, empty where a bike or
// an item could not be made. Index i therefore means the same bike in the catalog and in both
// lists; skipping a slot would shift all later ones.
void Veloq_MainMenuHandler::CreateCars() {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    const int n = CatalogCount();
    spawnedCars_.assign(static_cast<size_t>(n), {});
    carUIBtnItems.clear();
    eng::Transform* spot = carSpawnLocation.get();
    // Without a spawn location the bikes are still built, at the origin and unrotated.
    const eng::Vector3 position = spot ? spot->position() : eng::Vector3{};
    const eng::Quaternion rotation = spot ? spot->rotation() : eng::Quaternion::identity();
    for (int i = 0; i < n; ++i) {
        const Cars& car = catalog->cars[static_cast<size_t>(i)];
        if (IsSound(i)) {
            if (Drivo_CarControllerV3* bike = Drivo::SpawnDrivo(car.playerCar, position, rotation, false, false, false)) {
                bike->lowBeamHeadLightsOn = true;
                // A showroom bike stands still on its spot.
                if (auto* body = bike->gameObject()->GetComponent<eng::Rigidbody>()) body->SetIsKinematic(true);
                // Each bike waits inactive; SpawnCar activates the one at carIndex_.
                bike->gameObject()->SetActive(false);
                spawnedCars_[static_cast<size_t>(i)] = bike->gameObject();
            }
        }

        eng::GameObject* copy = nullptr;
        if (CarUIBtnItemTemplate) copy = eng::Instantiate(CarUIBtnItemTemplate, CarUIBtnParent.get());
        auto* item = copy ? copy->GetComponent<CarUIBtnItem>() : nullptr;
        if (!item) {
            // A copy without the item component is of no use and is destroyed, but an empty
            // reference still takes its place in the list.
            if (copy) eng::Destroy(copy);
            carUIBtnItems.emplace_back();
            continue;
        }
        // The index makes the names distinct: copies of "Item" become "Item0", "Item1" and so on.
        copy->SetName(copy->name() + std::to_string(i));
        copy->SetActive(true);
        // A level without a matching picture in Lvs leaves the item's own picture.
        if (eng::Image* lv = item->LV.get(); lv && car.Lv >= 0 && car.Lv < static_cast<int>(item->Lvs.size())) {
            lv->SetSprite(item->Lvs[static_cast<size_t>(car.Lv)]);
        }
        if (eng::Text* name = item->CarName.get()) name->SetText(car.vehicleName);
        if (eng::Image* img = item->CarImg.get()) img->SetSprite(car.CarSprite);
        // The mark goes away only for a bike that is both owned and sound.
        Show(item->lockObj, !Veloq_API::OwnedVehicle(i) || !IsSound(i));
        item->Index = i;
        carUIBtnItems.emplace_back(item);
    }
    if (!carUIBtnItems.empty()) {
        // The first bike shows no lock mark even if it is not owned yet, unless its entry is
        // faulty.
        if (CarUIBtnItem* first = carUIBtnItems.front().get(); first && IsSound(0)) Show(first->lockObj, false);
    }
}

// ---- showroom ---------------------------------------------------------------

void Veloq_MainMenuHandler::SpawnCar() {
    // Shows the bike at carIndex_ and hides the rest. A sound bike that is free or flagged as
    // unlocked becomes owned simply by being shown; since IsSound rules out negative prices, price
    // <= 0 can only mean 0 here.
    const Cars* car = CurrentEntry();
    if (car && IsSound(carIndex_) && (car->price <= 0 || car->unlocked) && !Veloq_API::OwnedVehicle(carIndex_)) {
        Veloq_API::UnlockVehice(carIndex_);
    }
    eng::Transform* spot = carSpawnLocation.get();
    for (const eng::Ref<eng::GameObject>& ref : spawnedCars_) {
        eng::GameObject* bike = ref.get();
        if (!bike || !bike->activeSelf()) continue;
        bike->SetActive(false);
        // A hidden bike goes back to the spawn pose, so it stands there when it is shown again.
        if (spot) bike->transform()->SetPositionAndRotation(spot->position(), spot->rotation());
    }
    // Cleared first, so that an entry without a bike leaves null here and not the bike shown
    // before.
    currentCar_ = nullptr;
    currentApplier_ = nullptr;
    if (eng::GameObject* shown = spawnedCar(carIndex_)) {
        shown->SetActive(true);
        currentCar_ = shown->GetComponent<Drivo_CarControllerV3>();
        currentApplier_ = shown->GetComponent<Veloq_ModApplier>();
    }
    // The name follows the catalog entry, not the bike, so a faulty entry still shows its name;
    // with no entry the text is emptied.
    if (eng::Text* name = vehicleNameText.get()) name->SetText(car ? car->vehicleName : std::string());
}

Veloq_ModApplier* Veloq_MainMenuHandler::currentApplier() const { return currentApplier_.get(); }

void Veloq_MainMenuHandler::RefreshUpgrades(bool open) {
    eng::GameObject* info = CarinfoObj.get();
    CarUpgradePanel* panel = info ? info->GetComponentInChildren<CarUpgradePanel>(true) : nullptr;
    // The panel under CarinfoObj is preferred; the whole scene is searched only when there is
    // none.
    if (!panel) panel = eng::FindObjectOfType<CarUpgradePanel>(true);
    if (!panel) return;
    panel->RefreshUpgradeItems();
    panel->HideOrOpenUpgradeBtn(open);
}

void Veloq_MainMenuHandler::SelectCar() {
    // Makes the bike on show the stored selection. Browsing changes carIndex_ alone, so leaving
    // the menu without this call keeps the earlier choice.
    eng::Prefs::SetInt(PrefKeys::SelectedPlayerCarIndex, carIndex_);
}

void Veloq_MainMenuHandler::PositiveCarIndex() {
    const int n = CatalogCount();
    if (n == 0) return;
    // Wraps at the end: with 4 bikes, 3 goes to 0. The return above keeps an empty catalog from
    // dividing by zero.
    carIndex_ = (carIndex_ + 1) % n;
    SpawnCar();
}

void Veloq_MainMenuHandler::NegativeCarIndex() {
    const int n = CatalogCount();
    if (n == 0) return;
    // Adding n keeps the remainder from going negative: with 4 bikes, 0 gives (0 - 1 + 4) % 4 = 3,
    // where -1 % 4 would be -1 in C++.
    carIndex_ = (carIndex_ - 1 + n) % n;
    SpawnCar();
}

// ---- frames and events --------------------------------------------------------

void Veloq_MainMenuHandler::OnEnable() {
    // The handler captures this, so the subscription is held in a member and given up in
    // OnDisable. It asks for an ad when the application pauses, not when it resumes.
    backgroundSubscription_ = eng::Application::applicationPaused.Subscribe([this](bool paused) {
        if (paused) ShowInterstitialAd();
    });
}

void Veloq_MainMenuHandler::OnDisable() { backgroundSubscription_ = {}; }

void Veloq_MainMenuHandler::OnDestroy() {
    // Only the registered menu clears the entry; if another menu has registered since, it stays in
    // place.
    if (instance_.get() == this) instance_ = nullptr;
}

void Veloq_MainMenuHandler::Update() {
    // Read anew each frame, so purchases, gifts and ad rewards appear without anyone notifying the
    // menu.
    if (eng::Text* t = currency.get()) t->SetText(std::to_string(Veloq_API::GetCurrency()));
    if (eng::Text* t = diamond.get()) t->SetText(std::to_string(Veloq_API::GetDiamond()));
    if (eng::Text* t = levelText.get()) {
        t->SetText("LV " + std::to_string(eng::Prefs::GetInt(PrefKeys::Level, PrefKeys::LevelDefault) + 1));
    }
    // sceneLoad_ is null until SelectScene starts a load, so the bar is left alone before that.
    if (sceneLoad_ && !sceneLoad_->isDone()) {
        const float progress = sceneLoad_->progress();
        if (eng::Slider* bar = loadingBar.get()) bar->SetValue(progress);
        // Adding 0.5 before the cast rounds to the nearest percent: 0.456 gives 46.1 and shows
        // 46%.
        if (eng::Text* t = loadText.get()) t->SetText(std::to_string(static_cast<int>(progress * 100.f + 0.5f)) + "%");
    }
}

// ---- ads --------------------------------------------------------------------

void Veloq_MainMenuHandler::OnClickAddCoin() {
    if (AdsUtil* ads = AdsUtil::Instance()) {
        // The reward is paid in the callback, not on the click. The callback captures nothing, so
        // it does not depend on this menu still existing.
        ads->PlayRewardAds([] { Veloq_API::AddCurrency(kAddCoinReward); }, "0");
    }
}

void Veloq_MainMenuHandler::ShowInterstitialAd() {
    if (AdsUtil* ads = AdsUtil::Instance()) ads->PlayInterstitialAds({});
}

// ---- menus --------------------------------------------------------------------

void Veloq_MainMenuHandler::BestScores() {
    const std::array<int, 4> scores = Veloq_API::GetHighScores();
    // Texts and scores are paired by position, so this order has to match that of GetHighScores.
    const std::array<eng::Text*, 4> texts = {bestScoreOneWay.get(), bestScoreTwoWay.get(), bestScoreTimeLeft.get(),
                                             bestScoreBomb.get()};
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i]) texts[i]->SetText("BEST SCORE\n" + std::to_string(scores[i]));
    }
}

void Veloq_MainMenuHandler::EnableMenu(eng::GameObject* activeMenu) {
    // Hidden before the target is shown because SelectScene passes the loading screen itself; the
    // other way round it would vanish at once.
    Show(loadingScreen, false);
    if (activeMenu) activeMenu->SetActive(true);
    if (activeMenu && activeMenu == modsSelectionMenu.get()) BestScores();
}

void Veloq_MainMenuHandler::SelectMode(int modeIndex) {
    // Stored before the scene choice opens, as SelectScene takes only a scene and no mode.
    eng::Prefs::SetInt(PrefKeys::SelectedModeIndex, modeIndex);
    EnableMenu(sceneSelectionMenu.get());
}

void Veloq_MainMenuHandler::SelectScene(int levelIndex) {
    // A race is ridden on an owned bike: while the shop shows one that is
    // not owned, the stored selection stands.
    if (Veloq_API::OwnedVehicle(carIndex_) && IsSound(carIndex_)) SelectCar();
    EnableMenu(loadingScreen.get());
    if (eng::Slider* bar = loadingBar.get()) bar->SetValue(0.f);
    if (eng::Text* t = loadText.get()) t->SetText("0%");
    // The load runs on while the menu keeps updating; the kept operation is what Update reads the
    // progress from.
    sceneLoad_ = eng::SceneManager::LoadSceneAsync(levelIndex);
}

void Veloq_MainMenuHandler::OnClickSeletModeLeft() {
    // Steps EASY, NORMAL, HARD and back to EASY (0, 1, 2, 0). The result always lies in 0 to 2,
    // which the lookup in DegreeStrings relies on.
    degreeIndex_ = degreeIndex_ == 0 ? 1 : degreeIndex_ == 1 ? 2 : 0;
    if (eng::Text* t = Text_Degree.get()) t->SetText(DegreeStrings[static_cast<size_t>(degreeIndex_)]);
    eng::Prefs::SetInt(PrefKeys::Degree, degreeIndex_);
}

void Veloq_MainMenuHandler::OnClickSelectModeRight() {
    // The same cycle backwards: 0 goes to 2, 2 to 1 and 1 to 0, so one click here undoes one click
    // on the left button.
    degreeIndex_ = degreeIndex_ == 2 ? 1 : degreeIndex_ == 1 ? 0 : 2;
    if (eng::Text* t = Text_Degree.get()) t->SetText(DegreeStrings[static_cast<size_t>(degreeIndex_)]);
    eng::Prefs::SetInt(PrefKeys::Degree, degreeIndex_);
}

void Veloq_MainMenuHandler::OnClickOpenSelectLevelPanel() { Show(SelectModePanel, true); }

void Veloq_MainMenuHandler::QuitGame() {
    eng::Debug::Log("Main menu: quitting");
    eng::Application::Quit();
}

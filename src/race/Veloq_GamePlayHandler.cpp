/*
 * Runs a race scene from creation to game over. Awake() registers the instance, starts the music
 * and reads the stored choices; Start() depends on those when it spawns the vehicle, begins the
 * start delay and places the markers. From then on the player's events drive the flow: a spawn
 * withholds control and begins the delay again, a death starts the game-over coroutine. Update()
 * handles sound volumes only. Other code reads the race state through Instance(), while the bike
 * gets a copy through a function registered in Awake().
 */
#include "race/Veloq_GamePlayHandler.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_PlayerCars.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "race/Veloq_CreateAudioSource.h"
#include "race/Veloq_PlayerHandler.h"
#include "rewards/AdsUtil.h"
#include "vehicle/Drivo.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_Customization.h"
#include "vehicle/bike/BikeControl.h"

namespace {
// What Instance() returns: the first one awake, or the one it found.
eng::Ref<Veloq_GamePlayHandler> instance_;
const eng::ResetRegistration kResetInstance{"Veloq_GamePlayHandler instance", [] { instance_.reset(); }};
}  // namespace

// A failed search leaves the reference empty, so in a scene without a race controller each call
// searches again.
Veloq_GamePlayHandler* Veloq_GamePlayHandler::Instance() {
    if (Veloq_GamePlayHandler* current = instance_.get()) return current;
    instance_ = eng::FindObjectOfType<Veloq_GamePlayHandler>();
    return instance_.get();
}

// Each test relies on the ones before it: level 7 fails `level <= 4`, passes `level <= 9` and gets
// 3000. Levels 20 to 199 share 5000.
int Veloq_GamePlayHandler::EndMileageForLevel(int level) {
    if (level < 0 || level >= LevelCount) return 0;
    if (level == 0) return 1000;
    if (level <= 4) return 2000;
    if (level <= 9) return 3000;
    if (level <= 19) return 4000;
    return 5000;
}

// The limit shrinks while the mileage grows: level 0 pairs 1000 m with 55 s, about 18 m/s, and
// level 4 pairs 2000 m with 40 s, which is 50 m/s.
float Veloq_GamePlayHandler::LevelTimeForLevel(int level) {
    if (level < 0 || level >= LevelCount) return 0.f;
    if (level == 0) return 55.f;
    if (level == 1) return 50.f;
    if (level <= 3) return 45.f;
    return 40.f;
}

namespace {

// The bike's view of the running race (the bike sits below the race and
// cannot ask the handler itself).
bool ReadRaceForBike(BikeRaceState& state) {
    const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    // Without a race the state is left untouched, so the caller must look at the result before
    // using it.
    if (!race) return false;
    state.gameStarted = race->gameStarted;
    state.shiftOn = race->shiftOn;
    state.nosTimeLeft = race->nosTimeLeft;
    return true;
}

}  // namespace

void Veloq_GamePlayHandler::Awake() {
    // An instance already registered keeps its place, whether it woke earlier or was found by
    // Instance().
    if (!instance_) instance_ = this;
    BikeControl::SetRaceQuery(&ReadRaceForBike);
    // Muted before the music is created below, so nothing is heard at full volume before Update()
    // starts the fade.
    eng::AudioListener::SetVolume(0.f);
    eng::AudioListener::SetPause(false);

    const Veloq_SkorvaneProperties* props = Veloq_SkorvaneProperties::Instance();
    if (props && !props->gameplayClips.empty()) {
        // The upper bound must be exclusive, since pick is used directly as an index: three clips
        // allow 0, 1 or 2.
        const int pick = eng::Random::Range(0, static_cast<int>(props->gameplayClips.size()));
        eng::AudioSource* music = Veloq_CreateAudioSource::NewAudioSource(
            gameObject(), "GamePlay Soundtrack", 0.f, 0.f, 0.35f,
            props->gameplayClips[static_cast<size_t>(pick)], true, true, false);
        if (music) {
            // The stored setting replaces the 0.35 passed to the factory.
            music->SetVolume(eng::Prefs::GetFloat(PrefKeys::MusicVolume, PrefKeys::MusicVolumeDefault));
            music->ignoreListenerPause = true;
            soundtrack = music;
        }
    }
    ReadPlayerChoices();
}

void Veloq_GamePlayHandler::OnEnable() {
    // If this event arrives while SpawnCar() has not yet stored `player`, the delay started here
    // ends at once and the one from Start() does the work. Two running delays do no harm, as both
    // only set gameStarted to true.
    spawnedSub_ = Veloq_PlayerHandler::OnPlayerSpawned.Subscribe([this](Veloq_PlayerHandler* spawned) {
        gameStarted = false;
        if (spawned) Drivo::SetControl(spawned->carController.get(), false);
        StartCoroutine(WaitForGameStart());
    });
    nearMissSub_ = Veloq_PlayerHandler::OnNearMiss.Subscribe([](Veloq_PlayerHandler*, int, Side) {});
    diedSub_ = Veloq_PlayerHandler::OnPlayerDied.Subscribe(
        [this](Veloq_PlayerHandler*, std::array<int, 4>) { StartCoroutine(OnGameOver(1.f)); });
}

void Veloq_GamePlayHandler::OnDisable() {
    // The spawn and death callbacks capture `this`, so the subscriptions must not outlive the
    // enabled state; OnEnable() makes them anew.
    spawnedSub_.Reset();
    nearMissSub_.Reset();
    diedSub_.Reset();
}

void Veloq_GamePlayHandler::Start() {
    // Must precede the start delay, which gives up when `player` is empty.
    SpawnCar();
    StartCoroutine(WaitForGameStart());
    if (EndObjTemplate) {
        // Mileage is used directly as world z: level 0 puts the finish line at z 1000 and the
        // halfway marker at z 500. Only the finish line is remembered in EndObj.
        const int z = CurrentEndMileage();
        EndObj = eng::Instantiate(EndObjTemplate, eng::Vector3{0.f, 0.f, static_cast<float>(z)},
                                  eng::Quaternion::identity());
        eng::Instantiate(EndObjTemplate, eng::Vector3{0.f, 0.f, static_cast<float>(z / 2)},
                         eng::Quaternion::identity());
    }
}

void Veloq_GamePlayHandler::SpawnCar() {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    const Cars* entry = catalog ? catalog->Car(selectedCarIndex) : nullptr;
    // On failure `player` stays empty, so the start delay in Start() ends at once and gameStarted
    // stays false.
    if (!entry || !entry->playerCar) {
        eng::Debug::LogError("No player vehicle in the catalog at index " + std::to_string(selectedCarIndex));
        return;
    }
    eng::Transform* spawn = spawnLocation.get();
    const eng::Vector3 position = spawn ? spawn->position() : eng::Vector3::zero();
    const eng::Quaternion rotation = spawn ? spawn->rotation() : eng::Quaternion::identity();
    Drivo_CarControllerV3* car = Drivo::SpawnDrivo(entry->playerCar, position, rotation, true, false, true);
    if (!car) return;
    player = car->GetComponent<Veloq_PlayerHandler>();
    car->transform()->SetPosition(position);
    // Drops the spawn point's rotation: the launch velocity below and the finish line both lie
    // along world +z, so the vehicle has to face that way.
    car->transform()->SetRotation(eng::Quaternion::identity());
    Drivo_Customization::LoadStats(car);
    if (auto* body = car->GetComponent<eng::Rigidbody>()) {
        // The default spawnSpeed of 20 launches at about 11.4 units per second.
        body->SetVelocity({0.f, 0.f, spawnSpeed / 1.75f});
    }
    StartCoroutine(CheckDayTime());
}

eng::Coroutine Veloq_GamePlayHandler::WaitForGameStart() {
    if (!player) co_return;
    co_await eng::WaitForSeconds{StartDelaySeconds};
    gameStarted = true;
}

eng::Coroutine Veloq_GamePlayHandler::CheckDayTime() {
    // The handler and its controller are looked up after one physics step rather than during the
    // spawn; if either is gone by then, nothing is set. The assignment works both ways, so a day
    // scene also turns the low beams off.
    co_await eng::WaitForFixedUpdate{};
    if (Veloq_PlayerHandler* p = player.get()) {
        if (Drivo_CarControllerV3* car = p->carController.get()) {
            car->lowBeamHeadLightsOn = dayOrNight == DayOrNight::Night;
        }
    }
}

float Veloq_GamePlayHandler::FadeTarget() {
    const float master = eng::Prefs::GetFloat(PrefKeys::MasterVolume, PrefKeys::MasterVolumeDefault);
    return master == 0.f ? 0.01f : master;
}

void Veloq_GamePlayHandler::Update() {
    // The first phase is the fade-in. At 0.75 s k is 0.5 and the volume a quarter of the target.
    // With steps capped at 1/30 s the fade takes at least about 45 frames, and a pause holds it
    // where it is.
    if (fadeInElapsed_ < FadeInSeconds) {
        if (!paused) {
            fadeInElapsed_ += eng::Mathf::Min(eng::Time::deltaTime(), 1.f / 30.f);
            const float k = eng::Mathf::Clamp01(fadeInElapsed_ / FadeInSeconds);
            eng::AudioListener::SetVolume(FadeTarget() * k * k);
        }
    } else if (eng::AudioListener::volume() < 1.f && !paused) {
        // After the fade, a volume below 1 moves to the target by at most 1 per second, so going
        // from 0.2 to 0.7 takes half a second.
        eng::AudioListener::SetVolume(
            eng::Mathf::MoveTowards(eng::AudioListener::volume(), FadeTarget(), eng::Time::deltaTime()));
    }
    if (eng::AudioSource* bgm = Bgm.get()) {
        // Read every frame, so this source follows a changed setting at once, unlike the
        // soundtrack, whose volume is set in Awake().
        bgm->SetVolume(eng::Prefs::GetFloat(PrefKeys::MusicVolume, 1.f));
    }
}

eng::Coroutine Veloq_GamePlayHandler::OnGameOver(float delayTime) {
    // Real time, so a slowed or stopped game clock does not hold up the end of the race.
    co_await eng::WaitForSecondsRealtime{delayTime};
    OnPaused.Raise();
    // Looked up after the wait, because the vehicle may have gone in the meantime; the score then
    // counts as 0.
    const Veloq_PlayerHandler* p = player.get();
    const int best = p ? static_cast<int>(p->score) : 0;
    eng::Prefs::SetInt(PrefKeys::BestScores[static_cast<size_t>(mode)], best);
}

void Veloq_GamePlayHandler::Revive() {
    AdsUtil* ads = AdsUtil::Instance();
    if (!ads) return;
    // The reward can arrive after this scene has been left. The callback therefore holds a Ref
    // rather than `this` and does nothing once the handler or its player is gone.
    eng::Ref<Veloq_GamePlayHandler> self = this;
    ads->PlayRewardAds(
        [self] {
            if (Veloq_GamePlayHandler* h = self.get()) {
                if (Veloq_PlayerHandler* p = h->player.get()) p->Revive();
            }
        },
        "0");
}

void Veloq_GamePlayHandler::AddLiftTime() {
    if (Veloq_PlayerHandler* p = player.get()) p->AddLiftTime();
}

void Veloq_GamePlayHandler::NoAddTime() {
    if (Veloq_PlayerHandler* p = player.get()) p->NoAddTime();
}

void Veloq_GamePlayHandler::RestartGame() {
    eng::SceneManager::LoadScene(eng::Random::value() > 0.5f ? 2 : 3);
}

void Veloq_GamePlayHandler::MainMenu() { eng::SceneManager::LoadScene(1); }

void Veloq_GamePlayHandler::OnDestroy() {
    // Clears the slot only if it holds this object, so a controller going away cannot unregister
    // another one that has taken its place.
    if (instance_.get() == this) instance_.reset();
}

void Veloq_GamePlayHandler::ReadPlayerChoices() {
    selectedCarIndex =
        eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex, PrefKeys::SelectedPlayerCarIndexDefault);
    // A stored choice that no longer fits (an old save, a smaller catalog, a
    // hand edit) must not keep every race from starting: ride the default.
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    // Without a catalog the index cannot be judged and is kept; SpawnCar() then logs the failure.
    // The corrections in this method change only the members, so a bad stored value stays in the
    // preferences and warns again next time.
    if (catalog && !catalog->Car(selectedCarIndex)) {
        eng::Debug::LogWarning("Stored vehicle index " + std::to_string(selectedCarIndex) +
                               " is not in the car catalog (" + std::to_string(catalog->Count()) +
                               " entries); riding vehicle " + std::to_string(PrefKeys::SelectedPlayerCarIndexDefault));
        selectedCarIndex = PrefKeys::SelectedPlayerCarIndexDefault;
    }
    selectedModeIndex =
        eng::Prefs::GetInt(PrefKeys::SelectedModeIndex, PrefKeys::SelectedModeIndexDefault);
    // Checked before the cast, because OnGameOver() uses the mode as an index into the best-score
    // keys.
    if (selectedModeIndex >= 0 && selectedModeIndex <= 3) {
        mode = static_cast<Mode>(selectedModeIndex);
    } else {
        eng::Debug::LogWarning("Stored mode index " + std::to_string(selectedModeIndex) +
                               " is not a mode; keeping the scene's mode");
    }
    Level = eng::Prefs::GetInt(PrefKeys::Level, PrefKeys::LevelDefault);
    if (Level < 0 || Level >= LevelCount) {
        eng::Debug::LogWarning("Stored level " + std::to_string(Level) + " is outside 0 to " +
                               std::to_string(LevelCount - 1) + "; riding level " +
                               std::to_string(PrefKeys::LevelDefault));
        Level = PrefKeys::LevelDefault;
    }
    FillLevelTables();
}

void Veloq_GamePlayHandler::FillLevelTables() {
    // assign() resets both tables to full size, so reading the choices again refills them instead
    // of making them longer. The position in each table is the level index.
    EndMileages.assign(LevelCount, 0);
    LevelTimes.assign(LevelCount, 0.f);
    for (int i = 0; i < LevelCount; ++i) {
        EndMileages[static_cast<size_t>(i)] = EndMileageForLevel(i);
        LevelTimes[static_cast<size_t>(i)] = LevelTimeForLevel(i);
    }
}

void Veloq_GamePlayHandler::Paused() {
    bool wasPaused = paused;
    // Flipped before the event is raised, so a listener that reads `paused` sees the new state.
    // Game over raises OnPaused without touching this flag.
    paused = !paused;
    if (wasPaused) {
        OnResumed.Raise();
    } else {
        OnPaused.Raise();
    }
}

int Veloq_GamePlayHandler::CurrentEndMileage() const {
    // Tests the size of the table itself rather than LevelCount, so a call before the tables are
    // filled gives 0 instead of reading past the end.
    if (Level < 0 || Level >= static_cast<int>(EndMileages.size())) return 0;
    return EndMileages[static_cast<size_t>(Level)];
}

float Veloq_GamePlayHandler::CurrentLevelTime() const {
    // The same guard for the time table; level 2, for example, gives 45 s.
    if (Level < 0 || Level >= static_cast<int>(LevelTimes.size())) return 0.f;
    return LevelTimes[static_cast<size_t>(Level)];
}

// The race controller of a race scene and the race-wide state it holds: the
// mode and lighting, the start flag, the pause and shift toggles, the NOS
// time of the current charge, the level with its end mileage and time limit,
// and the finish line.
//
// Exactly one lives in each race scene and none elsewhere; readers that also
// run outside a race (the bike in the garage showroom) test Instance() for
// none first. At creation it mutes the listener for the fade-in, starts the
// race music, reads the player's choices from the preference store and fills
// the 200-entry level tables; at start it spawns the player vehicle, places
// the finish line and the halfway marker, and releases control after 4 s.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "profile/SharedTypes.h"

namespace eng {
class AudioSource;
class Transform;
}  // namespace eng
class Veloq_PlayerHandler;

class Veloq_GamePlayHandler : public eng::Behaviour {
public:
    static constexpr int LevelCount = 200;

    // The registered instance; while none is registered (first access, or the
    // remembered one went with its scene) the scene is searched and the find
    // remembered. None in a scene without a race controller.
    static Veloq_GamePlayHandler* Instance();

    // Raised by the pause toggle and at game over; the pause panels listen.
    static inline eng::Event<> OnPaused;
    static inline eng::Event<> OnResumed;

    // End mileage (metres) and time limit (seconds) of a level index 0..199,
    // as the tables hold them.
    static int EndMileageForLevel(int level);
    static float LevelTimeForLevel(int level);

    // --- race-wide state ---------------------------------------------------
    DayOrNight dayOrNight = DayOrNight::Day;  // authored per scene
    Mode mode = Mode::OneWay;
    eng::Ref<eng::Transform> spawnLocation;   // authored
    eng::Ref<Veloq_PlayerHandler> player;
    int selectedCarIndex = 0;
    int selectedModeIndex = 0;
    bool gameStarted = false;
    bool paused = false;
    float spawnSpeed = 20.f;                  // launch velocity is spawnSpeed / 1.75
    eng::Ref<eng::AudioSource> soundtrack;
    eng::TemplateRef EndObjTemplate;          // authored finish line
    eng::Ref<eng::GameObject> EndObj;
    std::vector<int> EndMileages;
    int Level = 0;
    std::vector<float> LevelTimes;
    bool shiftOn = false;
    float nosTimeLeft = 3.f;
    eng::Ref<eng::AudioSource> Bgm;           // authored second music source

    // Reads the selection, mode and level from the preference store and
    // fills the level tables (what the controller does at creation).
    void ReadPlayerChoices();
    void FillLevelTables();

    // The pause toggle: inverts `paused` and raises OnResumed when it was
    // paused, OnPaused otherwise.
    void Paused();

    // --- the session ------------------------------------------------------
    // Spawns the chosen catalog vehicle at spawnLocation as the player
    // vehicle, engine running, control withheld until the start delay ends.
    void SpawnCar();
    // Waits 4 s of game time, then sets gameStarted; ends at once without a
    // player.
    eng::Coroutine WaitForGameStart();
    eng::Coroutine CheckDayTime();
    // Waits delayTime real seconds, raises OnPaused and stores the score
    // under the current mode's best-score key.
    eng::Coroutine OnGameOver(float delayTime);
    // A rewarded ad, then the player is revived (only when the reward comes).
    void Revive();
    void AddLiftTime();
    void NoAddTime();
    // Loads race scene 2 or 3 at random.
    void RestartGame();
    void MainMenu();
    // The listener volume's target: "MasterVolume", 0.01 when it is 0.
    static float FadeTarget();
    // The race's sound fades in from its first frame over this many
    // seconds, on a squared curve (heard as an even swell rather than a
    // jump); a long first frame advances it by 1/30 s at most.
    static constexpr float FadeInSeconds = 1.5f;
    // Seconds from the spawn to the release of control (the HUD counts
    // them down).
    static constexpr float StartDelaySeconds = 4.f;

    // End mileage and time limit of the current level (0 and 0 outside the
    // tables; a stored "Level" outside them is read as the default level).
    int CurrentEndMileage() const;
    float CurrentLevelTime() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float fadeInElapsed_ = 0.f;
    eng::Subscription spawnedSub_, nearMissSub_, diedSub_;
};
